/*
 * A property listing editor window: it builds the form, fills it from a listing loaded through
 * ListingStore, reads the controls back into ListingValues and saves them through the
 * EditorSession, which owns the window's transaction. Every ListingStore here is a short-lived
 * object on that one transaction, and the media page writes its photo and video rows on it too, so
 * a save or a rollback covers them together. While m_loading is set, changes the code makes to the
 * controls do not count as user edits. m_savedListingId stays 0 until a new listing's first save,
 * and until then the media and note pages can only be reached by saving first. Coordinates come
 * from a GeocodeRunner reply, and the window refuses to close while a computation runs.
 */
#include "desk/listings/TFormInsVarAnnunci.h"

#include "BuildSettings.h"
#include "desk/clients/EditorClientRow.h"
#include "desk/common/AnotherInsertion.h"
#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/Prompter.h"
#include "desk/common/SaveBeforeClose.h"
#include "desk/common/StorableText.h"
#include "desk/common/UpperCaseValidator.h"
#include "desk/data/ListingCriteria.h"
#include "desk/data/ListingMatchQuery.h"
#include "desk/geocoding/GeocodeRunner.h"
#include "desk/geocoding/MapQuery.h"
#include "desk/geocoding/MapServiceUrl.h"
#include "desk/listings/ListingColumns.h"
#include "desk/listings/ListingFeatureBox.h"
#include "desk/listings/ListingMainPage.h"
#include "desk/listings/ListingRules.h"
#include "desk/media/ListingMediaPage.h"
#include "desk/media/MediaPaths.h"
#include "desk/places/TFormInserimentoComune.h"
#include "desk/searches/SavedRecords.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace desk::listings {

namespace {

using desk::common::ClientSaveNotice;
using desk::common::EditorSession;
using desk::common::guarded;
using desk::common::MessageIcon;
using desk::common::prompter;
using desk::common::Reply;
using desk::common::runGuarded;
using desk::common::SaveOutcome;
using desk::common::upperCaseText;
using desk::common::UpperCaseValidator;
using desk::geocoding::GeocodeAddress;
using desk::geocoding::GeocodeResult;
using desk::geocoding::GeocodeRunner;
using desk::geocoding::MapQuery;
using desk::geocoding::MapServiceUrl;
using desk::media::ListingMediaPage;
using desk::media::MediaPaths;
using desk::places::TFormInserimentoComune;

// Window captions for a new and an existing listing, then the three tab captions.
const QString kCaptionNew = QStringLiteral("Inserimento Annuncio");
const QString kCaptionEdit = QStringLiteral("Modifica Annuncio");
const QString kPageMain = QStringLiteral("Dati Principali");
const QString kPageMedia = QStringLiteral("Foto e Video");
const QString kPageNote = QStringLiteral("Note");

// Caption order fixes the stored ID: radioRow numbers these from 1, so ID_TIPOLOGIA_ANNUNCIO 1 is
// the first caption and 3 the last.
const QStringList kListingTypes = {QStringLiteral("Vendita"), QStringLiteral("Affitto"),
                                   QStringLiteral("Vacanze")};
// These are numbered from 0, so PRIORITA runs from 0 (first caption) to 5 (last).
const QStringList kPriorities = {QStringLiteral("Non Pubblicare"), QStringLiteral("Minima"),
                                 QStringLiteral("Bassa"),          QStringLiteral("Normale"),
                                 QStringLiteral("Alta"),           QStringLiteral("Massima")};
// The priority ID a new listing starts with: the fourth caption of kPriorities, because those IDs
// count from 0.
constexpr int kNewListingPriority = 3;

// The unique index on the upper-cased references (database update 1).
const QString kReferenceIndex = QStringLiteral("UNQ_ANNUNCI_RIFERIMENTO");

// Gives 0 when the combo has no current item, otherwise the ListingChoice id stored as the item's
// data.
int itemId(const QComboBox *combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

// Signals are blocked so that refilling emits no index changes. The list ends with no current
// item, so the user has to choose one.
void fillChoices(QComboBox *combo, const QList<ListingChoice> &items)
{
    const QSignalBlocker block(combo);
    combo->clear();
    for (const ListingChoice &item : items)
        combo->addItem(item.text, item.id);
    combo->setCurrentIndex(-1);
}

// When no item carries `id`, findData gives -1 and the combo is left with no selection. For
// example, id 0 for a new listing selects nothing.
void selectById(QComboBox *combo, int id)
{
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(combo->findData(id));
}

// A button of the form whose click runs `action` inside the exception boundary.
template <typename Action>
QPushButton *formButton(QWidget *form, const QString &caption, const char *name, Action action)
{
    // The button is a child of `form`, so Qt deletes it together with the form. guarded() runs the
    // click inside the exception boundary.
    auto *button = new QPushButton(caption, form);
    button->setObjectName(QLatin1String(name));
    QObject::connect(button, &QPushButton::clicked, form, guarded(std::move(action)));
    return button;
}

// One radio button per caption in a row of `box`, their IDs counted from `firstId`.
QButtonGroup *radioRow(QGroupBox *box, const char *name, const QStringList &captions, int firstId)
{
    // Example: three captions with firstId 1 give buttons with IDs 1, 2 and 3. The group is
    // exclusive by default, so checking one button unchecks the others.
    box->setObjectName(QLatin1String(name));
    auto *group = new QButtonGroup(box);
    auto *row = new QHBoxLayout(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto *radio = new QRadioButton(captions[i], box);
        group->addButton(radio, firstId + i);
        row->addWidget(radio);
    }
    return group;
}

} // namespace

// The session works on ANNUNCI_IMMOBILI keyed by ID_ANNUNCIO_IMMOBILE and compares the updated
// columns to detect another seat's change. Its three texts are shown for a changed row, a vanished
// row and a refused save. The lists are loaded only after buildLayout has created their combos.
TFormInsVarAnnunci::TFormInsVarAnnunci(QWidget *parent)
    : ChildForm(QStringLiteral("FormInsVarAnnunci"), Placement::SizeAndPosition,
                QStringLiteral("FormInsVarAnnunci"), parent),
      m_session(desk::common::mainWindowServices().database(), QStringLiteral("ANNUNCI_IMMOBILI"),
                QStringLiteral("ID_ANNUNCIO_IMMOBILE"), ListingColumns::updatedColumns(),
                {QStringLiteral("L'annuncio è stato modificato da un'altra postazione dopo che "
                                "è stato aperto in questa finestra."),
                 QStringLiteral("L'annuncio non esiste più: potrebbe essere stato eliminato da "
                                "un'altra postazione. Le modifiche non sono state memorizzate."),
                 QStringLiteral("L'annuncio non è stato salvato")})
{
    setWindowTitle(kCaptionNew);
    // This is raised again at the end of buildLayout to what the layout needs; resize then never
    // goes below it.
    setMinimumSize(787, 549);
    buildLayout();
    resize(QSize(900, 700).expandedTo(minimumSize()));
    runGuarded([this] {
        loadClientList();
        loadGroups();
    });
}

// The session rolls back whatever was not saved, photo and video rows included.
TFormInsVarAnnunci::~TFormInsVarAnnunci() = default;

// --- layout -------------------------------------------------------------------------------

void TFormInsVarAnnunci::markModified()
{
    // Edits made by the code while the form is being filled (m_loading) do not make the listing
    // count as changed.
    if (!m_loading)
        m_modified = true;
}

void TFormInsVarAnnunci::buildLayout()
{
    // Makes a label that markFailure and resetLabels can find later by its object name.
    auto label = [this](const QString &text, const char *name) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };

