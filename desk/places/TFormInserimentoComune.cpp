/*
 * Runs the town picker window. A change in the region or province combo, or in the town or zone
 * list, goes to a handler that loads the next level through PlaceStore, records the choice in
 * TownPickerState, then refills the lists and the selection line. The add buttons and
 * double-clicks ask TownPickerState what to deliver and pass it to the receiver that the last
 * openForRequest or openForListing recorded, as long as its opener object still exists. Every read
 * goes through one read-only transaction, opened with the window and committed when the window is
 * destroyed.
 */
#include "desk/places/TFormInserimentoComune.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/Prompter.h"
#include "desk/places/ListingTownReceiver.h"
#include "desk/places/PlaceStore.h"
#include "desk/places/RequestTownReceiver.h"
#include "desk/places/TownPickerMemory.h"
#include "platform/db/Transaction.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace desk::places {

namespace {

using desk::common::guarded;
using desk::common::prompter;
using desk::common::runGuarded;

// The role under which each entry's ID is kept; QComboBox::addItem stores its data under
// Qt::UserRole, so currentData(kIdRole) reads the same value back from the combos.
constexpr int kIdRole = Qt::UserRole;

void fillCombo(QComboBox *combo, const std::vector<PlaceItem> &items)
{
    // Signals stay blocked while the combo is rebuilt, so clearing and refilling it does not run
    // the change handlers partway through. Each caller updates the levels below itself.
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const PlaceItem &item : items)
        combo->addItem(item.name, item.id);
    // The fill leaves nothing selected, so the user must choose. Because signals are still
    // blocked, this reset runs no handler.
    combo->setCurrentIndex(-1);
}

void fillList(QListWidget *list, const std::vector<PlaceItem> &items)
{
    // The same as fillCombo, for a list: signals are blocked, and no row is current afterwards.
    const QSignalBlocker blocker(list);
    list->clear();
    for (const PlaceItem &item : items) {
        auto *entry = new QListWidgetItem(item.name, list);
        entry->setData(kIdRole, item.id);
    }
    list->setCurrentRow(-1);
}

void clearCombo(QComboBox *combo)
{
    fillCombo(combo, {});
}

} // namespace

TFormInserimentoComune::TFormInserimentoComune(QWidget *parent)
    : ChildForm(QStringLiteral("FormInserimentoComune"), Placement::SizeAndPosition, {}, parent),
      m_transaction(std::make_unique<platform::db::Transaction>(
          desk::common::mainWindowServices().database(), platform::db::TransactionMode::ReadOnly))
{
    setWindowTitle(QStringLiteral("Scelta e inserimento Comune"));
    buildLayout();
    setFixedSize(677, 382);

    // Signals are connected by buildLayout before this point, so selecting ITALIA already runs
    // nationChanged. The explicit call also covers a nation list without ITALIA, where findText
    // gives -1, the index stays -1 and no change signal fires.
    runGuarded([this] {
        const std::vector<PlaceItem> nations = PlaceStore(*m_transaction).nations();
        fillCombo(m_nazione, nations);
        m_nazione->setCurrentIndex(m_nazione->findText(QStringLiteral("ITALIA")));
        nationChanged();
    });
}

TFormInserimentoComune::~TFormInserimentoComune()
{
    // A destructor must not throw, so a failing commit is only logged. The check skips a
    // transaction that is no longer active.
    try {
        if (m_transaction->isActive())
            m_transaction->commit();
    } catch (const std::exception &e) {
        qWarning("Zelk: closing the town picker's transaction: %s", e.what());
    }
}

