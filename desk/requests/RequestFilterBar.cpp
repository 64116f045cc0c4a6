/*
 * Builds the request search's filter bar, lays its controls out under their labels, and turns user
 * edits into filterChanged, after which the owner reads the filter through values(). values() maps
 * the bar's empty states (no list choice, the kNoDate day) to unset fields. clear(), setClients(),
 * setTowns(), selectClient() and chooseClient() block signals, so they never ask for the filter.
 * The date presets go through setDate() and do ask for it.
 */
#include "desk/requests/RequestFilterBar.h"

#include "desk/common/DecimalMarkKeys.h"
#include "desk/searches/FilterControls.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace desk::requests {

namespace {

// A date edit shows this day as empty ("no bound").
const QDate kNoDate(1899, 12, 30);

// Sized for 18 characters and an icon rather than for the longest item, so refilling the list with
// long names does not widen the bar.
QComboBox *list(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(18);
    return box;
}

} // namespace

RequestFilterBar::RequestFilterBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelTop"));
    setFixedHeight(60);
    // Created first: dateEdit() and priceEdit() below call m_controls->addFocusColour and would
    // dereference null if this line moved after them.
    m_controls = new searches::FilterControls(this);

    m_client = list(this, "EditCliente");
    m_pickClient = new QPushButton(QStringLiteral("Cerca Cliente"), this);
    m_pickClient->setObjectName(QStringLiteral("ButtonCercaCliente"));
    m_from = dateEdit("EditDataInizio");
    m_to = dateEdit("EditDataFine");
    m_presetButton = new QToolButton(this);
    m_presetButton->setObjectName(QStringLiteral("ButtonDatePredefinite"));
    m_presetButton->setText(QStringLiteral("Date Predef."));
    // A click only opens the presets.
    m_presetButton->setPopupMode(QToolButton::InstantPopup);
    m_presets = new QMenu(m_presetButton);
    m_presets->setObjectName(QStringLiteral("PopupMenuDate"));
    const std::pair<const char *, int> presets[] = {{"Ultima Settimana", 0}, {"Ultimo Mese", 1},
                                                    {"Ultimi 2 Mesi", 2},    {"Ultimi 3 Mesi", 3},
                                                    {"Ultimi 6 mesi", 6},    {"Ultimo Anno", 12}};
    for (const auto &[text, tag] : presets) {
        QAction *item = m_presets->addAction(QString::fromUtf8(text));
        item->setData(tag);
        // The tag is captured by value and today is read at the click, so a bar left open past
        // midnight counts from the new day.
        connect(item, &QAction::triggered, this,
                [this, tag] { applyDatePreset(tag, QDate::currentDate()); });
    }
    m_presetButton->setMenu(m_presets);
    m_town = list(this, "EditComune");
    m_priceMin = priceEdit("EditPrezzoMin");
    m_priceMax = priceEdit("EditPrezzoMax");
    auto *clear = new QPushButton(QStringLiteral("Azzera Filtri"), this);
    clear->setObjectName(QStringLiteral("ButtonAzzeraFiltri"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(QStringLiteral("Cliente:"), this), 0, 0);
    grid->addWidget(m_client, 1, 0);
    grid->addWidget(m_pickClient, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Data Richieste:"), this), 0, 2);
    grid->addWidget(m_from, 1, 2);
    grid->addWidget(m_to, 1, 3);
    grid->addWidget(m_presetButton, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Comune:"), this), 0, 5);
    grid->addWidget(m_town, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Prezzo:"), this), 0, 6);
    grid->addWidget(m_priceMin, 1, 6);
    grid->addWidget(m_priceMax, 1, 7);
    grid->addWidget(clear, 1, 8);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(5, 2);
    grid->setColumnStretch(9, 1);

    // activated fires only on a user's choice, never on setCurrentIndex, so programmatic
    // selections do not ask for the filter; the Delete key's emptying emits it through the
    // callback instead.
    for (QComboBox *choice : {m_client, m_town}) {
        m_controls->addFocusColour(choice);
        connect(choice, &QComboBox::activated, this, &RequestFilterBar::filterChanged);
        m_controls->clearOnDelete(choice, [this] { emit filterChanged(); });
    }
    for (QDateEdit *date : {m_from, m_to})
        connect(date, &QDateEdit::dateChanged, this, &RequestFilterBar::filterChanged);
    for (QDoubleSpinBox *price : {m_priceMin, m_priceMax})
        connect(price, &QDoubleSpinBox::valueChanged, this, &RequestFilterBar::filterChanged);
    connect(m_pickClient, &QPushButton::clicked, this, &RequestFilterBar::pickClientRequested);
    connect(clear, &QPushButton::clicked, this, &RequestFilterBar::clearRequested);
}

// The special value text shows whenever the edit holds its minimum, kNoDate, so such an edit looks
// blank. It starts there, meaning no bound, and the user cannot go below it.
QDateEdit *RequestFilterBar::dateEdit(const char *name)
{
    auto *edit = new QDateEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setCalendarPopup(true);
    edit->setMinimumDate(kNoDate);
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setDate(kNoDate);
    m_controls->addFocusColour(edit);
    return edit;
}

// The Italian locale puts a comma as decimal mark and dots between thousands, so 1234567.5 shows
// as "€ 1.234.567,50". Values are typed, with no step buttons.
QDoubleSpinBox *RequestFilterBar::priceEdit(const char *name)
{
    auto *edit = new QDoubleSpinBox(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    edit->setPrefix(QStringLiteral("€ "));
    edit->setDecimals(2);
    edit->setRange(-999999999.99, 999999999.99);
    edit->setGroupSeparatorShown(true);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setAlignment(Qt::AlignRight);
    edit->setMinimumWidth(110);
    common::DecimalMarkKeys::install(edit);
    m_controls->addFocusColour(edit);
    return edit;
}

// An index of -1 leaves the client unset and the town empty; the client ID is the item data set by
// setClients or chooseClient. Dates still at kNoDate stay null. Prices go as they are, 0 included.
RequestFilterValues RequestFilterBar::values() const
{
    RequestFilterValues v;
    if (m_client->currentIndex() >= 0)
        v.clientId = m_client->currentData().toInt();
    if (m_from->date() != kNoDate)
        v.from = m_from->date();
    if (m_to->date() != kNoDate)
        v.to = m_to->date();
    if (m_town->currentIndex() >= 0)
        v.town = m_town->currentText();
    v.priceMin = m_priceMin->value();
    v.priceMax = m_priceMax->value();
    return v;
}

// With all six blocked, the resets emit neither dateChanged nor valueChanged, so clearing does not
// ask for the filter.
void RequestFilterBar::clear()
{
    for (QWidget *control :
         std::initializer_list<QWidget *>{m_client, m_town, m_from, m_to, m_priceMin, m_priceMax})
        control->blockSignals(true);
    m_client->setCurrentIndex(-1);
    m_town->setCurrentIndex(-1);
    m_from->setDate(kNoDate);
    m_to->setDate(kNoDate);
    m_priceMin->setValue(0);
    m_priceMax->setValue(0);
    for (QWidget *control :
         std::initializer_list<QWidget *>{m_client, m_town, m_from, m_to, m_priceMin, m_priceMax})
        control->blockSignals(false);
}

// Index -1 after the refill means items are present but none is chosen. Each item carries its
// clientId as data for values() and findData().
void RequestFilterBar::setClients(const QList<RequestClientItem> &clients)
{
    const QSignalBlocker block(m_client);
    m_client->clear();
    for (const RequestClientItem &item : clients)
        m_client->addItem(item.text, item.clientId);
    m_client->setCurrentIndex(-1);
}

void RequestFilterBar::setTowns(const QStringList &towns)
{
    const QSignalBlocker block(m_town);
    m_town->clear();
    m_town->addItems(towns);
    m_town->setCurrentIndex(-1);
}

// findData gives -1 for an absent ID and setCurrentIndex(-1) means no choice, so a failed call
// also drops the previous choice.
bool RequestFilterBar::selectClient(int clientId)
{
    const QSignalBlocker block(m_client);
    m_client->setCurrentIndex(m_client->findData(clientId));
    return m_client->currentIndex() >= 0;
}

// Reached only when the ID is absent, so it is never listed twice; the new item goes last and is
// chosen, still without filterChanged.
void RequestFilterBar::chooseClient(int clientId, const QString &text)
{
    if (selectClient(clientId))
        return;
    const QSignalBlocker block(m_client);
    m_client->addItem(text, clientId);
    m_client->setCurrentIndex(m_client->count() - 1);
}

void RequestFilterBar::setDate(QDateEdit *edit, const QDate &date)
{
    edit->setDate(date.isValid() ? date : kNoDate);
}

// When both dates change, filterChanged is emitted twice, first with the new end and the old
// start; a date already shown emits nothing. Example: tag 0 on 10 March sets 3 March to 10 March.
void RequestFilterBar::applyDatePreset(int tag, const QDate &today)
{
    // Each change applies the filter, as typing a date does.
    setDate(m_to, today);
    setDate(m_from, RequestSearchFilter::presetStart(today, tag));
}

} // namespace desk::requests