    // --- above the pages ---
    m_clientRow = new clients::EditorClientRow(
        this, QStringLiteral("Conferma l'intenzione di modificare il cliente di questo annuncio?"),
        [] { common::windowCommands().pickClientForListing(); }, [this] { EditClienteClick(); });
    // The client combo is owned by the client row. Its edit callback EditClienteClick refreshes
    // the row's go-to state and marks the listing modified.
    m_client = m_clientRow->list();
    m_client->setMinimumWidth(300);

    m_labelRiferimento = label(QStringLiteral("Riferimento:"), "LabelRiferimento");
    m_reference = new QLineEdit(this);
    m_reference->setObjectName(QStringLiteral("EditRIFERIMENTO"));
    // At most 35 characters; the validator turns typed text into upper case.
    m_reference->setMaxLength(35);
    m_reference->setValidator(new UpperCaseValidator(m_reference));
    // textChanged also fires for setText from code, which is why the form is filled under
    // m_loading.
    connect(m_reference, &QLineEdit::textChanged, this, [this] { markModified(); });

    m_listingTypeBox = new QGroupBox(QStringLiteral("Tipologia Annuncio"), this);
    // Listing type buttons get IDs 1 to 3, matching ID_TIPOLOGIA_ANNUNCIO.
    m_listingType = radioRow(m_listingTypeBox, "EditTipologiaAnnuncio", kListingTypes, 1);
    connect(m_listingType, &QButtonGroup::idClicked, this, [this] { markModified(); });

    m_attivo = new QCheckBox(QStringLiteral("ATTIVO"), this);
    m_attivo->setObjectName(QStringLiteral("CheckBoxAttivo"));
    connect(m_attivo, &QCheckBox::toggled, this, [this] { markModified(); });
    m_nuovaCostruzione = new QCheckBox(QStringLiteral("Nuova Costruzione"), this);
    m_nuovaCostruzione->setObjectName(QStringLiteral("EditNuovaCostruzione"));
    connect(m_nuovaCostruzione, &QCheckBox::toggled, this, [this] { markModified(); });

    auto *priorityBox = new QGroupBox(QStringLiteral("Priorità"), this);
    // Priority buttons get IDs 0 to 5, matching PRIORITA.
    m_priority = radioRow(priorityBox, "EditPriorita", kPriorities, 0);
    connect(m_priority, &QButtonGroup::idClicked, this, [this] { markModified(); });

