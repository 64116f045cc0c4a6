/*
 * Runs the request editor window: it builds the client row, the conditions page and the note page,
 * loads a request into them through RequestStore on the session's transaction, and turns the
 * controls back into a RequestRecord to check and save. editRequest (or startQuickSearch) opens a
 * record; while m_loading is set, control changes don't mark the form modified, and m_modified
 * decides whether closing asks to save. The property-type tree's state lives in m_tree, and the
 * QTreeWidget's check boxes are only redrawn from it by syncTree. confirm runs RequestChecks and
 * then m_session.save, after which the form closes or starts a new insertion.
 */
#include "desk/requests/TFormInsVarRichieste.h"

#include "desk/clients/ClientList.h"
#include "desk/clients/EditorClientRow.h"
#include "desk/common/AnotherInsertion.h"
#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/Prompter.h"
#include "desk/common/SaveBeforeClose.h"
#include "desk/places/TFormInserimentoComune.h"
#include "desk/requests/RequestConditionsPage.h"
#include "desk/requests/RequestQuickSearch.h"
#include "desk/requests/RequestStore.h"
#include "desk/searches/SavedRecords.h"
#include "platform/db/Transaction.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace desk::requests {

namespace {

using desk::common::ClientSaveNotice;
using desk::common::guarded;
using desk::common::MessageIcon;
using desk::common::prompter;
using desk::common::Reply;
using desk::common::runGuarded;
using Purpose = RequestChecks::Purpose;

// editRequest chooses between the new and edit captions, and startQuickSearch sets the
// quick-search one.
const QString kCaptionNew = QStringLiteral("Inserimento Richiesta");
const QString kCaptionEdit = QStringLiteral("Modifica Richiesta");
const QString kCaptionQuickSearch = QStringLiteral("Trova Veloce");
const QString kMatchViewCaption = QStringLiteral("Elenco Annunci incrociati su Richiesta");

// The tree item's node: its group and its place in the group (-1 for the group).
constexpr int kGroupRole = Qt::UserRole;
// The group item itself stores -1 under this role.
constexpr int kTypeRole = Qt::UserRole + 1;
// Same value as kGroupRole, used on the town list's items, where it holds the town's ID.
constexpr int kTownRole = Qt::UserRole;

// Builds a form button with a given object name whose click runs the action through guarded, like
// the form's other handlers.
template <typename Action>
QPushButton *formButton(QWidget *form, const QString &caption, const char *name, Action action)
{
    auto *button = new QPushButton(caption, form);
    button->setObjectName(QLatin1String(name));
    QObject::connect(button, &QPushButton::clicked, form, guarded(std::move(action)));
    return button;
}

// Fills a list of fixed items again (the editor may have added a stored value of its own).
void resetList(QComboBox *combo, const QStringList &items)
{
    // Signals are blocked, so clearing and refilling the list does not fire currentIndexChanged
    // and mark the form modified.
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(items);
    // Index -1 means no item is chosen, which listValue turns into empty text.
    combo->setCurrentIndex(-1);
}

// Chooses the item of the stored text; an empty text chooses the blank item. A text the list
// does not offer (written by the portal import or an older version) is shown as an item of
// its own, so that saving the request again keeps it.
void showListValue(QComboBox *combo, const QString &stored)
{
    // For example, a stored condition that is not among the items is appended and chosen; the
    // added item stays until clearFields refills the list with resetList.
    int index = combo->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        combo->addItem(stored);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

QString listValue(const QComboBox *combo)
{
    // With no item chosen, the result is empty text rather than whatever the edit shows.
    return combo->currentIndex() < 0 ? QString() : combo->currentText();
}

// Refills an editable list, keeping the text in its edit.
void refill(QComboBox *combo, const QStringList &items)
{
    const QSignalBlocker block(combo);
    // clear() would empty the edit too, so its text is saved and put back after the refill.
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentText(text);
}

void setLabelRed(QLabel *label, bool red)
{
    // When not red, the label takes its parent's text colour again, so that clearing the mark
    // restores the normal look.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText,
               red ? QColor(Qt::red)
                   : label->parentWidget()->palette().color(QPalette::WindowText));
    label->setPalette(p);
}

} // namespace

