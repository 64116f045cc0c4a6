/*
 * Runs the listing-sheet selection form. The constructor builds the check list and its buttons and
 * fills the list with active listings. confirm takes its IDs either from the string a caller
 * handed to printListingSheets or from the ticked items. It then reads those listings with their
 * photos, together with the agency letterhead, and shows the chosen kind of sheet in a report
 * preview.
 */
#include "outbound/sheets/TFormSelezioneAnnunciPerScheda.h"

#include "desk/common/AgencyLetterhead.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/Prompter.h"
#include "desk/media/MediaPaths.h"
#include "outbound/sheets/ListingSheetReport.h"
#include "outbound/sheets/SelectionButtons.h"
#include "outbound/sheets/SelectionList.h"
#include "outbound/sheets/SheetIds.h"
#include "outbound/sheets/SheetStore.h"
#include "platform/report/ReportPreview.h"

#include <QVBoxLayout>

namespace outbound::sheets {

TFormSelezioneAnnunciPerScheda::TFormSelezioneAnnunciPerScheda(QWidget *parent)
    : ChildForm(QStringLiteral("FormSelezioneAnnunciPerScheda"), Placement::SizeAndPosition, {},
                parent)
{
    setWindowTitle(QStringLiteral("Selezione Annunci"));
    m_list = new SelectionList(this);
    m_list->setObjectName(QStringLiteral("CheckListBoxAnnunci"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    // The buttons' confirm action reaches confirm with no pending IDs, so the ticked items are
    // used.
    layout->addLayout(addSelectionButtons(this, m_list, [this] { confirm(); }));
    // Never narrower than the row of buttons needs: a fixed minimum below it cut their
    // captions ("Deseleziona Tutt").
    setMinimumSize(QSize(435, 355).expandedTo(layout->minimumSize()));
    // Opens at the size hint unless the minimum computed above is larger in either direction.
    resize(sizeHint().expandedTo(minimumSize()));
    m_list->setItems(SheetStore::activeListings(desk::common::mainWindowServices().database()));
}

void TFormSelezioneAnnunciPerScheda::printListingSheets(const QString &ids)
{
    // Kept for confirm to read; an empty string does nothing and leaves the form waiting for a
    // choice by hand.
    m_pending = ids;
    if (!m_pending.isEmpty())
        confirm();
}

void TFormSelezioneAnnunciPerScheda::confirm()
{
    const bool givenByCaller = !m_pending.isEmpty();
    const QList<int> ids = givenByCaller ? SheetIds::parse(m_pending) : m_list->checkedIds();
    // Cleared before any return, so a later press of the confirm button uses the ticked items
    // rather than the old string.
    m_pending.clear();
    // A caller string that parses to no IDs also ends here, and the form then stays open.
    if (ids.isEmpty()) {
        desk::common::prompter().error(windowTitle(),
                                       QStringLiteral("Selezionare almeno un Annuncio"));
        m_list->setFocus();
        return;
    }
    auto &database = desk::common::mainWindowServices().database();
    // Only 1 to 3 are cast to ListingSheetReport::Kind. Any other kind prints nothing, yet a form
    // opened with caller-given IDs still closes below.
    if (m_sheetKind >= 1 && m_sheetKind <= 3) {
        const desk::media::MediaPaths paths = desk::media::MediaPaths::current();
        // paths lives in this block and is captured by reference, and the resolver is only used
        // during the listings call made here.
        ListingSheetReport sheets(
            static_cast<ListingSheetReport::Kind>(m_sheetKind),
            SheetStore::listings(database, ids,
                                 [&paths](const QString &stored) { return paths.resolve(stored); }),
            desk::common::AgencyLetterhead::read(database,
                                                 desk::common::AgencyLetterhead::Footer::Full));
        platform::report::ReportPreview::exec(sheets.report(), this);
    }
    // Only a form opened for caller-given IDs closes; after a choice by hand it stays open for
    // another print.
    if (givenByCaller)
        close();
}

} // namespace outbound::sheets