void TFormInserimentoComune::buildLayout()
{
    auto label = [this](const QString &text, const char *name, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        return l;
    };

    m_nazione = new QComboBox(this);
    m_nazione->setObjectName(QStringLiteral("EditNazione"));
    m_regione = new QComboBox(this);
    m_regione->setObjectName(QStringLiteral("EditRegione"));
    m_provincia = new QComboBox(this);
    m_provincia->setObjectName(QStringLiteral("EditProvincia"));
    m_comune = new QListWidget(this);
    m_comune->setObjectName(QStringLiteral("EditComune"));
    m_zona = new QListWidget(this);
    m_zona->setObjectName(QStringLiteral("EditZona"));
    m_selezioneCorrente = new QLineEdit(this);
    m_selezioneCorrente->setObjectName(QStringLiteral("EditSelezioneCorrente"));
    m_selezioneCorrente->setReadOnly(true);

    m_labelNazione = label(QStringLiteral("&Nazione:"), "LabelNazione", m_nazione);
    // Italy only: the nation list stays hidden.
    m_labelNazione->hide();
    m_nazione->hide();
    QLabel *labelRegione = label(QStringLiteral("&Regione:"), "LabelRegione", m_regione);
    QLabel *labelProvincia = label(QStringLiteral("&Provincia:"), "LabelProvincia", m_provincia);
    QLabel *labelComune = label(QStringLiteral("&Comune:"), "LabelComune", m_comune);
    m_labelZona = label(QStringLiteral("&Zona:"), "LabelZona", m_zona);
    QLabel *labelSelezione =
        label(QStringLiteral("Selezione Corrente:"), "LabelSelezioneCorrente", m_selezioneCorrente);
    m_labelZona->hide();
    m_zona->hide();

    m_buttonContinua = new QPushButton(QStringLiteral("Aggiungi e Continua"), this);
    m_buttonContinua->setObjectName(QStringLiteral("ButtonAggiungieContinua"));
    m_buttonFineAggiungi = new QPushButton(QStringLiteral("Aggiungi e Fine Selezione"), this);
    m_buttonFineAggiungi->setObjectName(QStringLiteral("ButtonAggiungieFine"));
    m_buttonFine = new QPushButton(QStringLiteral("Fine Selezione"), this);
    m_buttonFine->setObjectName(QStringLiteral("ButtonFine"));

    // Every handler that reads the database or shows a message is wrapped in guarded. Closing the
    // window needs no such wrapper.
    connect(m_nazione, &QComboBox::currentIndexChanged, this, guarded([this] { nationChanged(); }));
    connect(m_regione, &QComboBox::currentIndexChanged, this, guarded([this] { regionChanged(); }));
    connect(m_provincia, &QComboBox::currentIndexChanged, this,
            guarded([this] { provinceChanged(); }));
    connect(m_comune, &QListWidget::currentRowChanged, this, guarded([this] { townChanged(); }));
    connect(m_zona, &QListWidget::currentRowChanged, this, guarded([this] { zoneChanged(); }));
    // A double-click adds the entry but neither closes the window nor moves the selection on; see
    // addForRequest.
    connect(m_comune, &QListWidget::itemDoubleClicked, this,
            guarded([this] { add(Origin::DoubleClick); }));
    connect(m_zona, &QListWidget::itemDoubleClicked, this,
            guarded([this] { add(Origin::DoubleClick); }));
    connect(m_buttonContinua, &QPushButton::clicked, this,
            guarded([this] { add(Origin::Continue); }));
    connect(m_buttonFineAggiungi, &QPushButton::clicked, this,
            guarded([this] { add(Origin::Finish); }));
    connect(m_buttonFine, &QPushButton::clicked, this, [this] { close(); });

    auto *top = new QGridLayout;
    top->addWidget(m_labelNazione, 0, 0);
    top->addWidget(m_nazione, 1, 0);
    top->addWidget(labelRegione, 0, 1);
    top->addWidget(m_regione, 1, 1);
    top->addWidget(labelProvincia, 0, 2);
    top->addWidget(m_provincia, 1, 2);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(2, 1);

    auto *lists = new QGridLayout;
    lists->addWidget(labelComune, 0, 0);
    lists->addWidget(m_comune, 1, 0);
    lists->addWidget(m_labelZona, 0, 1);
    lists->addWidget(m_zona, 1, 1);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(1, 1);

    auto *selection = new QHBoxLayout;
    selection->addWidget(labelSelezione);
    selection->addWidget(m_selezioneCorrente, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_buttonContinua);
    buttons->addWidget(m_buttonFineAggiungi);
    buttons->addWidget(m_buttonFine);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lists, 1);
    layout->addLayout(selection);
    layout->addLayout(buttons);
}