TFormInsVarRichieste::TFormInsVarRichieste(QWidget *parent)
    : ChildForm(QStringLiteral("FormInsVarRichieste"), Placement::SizeAndPosition,
                QStringLiteral("FormInsVarRichieste"), parent),
      // The editor writes the request's lists too: the row's DATA_ULT_MODIFICA, which the
      // database moves at every change, tells whether another seat saved it meanwhile.
      m_session(desk::common::mainWindowServices().database(), QStringLiteral("RICHIESTE"),
                QStringLiteral("ID_RICHIESTA"), {QStringLiteral("DATA_ULT_MODIFICA")},
                {QStringLiteral("La richiesta è stata modificata da un'altra postazione dopo "
                                "che è stata aperta in questa finestra."),
                 QStringLiteral("La richiesta non esiste più: potrebbe essere stata eliminata "
                                "da un'altra postazione. Le modifiche non sono state "
                                "memorizzate."),
                 QStringLiteral("La richiesta non è stata salvata")})
{
    setWindowTitle(kCaptionNew);
    buildLayout();
    connectChanges();
    setMinimumSize(720, 480);
    resize(800, 520);
    // Both read through the session's transaction.
    runGuarded([this] {
        loadClientList();
        fillTree();
    });
    // With the town list still empty, this leaves the remove-towns button disabled.
    updateButtons();
}

// The session rolls back whatever was not saved.
TFormInsVarRichieste::~TFormInsVarRichieste() = default;

// --- layout -------------------------------------------------------------------------------

