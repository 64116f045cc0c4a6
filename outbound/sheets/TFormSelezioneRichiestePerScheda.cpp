/*
 * Runs the request-sheet selection form. The constructor fills the check list with one item per
 * request, ordered by client name. confirm takes its IDs either from the string a caller handed to
 * printRequestSheets or from the ticked items, reads those requests with their detail lists and
 * the agency letterhead, and shows the request sheets in a report preview.
 */
#include "outbound/sheets/TFormSelezioneRichiestePerScheda.h"

#include "desk/common/AgencyLetterhead.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/Prompter.h"
#include "outbound/sheets/RequestSheetReport.h"
#include "outbound/sheets/SelectionButtons.h"
#include "outbound/sheets/SelectionList.h"
#include "outbound/sheets/SheetIds.h"
#include "outbound/sheets/SheetStore.h"
#include "platform/report/ReportPreview.h"

#include <QVBoxLayout>

namespace outbound::sheets {

TFormSelezioneRichiestePerScheda::TFormSelezioneRichiestePerScheda(QWidget *parent)
    : ChildForm(QStringLiteral("FormSelezioneRichiestePerScheda"), Placement::SizeAndPosition, {},
                parent)
{
    setWindowTitle(QStringLiteral("Selezione Richieste Per Scheda"));
    m_list = new SelectionList(this);
    m_list->setObjectName(QStringLiteral("CheckListBoxRichieste"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    // The buttons' confirm action reaches confirm with no pending IDs, so the ticked items are
    // used.
    layout->addLayout(addSelectionButtons(this, m_list, [this] { confirm(); }));
    // Never narrower than the row of buttons needs: a fixed minimum below it cut their
    // captions ("Deseleziona Tutt").
    setMinimumSize(QSize(435, 355).expandedTo(layout->minimumSize()));
    resize(sizeHint().expandedTo(minimumSize()));
    m_list->setItems(SheetStore::requestChoices(desk::common::mainWindowServices().database()));
}

void TFormSelezioneRichiestePerScheda::printRequestSheets(const QString &ids)
{
    // Kept for confirm to read; an empty string only sets it and leaves the form open.
    m_pending = ids;
    if (!m_pending.isEmpty())
        confirm();
}

void TFormSelezioneRichiestePerScheda::confirm()
{
    const bool givenByCaller = !m_pending.isEmpty();
    const QList<int> ids = givenByCaller ? SheetIds::parse(m_pending) : m_list->checkedIds();
    // Cleared before any return, so a later press of the confirm button falls back to the ticked
    // items.
    m_pending.clear();
    // A caller string that parses to no IDs also ends here, without closing the form.
    if (ids.isEmpty()) {
        desk::common::prompter().error(windowTitle(),
                                       QStringLiteral("Selezionare almeno una Richiesta"));
        m_list->setFocus();
        return;
    }
    auto &database = desk::common::mainWindowServices().database();
    // The records come back ordered by client name, then request ID, and the report prints them in
    // that order.
    RequestSheetReport sheets(SheetStore::requests(database, ids),
                              desk::common::AgencyLetterhead::read(
                                  database, desk::common::AgencyLetterhead::Footer::Full));
    platform::report::ReportPreview::exec(sheets.report(), this);
    // Only a form opened for caller-given IDs closes after the preview.
    if (givenByCaller)
        close();
}

} // namespace outbound::sheets