    m_labelTipologia = label(QStringLiteral("Tipologia Immobile:"), "LabelTipologiaImmobile");
    m_groups = new QComboBox(this);
    m_groups->setObjectName(QStringLiteral("EditMacroTipologie"));
    // activated fires only on a user choice, not on the fills done with selectById or fillChoices.
    // The handler reads the database, so it runs guarded.
    connect(m_groups, &QComboBox::activated, this, guarded([this] { groupClicked(); }));
    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("EditTipologiaImmobile"));
    // A new type choice is a change; reloading the list is not, because activated does not fire
    // for it.
    connect(m_types, &QComboBox::activated, this, [this] { markModified(); });

    auto *top = new QGridLayout;
    top->addWidget(m_clientRow->label(), 0, 0);
    top->addWidget(m_client, 0, 1, 1, 2);
    auto *clientButtons = new QHBoxLayout;
    // The client row creates these three buttons; they are found by object name so they can sit
    // together in one row of the grid.
    for (const char *name : {"ButtonCercaCliente", "ButtonNuovoCliente", "ButtonCliente"})
        clientButtons->addWidget(findChild<QPushButton *>(QLatin1String(name)));
    clientButtons->addStretch(1);
    top->addLayout(clientButtons, 0, 3, 1, 2);
    top->addWidget(m_labelRiferimento, 1, 0);
    top->addWidget(m_reference, 1, 1);
    // The listing type box spans rows 1 and 2 of column 2, next to the reference and the two check
    // boxes.
    top->addWidget(m_listingTypeBox, 1, 2, 2, 1);
    top->addWidget(m_attivo, 1, 3);
    top->addWidget(m_nuovaCostruzione, 2, 3);
    top->addWidget(m_labelTipologia, 2, 0);
    auto *typeLists = new QHBoxLayout;
    typeLists->addWidget(m_groups, 1);
    typeLists->addWidget(m_types, 1);
    // Group and type combos share row 3 across columns 0 to 2, each with the same stretch.
    top->addLayout(typeLists, 3, 0, 1, 3);
    top->addWidget(priorityBox, 3, 3, 1, 2);
    top->setColumnStretch(1, 1);

    // --- the pages ---
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    // The main page gets the shared field list m_fields, which clearFields, showListing,
    // readValues and criteria then work through.
    m_pageMain = new ListingMainPage(m_fields, this);
    connect(m_pageMain->townButton(), &QPushButton::clicked, this,
            guarded([this] { ButtonSceltaComuneClick(); }));
    connect(m_pageMain->map(), &QCheckBox::clicked, this, guarded([this] { mapClicked(); }));
    connect(m_pageMain->recalculateButton(), &QPushButton::clicked, this,
            guarded([this] { recalculateCoordinates(); }));
    connect(m_pageMain->mapButton(), &QPushButton::clicked, this, guarded([this] { showMap(); }));
    m_pages->addTab(m_pageMain, kPageMain);
    // The media page uses the session's own transaction, so its photo and video rows are saved or
    // rolled back together with the listing.
    m_pageMedia = new ListingMediaPage(m_session.transaction(), MediaPaths::current(), this);
    m_pageMedia->setObjectName(QStringLiteral("TabSheetFotoVideo"));
    connect(m_pageMedia, &ListingMediaPage::modified, this, [this] { markModified(); });
    // The tab signal is blocked here so that pageChanged does not run for this switch.
    connect(m_pageMedia, &ListingMediaPage::mainPageWanted, this, [this] {
        const QSignalBlocker block(m_pages);
        m_pages->setCurrentWidget(m_pageMain);
    });
    m_pages->addTab(m_pageMedia, kPageMedia);
    m_pageNote = new QWidget(this);
    m_pageNote->setObjectName(QStringLiteral("TabSheetNote"));
    auto *noteLayout = new QVBoxLayout(m_pageNote);
    auto *note = new QPlainTextEdit(m_pageNote);
    // The note page holds only the NOTE memo field, registered in the same field list as the main
    // page's fields.
    m_fields.add(QStringLiteral("NOTE"), ListingFieldKind::Memo, note, QStringLiteral("Note"));
    noteLayout->addWidget(note);
    m_pages->addTab(m_pageNote, kPageNote);
    // pageChanged can save and so reach the database; runGuarded keeps its errors inside the
    // exception boundary.
    connect(m_pages, &QTabWidget::currentChanged, this,
            [this](int index) { desk::common::runGuarded([&] { pageChanged(index); }); });

    // --- buttons ---
    m_buttonConferma =
        formButton(this, QStringLiteral("Conferma"), "ButtonConferma", [this] { confirm(); });
    m_buttonMostraIncroci = formButton(this, QStringLiteral("Mostra Incroci"),
                                       "ButtonMostraIncroci", [this] { showMatches(); });
    m_buttonAnnulla =
        formButton(this, QStringLiteral("Annulla"), "ButtonAnnulla", [this] { close(); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_buttonMostraIncroci);
    buttons->addStretch(1);
    buttons->addWidget(m_buttonConferma);
    buttons->addWidget(m_buttonAnnulla);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(m_pages, 1);
    outer->addLayout(buttons);
    // Never below what the controls need: a smaller form would squeeze them over each other.
    setMinimumSize(outer->minimumSize().expandedTo(minimumSize()));
}

// --- values -------------------------------------------------------------------------------

void TFormInsVarAnnunci::clearFields()
{
    // Every registered field is emptied. The default states of the visibility and map boxes are
    // set afterwards, so they override the cleared state.
    m_fields.clear();
    // A new listing's price may be shown; its address and map are not.
    findChild<QCheckBox *>(QStringLiteral("EditPREZZO_VISIBILE"))->setCheckState(Qt::Checked);
    findChild<QCheckBox *>(QStringLiteral("EditINDIRIZZO_VISIBILE"))->setCheckState(Qt::Unchecked);
    m_pageMain->map()->setCheckState(Qt::Unchecked);
}