void TFormInsVarRichieste::buildLayout()
{
    // The row asks the given question before its client is changed; its callbacks open the client
    // picker and mark the form modified.
    m_clientRow = new clients::EditorClientRow(
        this, QStringLiteral("Conferma l'intenzione di modificare il cliente di questa richiesta?"),
        [] { desk::common::windowCommands().pickClientForRequest(); }, [this] { markModified(); });
    // Locking or unlocking the client changes which buttons apply, so they are updated.
    connect(m_clientRow, &clients::EditorClientRow::lockChanged, this, [this] { updateButtons(); });
    QLabel *label = m_clientRow->label();
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    m_client = m_clientRow->list();
    m_client->setMinimumWidth(280);
    auto *top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(m_client, 1);
    // These three buttons are created by the client row and reached by their object names.
    for (const char *name : {"ButtonCercaCliente", "ButtonNuovoCliente", "ButtonCliente"})
        top->addWidget(findChild<QPushButton *>(QLatin1String(name)));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    m_conditions = new RequestConditionsPage(this);
    m_pages->addTab(m_conditions, QStringLiteral("Condizioni di Ricerca"));
    m_pageNote = new QWidget(this);
    m_pageNote->setObjectName(QStringLiteral("TabSheetNote"));
    m_source = new QComboBox(m_pageNote);
    m_source->setObjectName(QStringLiteral("EditFONTE"));
    m_source->setEditable(true);
    // A typed source is not added to the list, and it is limited to 50 characters, the length the
    // source list query casts to.
    m_source->setInsertPolicy(QComboBox::NoInsert);
    m_source->lineEdit()->setMaxLength(50);
    m_note = new QPlainTextEdit(m_pageNote);
    m_note->setObjectName(QStringLiteral("MemoNote"));
    auto *sourceRow = new QHBoxLayout;
    sourceRow->addWidget(new QLabel(QStringLiteral("Fonte:"), m_pageNote));
    sourceRow->addWidget(m_source, 1);
    auto *noteLayout = new QVBoxLayout(m_pageNote);
    noteLayout->addLayout(sourceRow);
    noteLayout->addWidget(m_note, 1);
    m_pages->addTab(m_pageNote, QStringLiteral("Note"));

    m_buttonMostraIncroci = formButton(this, QStringLiteral("Mostra Incroci"),
                                       "ButtonMostraIncroci", [this] { showMatches(); });
    m_buttonConferma =
        formButton(this, QStringLiteral("Conferma"), "ButtonConferma", [this] { confirm(); });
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

    RequestConditionsPage *c = m_conditions;
    // A click on a node toggles its state in m_tree; the widget's own check handling is never
    // used.
    connect(c->propertyTypes(), &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { runGuarded([&] { treeClicked(item); }); });
    connect(c->towns(), &QListWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(c->addTownButton(), &QPushButton::clicked, this,
            guarded([this] { ButtonAggiungiComuneClick(); }));
    connect(c->removeTownsButton(), &QPushButton::clicked, this,
            guarded([this] { removeChosenTowns(); }));
    // Ticking open space disables and clears terrace and garden.
    connect(c->openSpace(), &QCheckBox::toggled, this, [this] { applyOpenSpaceRule(); });
    // The filter lets the Delete key clear these two lists.
    c->garage()->installEventFilter(this);
    c->condition()->installEventFilter(this);
}

void TFormInsVarRichieste::connectChanges()
{
    // Every control marks the form modified, whatever changes it (the Delete key on the garage
    // and condition lists included); loading a request does not.
    const auto changed = [this] { markModified(); };
    RequestConditionsPage *c = m_conditions;
    connect(c->listingTypes(), &QListWidget::itemChanged, this, changed);
    connect(c->priceMin(), &QDoubleSpinBox::valueChanged, this, changed);
    connect(c->priceMax(), &QDoubleSpinBox::valueChanged, this, changed);
    for (QSpinBox *box : c->wholeBounds())
        connect(box, &QSpinBox::valueChanged, this, changed);
    connect(c->garage(), &QComboBox::currentIndexChanged, this, changed);
    connect(c->condition(), &QComboBox::currentIndexChanged, this, changed);
    for (QCheckBox *box : c->wishes())
        connect(box, &QCheckBox::toggled, this, changed);
    connect(c->locality(), &QComboBox::editTextChanged, this, changed);
    connect(m_source, &QComboBox::editTextChanged, this, changed);
    connect(m_note, &QPlainTextEdit::textChanged, this, changed);
}

void TFormInsVarRichieste::markModified()
{
    // editRequest sets m_loading while it fills the controls, so loading a request never counts as
    // a change.
    if (!m_loading)
        m_modified = true;
}

bool TFormInsVarRichieste::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete &&
        (watched == m_conditions->garage() || watched == m_conditions->condition())) {
        // The Delete key chooses no item.
        static_cast<QComboBox *>(watched)->setCurrentIndex(-1);
        // The key press is consumed here; the index change still emits currentIndexChanged, which
        // marks the form modified.
        return true;
    }
    return ChildForm::eventFilter(watched, event);
}

// --- values -------------------------------------------------------------------------------

