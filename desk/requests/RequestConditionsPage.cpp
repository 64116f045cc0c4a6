/*
 * Builds the "Condizioni di Ricerca" page as two equal columns. The left holds the listing-type
 * checklist and the property-type tree. The right holds the town list with its buttons, a grid of
 * price and whole-number bounds, the garage, condition and locality lists, and the wish boxes.
 * Every control is created with the page as its Qt parent, so the page owns it. Each control gets
 * an object name, which RequestChecks::target uses to find the labels and controls it marks. The
 * page only lays out; the editor reads and fills the controls through the accessors.
 */
#include "desk/requests/RequestConditionsPage.h"

#include "desk/common/DecimalMarkKeys.h"
#include "desk/common/PriceLimit.h"
#include "desk/common/UpperCaseValidator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace desk::requests {

namespace {

// A single locale, built on first use, is shared by every number box.
const QLocale &italian()
{
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

QLabel *boldLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The box gets no arrow buttons and no acceleration, so values are typed rather than stepped.
// Thousands are grouped in the Italian way, so 1250 shows as "1.250".
template <typename Box> Box *numberEdit(const char *name, QWidget *parent)
{
    auto *box = new Box(parent);
    box->setObjectName(QLatin1String(name));
    box->setLocale(italian());
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignRight);
    box->setGroupSeparatorShown(true);
    box->setAccelerated(false);
    return box;
}

QCheckBox *wishBox(const QString &caption, const char *name, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QComboBox *fixedList(const QStringList &items, const char *name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    // Index -1 shows nothing chosen. This differs from choosing the blank item at index 0, which
    // the checks count as a chosen garage or condition.
    combo->setCurrentIndex(-1);
    return combo;
}

} // namespace

RequestConditionsPage::RequestConditionsPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheetCondizioni"));