// A request collects many towns, so "Aggiungi e Continua" is shown. The other receiver pointer is
// cleared, so add cannot reach an editor from an earlier opening.
void TFormInserimentoComune::openForRequest(QObject *opener, RequestTownReceiver *receiver)
{
    m_mode = Mode::Request;
    m_opener = opener;
    m_requestReceiver = receiver;
    m_listingReceiver = nullptr;
    m_buttonContinua->show();
    m_buttonFineAggiungi->setText(QStringLiteral("Aggiungi e Fine Selezione"));
    m_buttonFine->setText(QStringLiteral("Fine Selezione"));
}

void TFormInserimentoComune::openForListing(QObject *opener, ListingTownReceiver *receiver)
{
    m_mode = Mode::Listing;
    m_opener = opener;
    m_listingReceiver = receiver;
    m_requestReceiver = nullptr;
    // A listing takes a single town, so there is no "continue" step. The finishing button becomes
    // "Seleziona" and the plain close button "Annulla".
    m_buttonContinua->hide();
    m_buttonFineAggiungi->setText(QStringLiteral("Seleziona"));
    m_buttonFine->setText(QStringLiteral("Annulla"));
}

// A new nation empties everything below it. Regions are loaded only when a nation is selected, and
// none is selected afterwards, so provinces, towns and zones stay empty.
void TFormInserimentoComune::nationChanged()
{
    clearCombo(m_regione);
    clearCombo(m_provincia);
    fillList(m_comune, {});
    m_state.clearProvince();
    fillZones();
    if (m_nazione->currentIndex() >= 0) {
        fillCombo(m_regione,
                  PlaceStore(*m_transaction).regions(m_nazione->currentData(kIdRole).toInt()));
    }
    showSelection();
}

void TFormInserimentoComune::regionChanged()
{
    clearCombo(m_provincia);
    fillList(m_comune, {});
    m_state.clearProvince();
    // fillZones runs after clearProvince has emptied the state, so it empties the zone list and
    // hides it along with its label.
    fillZones();
    if (m_regione->currentIndex() >= 0) {
        fillCombo(m_provincia,
                  PlaceStore(*m_transaction).provinces(m_regione->currentData(kIdRole).toInt()));
    }
    showSelection();
}

void TFormInserimentoComune::provinceChanged()
{
    // Index -1 arrives when the province combo is cleared or reset. The state then drops its rows,
    // and the town list below becomes empty.
    if (m_provincia->currentIndex() < 0) {
        m_state.clearProvince();
    } else {
        const PlaceItem province{m_provincia->currentText(),
                                 m_provincia->currentData(kIdRole).toInt()};
        // All COMUNI rows of the province are read in one query. Towns and zones are later derived
        // from these rows in memory, without querying again.
        m_state.setProvince(province, PlaceStore(*m_transaction).provinceRows(province.id));
    }
    // The fresh state has no town selected, so fillZones leaves the zone list empty and hidden.
    fillList(m_comune, m_state.towns());
    fillZones();
    showSelection();
}

void TFormInserimentoComune::townChanged()
{
    // The row is -1 when the list is cleared; selectTown turns any row outside the town list into
    // "no town".
    m_state.selectTown(m_comune->currentRow());
    fillZones();
    showSelection();
}

void TFormInserimentoComune::zoneChanged()
{
    m_state.selectZone(m_zona->currentRow());
    showSelection();
}

// The zone list and its label are shown only while the selected town has zones. A town without
// zones, or no town at all, hides both.
void TFormInserimentoComune::fillZones()
{
    fillList(m_zona, m_state.zones());
    const bool hasZones = !m_state.zones().empty();
    m_zona->setVisible(hasZones);
    m_labelZona->setVisible(hasZones);
}