RequestRecord TFormInsVarRichieste::record() const
{
    const RequestConditionsPage *c = m_conditions;
    RequestRecord r;
    r.clientId = selectedClientId();
    r.priceMin = c->priceMin()->value();
    r.priceMax = c->priceMax()->value();
    r.areaMin = c->areaMin()->value();
    r.areaMax = c->areaMax()->value();
    r.roomsMin = c->roomsMin()->value();
    r.roomsMax = c->roomsMax()->value();
    r.bathroomsMin = c->bathroomsMin()->value();
    r.bathroomsMax = c->bathroomsMax()->value();
    r.bedroomsMin = c->bedroomsMin()->value();
    r.bedroomsMax = c->bedroomsMax()->value();
    r.garage = listValue(c->garage());
    r.condition = listValue(c->condition());
    r.balcony = c->balcony()->isChecked();
    r.terrace = c->terrace()->isChecked();
    r.cellar = c->cellar()->isChecked();
    r.garden = c->garden()->isChecked();
    r.openSpace = c->openSpace()->isChecked();
    r.lift = c->lift()->isChecked();
    r.airConditioning = c->airConditioning()->isChecked();
    r.locality = c->locality()->currentText().trimmed();
    r.source = m_source->currentText();
    r.note = m_note->toPlainText();
    for (int i = 0; i < c->listingTypes()->count(); ++i) {
        if (c->listingTypes()->item(i)->checkState() == Qt::Checked)
            r.listingTypeIds.append(i + 1);
    }
    // Property types come from m_tree, not from the widget's check boxes.
    r.propertyTypeIds = m_tree.checkedTypeIds();
    for (int i = 0; i < c->towns()->count(); ++i) {
        const QListWidgetItem *item = c->towns()->item(i);
        // Towns keep the list's order, and save inserts them in that order.
        r.towns.append({item->text(), item->data(kTownRole).toInt()});
    }
    return r;
}

void TFormInsVarRichieste::clearFields()
{
    RequestConditionsPage *c = m_conditions;
    for (int i = 0; i < c->listingTypes()->count(); ++i)
        c->listingTypes()->item(i)->setCheckState(Qt::Unchecked);
    m_tree.clear();
    // The tree widget is redrawn right away, so no check boxes are left over from the previous
    // request.
    syncTree();
    c->towns()->clear();
    c->priceMin()->setValue(0);
    c->priceMax()->setValue(0);
    for (QSpinBox *box : c->wholeBounds())
        box->setValue(0);
    // Refilling drops any value that showListValue appended for an earlier request.
    resetList(c->garage(), RequestConditionsPage::garageItems());
    resetList(c->condition(), RequestConditionsPage::conditionItems());
    for (QCheckBox *box : c->wishes())
        box->setChecked(false);
    // With open space unticked, this enables terrace and garden again; its markModified does
    // nothing here, because editRequest sets m_loading first.
    applyOpenSpaceRule();
    m_source->setCurrentText(QString());
    c->locality()->setCurrentText(QString());
    m_note->clear();
}

void TFormInsVarRichieste::showRecord(const RequestRecord &r)
{
    RequestConditionsPage *c = m_conditions;
    showClientOf(r.clientId);
    c->priceMin()->setValue(r.priceMin);
    c->priceMax()->setValue(r.priceMax);
    c->areaMin()->setValue(r.areaMin);
    c->areaMax()->setValue(r.areaMax);
    c->roomsMin()->setValue(r.roomsMin);
    c->roomsMax()->setValue(r.roomsMax);
    c->bathroomsMin()->setValue(r.bathroomsMin);
    c->bathroomsMax()->setValue(r.bathroomsMax);
    c->bedroomsMin()->setValue(r.bedroomsMin);
    c->bedroomsMax()->setValue(r.bedroomsMax);
    showListValue(c->garage(), r.garage);
    showListValue(c->condition(), r.condition);
    c->balcony()->setChecked(r.balcony);
    c->terrace()->setChecked(r.terrace);
    c->cellar()->setChecked(r.cellar);
    c->garden()->setChecked(r.garden);
    c->openSpace()->setChecked(r.openSpace);
    // Applied after terrace and garden were set, so a record with both open space and terrace
    // shows terrace unticked and disabled, and saving it again stores no terrace.
    applyOpenSpaceRule();
    c->lift()->setChecked(r.lift);
    c->airConditioning()->setChecked(r.airConditioning);
    m_source->setCurrentText(r.source);
    c->locality()->setCurrentText(r.locality);
    m_note->setPlainText(r.note);
    for (int type : r.listingTypeIds)
        c->listingTypes()->item(type - 1)->setCheckState(Qt::Checked);
    // m_tree.load returns the indexes of the groups to open; each index is also the group's
    // top-level item position.
    const QList<int> expanded = m_tree.load(r.propertyTypeIds);
    syncTree();
    for (int group : expanded)
        c->propertyTypes()->topLevelItem(group)->setExpanded(true);
    for (const RequestTown &town : r.towns) {
        auto *item = new QListWidgetItem(town.name, c->towns());
        item->setData(kTownRole, town.townId);
    }
}