// Used by both editListing and duplicateListing. The group is selected and its types loaded before
// the type is selected, because fillChoices empties the type list. Example: group 4 loads that
// group's types, and only then is ID_TIPOLOGIA_IMMOBILE looked up among them.
void TFormInsVarAnnunci::showListing(const LoadedListing &listing)
{
    const ListingValues &v = listing.values;
    selectById(m_client, v.value(QStringLiteral("ID_CLIENTE")).toInt());
    // button() gives null for an ID with no button, such as 0; the earlier check state is then
    // kept.
    if (QAbstractButton *b =
            m_listingType->button(v.value(QStringLiteral("ID_TIPOLOGIA_ANNUNCIO")).toInt()))
        b->setChecked(true);
    if (QAbstractButton *b = m_priority->button(v.value(QStringLiteral("PRIORITA")).toInt()))
        b->setChecked(true);
    // ELIMINATO 'N' means the listing is active, so the ATTIVO box shows the inverse of the stored
    // flag.
    m_attivo->setChecked(v.value(QStringLiteral("ELIMINATO")).toString() == u"N");
    m_nuovaCostruzione->setChecked(v.value(QStringLiteral("NCOSTRUZIONESN")).toString() == u"S");
    selectById(m_groups, listing.groupId);
    loadPropertyTypes(listing.groupId);
    selectById(m_types, v.value(QStringLiteral("ID_TIPOLOGIA_IMMOBILE")).toInt());
    // The town is held as an ID for saving and as a name for the display; both come from the load.
    m_townId = v.value(QStringLiteral("ID_COMUNE")).toInt();
    m_pageMain->town()->setText(listing.townName);
    m_fields.show(v);
    // The map page shows this listing's place until a computation is made for it.
    m_coordinates.load(v.value(QStringLiteral("COORD_LONG")).toLongLong(),
                       v.value(QStringLiteral("COORD_LAT")).toLongLong());
}

