/*
 * Builds the listing search's filter panel: a three-row grid of choice lists, editable text lists
 * and min/max number edits, with a Filtra button and a Parametri menu. Each user change that
 * should re-run the search ends in the one filterRequested signal, while the menu's items raise
 * the clear, save and load request signals. values gives the filter as indices and ids for the
 * query. fileValues and setFileValues convert to and from a text-based form for saving and match
 * items again by text. The set* methods refill lists with signals blocked, so loading data does
 * not start a search.
 */
#include "desk/listings/ListingFilterBar.h"

#include "desk/searches/FilterControls.h"

#include "desk/common/DecimalMarkKeys.h"
#include "desk/common/UpperCaseValidator.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace desk::listings {

namespace {

QLabel *label(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Zero margins keep a min/max pair lined up with the single controls in the neighbouring grid
// cells.
QWidget *pair(QWidget *parent, QWidget *a, QWidget *b)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(a);
    row->addWidget(b);
    return box;
}

// The item whose text is `text` ignoring letter case; -1 when none.
int itemOf(const QComboBox *list, const QString &text)
{
    // Empty text chooses nothing, rather than matching an empty item.
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < list->count(); ++i) {
        // The case-insensitive test lets a saved "bologna" find "BOLOGNA"; the first matching item
        // wins.
        if (list->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void fill(QComboBox *list, const QStringList &items)
{
    // Blocking keeps a refill of the editable lists from firing editTextChanged and so
    // filterRequested.
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(items);
    // The list ends with nothing chosen and, when it is editable, no leftover typed text.
    list->setCurrentIndex(-1);
    if (list->isEditable())
        list->clearEditText();
}

} // namespace

ListingFilterBar::ListingFilterBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelTop"));
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    // This must be created first, because list and bound register each control with it.
    m_controls = new searches::FilterControls(this);

    m_client = list("EditCliente", false);
    m_town = list("EditComune", false);
    m_propertyType = list("EditTipImmobile", false);
    m_listingType = list("EditTipAnnuncio", false);
    // Listing types, statuses and priorities come as fixed lists and are reported by index in
    // values, so their item order matters.
    m_listingType->addItems(ListingSearchFilter::listingTypes());
    m_listingType->setCurrentIndex(-1);
    m_locality = list("EditLocalita", true);
    m_reference = list("EditRiferimento", true);
    m_priceMin = bound("EditPrezzoMin", true);
    m_priceMax = bound("EditPrezzoMax", true);
    m_areaMin = bound("EditMqMin", false);
    m_areaMax = bound("EditMqMax", false);
    m_roomsMin = bound("EditLocaliMin", false);
    m_roomsMax = bound("EditLocaliMax", false);
    m_status = list("ComboBoxStatoAnnunci", false);
    m_status->addItems(ListingSearchFilter::statuses());
    // Status starts on its first item, while every other list starts with nothing chosen.
    m_status->setCurrentIndex(0);
    m_priority = list("ComboBoxPriorita", false);
    m_priority->addItems(ListingSearchFilter::priorities());
    m_priority->setCurrentIndex(-1);

    m_filter = new QPushButton(QStringLiteral("Filtra"), this);
    m_filter->setObjectName(QStringLiteral("ButtonFiltra"));
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("DropDownMenu"));
    QAction *clearItem = m_menu->addAction(QStringLiteral("Annulla i Parametri di Filtro"));
    clearItem->setObjectName(QStringLiteral("MenuAnnullaParametri"));
    m_menu->addSeparator();
    QAction *saveItem = m_menu->addAction(QStringLiteral("Salva i Parametri di Filtro"));
    saveItem->setObjectName(QStringLiteral("MenuSalvaParametri"));
    QAction *loadItem = m_menu->addAction(QStringLiteral("Carica i Parametri di Filtro"));
    loadItem->setObjectName(QStringLiteral("MenuCaricaParametri"));
    connect(clearItem, &QAction::triggered, this, &ListingFilterBar::clearRequested);
    connect(saveItem, &QAction::triggered, this, &ListingFilterBar::saveRequested);
    connect(loadItem, &QAction::triggered, this, &ListingFilterBar::loadRequested);
    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(QStringLiteral("ButtonMenu"));
    m_menuButton->setText(QStringLiteral("Parametri"));
    m_menuButton->setMenu(m_menu);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    grid->addWidget(label(this, QStringLiteral("Cliente:"), m_client), 0, 0);
    grid->addWidget(m_client, 0, 1);
    grid->addWidget(label(this, QStringLiteral("Comune:"), m_town), 0, 2);
    grid->addWidget(m_town, 0, 3);
    grid->addWidget(label(this, QStringLiteral("Tipol. Immob.:"), m_propertyType), 0, 4);
    grid->addWidget(m_propertyType, 0, 5);
    grid->addWidget(label(this, QStringLiteral("Tip. Annuncio:"), m_listingType), 0, 6);
    grid->addWidget(m_listingType, 0, 7);