void TFormInsVarRichieste::showClientOf(int clientId)
{
    // A client added since the list was filled (from another seat) is found after one reload.
    // A client still missing leaves no client selected, never the one selected before, so
    // that the save asks for one rather than moving the request to another client.
    int index = clientId != 0 ? m_client->findData(clientId) : -1;
    if (index < 0 && clientId != 0) {
        loadClientList();
        index = m_client->findData(clientId);
    }
    m_client->setCurrentIndex(index);
    // The go-to button is refreshed for the new selection.
    EditClienteClick();
}

void TFormInsVarRichieste::applyOpenSpaceRule()
{
    RequestConditionsPage *c = m_conditions;
    const bool openSpace = c->openSpace()->isChecked();
    // Open space forces terrace and garden off and locks them; without it, both are unlocked and
    // keep their state.
    for (QCheckBox *box : {c->terrace(), c->garden()}) {
        box->setEnabled(!openSpace);
        if (openSpace)
            box->setChecked(false);
    }
    markModified();
}

int TFormInsVarRichieste::selectedClientId() const
{
    return m_clientRow->selectedId();
}

// --- lists --------------------------------------------------------------------------------

void TFormInsVarRichieste::loadClientList()
{
    // The locked client of an existing request stays selected: the callers' selection that
    // follows is refused then (selectClient), and the request must keep its client.
    const int kept = m_clientRow->isLocked() ? selectedClientId() : 0;
    // Signals are blocked, so refilling the list does not count as a client change.
    const QSignalBlocker block(m_client);
    m_client->clear();
    for (const clients::ClientList::Item &item : clients::ClientList::load(m_session.transaction()))
        m_client->addItem(item.text, item.clientId);
    // Apart from a locked client, no client is left selected; -1 also results when the kept client
    // is no longer in the list.
    m_client->setCurrentIndex(kept != 0 ? m_client->findData(kept) : -1);
    m_clientRow->updateGoTo();
}

bool TFormInsVarRichieste::selectClient(int clientId)
{
    if (m_clientRow->isLocked())
        return false;
    m_client->setCurrentIndex(m_client->findData(clientId));
    EditClienteClick();
    return true;
}

void TFormInsVarRichieste::EditClienteClick()
{
    m_clientRow->updateGoTo();
    markModified();
}

void TFormInsVarRichieste::loadLocalities()
{
    QComboBox *locality = m_conditions->locality();
    // The localities are looked up for the towns currently in the list, not for those stored with
    // the request.
    const QStringList items = RequestStore(m_session.transaction()).localities(record().townIds());
    refill(locality, items);
    const QString text = locality->currentText();
    // A typed locality that no listed town offers, compared without case, is cleared; for example,
    // "Centro" is cleared once the only town that has it is removed. A blank text is always kept.
    if (!text.trimmed().isEmpty() && !items.contains(text, Qt::CaseInsensitive)) {
        // The clearing is not signalled, so on its own it does not mark the form modified.
        const QSignalBlocker block(locality);
        locality->setCurrentText(QString());
    }
}

void TFormInsVarRichieste::loadSources()
{
    refill(m_source, RequestStore(m_session.transaction()).sources());
}