// Returns nullopt when a field's text is refused as a number. In that case the error is shown and
// focus goes to that field on the main page. The cast treats every refused field as a line edit.
std::optional<ListingValues> TFormInsVarAnnunci::readValues()
{
    ListingValues values;
    if (const ListingField *refused = m_fields.read(values)) {
        const QString text = static_cast<QLineEdit *>(refused->widget)->text();
        prompter().error(windowTitle(), QStringLiteral("Il valore immesso in «%1» non è un numero "
                                                       "valido: «%2».")
                                            .arg(refused->caption, text));
        m_pages->setCurrentWidget(m_pageMain);
        refused->widget->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    // The values read from controls outside the field list are added after the fields.
    values.insert(QStringLiteral("ID_CLIENTE"), selectedClientId());
    values.insert(QStringLiteral("ID_COMUNE"), m_townId);
    values.insert(QStringLiteral("ID_TIPOLOGIA_IMMOBILE"), selectedTypeId());
    // checkedId is -1 when no button is checked; it is stored as 0.
    values.insert(QStringLiteral("ID_TIPOLOGIA_ANNUNCIO"), std::max(0, m_listingType->checkedId()));
    values.insert(QStringLiteral("RIFERIMENTO"), m_reference->text());
    values.insert(QStringLiteral("PRIORITA"), std::max(0, m_priority->checkedId()));
    values.insert(QStringLiteral("NCOSTRUZIONESN"),
                  m_nuovaCostruzione->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    // The reverse of showListing: a checked ATTIVO stores ELIMINATO 'N', unchecked stores 'S'.
    values.insert(QStringLiteral("ELIMINATO"),
                  m_attivo->isChecked() ? QStringLiteral("N") : QStringLiteral("S"));
    return values;
}

// The search criteria for the match query, built from the current controls without saving. The
// type and inactive flag are clamped and mapped the same way as in readValues.
desk::data::ListingCriteria TFormInsVarAnnunci::criteria() const
{
    desk::data::ListingCriteria c;
    c.id = m_listingId;
    c.townId = m_townId;
    c.listingTypeId = std::max(0, m_listingType->checkedId());
    c.propertyTypeId = selectedTypeId();
    m_fields.fillCriteria(c);
    // The locality is compared trimmed, so surrounding spaces do not change the search.
    c.locality = m_pageMain->locality()->currentText().trimmed();
    c.inactive = m_attivo->isChecked() ? QStringLiteral("N") : QStringLiteral("S");
    return c;
}

// --- lists --------------------------------------------------------------------------------

void TFormInsVarAnnunci::loadClientList()
{
    // Each list load uses a new ListingStore on the session's transaction. The go-to state is
    // refreshed because the refill leaves no client selected.
    fillChoices(m_client, ListingStore(m_session.transaction()).clients());
    m_clientRow->updateGoTo();
}

// Unlike a plain selectById, this marks the listing modified, unless the form is being filled.
void TFormInsVarAnnunci::selectClient(int clientId)
{
    selectById(m_client, clientId);
    EditClienteClick();
}

void TFormInsVarAnnunci::EditClienteClick()
{
    m_clientRow->updateGoTo();
    markModified();
}

// No group is selected after the refill, so the type list is emptied to match.
void TFormInsVarAnnunci::loadGroups()
{
    fillChoices(m_groups, ListingStore(m_session.transaction()).groups());
    m_types->clear();
}

// Reloading the types leaves no type selected, so changing the group always requires picking a
// type again.
void TFormInsVarAnnunci::groupClicked()
{
    if (m_groups->currentIndex() < 0)
        return;
    loadPropertyTypes(itemId(m_groups));
    markModified();
}

void TFormInsVarAnnunci::loadPropertyTypes(int groupId)
{
    fillChoices(m_types, ListingStore(m_session.transaction()).propertyTypes(groupId));
}

// Keeps the locality the user typed across a reload. When that text is not blank and not in the
// new town's list, it is cleared. Example: "CENTRO" typed, then a town whose list lacks it, leaves
// the locality empty. m_loading is saved and restored, so an outer fill stays a fill.
void TFormInsVarAnnunci::loadLocalities()
{
    const QString text = m_pageMain->locality()->currentText();
    const QStringList items = ListingStore(m_session.transaction()).localities(m_townId);
    const bool loading = m_loading;
    m_loading = true;
    {
        const QSignalBlocker block(m_pageMain->locality());
        m_pageMain->locality()->clear();
        m_pageMain->locality()->addItems(items);
        m_pageMain->locality()->setCurrentText(text);
    }
    // This runs after the blocker is gone, so the combo's signals fire for the clearing while
    // m_loading is still set.
    if (!text.trimmed().isEmpty() && !items.contains(text))
        m_pageMain->locality()->setCurrentText(QString());
    m_loading = loading;
}

int TFormInsVarAnnunci::selectedClientId() const
{
    return m_clientRow->selectedId();
}

int TFormInsVarAnnunci::selectedGroupId() const
{
    return itemId(m_groups);
}

int TFormInsVarAnnunci::selectedTypeId() const
{
    return itemId(m_types);
}

// Passes the lock state to the client row: an existing listing's client is locked, a new listing's
// is not.
void TFormInsVarAnnunci::lockClient(bool locked)
{
    m_clientRow->lock(locked);
}

// --- opening a record ---------------------------------------------------------------------

bool TFormInsVarAnnunci::editListing(int listingId)
{
    // Unsaved changes decide first: Cancel keeps this listing, Yes must save successfully before
    // going on, and No drops the session's pending work.
    if (m_modified) {
        const Reply reply = prompter().askYesNoCancel(
            windowTitle(), QStringLiteral("Campi modificati. Salvare i dati immessi?"), Reply::Yes,
            MessageIcon::Warning);
        if (reply == Reply::Cancel)
            return false;
        if (reply == Reply::Yes && !storeListing())
            return false;
        // Photo and video rows changed for the listing left must not be committed by the
        // next listing's save.
        if (reply == Reply::No)
            m_session.discard();
    }
    // A late coordinate reply must not land on the listing loaded next.
    if (m_geocoder)
        m_geocoder->cancel();

    // The store may run on a rolled-back transaction after discard(); it is taken after the
    // question for that reason.
    ListingStore store(m_session.transaction());
    std::optional<LoadedListing> listing;
    if (listingId != 0) {
        // Before the load: a change another seat makes in between is then asked about at the
        // save, never overwritten unseen.
        m_session.remember(listingId);
        // An empty result means the row is gone; the form then falls back to a new listing.
        listing = store.load(listingId);
        if (!listing) {
            prompter().error(windowTitle(),
                             QStringLiteral("L'annuncio richiesto non esiste più: potrebbe "
                                            "essere stato eliminato da un'altra postazione."));
            listingId = 0;
        }
    }

    // With no listing loaded there is nothing for the session to compare at save time.
    if (!listing)
        m_session.forget();
    // A gallery waiting from a refused duplicate save must not be copied into whatever listing is
    // opened next.
    m_gallerySource = 0;

    // The whole fill runs under m_loading, so none of the control signals it causes marks the
    // listing modified.
    m_loading = true;
    clearFields();
    if (listing) {
        showListing(*listing);
        EditClienteClick();
        // Set after showListing and upper-cased, as the validator would do for typed text.
        m_reference->setText(
            upperCaseText(listing->values.value(QStringLiteral("RIFERIMENTO")).toString()));
        setWindowTitle(kCaptionEdit);
        lockClient(true);
    } else {
        m_attivo->setChecked(true);
        m_priority->button(kNewListingPriority)->setChecked(true);
        // An exclusive group cannot have all its buttons unchecked, so exclusivity is lifted while
        // clearing and then restored.
        m_listingType->setExclusive(false);
        for (QAbstractButton *b : m_listingType->buttons())
            b->setChecked(false);
        m_listingType->setExclusive(true);
        m_groups->setCurrentIndex(-1);
        m_types->clear();
        m_nuovaCostruzione->setChecked(false);
        m_pageMain->town()->clear();
        m_townId = 0;
        m_coordinates.load(0, 0);
        m_reference->clear();
        // When references are automatic, a new listing starts with the generator's next value in
        // the reference field.
        if (store.automaticReferences())
            m_reference->setText(store.nextReference());
        setWindowTitle(kCaptionNew);
        lockClient(false);
    }
    // The locality list for the shown town. A new listing has town 0, so it gets that town's list.
    loadLocalities();
    m_listingId = listingId;
    // Both IDs start equal. A new listing has 0 in both, which makes pageChanged require a save
    // before the other pages open.
    m_savedListingId = listingId;
    m_modified = false;
    m_duplicateMode = false;
    m_pageChangePending = false;
    m_loading = false;
    // The coordinate controls follow the map box that clearFields or showListing has just set.
    updateMapControls();
    resetLabels();
    {
        const QSignalBlocker block(m_pages);
        m_pages->setCurrentWidget(m_pageMain);
    }
    // The media page learns the reference and the stored ID, which is 0 for a new listing.
    m_pageMedia->setListingReference(m_reference->text());
    m_pageMedia->openListing(m_savedListingId);
    if (listing)
        m_reference->setFocus(Qt::OtherFocusReason);
    else
        m_client->setFocus(Qt::OtherFocusReason);
    return true;
}

// The source's values are shown over the current form, while m_listingId is kept as it is. The
// save that follows therefore inserts only when the window held a new listing. With automatic
// references, the reference already in the field is kept; otherwise duplicateReference supplies
// the first free one.
bool TFormInsVarAnnunci::duplicateListing(int sourceListingId)
{
    ListingStore store(m_session.transaction());
    const std::optional<LoadedListing> source = store.load(sourceListingId);
    if (!source) {
        prompter().error(windowTitle(),
                         QStringLiteral("L'annuncio da duplicare non esiste più: potrebbe "
                                        "essere stato eliminato da un'altra postazione."));
        return false;
    }
    QString reference = m_reference->text();
    if (!store.automaticReferences())
        reference = upperCaseText(store.duplicateReference(sourceListingId));

    // Only showListing and the reference run under m_loading; the rest of the setup and the save
    // run with it off.
    m_loading = true;
    showListing(*source);
    m_reference->setText(reference);
    m_loading = false;
    updateMapControls();
    lockClient(true);
    EditClienteClick();

    // The first save of the copy, now or later when this one is refused, copies the gallery.
    m_gallerySource = sourceListingId;
    // Duplicate mode makes afterSave stay in the window instead of closing or asking for another
    // insertion. It is reset on every exit, including a thrown error.
    m_duplicateMode = true;
    bool stored = false;
    try {
        stored = storeListing();
        if (stored)
            afterSave();
    } catch (...) {
        m_duplicateMode = false;
        throw;
    }
    m_duplicateMode = false;
    // On a refused save, m_gallerySource stays set, so a later Conferma that inserts the copy
    // still copies the gallery.
    if (!stored)
        return false;
    m_reference->setFocus(Qt::OtherFocusReason);
    return true;
}

// --- checks and save ----------------------------------------------------------------------

void TFormInsVarAnnunci::resetLabels()
{
    // Clears the red marking from every checked field's label before a new round of checks.
    for (const ListingCheckField field : ListingChecks::fields())
        findChild<QWidget *>(QLatin1String(ListingChecks::target(field).label))->setStyleSheet({});
}

void TFormInsVarAnnunci::markFailure(const ListingCheckFailure &failure)
{
    // A selector-less style sheet on a group box would also turn its child buttons red, so group
    // boxes get a QGroupBox selector instead.
    const ListingCheckTarget target = ListingChecks::target(failure.field);
    auto *label = findChild<QWidget *>(QLatin1String(target.label));
    label->setStyleSheet(qobject_cast<QGroupBox *>(label)
                             ? QStringLiteral("QGroupBox { color: red; }")
                             : QStringLiteral("color: red;"));
    // The tab signal is blocked so that reaching the main page does not trigger pageChanged's save
    // question.
    if (target.onMainPage) {
        const QSignalBlocker block(m_pages);
        m_pages->setCurrentWidget(m_pageMain);
    }
    findChild<QWidget *>(QLatin1String(target.focus))->setFocus(Qt::OtherFocusReason);
}

// Collects the controls the checks need, including a reference lookup that ignores the listing's
// own row. The first failure is shown, its label turned red and its control focused; the failure
// is returned, and nullopt means all checks passed.
std::optional<ListingCheckFailure> TFormInsVarAnnunci::runChecks(ListingChecks::Purpose purpose)
{
    resetLabels();
    ListingCheckInput input;
    input.clientId = selectedClientId();
    input.listingTypeId = std::max(0, m_listingType->checkedId());
    input.groupId = selectedGroupId();
    input.propertyTypeId = selectedTypeId();
    input.townId = m_townId;
    input.reference = m_reference->text();
    input.listingId = m_listingId;
    ListingStore store(m_session.transaction());
    const std::optional<ListingCheckFailure> failure =
        ListingChecks::check(purpose, input, [&store](const QString &reference, int id) {
            return store.referenceTaken(reference, id);
        });
    if (failure) {
        prompter().error(windowTitle(), failure->message);
        markFailure(*failure);
    }
    return failure;
}

bool TFormInsVarAnnunci::storeListing()
{
    // A failed check returns false without touching the database.
    if (runChecks(ListingChecks::Purpose::Save))
        return false;
    std::optional<ListingValues> values = readValues();
    // Stops at a number the fields refused or at a text checkTexts rejects; each has already shown
    // its own message.
    if (!values || !checkTexts(*values))
        return false;
    // FOTOSN is taken from the media page at each save, so it follows photos added or removed
    // since the last one.
    values->insert(QStringLiteral("FOTOSN"),
                   m_pageMedia->hasPhotos() ? QStringLiteral("S") : QStringLiteral("N"));
    // Captured before the save, because handOverSaved replaces m_listingId with the stored ID.
    const bool inserting = m_listingId == 0;
    bool referenceTaken = false;
    // Photo and video rows changed since the last save stay pending when this one does not
    // go through, as the user left them (the session undoes only the save's own statements).
    const auto store = [&](platform::db::Transaction &transaction) {
        // Runs inside the session's save. The listing and its gallery copy are stored together,
        // and the copy happens only when a duplicate is inserted.
        ListingStore store(transaction);
        try {
            const int savedId = store.save(m_listingId, *values);
            if (inserting && m_gallerySource != 0)
                store.copyGallery(m_gallerySource, savedId);
            return savedId;
        } catch (const platform::db::DbError &e) {
            // Another seat stored the same reference after this one's check.
            if (!e.isUniqueViolation() || e.objectName() != kReferenceIndex)
                throw;
            // The flag lets the Failed branch below show the usual reference check message instead
            // of the raw database error.
            referenceTaken = true;
            throw EditorSession::Refused{};
        }
    };
    // Runs after a successful store. Example: a new listing stored as 42 changes m_savedListingId
    // from 0 to 42, so firstSave is true and the media page opens listing 42. Later saves find
    // m_savedListingId set and do not reopen it.
    const auto handOverSaved = [&](int savedId) {
        m_gallerySource = 0;
        m_lastSaveInserted = inserting;
        const bool firstSave = m_savedListingId == 0;
        m_savedListingId = savedId;
        // From its insert on the window edits the stored listing, whatever becomes of a close
        // that follows (it may be refused): a later "Conferma" updates it, never inserts again.
        m_listingId = savedId;
        m_pageMedia->setListingReference(m_reference->text());
        if (firstSave)
            m_pageMedia->openListing(savedId);
        handOver(savedId);
    };
    // Saved means stored. Reloaded means another seat's version replaced the form. Cancelled and
    // Failed leave the form as it was.
    switch (m_session.save(m_listingId, windowTitle(), store, handOverSaved)) {
    case SaveOutcome::Saved:
        return true;
    case SaveOutcome::Reloaded:
        // The form is refilled with the row as the other seat left it.
        reloadOtherSeatVersion();
        return false;
    case SaveOutcome::Cancelled:
        return false;
    case SaveOutcome::Failed:
        // Only the reference index clash is turned into a check failure here; other refusals are
        // left to the session.
        if (referenceTaken) {
            const ListingCheckFailure failure = ListingChecks::referenceTaken();
            prompter().error(windowTitle(), failure.message);
            markFailure(failure);
        }
        return false;
    }
    return false;
}

// editListing would otherwise ask to save changes that the session has already dropped.
void TFormInsVarAnnunci::reloadOtherSeatVersion()
{
    // The session has dropped the window's changes, photo and video rows included.
    m_modified = false;
    editListing(m_listingId);
}

// Checks every string value of the field list, then the reference, with StorableText. The first
// problem found is shown and its control is revealed and focused. Values that are not strings,
// such as numbers, are skipped.
bool TFormInsVarAnnunci::checkTexts(const ListingValues &values)
{
    QWidget *refused = nullptr;
    QString message;
    for (const ListingField &field : m_fields.all()) {
        const QVariant value = values.value(field.column);
        if (value.typeId() != QMetaType::QString)
            continue;
        message = desk::common::StorableText::problem(field.caption, value.toString());
        if (!message.isEmpty()) {
            refused = field.widget;
            break;
        }
    }
    if (!refused) {
        message =
            desk::common::StorableText::problem(QStringLiteral("Riferimento"), m_reference->text());
        if (message.isEmpty())
            return true;
        refused = m_reference;
    }
    prompter().error(windowTitle(), message);
    reveal(refused);
    refused->setFocus(Qt::OtherFocusReason);
    return false;
}

void TFormInsVarAnnunci::reveal(QWidget *widget)
{
    // Each tab widget above the control shows the page that holds it; no page guard runs.
    for (QWidget *w = widget; w && w != this; w = w->parentWidget()) {
        // A QTabWidget's pages are children of its internal QStackedWidget, so a widget whose
        // parent is such a stack is a page of that tab widget.
        auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs) {
            const QSignalBlocker block(tabs);
            // The tab signal is blocked, so showing the page does not run pageChanged.
            tabs->setCurrentWidget(w);
        }
    }
    // Then each scroll area between the control and the form scrolls the control into view.
    for (QWidget *w = widget->parentWidget(); w && w != this; w = w->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(w))
            scroll->ensureWidgetVisible(widget);
    }
}

