/*
 * Builds the main-data tab of the listing editor: a grid of captioned controls inside a scroll
 * area. Each data control is handed to m_fields with its column, its kind and a caption. The
 * helpers textEdit, numberEdit, listEdit and featureBox each create a control, register it and
 * return it, so the constructor only has to place it. The cell lambda puts a caption and its
 * widget side by side in the grid. Buttons are created and named here but connected to nothing in
 * this file.
 */
#include "desk/listings/ListingMainPage.h"

#include "desk/common/DecimalMarkKeys.h"
#include "desk/common/UpperCaseValidator.h"
#include "desk/listings/ListingFeatureBox.h"
#include "desk/listings/ListingFields.h"
#include "desk/listings/ListingRules.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace desk::listings {

ListingMainPage::ListingMainPage(ListingFields &fields, QWidget *parent)
    : QWidget(parent), m_fields(fields)
{
    setObjectName(QStringLiteral("TabSheetDatiPrincipali"));
    // The page scrolls where the editor is shorter than its controls (the main window at its
    // default size): the controls keep their own sizes and never overlap.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("PanelDatiPrincipali"));
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollBoxDatiPrincipali"));
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget lets the content grow to fill the scroll area when there is room. Scroll
    // bars appear only when the controls need more space than the area has.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto *grid = new QGridLayout(content);
    grid->setVerticalSpacing(3);
    // Logical column col maps to grid columns 2*col (caption) and 2*col+1 (widget). Example:
    // cell(1, 2, …) puts its label in column 4 and its widget in column 5. span counts grid
    // columns, so a span of 3 from column 1 covers columns 1 to 3. The label is returned in case
    // the caller needs it.
    auto cell = [&](int row, int col, const QString &caption, QWidget *widget, int span = 1) {
        auto *l = new QLabel(caption, this);
        grid->addWidget(l, row, col * 2);
        grid->addWidget(widget, row, col * 2 + 1, 1, span);
        return l;
    };

    // The town, its localities and the address.
    m_town = new QLineEdit(this);
    m_town->setObjectName(QStringLiteral("EditComune"));
    // The town is read-only here; its text is set from elsewhere, alongside the "Seleziona"
    // button.
    m_town->setReadOnly(true);
    m_buttonSceltaComune = button(QStringLiteral("Seleziona"), "ButtonSceltaComune");
    auto *townRow = new QHBoxLayout;
    townRow->addWidget(m_town, 1);
    townRow->addWidget(m_buttonSceltaComune);
    m_labelComune = new QLabel(QStringLiteral("Comune"), this);
    m_labelComune->setObjectName(QStringLiteral("LabelComune"));
    // The town row is placed by hand because it is a layout, not a single widget. It spans grid
    // columns 1 to 3, like the locality and address below it.
    grid->addWidget(m_labelComune, 0, 0);
    grid->addLayout(townRow, 0, 1, 1, 3);
    cell(0, 2, QStringLiteral("CAP"), textEdit(QStringLiteral("CAP_ANNUNCIO"), 5, "CAP"));

    m_locality = new QComboBox(this);
    m_locality->setEditable(true);
    // With NoInsert, a typed locality stays as the edit's text and is not added to the drop-down
    // list.
    m_locality->setInsertPolicy(QComboBox::NoInsert);
    m_locality->lineEdit()->setMaxLength(255);
    m_locality->lineEdit()->setValidator(new common::UpperCaseValidator(m_locality));
    m_fields.add(QStringLiteral("LOCALITA"), ListingFieldKind::Locality, m_locality,
                 QStringLiteral("Località"));
    cell(1, 0, QStringLiteral("Località"), m_locality, 3);
    cell(1, 2, QStringLiteral("Num. Civico"),
         textEdit(QStringLiteral("NUM_CIVICO"), 10, QStringLiteral("Num. Civico")));
    cell(2, 0, QStringLiteral("Indirizzo"),
         textEdit(QStringLiteral("INDIRIZZO"), 255, QStringLiteral("Indirizzo")), 3);
    cell(2, 2, QString(),
         featureBox(QStringLiteral("INDIRIZZO_VISIBILE"), QStringLiteral("Indirizzo Visib."),
                    ListingFeatureBox::States::Two));

    // The map.
    m_map = featureBox(QStringLiteral("MAPPA"), QStringLiteral("Mappa"),
                       ListingFeatureBox::States::Two);
    m_coordLong = new QLineEdit(this);
    m_coordLong->setValidator(new QIntValidator(m_coordLong));
    // Both coordinates are registered under the one caption "Coordinate", matching the single
    // label in the map row.
    m_fields.add(QStringLiteral("COORD_LONG"), ListingFieldKind::Whole, m_coordLong,
                 QStringLiteral("Coordinate"));
    m_coordLat = new QLineEdit(this);
    m_coordLat->setValidator(new QIntValidator(m_coordLat));
    m_fields.add(QStringLiteral("COORD_LAT"), ListingFieldKind::Whole, m_coordLat,
                 QStringLiteral("Coordinate"));
    m_buttonRicalcola = button(QStringLiteral("Ricalcola"), "ButtonRicalcola");
    m_buttonMostraGoogleMaps =
        button(QStringLiteral("Mostra in GoogleMaps"), "ButtonMostraGoogleMaps");
    auto *mapRow = new QHBoxLayout;
    mapRow->addWidget(m_map);
    mapRow->addWidget(new QLabel(QStringLiteral("Coordinate:"), this));
    mapRow->addWidget(m_coordLong);
    mapRow->addWidget(m_coordLat);
    mapRow->addWidget(m_buttonRicalcola);
    mapRow->addWidget(m_buttonMostraGoogleMaps);
    mapRow->addStretch(1);
    // The map row starts at grid column 1 and spans 5 columns, leaving column 0 free, so it has no
    // caption cell of its own.
    grid->addLayout(mapRow, 3, 1, 1, 5);
    cell(4, 0, QStringLiteral("Luogo per Appuntamento:"),
         textEdit(QStringLiteral("LUOGO_X_APPUNTAMENTO"), 128,
                  QStringLiteral("Luogo per Appuntamento")),
         5);

    // Price and charges.
    cell(
        5, 0, QStringLiteral("Prezzo"),
        numberEdit(QStringLiteral("PREZZO"), ListingFieldKind::Currency, QStringLiteral("Prezzo")));
    // The "Pr.Vis." box sits in grid column 2, the caption column of the middle pair, and has no
    // label of its own. The next cell(5, 2, …) uses columns 4 and 5.
    grid->addWidget(featureBox(QStringLiteral("PREZZO_VISIBILE"), QStringLiteral("Pr.Vis."),
                               ListingFeatureBox::States::Two),
                    5, 2);
    cell(5, 2, QStringLiteral("Note Prezzo"),
         textEdit(QStringLiteral("NOTE_PREZZO"), 50, QStringLiteral("Note Prezzo")));
    cell(6, 0, QStringLiteral("Spese Condominiali Mensili"),
         numberEdit(QStringLiteral("SPESE_COND_MENSILI"), ListingFieldKind::Currency,
                    QStringLiteral("Spese Condominiali Mensili")));
    cell(6, 1, QStringLiteral("Disponibilità"),
         listEdit(QStringLiteral("DISPONIBILITA"), QStringLiteral("Disponibilità")));
    cell(6, 2, QStringLiteral("Unità Imm."),
         numberEdit(QStringLiteral("UNITA_IMMOBILIARE"), ListingFieldKind::Whole,
                    QStringLiteral("Unità Imm.")));

    // Rooms.
    cell(7, 0, QStringLiteral("MQ"),
         numberEdit(QStringLiteral("MQ"), ListingFieldKind::Double, QStringLiteral("MQ")));
    cell(7, 1, QStringLiteral("N. Locali"),
         numberEdit(QStringLiteral("NR_LOCALI"), ListingFieldKind::Fraction,
                    QStringLiteral("N. Locali")));
    cell(7, 2, QStringLiteral("Note Locali"),
         textEdit(QStringLiteral("NOTE_LOCALI"), 255, QStringLiteral("Note Locali")));
    auto *rooms = numberEdit(QStringLiteral("NR_CAMERE"), ListingFieldKind::Whole,
                             QStringLiteral("N. Camere"));
    rooms->setToolTip(QStringLiteral("Nr. Totale Camere"));
    auto *doubles = numberEdit(QStringLiteral("NR_CAMERE_DOPPIE"), ListingFieldKind::Whole,
                               QStringLiteral("Doppie"));
    doubles->setToolTip(QStringLiteral("Nr. Camere Doppie"));
    auto *roomRow = new QHBoxLayout;
    roomRow->addWidget(new QLabel(QStringLiteral("Totale"), this));
    roomRow->addWidget(rooms);
    roomRow->addWidget(new QLabel(QStringLiteral("Doppie"), this));
    roomRow->addWidget(doubles);
    grid->addWidget(new QLabel(QStringLiteral("N. Camere"), this), 8, 0);
    // The bedroom row takes widget column 1. The bath caption and row take columns 2 and 3, which
    // is why "Cucina" goes to logical column 2 (grid columns 4 and 5).
    grid->addLayout(roomRow, 8, 1);
    auto *bathRow = new QHBoxLayout;
    bathRow->addWidget(new QLabel(QStringLiteral("Totale"), this));
    bathRow->addWidget(numberEdit(QStringLiteral("NR_SERVIZI"), ListingFieldKind::Fraction,
                                  QStringLiteral("N. Servizi")));
    bathRow->addWidget(new QLabel(QStringLiteral("Con Finestra"), this));
    bathRow->addWidget(numberEdit(QStringLiteral("NR_SERVIZI_FINESTR"), ListingFieldKind::Whole,
                                  QStringLiteral("Con Finestra")));
    grid->addWidget(new QLabel(QStringLiteral("N. Servizi"), this), 8, 2);
    grid->addLayout(bathRow, 8, 3);
    cell(8, 2, QStringLiteral("Cucina"),
         listEdit(QStringLiteral("CUCINA"), QStringLiteral("Cucina")));

    // Building.
    cell(9, 0, QStringLiteral("Piano"), listEdit(QStringLiteral("PIANO"), QStringLiteral("Piano")));
    cell(9, 1, QStringLiteral("Tot.Piani"),
         numberEdit(QStringLiteral("TOTALE_PIANI"), ListingFieldKind::Whole,
                    QStringLiteral("Tot.Piani")));
    cell(9, 2, QStringLiteral("Riscaldamento"),
         listEdit(QStringLiteral("RISCALDAMENTO"), QStringLiteral("Riscaldamento")));
    cell(10, 0, QStringLiteral("Box Auto"),
         listEdit(QStringLiteral("BOX_AUTO"), QStringLiteral("Box Auto")));
    cell(10, 1, QStringLiteral("MQ Box"),
         numberEdit(QStringLiteral("MQ_BOX"), ListingFieldKind::Double, QStringLiteral("MQ Box")));
    cell(10, 2, QStringLiteral("Condizioni"),
         listEdit(QStringLiteral("CONDIZIONI"), QStringLiteral("Condizioni")));
    cell(11, 0, QStringLiteral("Giardino"),
         listEdit(QStringLiteral("GIARDINO"), QStringLiteral("Giardino")));
    cell(11, 1, QStringLiteral("MQ Giar."),
         numberEdit(QStringLiteral("MQ_GIARDINO"), ListingFieldKind::Double,
                    QStringLiteral("MQ Giar.")));

    // The thirteen features.
    auto *featureGrid = new QGridLayout;
    // Feature n goes to row n / 7, column n % 7. Example: the eighth feature (n = 7) starts the
    // second row at column 0.
    int n = 0;
    for (const ListingCaptionedColumn &f : ListingFields::features()) {
        featureGrid->addWidget(featureBox(f.column, f.caption, ListingFeatureBox::States::Three),
                               n / 7, n % 7);
        ++n;
    }
    // The feature grid spans all six grid columns, captions included.
    grid->addLayout(featureGrid, 12, 0, 1, 6);

    // The descriptions.
    auto *descriptions = new QTabWidget(this);
    descriptions->setObjectName(QStringLiteral("PageControlDescrizioni"));
    for (const ListingCaptionedColumn &m : ListingFields::descriptions()) {
        auto *memo = new QPlainTextEdit(this);
        m_fields.add(m.column, ListingFieldKind::Memo, memo, m.caption);
        descriptions->addTab(memo, m.caption);
    }
    // Room for a few lines of text, however short the window.
    descriptions->setMinimumHeight(8 * fontMetrics().lineSpacing());
    grid->addWidget(descriptions, 13, 0, 1, 6);
    // Row 13 takes all extra height, so a taller window grows only the descriptions.
    grid->setRowStretch(13, 1);
    // Only the widget columns 1, 3 and 5 stretch; the caption columns keep the width of their
    // labels.
    for (int c = 1; c < 6; c += 2)
        grid->setColumnStretch(c, 1);
    // This is set last, once the grid is complete, so the scroll area takes the finished content.
    scroll->setWidget(content);
}