    grid->addWidget(label(this, QStringLiteral("Località:"), m_locality), 1, 0);
    grid->addWidget(m_locality, 1, 1);
    grid->addWidget(label(this, QStringLiteral("Riferimento:"), m_reference), 1, 2);
    grid->addWidget(m_reference, 1, 3);
    grid->addWidget(label(this, QStringLiteral("Prezzo:"), m_priceMin), 1, 4);
    grid->addWidget(pair(this, m_priceMin, m_priceMax), 1, 5);
    grid->addWidget(label(this, QStringLiteral("Stato Annunci:"), m_status), 1, 6);
    grid->addWidget(m_status, 1, 7);
    grid->addWidget(m_filter, 1, 8);

    grid->addWidget(label(this, QStringLiteral("Super. Mq.:"), m_areaMin), 2, 0);
    grid->addWidget(pair(this, m_areaMin, m_areaMax), 2, 1, Qt::AlignLeft);
    grid->addWidget(label(this, QStringLiteral("N° Locali:"), m_roomsMin), 2, 2);
    grid->addWidget(pair(this, m_roomsMin, m_roomsMax), 2, 3, Qt::AlignLeft);
    grid->addWidget(label(this, QStringLiteral("Priorità:"), m_priority), 2, 4);
    grid->addWidget(m_priority, 2, 5);
    grid->addWidget(m_menuButton, 2, 8);
    // The spare width goes mostly to the client column, then to the town and property-type
    // columns.
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 2);
    grid->setColumnStretch(7, 1);

    // Tab order as the filter is read.
    QWidget *order[] = {m_client,    m_town,     m_propertyType, m_listingType, m_locality,
                        m_reference, m_priceMin, m_priceMax,     m_areaMin,     m_areaMax,
                        m_roomsMin,  m_roomsMax, m_status,       m_priority,    m_filter};
    // The loop starts at 1 so that each step links the previous control to the current one.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Connecting comes last, after the initial items and indices are set, so building the bar
    // emits no filterRequested.
    connectRequests();
}