    // --- left: listing types and property types ---
    m_listingTypes = new QListWidget(this);
    m_listingTypes->setObjectName(QStringLiteral("EditTipologieAnnuncio"));
    // The three types sit in one row of 100-by-22 cells with no wrapping and no scroll bars.
    m_listingTypes->setFlow(QListView::LeftToRight);
    m_listingTypes->setWrapping(false);
    m_listingTypes->setSelectionMode(QAbstractItemView::NoSelection);
    m_listingTypes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listingTypes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listingTypes->setGridSize(QSize(100, 22));
    for (const char *caption : {"Vendita", "Affitto", "Vacanza"}) {
        auto *item = new QListWidgetItem(QString::fromLatin1(caption), m_listingTypes);
        // Items can be checked but not selected or edited. Their order fixes the type ID as
        // position + 1, so "Affitto" is 2.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // The height is fixed to one row plus a 10-pixel margin.
    m_listingTypes->setFixedHeight(m_listingTypes->sizeHintForRow(0) + 10);

    m_propertyTypes = new QTreeWidget(this);
    m_propertyTypes->setObjectName(QStringLiteral("EditTipologieImmobile"));
    m_propertyTypes->setHeaderHidden(true);
    m_propertyTypes->setColumnCount(1);
    m_propertyTypes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click only clicks twice: nodes open and close by their expand buttons.
    m_propertyTypes->setExpandsOnDoubleClick(false);

    auto *left = new QVBoxLayout;
    left->addWidget(
        boldLabel(QStringLiteral("Tipologie Annuncio:"), "LabelTipologieAnnuncio", this));
    left->addWidget(m_listingTypes);
    left->addWidget(
        boldLabel(QStringLiteral("Tipologie Immobile:"), "LabelTipologieImmobile", this));
    left->addWidget(m_propertyTypes, 1);

    // --- right: towns, bounds, lists, locality and wishes ---
    m_towns = new QListWidget(this);
    m_towns->setObjectName(QStringLiteral("EditComuni"));
    // Extended selection lets several towns be removed at once.
    m_towns->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_addTown = new QPushButton(QStringLiteral("Aggiungi"), this);
    m_addTown->setObjectName(QStringLiteral("ButtonAggiungiComune"));
    m_removeTowns = new QPushButton(QStringLiteral("Elimina"), this);
    m_removeTowns->setObjectName(QStringLiteral("ButtonEliminaComuni"));
    // Starts disabled.
    m_removeTowns->setEnabled(false);
    auto *townHead = new QHBoxLayout;
    townHead->addWidget(boldLabel(QStringLiteral("Comuni:"), "LabelComuni", this));
    townHead->addStretch(1);
    townHead->addWidget(m_addTown);
    townHead->addWidget(m_removeTowns);

    m_priceMin = numberEdit<QDoubleSpinBox>("EditPrezzoMin", this);
    m_priceMax = numberEdit<QDoubleSpinBox>("EditPrezzoMax", this);
    for (QDoubleSpinBox *price : {m_priceMin, m_priceMax}) {
        price->setPrefix(QStringLiteral("€ "));
        price->setDecimals(2);
        // Both price bounds accept 0 up to common::kLargestPrice, with two decimals.
        price->setRange(0, common::kLargestPrice);
        common::DecimalMarkKeys::install(price);
    }
    const char *wholeNames[] = {"EditMqMin",       "EditMqMax",        "EditNrLocaliMin",
                                "EditNrLocaliMax", "EditNrServiziMin", "EditNrServiziMax",
                                "EditNrCamereMin", "EditNrCamereMax"};
    // The eight boxes are created in name order. The first two are the area bounds and get the
    // wider range, 0 to 99999999; the rest allow 0 to 9999.
    for (int i = 0; i < 8; ++i) {
        auto *box = numberEdit<QSpinBox>(wholeNames[i], this);
        box->setRange(0, i < 2 ? 99999999 : 9999);
        m_wholeBounds.append(box);
    }
    // Grid row 0 holds the column heads and row 1 the price.
    auto *bounds = new QGridLayout;
    bounds->addWidget(new QLabel(QStringLiteral("Minimo"), this), 0, 1, Qt::AlignCenter);
    bounds->addWidget(new QLabel(QStringLiteral("Massimo"), this), 0, 2, Qt::AlignCenter);
    const char *boundCaptions[] = {"Superficie Mq:", "N° Locali:", "N° Servizi:", "N° Camere:"};
    bounds->addWidget(new QLabel(QStringLiteral("Prezzo:"), this), 1, 0);
    bounds->addWidget(m_priceMin, 1, 1);
    bounds->addWidget(m_priceMax, 1, 2);
    // Each caption row r takes grid row r + 2 and boxes 2r and 2r + 1. For example, "N° Servizi:"
    // goes to grid row 4 with boxes 4 and 5.
    for (int row = 0; row < 4; ++row) {
        bounds->addWidget(new QLabel(QString::fromUtf8(boundCaptions[row]), this), row + 2, 0);
        bounds->addWidget(m_wholeBounds[row * 2], row + 2, 1);
        bounds->addWidget(m_wholeBounds[row * 2 + 1], row + 2, 2);
    }
    bounds->setColumnStretch(1, 1);
    bounds->setColumnStretch(2, 1);

    m_garage = fixedList(garageItems(), "EditBoxAuto", this);
    m_condition = fixedList(conditionItems(), "EditCondizioni", this);
    m_locality = new QComboBox(this);
    m_locality->setObjectName(QStringLiteral("EditLocalita"));
    m_locality->setEditable(true);
    // NoInsert keeps typed text out of the list items, so the text stays only in the edit line.
    m_locality->setInsertPolicy(QComboBox::NoInsert);
    m_locality->lineEdit()->setMaxLength(255);
    // The validator is parented to the combo and is destroyed with it.
    m_locality->lineEdit()->setValidator(new common::UpperCaseValidator(m_locality));
    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Box Auto:"), this), 0, 0);
    lists->addWidget(m_garage, 0, 1);
    lists->addWidget(new QLabel(QStringLiteral("Condizioni:"), this), 0, 2);
    lists->addWidget(m_condition, 0, 3);
    lists->addWidget(new QLabel(QStringLiteral("Località:"), this), 1, 0);
    lists->addWidget(m_locality, 1, 1, 1, 3);
    lists->setColumnStretch(1, 1);
    lists->setColumnStretch(3, 1);

    m_balcony = wishBox(QStringLiteral("Balcone"), "EditBalcone", this);
    m_terrace = wishBox(QStringLiteral("Terrazzo"), "EditTerrazzo", this);
    m_cellar = wishBox(QStringLiteral("Cantina"), "EditCantina", this);
    m_garden = wishBox(QStringLiteral("Giardino"), "EditGiardino", this);
    m_openSpace = wishBox(QStringLiteral("Spazio Aperto"), "EditSpazioAperto", this);
    m_lift = wishBox(QStringLiteral("Ascensore"), "EditAscensore", this);
    m_airConditioning = wishBox(QStringLiteral("Condizionatore"), "EditCondizionatore", this);
    auto *boxes = new QGridLayout;
    const QList<QCheckBox *> all = wishes();
    // Four boxes per row: indices 0 to 3 fill row 0, and "Spazio Aperto" (index 4) starts row 1.
    for (int i = 0; i < all.size(); ++i)
        boxes->addWidget(all[i], i / 4, i % 4);

    auto *right = new QVBoxLayout;
    right->addLayout(townHead);
    right->addWidget(m_towns, 1);
    right->addLayout(bounds);
    right->addLayout(lists);
    right->addLayout(boxes);

    // Passing this installs the layout on the page and reparents the nested layouts. Equal stretch
    // gives the two columns equal width.
    auto *outer = new QHBoxLayout(this);
    outer->addLayout(left, 1);
    outer->addSpacing(8);
    outer->addLayout(right, 1);
}

QList<QCheckBox *> RequestConditionsPage::wishes() const
{
    // The order here also sets each box's place in the wish grid.
    return {m_balcony, m_terrace, m_cellar, m_garden, m_openSpace, m_lift, m_airConditioning};
}

QStringList RequestConditionsPage::garageItems()
{
    // The blank item comes first, at index 0.
    return {QString(), QStringLiteral("box singolo"), QStringLiteral("box doppio"),
            QStringLiteral("posto auto")};
}

QStringList RequestConditionsPage::conditionItems()
{
    return {QString(),
            QStringLiteral("abitabile"),
            QStringLiteral("buono"),
            QStringLiteral("nuovo"),
            QStringLiteral("ottimo"),
            QStringLiteral("ristrutturato"),
            QStringLiteral("da ristrutturare")};
}

} // namespace desk::requests