QLineEdit *ListingMainPage::textEdit(const QString &column, int maxLength, const QString &caption)
{
    auto *edit = new QLineEdit(this);
    edit->setMaxLength(maxLength);
    m_fields.add(column, ListingFieldKind::Text, edit, caption);
    return edit;
}

QLineEdit *ListingMainPage::numberEdit(const QString &column, ListingFieldKind kind,
                                       const QString &caption)
{
    auto *edit = new QLineEdit(this);
    edit->setAlignment(Qt::AlignRight);
    m_fields.add(column, kind, edit, caption);
    // The decimal-mark key handling goes on currency fields and the two areas MQ_BOX and
    // MQ_GIARDINO, not on the other numeric kinds.
    if (kind == ListingFieldKind::Currency || column == u"MQ_BOX" || column == u"MQ_GIARDINO")
        common::DecimalMarkKeys::install(edit);
    if (kind == ListingFieldKind::Currency) {
        // Only currency fields call finishNumberEdit when editing ends, whether by Enter or by
        // losing focus.
        connect(edit, &QLineEdit::editingFinished, this,
                [this, edit] { m_fields.finishNumberEdit(edit); });
    }
    return edit;
}

QComboBox *ListingMainPage::listEdit(const QString &column, const QString &caption)
{
    auto *combo = new QComboBox(this);
    combo->addItems(ListingFields::listItems(column));
    // Index -1 starts the list with no choice shown.
    combo->setCurrentIndex(-1);
    m_fields.add(column, ListingFieldKind::List, combo, caption);
    return combo;
}

ListingFeatureBox *ListingMainPage::featureBox(const QString &column, const QString &caption,
                                               ListingFeatureBox::States states)
{
    auto *box = new ListingFeatureBox(caption, states, this);
    m_fields.add(column, ListingFieldKind::Feature, box, caption);
    return box;
}

QPushButton *ListingMainPage::button(const QString &caption, const char *name)
{
    auto *button = new QPushButton(caption, this);
    // The object name is set from the given Latin-1 name.
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace desk::listings