void TFormInsVarRichieste::fillTree()
{
    // m_tree is refilled first; the widget items then mirror its groups and types in the same
    // order.
    m_tree.fill(RequestStore(m_session.transaction()).propertyTypes());
    QTreeWidget *tree = m_conditions->propertyTypes();
    tree->clear();
    for (int g = 0; g < m_tree.groups().size(); ++g) {
        const PropertyTypeTree::Group &group = m_tree.groups()[g];
        auto *groupItem = new QTreeWidgetItem(tree, {group.text});
        // Each item stores its group index and its type index (-1 for a group), which treeClicked
        // passes back to m_tree.toggle.
        groupItem->setData(0, kGroupRole, g);
        groupItem->setData(0, kTypeRole, -1);
        for (int t = 0; t < group.types.size(); ++t) {
            auto *typeItem = new QTreeWidgetItem(groupItem, {group.types[t].text});
            typeItem->setData(0, kGroupRole, g);
            typeItem->setData(0, kTypeRole, t);
        }
    }
    syncTree();
}

void TFormInsVarRichieste::syncTree()
{
    // The check boxes are pictures of the nodes' states: a click anywhere on a node toggles
    // it (treeClicked), the widget itself never does.
    QTreeWidget *tree = m_conditions->propertyTypes();
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *groupItem = tree->topLevelItem(g);
        // Every check box is set from m_tree on each call, so any check the widget changed itself
        // is overwritten.
        groupItem->setData(0, Qt::CheckStateRole,
                           m_tree.isChecked(g) ? Qt::Checked : Qt::Unchecked);
        for (int t = 0; t < groupItem->childCount(); ++t)
            groupItem->child(t)->setData(0, Qt::CheckStateRole,
                                         m_tree.isChecked(g, t) ? Qt::Checked : Qt::Unchecked);
    }
}

void TFormInsVarRichieste::treeClicked(QTreeWidgetItem *item)
{
    // The expand buttons open and close nodes without a click on the node.
    if (!item)
        return;
    // A group item passes -1 as its type, so its toggle applies to the group node.
    m_tree.toggle(item->data(0, kGroupRole).toInt(), item->data(0, kTypeRole).toInt());
    syncTree();
    markModified();
}

void TFormInsVarRichieste::lockClient(bool locked)
{
    m_clientRow->lock(locked); // the buttons follow
}

void TFormInsVarRichieste::updateButtons()
{
    // The search button stays enabled whatever the lock; removing towns needs a selection.
    m_clientRow->searchButton()->setEnabled(true);
    m_conditions->removeTownsButton()->setEnabled(
        !m_conditions->towns()->selectedItems().isEmpty());
}

// --- opening a record ---------------------------------------------------------------------

void TFormInsVarRichieste::editRequest(int requestId)
{
    // Cleared for every opened record; startQuickSearch sets it again afterwards.
    m_quickSearch = false;
    std::optional<RequestRecord> loaded;
    if (requestId != 0) {
        // Before the load: a change another seat makes in between is then asked about at the
        // save, never overwritten unseen.
        m_session.remember(requestId);
        loaded = RequestStore(m_session.transaction()).load(requestId);
        if (!loaded) {
            prompter().error(windowTitle(),
                             QStringLiteral("La richiesta non esiste più: potrebbe essere stata "
                                            "eliminata da un'altra postazione."));
            // A request that is gone opens the form as a new request instead.
            requestId = 0;
        }
    }
    // From here until m_loading is reset, control changes do not mark the form modified.
    m_loading = true;
    clearFields();
    if (loaded) {
        showRecord(*loaded);
        setWindowTitle(kCaptionEdit);
        lockClient(true);
    } else {
        setWindowTitle(kCaptionNew);
        lockClient(false);
    }
    runGuarded([this] {
        loadLocalities();
        loadSources();
    });
    m_requestId = requestId;
    // Drops the row remembered above when its load failed, and any row remembered by an earlier
    // request, so a new request has none.
    if (!loaded)
        m_session.forget();
    // Reset after the lists are reloaded, since their refills could otherwise leave the form
    // marked.
    m_modified = false;
    m_loading = false;
    resetLabels();
    updateButtons();
    m_pages->setCurrentWidget(m_conditions);
    if (loaded)
        m_conditions->listingTypes()->setFocus(Qt::OtherFocusReason);
    else
        m_client->setFocus(Qt::OtherFocusReason);
}