QComboBox *ListingFilterBar::list(const char *name, bool editable)
{
    auto *box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(editable);
    box->setMaxVisibleItems(20);
    box->setMinimumContentsLength(8);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (editable) {
        // Typed text passes the upper-case validator. NoInsert keeps typed text out of the item
        // list, so the items stay the ones the set* methods loaded.
        box->lineEdit()->setValidator(new common::UpperCaseValidator(box));
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    m_controls->addFocusColour(box);
    return box;
}

QDoubleSpinBox *ListingFilterBar::bound(const char *name, bool price)
{
    auto *edit = new QDoubleSpinBox(this);
    edit->setObjectName(QString::fromLatin1(name));
    // The Italian locale makes the comma the decimal mark and the dot the group separator, as in
    // "€ 1.500,00".
    edit->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setDecimals(2);
    // Prices go up to 9999999999.99 and areas and rooms up to 99999999.99; 0 is the lowest value
    // either can hold.
    edit->setRange(0, price ? 9999999999.99 : 99999999.99);
    edit->setGroupSeparatorShown(price);
    edit->setAlignment(Qt::AlignRight);
    // Without keyboard tracking, the value changes on Return or loss of focus, not on each
    // keystroke.
    edit->setKeyboardTracking(false);
    if (price) {
        edit->setPrefix(QStringLiteral("€ "));
        edit->setMinimumWidth(90);
    } else {
        edit->setMinimumWidth(56);
    }
    // The bar watches the edit's key presses so that Return can start a search.
    edit->installEventFilter(this);
    common::DecimalMarkKeys::install(edit);
    m_controls->addFocusColour(edit);
    return edit;
}

void ListingFilterBar::connectRequests()
{
    // activated fires only on a user pick, so selections made by code, as in setFileValues or
    // selectClient, do not search.
    for (QComboBox *choice : {m_client, m_town, m_propertyType, m_listingType, m_priority})
        connect(choice, &QComboBox::activated, this, &ListingFilterBar::filterRequested);
    // currentIndexChanged also fires on changes made by code, so each such change must block
    // signals to avoid a search.
    connect(m_status, &QComboBox::currentIndexChanged, this, &ListingFilterBar::filterRequested);
    for (QComboBox *text : {m_locality, m_reference})
        connect(text, &QComboBox::editTextChanged, this, &ListingFilterBar::filterRequested);
    for (QComboBox *any : {m_client, m_town, m_propertyType, m_listingType, m_locality, m_reference,
                           m_status, m_priority})
        m_controls->clearOnDelete(any, [this] { emit filterRequested(); });
    connect(m_filter, &QPushButton::clicked, this, &ListingFilterBar::filterRequested);
}

bool ListingFilterBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // interpretText commits the typed text so value() is current before the search reads it.
        // The key is then consumed and goes no further.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (auto *edit = qobject_cast<QDoubleSpinBox *>(watched)) {
                edit->interpretText();
                emit filterRequested();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

ListingFilterValues ListingFilterBar::values() const
{
    ListingFilterValues v;
    // With no client chosen, clientId keeps its default from ListingFilterValues.
    if (m_client->currentIndex() >= 0)
        v.clientId = m_client->currentData().toInt();
    v.town = m_town->currentText();
    v.propertyType = m_propertyType->currentText();
    // Listing type, status and priority go out as indices, where -1 means none chosen.
    v.listingType = m_listingType->currentIndex();
    v.locality = m_locality->currentText();
    v.reference = m_reference->currentText();
    v.priceMin = m_priceMin->value();
    v.priceMax = m_priceMax->value();
    v.areaMin = m_areaMin->value();
    v.areaMax = m_areaMax->value();
    v.roomsMin = m_roomsMin->value();
    v.roomsMax = m_roomsMax->value();
    v.status = m_status->currentIndex();
    v.priority = m_priority->currentIndex();
    return v;
}

void ListingFilterBar::clear()
{
    // A default-constructed ListingFilterFile resets every control in one signal-blocked pass.
    ListingFilterFile empty;
    setFileValues(empty);
}

void ListingFilterBar::setClients(const QList<ListingClientItem> &clients)
{
    const QSignalBlocker block(m_client);
    m_client->clear();
    for (const ListingClientItem &item : clients)
        m_client->addItem(item.text, item.clientId);
    m_client->setCurrentIndex(-1);
}

void ListingFilterBar::setTowns(const QStringList &towns)
{
    fill(m_town, towns);
}

void ListingFilterBar::setPropertyTypes(const QStringList &types)
{
    fill(m_propertyType, types);
}

void ListingFilterBar::setLocalities(const QStringList &localities)
{
    fill(m_locality, localities);
}

void ListingFilterBar::setReferences(const QStringList &references)
{
    fill(m_reference, references);
}

bool ListingFilterBar::selectClient(int clientId)
{
    const QSignalBlocker block(m_client);
    // findData gives -1 for an unknown id, which leaves no client chosen and returns false.
    m_client->setCurrentIndex(m_client->findData(clientId));
    return m_client->currentIndex() >= 0;
}

void ListingFilterBar::chooseClient(int clientId, const QString &text)
{
    // A client already in the list is only selected.
    if (selectClient(clientId))
        return;
    const QSignalBlocker block(m_client);
    // An unknown client is added with its text and selected, and it stays until the next
    // setClients refill.
    m_client->addItem(text, clientId);
    m_client->setCurrentIndex(m_client->count() - 1);
}

ListingFilterFile ListingFilterBar::fileValues() const
{
    ListingFilterFile f;
    // The client is saved by its text, not its id, and setFileValues finds it again by that text.
    f.client = m_client->currentIndex() >= 0 ? m_client->currentText() : QString();
    f.town = m_town->currentText();
    f.propertyType = m_propertyType->currentText();
    // The listing type is saved by text here, while values hands it on by index.
    f.listingType = m_listingType->currentText();
    f.locality = m_locality->currentText();
    f.reference = m_reference->currentText();
    f.priceMin = m_priceMin->value();
    f.priceMax = m_priceMax->value();
    f.areaMin = m_areaMin->value();
    f.areaMax = m_areaMax->value();
    f.roomsMin = m_roomsMin->value();
    f.roomsMax = m_roomsMax->value();
    f.status = m_status->currentIndex();
    f.priority = m_priority->currentIndex();
    return f;
}

void ListingFilterBar::setFileValues(const ListingFilterFile &f)
{
    // All fourteen controls stay blocked for the whole restore, so no filterRequested is emitted
    // by this call.
    const QSignalBlocker blocks[] = {
        QSignalBlocker(m_client),      QSignalBlocker(m_town),     QSignalBlocker(m_propertyType),
        QSignalBlocker(m_listingType), QSignalBlocker(m_locality), QSignalBlocker(m_reference),
        QSignalBlocker(m_priceMin),    QSignalBlocker(m_priceMax), QSignalBlocker(m_areaMin),
        QSignalBlocker(m_areaMax),     QSignalBlocker(m_roomsMin), QSignalBlocker(m_roomsMax),
        QSignalBlocker(m_status),      QSignalBlocker(m_priority)};
    // Empty text, or text that matches no item, leaves that list with nothing chosen.
    m_client->setCurrentIndex(itemOf(m_client, f.client));
    m_town->setCurrentIndex(itemOf(m_town, f.town));
    m_propertyType->setCurrentIndex(itemOf(m_propertyType, f.propertyType));
    m_listingType->setCurrentIndex(itemOf(m_listingType, f.listingType));
    // Setting index -1 first detaches the edit from any item, because the saved text may be one
    // that no item offers.
    m_locality->setCurrentIndex(-1);
    m_locality->setEditText(f.locality);
    m_reference->setCurrentIndex(-1);
    m_reference->setEditText(f.reference);
    m_priceMin->setValue(f.priceMin);
    m_priceMax->setValue(f.priceMax);
    m_areaMin->setValue(f.areaMin);
    m_areaMax->setValue(f.areaMax);
    m_roomsMin->setValue(f.roomsMin);
    m_roomsMax->setValue(f.roomsMax);
    // Status and priority are restored by index rather than text, so their item order must match
    // the order at the time of saving.
    m_status->setCurrentIndex(f.status);
    m_priority->setCurrentIndex(f.priority);
}

} // namespace desk::listings