void TFormInserimentoComune::showSelection()
{
    m_selezioneCorrente->setText(m_state.selectionText());
}

void TFormInserimentoComune::add(Origin origin)
{
    // m_opener is a QPointer, so it becomes null once the opener object is destroyed. An add made
    // before any opening, or after the opener is gone, does nothing.
    if (!m_opener)
        return;
    // An add is delivered only when the recorded mode and its receiver match; with Mode::None
    // nothing happens.
    if (m_mode == Mode::Request && m_requestReceiver)
        addForRequest(origin);
    else if (m_mode == Mode::Listing && m_listingReceiver)
        addForListing();
}

void TFormInserimentoComune::addForRequest(Origin origin)
{
    const TownPickerState::RequestAddition addition = m_state.requestAddition();
    if (!addition.error.isEmpty()) {
        prompter().error(windowTitle(), addition.error);
        // requestAddition fails only when no province is chosen, so the focus goes to the province
        // list.
        m_provincia->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Each receiver call may destroy the opener, for instance by closing its editor. The local
    // QPointer is checked before every call, so the loop stops as soon as the opener is gone.
    QPointer<QObject> opener = m_opener;
    for (const PlaceItem &item : addition.items) {
        if (!opener)
            return;
        m_requestReceiver->addTownToRequest(item.name, item.id);
    }
    if (!opener)
        return;
    // requestTownsAdded runs once per add, after all items, even when the receiver skipped every
    // item as already listed.
    m_requestReceiver->requestTownsAdded();

    if (origin == Origin::Finish) {
        close();
        return;
    }
    // Only "Aggiungi e Continua" moves on to the next entry; a double-click leaves the selection
    // where it is.
    if (origin != Origin::Continue)
        return;
    // Example: with zones A, B, C and B selected, nextStep gives Zones index 2, and C becomes
    // current. At C it gives nothing, and the selection stays.
    if (const std::optional<TownPickerState::Step> step = m_state.nextStep()) {
        // Setting the row runs the list's own handler (a new town reloads its zones).
        if (step->list == TownPickerState::List::Zones)
            m_zona->setCurrentRow(step->index);
        else
            m_comune->setCurrentRow(step->index);
    }
}

void TFormInserimentoComune::addForListing()
{
    const TownPickerState::ListingChoice choice = m_state.listingChoice();
    if (!choice.error.isEmpty()) {
        prompter().error(windowTitle(), choice.error);
        (choice.focus == TownPickerState::List::Zones ? m_zona : m_comune)
            ->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_listingReceiver->setListingTown(choice.town.name, choice.town.id);
    close();
}

void TFormInserimentoComune::saveProperties(desk::common::FormStorage &storage)
{
    // Positions, not IDs, are stored; -1 stands for an empty selection.
    TownPickerMemory{m_regione->currentIndex(), m_provincia->currentIndex(), m_comune->currentRow(),
                     m_zona->currentRow()}
        .save(storage);
}

void TFormInserimentoComune::restoreProperties(desk::common::FormStorage &storage)
{
    const TownPickerMemory memory = TownPickerMemory::load(storage);
    // Each step runs its list's handler, which fills the next list; a position beyond its
    // list selects nothing, and the lists below stay empty.
    runGuarded([&] {
        // A stored -1 passes each check and clears that level. A stored position of 0 or more must
        // fall inside the list that the previous step has just filled.
        if (memory.region < m_regione->count())
            m_regione->setCurrentIndex(memory.region);
        if (memory.province < m_provincia->count())
            m_provincia->setCurrentIndex(memory.province);
        if (memory.town < m_comune->count())
            m_comune->setCurrentRow(memory.town);
        if (memory.zone < m_zona->count())
            m_zona->setCurrentRow(memory.zone);
    });
}

} // namespace desk::places