void TFormInsVarRichieste::startQuickSearch()
{
    // editRequest resets the caption and m_quickSearch, so both are set after it.
    editRequest(0);
    m_quickSearch = true;
    setWindowTitle(kCaptionQuickSearch);
    m_buttonConferma->setText(QStringLiteral("Salva come Richiesta"));
}

// --- checks, save and quick search --------------------------------------------------------

RequestCheckInput TFormInsVarRichieste::checkInput() const
{
    const RequestConditionsPage *c = m_conditions;
    RequestCheckInput in;
    in.clientId = selectedClientId();
    for (int i = 0; i < c->listingTypes()->count(); ++i) {
        if (c->listingTypes()->item(i)->checkState() == Qt::Checked)
            ++in.listingTypes;
    }
    in.anyTypeNode = m_tree.anyChecked();
    in.towns = c->towns()->count();
    // Any non-zero bound counts; for example, all zeros except a minimum of 2 rooms gives true.
    in.anyBound = c->priceMin()->value() != 0 || c->priceMax()->value() != 0;
    for (const QSpinBox *box : c->wholeBounds())
        in.anyBound = in.anyBound || box->value() != 0;
    // Index -1 means no item is chosen.
    in.garageChosen = c->garage()->currentIndex() >= 0;
    in.conditionChosen = c->condition()->currentIndex() >= 0;
    in.localityText = c->locality()->currentText();
    for (const QCheckBox *box : c->wishes())
        in.anyWish = in.anyWish || box->isChecked();
    return in;
}

void TFormInsVarRichieste::resetLabels()
{
    // Each field's label is found by the object name that RequestChecks gives for it.
    for (const RequestCheckField field : RequestChecks::fields())
        setLabelRed(findChild<QLabel *>(QLatin1String(RequestChecks::target(field).label)), false);
}

void TFormInsVarRichieste::markFailure(RequestCheckField field)
{
    const RequestCheckTarget target = RequestChecks::target(field);
    setLabelRed(findChild<QLabel *>(QLatin1String(target.label)), true);
    // The page is shown first, so the control to be focused is visible.
    if (target.onConditionsPage)
        m_pages->setCurrentWidget(m_conditions);
    findChild<QWidget *>(QLatin1String(target.focus))->setFocus(Qt::OtherFocusReason);
}