void TFormInsVarAnnunci::handOver(int savedId)
{
    // Tells the saved searches about the stored listing.
    searches::SavedRecords::listingSaved(savedId);
}

// The cases are checked in order. A save asked for by a page change shows the media page. A
// duplicate stays open. An update closes the window. An insert offers a new one and otherwise
// closes.
void TFormInsVarAnnunci::afterSave()
{
    m_modified = false;
    if (m_pageChangePending) {
        m_pageChangePending = false;
        const QSignalBlocker block(m_pages);
        // This always shows the media page, whichever page the user asked for.
        m_pages->setCurrentWidget(m_pageMedia);
        return;
    }
    if (m_duplicateMode)
        return;
    if (!m_lastSaveInserted) {
        close();
        return;
    }
    // A yes clears the form for a new listing; m_modified is already false, so editListing does
    // not ask to save.
    if (desk::common::askAnotherInsertion(
            this, QStringLiteral("L'annuncio è stata inserito correttamente.")))
        editListing(0);
    else
        close();
}

void TFormInsVarAnnunci::confirm()
{
    // Only a save that succeeded continues to afterSave; a refused one leaves the form open as it
    // is.
    if (storeListing())
        afterSave();
}

void TFormInsVarAnnunci::showMatches()
{
    // The ShowMatches checks run without saving; a failure has already been shown.
    if (runChecks(ListingChecks::Purpose::ShowMatches))
        return;
    const QList<int> ids =
        desk::data::ListingMatchQuery::build(criteria()).run(m_session.transaction());
    // An empty result shows a message and opens no view.
    if (ids.isEmpty()) {
        prompter().error(windowTitle(),
                         QStringLiteral("Nessuna Richiesta soddisfa le condizioni immesse"));
        return;
    }
    // The matching requests open in the main window's match view, listed for this listing's ID.
    common::windowCommands().showMatchView(common::SearchKind::Requests, m_listingId, ids,
                                           QStringLiteral("Elenco Richieste incrociati su "
                                                          "Annuncio"));
}