bool TFormInsVarRichieste::runChecks(Purpose purpose)
{
    resetLabels();
    const RequestCheckInput input = checkInput();
    // Only the first failure is reported: its message, its red label and the focus on its control.
    if (const std::optional<RequestCheckFailure> failure = RequestChecks::check(purpose, input)) {
        prompter().error(windowTitle(), failure->message);
        markFailure(failure->field);
        return false;
    }
    // A request with no characteristic is saved or searched only if the user answers yes; a no
    // leads back to the minimum price.
    if (RequestChecks::statesNoCharacteristic(input) &&
        !prompter().askYesNo(windowTitle(), RequestChecks::noCharacteristicQuestion(purpose),
                             Reply::Yes, MessageIcon::Warning)) {
        m_pages->setCurrentWidget(m_conditions);
        m_conditions->priceMin()->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void TFormInsVarRichieste::confirm()
{
    // The save is tried only when the checks pass, and afterSave runs only when the save
    // succeeded.
    if (runChecks(Purpose::Save) && storeRequest())
        afterSave();
}

bool TFormInsVarRichieste::storeRequest()
{
    const RequestRecord values = record();
    // The session runs the store's save on its transaction with the values read before the call,
    // and hands the saved ID to handOver when the save succeeds.
    switch (m_session.save(
        m_requestId, windowTitle(),
        [&](platform::db::Transaction &t) { return RequestStore(t).save(m_requestId, values); },
        [this](int savedId) { handOver(savedId); })) {
    case common::SaveOutcome::Saved:
        return true;
    case common::SaveOutcome::Reloaded:
        editRequest(m_requestId); // the other seat's version, this window's changes dropped
        return false;
    case common::SaveOutcome::Cancelled:
    case common::SaveOutcome::Failed:
        return false;
    }
    // Reached only with a value outside the four outcomes listed above.
    return false;
}

void TFormInsVarRichieste::handOver(int savedId)
{
    searches::SavedRecords::requestSaved(savedId);
}

void TFormInsVarRichieste::afterSave()
{
    // Cleared before any close, so canClose does not ask to save again.
    m_modified = false;
    // An existing request closes the form. A new request still has m_requestId 0, because
    // storeRequest does not change it, so the user is asked about another insertion.
    if (m_requestId != 0) {
        close();
        return;
    }
    if (desk::common::askAnotherInsertion(
            this, QStringLiteral("La richiesta è stata inserita correttamente.")))
        editRequest(0);
    else
        close();
}

void TFormInsVarRichieste::showMatches()
{
    if (!runChecks(Purpose::QuickSearch))
        return;
    // The search uses the unsaved values on the form, so it also works for a request that has no
    // ID yet.
    const QList<int> ids = RequestQuickSearch::listingIds(m_session.transaction(), record());
    if (ids.isEmpty()) {
        prompter().error(windowTitle(),
                         QStringLiteral("Nessun Annuncio soddisfa le condizioni immesse"));
        return;
    }
    desk::common::windowCommands().showMatchView(desk::common::SearchKind::Listings, m_requestId,
                                                 ids, kMatchViewCaption);
}

// --- buttons ------------------------------------------------------------------------------

void TFormInsVarRichieste::ButtonAggiungiComuneClick()
{
    // Opens the town insertion form with this form as the request it adds towns to.
    desk::common::openChildForm<places::TFormInserimentoComune>()->openForRequest(this);
}

void TFormInsVarRichieste::removeChosenTowns()
{
    QListWidget *towns = m_conditions->towns();
    const QList<QListWidgetItem *> selected = towns->selectedItems();
    if (selected.isEmpty())
        return;
    if (!prompter().askYesNo(windowTitle(),
                             QStringLiteral("Conferma l'eliminazione degli elementi selezionati "
                                            "dalla lista dei comuni della richiesta?"),
                             Reply::Yes, MessageIcon::Question))
        return;
    // Deleting the items removes them from the list widget.
    qDeleteAll(selected);
    updateButtons();
    // The locality list follows the towns that remain.
    loadLocalities();
    markModified();
}

void TFormInsVarRichieste::addTownToRequest(const QString &text, int townId)
{
    QListWidget *towns = m_conditions->towns();
    // A town that is already listed, compared by ID, is not added a second time.
    for (int i = 0; i < towns->count(); ++i) {
        if (towns->item(i)->data(kTownRole).toInt() == townId)
            return;
    }
    // Adding a town neither marks the form modified nor reloads the localities; requestTownsAdded
    // does both.
    auto *item = new QListWidgetItem(text, towns);
    item->setData(kTownRole, townId);
}

void TFormInsVarRichieste::requestTownsAdded()
{
    markModified();
    loadLocalities();
}

void TFormInsVarRichieste::clientSaved(const ClientSaveNotice &notice)
{
    loadClientList();
    // When the client is locked the selection is refused, and the request keeps its client.
    selectClient(notice.clientId);
}

// --- closing ------------------------------------------------------------------------------

bool TFormInsVarRichieste::canClose()
{
    // A quick search never asks to save, and neither does an unchanged form.
    if (!m_modified || m_quickSearch)
        return true;
    // The offered save runs confirm, with its checks and its save.
    return common::askSaveBeforeClose(this, [this] { confirm(); });
}

void TFormInsVarRichieste::closeEvent(QCloseEvent *event)
{
    ChildForm::closeEvent(event);
    // The session is closed only when the base class accepted the close.
    if (!event->isAccepted())
        return;
    m_session.close();
}

} // namespace desk::requests