// --- pages, map, buttons ------------------------------------------------------------------

void TFormInsVarAnnunci::pageChanged(int index)
{
    // Only a listing never saved (m_savedListingId 0) that leaves the main page is stopped. It is
    // sent back to the main page and asked to be saved.
    if (m_savedListingId != 0 || index == m_pages->indexOf(m_pageMain))
        return;
    {
        const QSignalBlocker block(m_pages);
        m_pages->setCurrentWidget(m_pageMain);
    }
    const bool save = prompter().askYesNo(
        windowTitle(),
        QStringLiteral("E` necessario salvare i dati sin qui immessi prima di procedere.\r\r"
                       "Salvarli ora?"),
        Reply::Yes, MessageIcon::Question);
    if (!save)
        return;
    // afterSave reads this flag to show the media page. It is cleared if the save throws or is
    // refused.
    m_pageChangePending = true;
    bool stored = false;
    try {
        stored = storeListing();
    } catch (...) {
        m_pageChangePending = false;
        throw;
    }
    // A refused save asks nothing more: a later plain "Conferma" stays on this page.
    if (!stored) {
        // The pending page change is dropped, so the next afterSave follows its usual cases.
        m_pageChangePending = false;
        return;
    }
    // m_pageChangePending is still set here, so afterSave shows the media page and returns.
    afterSave();
}

void TFormInsVarAnnunci::updateMapControls()
{
    // The coordinate edits and both buttons are usable only while the map box is checked.
    const bool on = m_pageMain->map()->checkState() == Qt::Checked;
    m_pageMain->longitude()->setEnabled(on);
    m_pageMain->latitude()->setEnabled(on);
    m_pageMain->recalculateButton()->setEnabled(on);
    m_pageMain->mapButton()->setEnabled(on);
}

// Checking the map box starts a computation; unchecking it sets both coordinates to 0.
void TFormInsVarAnnunci::mapClicked()
{
    if (m_pageMain->map()->checkState() == Qt::Checked) {
        recalculateCoordinates();
    } else {
        m_pageMain->longitude()->setText(QStringLiteral("0"));
        m_pageMain->latitude()->setText(QStringLiteral("0"));
    }
    updateMapControls();
    markModified();
}

// The runner is made once, on first use, as a child of the form, and is reused after that. Its
// reply comes through runGuarded. Each call starts a query built from the address, civic number,
// locality and town shown now.
void TFormInsVarAnnunci::recalculateCoordinates()
{
    if (!m_geocoder) {
        m_geocoder = new GeocodeRunner(desk::common::mainWindowServices().database(),
                                       MapServiceUrl(QString::fromUtf8(build::mapServiceUrl)),
                                       GeocodeAddress::defaultOptions(), this);
        connect(m_geocoder, &GeocodeRunner::finished, this, [this](const GeocodeResult &result) {
            desk::common::runGuarded([&] { coordinatesComputed(result); });
        });
    }
    const QString civic = findChild<QLineEdit *>(QStringLiteral("EditNUM_CIVICO"))->text();
    const QString address = findChild<QLineEdit *>(QStringLiteral("EditINDIRIZZO"))->text();
    m_geocoder->start(MapQuery(address, civic, m_pageMain->locality()->currentText(),
                               m_pageMain->town()->text()));
}

void TFormInsVarAnnunci::coordinatesComputed(const GeocodeResult &result)
{
    // A result apply() does not accept leaves the coordinates unchanged and shows the result's
    // message.
    if (!m_coordinates.apply(result)) {
        prompter().error(windowTitle(), result.message());
        return;
    }
    m_pageMain->longitude()->setText(QString::number(m_coordinates.longitude()));
    m_pageMain->latitude()->setText(QString::number(m_coordinates.latitude()));
    // Set directly rather than through markModified, so a reply counts as a change even when it
    // arrives during a fill.
    m_modified = true;
}

void TFormInsVarAnnunci::showMap()
{
    // The edits may hold typed coordinates.
    m_coordinates.setLongitude(m_pageMain->longitude()->text().toLongLong());
    m_coordinates.setLatitude(m_pageMain->latitude()->text().toLongLong());
    QDesktopServices::openUrl(
        m_coordinates.mapPageUrl(MapServiceUrl(QString::fromUtf8(build::mapServiceUrl))));
}

void TFormInsVarAnnunci::ButtonSceltaComuneClick()
{
    // Opens the town form for this listing.
    desk::common::openChildForm<TFormInserimentoComune>()->openForListing(this);
}

// A new town reloads the localities, which clears a typed locality not found in that town's list.
void TFormInsVarAnnunci::setListingTown(const QString &text, int townId)
{
    m_pageMain->town()->setText(text);
    m_townId = townId;
    markModified();
    loadLocalities();
}

// The client list is reloaded without this counting as a change. When the combo accepts input, the
// saved client is selected and the listing marked modified. Otherwise the client shown before is
// selected again.
void TFormInsVarAnnunci::clientSaved(const ClientSaveNotice &notice)
{
    const int remembered = selectedClientId();
    const bool loading = m_loading;
    m_loading = true; // reloading the list is no change of the listing
    loadClientList();
    m_loading = loading;
    if (m_client->isEnabled())
        selectClient(notice.clientId);
    else {
        selectById(m_client, remembered);
        m_clientRow->updateGoTo();
    }
}

// --- closing ------------------------------------------------------------------------------

bool TFormInsVarAnnunci::canClose()
{
    // The computation's answer would come to a window that is gone.
    if (m_geocoder && m_geocoder->isBusy()) {
        prompter().error(windowTitle(), QStringLiteral("Calcolo delle coordinate in corso: "
                                                       "attendere la fine prima di chiudere."));
        return false;
    }
    // An unmodified listing closes without a question; otherwise the user is offered a save
    // through confirm().
    if (!m_modified)
        return true;
    return common::askSaveBeforeClose(this, [this] { confirm(); });
}

void TFormInsVarAnnunci::closeEvent(QCloseEvent *event)
{
    // The base class decides whether the close goes ahead. Only an accepted close ends the
    // session, which drops what was not saved.
    ChildForm::closeEvent(event);
    if (!event->isAccepted())
        return;
    // Whatever was not saved goes, photo and video rows included.
    m_session.close();
}

} // namespace desk::listings
