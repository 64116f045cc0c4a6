#include "desk/listings/TFormInsVarAnnunci.h"

#include "BuildSettings.h"
#include "desk/clients/TFormInsVarClienti.h"
#include "desk/common/ExceptionBoundary.h"
#include "desk/common/ListingSaveReceivers.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/Prompter.h"
#include "desk/common/UpperCaseValidator.h"
#include "desk/data/ListingCriteria.h"
#include "desk/data/ListingMatchQuery.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "desk/geocoding/GeocodeRunner.h"
#include "desk/geocoding/MapQuery.h"
#include "desk/geocoding/MapServiceUrl.h"
#include "desk/listings/ListingEditorLinks.h"
#include "desk/listings/ListingFeatureBox.h"
#include "desk/listings/ListingRules.h"
#include "desk/media/ListingMediaPage.h"
#include "desk/media/MediaPaths.h"
#include "desk/places/TFormInserimentoComune.h"
#include "platform/db/Transaction.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace desk::listings {

namespace {

using desk::clients::TFormInsVarClienti;
using desk::common::ClientSaveNotice;
using desk::common::guarded;
using desk::common::ListingSaveReceiver;
using desk::common::ListingSaveReceivers;
using desk::common::MessageIcon;
using desk::common::prompter;
using desk::common::Reply;
using desk::common::runGuarded;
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

const QString kCaptionNew = QStringLiteral("Inserimento Annuncio");
const QString kCaptionEdit = QStringLiteral("Modifica Annuncio");
const QString kPageMain = QStringLiteral("Dati Principali");
const QString kPageMedia = QStringLiteral("Foto e Video");
const QString kPageNote = QStringLiteral("Note");

const QStringList kListingTypes = {QStringLiteral("Vendita"), QStringLiteral("Affitto"),
                                   QStringLiteral("Vacanze")};
const QStringList kPriorities = {QStringLiteral("Non Pubblicare"), QStringLiteral("Minima"),
                                 QStringLiteral("Bassa"),          QStringLiteral("Normale"),
                                 QStringLiteral("Alta"),           QStringLiteral("Massima")};
constexpr int kNewListingPriority = 3;

int itemId(const QComboBox *combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

void fillChoices(QComboBox *combo, const QList<ListingChoice> &items)
{
    const QSignalBlocker block(combo);
    combo->clear();
    for (const ListingChoice &item : items)
        combo->addItem(item.text, item.id);
    combo->setCurrentIndex(-1);
}

void selectById(QComboBox *combo, int id)
{
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(combo->findData(id));
}

} // namespace

TFormInsVarAnnunci::TFormInsVarAnnunci(QWidget *parent)
    : ChildForm(QStringLiteral("FormInsVarAnnunci"), Placement::SizeAndPosition,
                QStringLiteral("FormInsVarAnnunci"), parent),
      m_transaction(std::make_unique<platform::db::Transaction>(
          desk::common::mainWindowServices().database()))
{
    setWindowTitle(kCaptionNew);
    setMinimumSize(787, 549);
    buildLayout();
    resize(900, 700);
    runGuarded([this] {
        loadClientList();
        loadGroups();
    });
}

TFormInsVarAnnunci::~TFormInsVarAnnunci()
{
    try {
        if (m_transaction->isActive())
            m_transaction->rollback();
    } catch (const std::exception &e) {
        qWarning("Zelk: rolling back the listing editor's transaction: %s", e.what());
    }
}

// --- layout -------------------------------------------------------------------------------

void TFormInsVarAnnunci::markModified()
{
    if (!m_loading)
        m_modified = true;
}

QWidget *TFormInsVarAnnunci::addField(const QString &column, FieldKind kind, QWidget *widget,
                                      const QString &caption)
{
    widget->setObjectName(QStringLiteral("Edit") + column);
    m_fields.append({column, kind, widget, caption});
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        connect(edit, &QLineEdit::textChanged, this, [this] { markModified(); });
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        connect(combo, &QComboBox::currentTextChanged, this, [this] { markModified(); });
    else if (auto *box = qobject_cast<QCheckBox *>(widget))
        connect(box, &QCheckBox::stateChanged, this, [this] { markModified(); });
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        connect(memo, &QPlainTextEdit::textChanged, this, [this] { markModified(); });
    return widget;
}

QLineEdit *TFormInsVarAnnunci::numberEdit(const QString &column, FieldKind kind,
                                          const QString &caption)
{
    auto *edit = new QLineEdit(this);
    edit->setAlignment(Qt::AlignRight);
    addField(column, kind, edit, caption);
    if (kind == FieldKind::Currency || column == u"MQ_BOX" || column == u"MQ_GIARDINO")
        edit->installEventFilter(this);
    if (kind == FieldKind::Currency) {
        connect(edit, &QLineEdit::editingFinished, this, [edit] {
            if (const auto value = ListingRules::parseNumber(edit->text()))
                edit->setText(ListingRules::formatCurrency(*value));
        });
    }
    return edit;
}

QComboBox *TFormInsVarAnnunci::listEdit(const QString &column, const QStringList &items,
                                        const QString &caption)
{
    auto *combo = new QComboBox(this);
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    addField(column, FieldKind::List, combo, caption);
    return combo;
}

ListingFeatureBox *TFormInsVarAnnunci::featureBox(const QString &column, const QString &caption)
{
    auto *box = new ListingFeatureBox(caption, this);
    addField(column, FieldKind::Feature, box, caption);
    return box;
}

void TFormInsVarAnnunci::buildLayout()
{
    auto label = [this](const QString &text, const char *name) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };

    // --- above the pages ---
    m_labelCliente = label(QStringLiteral("Cliente:"), "LabelCliente");
    m_client = new QComboBox(this);
    m_client->setObjectName(QStringLiteral("EditCliente"));
    m_client->setMinimumWidth(300);
    connect(m_client, &QComboBox::activated, this, guarded([this] { editClienteClick(); }));
    m_buttonCercaCliente = new QPushButton(QStringLiteral("Cerca Cliente"), this);
    m_buttonCercaCliente->setObjectName(QStringLiteral("ButtonCercaCliente"));
    connect(m_buttonCercaCliente, &QPushButton::clicked, this,
            guarded([this] { cercaClienteClick(); }));
    m_buttonNuovoCliente = new QPushButton(QStringLiteral("Nuovo Cliente"), this);
    m_buttonNuovoCliente->setObjectName(QStringLiteral("ButtonNuovoCliente"));
    connect(m_buttonNuovoCliente, &QPushButton::clicked, this,
            guarded([this] { nuovoClienteClick(); }));
    m_buttonCliente = new QPushButton(QStringLiteral("Vai al Cliente"), this);
    m_buttonCliente->setObjectName(QStringLiteral("ButtonCliente"));
    m_buttonCliente->setEnabled(false);
    connect(m_buttonCliente, &QPushButton::clicked, this, guarded([this] { vaiAlClienteClick(); }));

    m_labelRiferimento = label(QStringLiteral("Riferimento:"), "LabelRiferimento");
    m_reference = new QLineEdit(this);
    m_reference->setObjectName(QStringLiteral("EditRIFERIMENTO"));
    m_reference->setMaxLength(35);
    m_reference->setValidator(new UpperCaseValidator(m_reference));
    connect(m_reference, &QLineEdit::textChanged, this, [this] { markModified(); });

    m_listingTypeBox = new QGroupBox(QStringLiteral("Tipologia Annuncio"), this);
    m_listingTypeBox->setObjectName(QStringLiteral("EditTipologiaAnnuncio"));
    m_listingType = new QButtonGroup(this);
    auto *typeRow = new QHBoxLayout(m_listingTypeBox);
    for (int i = 0; i < kListingTypes.size(); ++i) {
        auto *radio = new QRadioButton(kListingTypes[i], m_listingTypeBox);
        m_listingType->addButton(radio, i + 1);
        typeRow->addWidget(radio);
    }
    connect(m_listingType, &QButtonGroup::idClicked, this, [this] { markModified(); });

    m_attivo = new QCheckBox(QStringLiteral("ATTIVO"), this);
    m_attivo->setObjectName(QStringLiteral("CheckBoxAttivo"));
    connect(m_attivo, &QCheckBox::toggled, this, [this] { markModified(); });
    m_nuovaCostruzione = new QCheckBox(QStringLiteral("Nuova Costruzione"), this);
    m_nuovaCostruzione->setObjectName(QStringLiteral("EditNuovaCostruzione"));
    connect(m_nuovaCostruzione, &QCheckBox::toggled, this, [this] { markModified(); });

    auto *priorityBox = new QGroupBox(QStringLiteral("Priorità"), this);
    priorityBox->setObjectName(QStringLiteral("EditPriorita"));
    m_priority = new QButtonGroup(this);
    auto *priorityRow = new QHBoxLayout(priorityBox);
    for (int i = 0; i < kPriorities.size(); ++i) {
        auto *radio = new QRadioButton(kPriorities[i], priorityBox);
        m_priority->addButton(radio, i);
        priorityRow->addWidget(radio);
    }
    connect(m_priority, &QButtonGroup::idClicked, this, [this] { markModified(); });

    m_labelTipologia = label(QStringLiteral("Tipologia Immobile:"), "LabelTipologiaImmobile");
    m_groups = new QComboBox(this);
    m_groups->setObjectName(QStringLiteral("EditMacroTipologie"));
    connect(m_groups, &QComboBox::activated, this, guarded([this] { groupClicked(); }));
    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("EditTipologiaImmobile"));
    connect(m_types, &QComboBox::activated, this, [this] { markModified(); });

    auto *top = new QGridLayout;
    top->addWidget(m_labelCliente, 0, 0);
    top->addWidget(m_client, 0, 1, 1, 2);
    auto *clientButtons = new QHBoxLayout;
    clientButtons->addWidget(m_buttonCercaCliente);
    clientButtons->addWidget(m_buttonNuovoCliente);
    clientButtons->addWidget(m_buttonCliente);
    clientButtons->addStretch(1);
    top->addLayout(clientButtons, 0, 3, 1, 2);
    top->addWidget(m_labelRiferimento, 1, 0);
    top->addWidget(m_reference, 1, 1);
    top->addWidget(m_listingTypeBox, 1, 2, 2, 1);
    top->addWidget(m_attivo, 1, 3);
    top->addWidget(m_nuovaCostruzione, 2, 3);
    top->addWidget(m_labelTipologia, 2, 0);
    auto *typeLists = new QHBoxLayout;
    typeLists->addWidget(m_groups, 1);
    typeLists->addWidget(m_types, 1);
    top->addLayout(typeLists, 3, 0, 1, 3);
    top->addWidget(priorityBox, 3, 3, 1, 2);
    top->setColumnStretch(1, 1);

    // --- the pages ---
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    m_pageMain = buildMainPage();
    m_pages->addTab(m_pageMain, kPageMain);
    m_pageMedia = new ListingMediaPage(*m_transaction, MediaPaths::current(), this);
    m_pageMedia->setObjectName(QStringLiteral("TabSheetFotoVideo"));
    connect(m_pageMedia, &ListingMediaPage::modified, this, [this] { markModified(); });
    connect(m_pageMedia, &ListingMediaPage::mainPageWanted, this, [this] {
        const QSignalBlocker block(m_pages);
        m_pages->setCurrentWidget(m_pageMain);
    });
    m_pages->addTab(m_pageMedia, kPageMedia);
    m_pageNote = new QWidget(this);
    m_pageNote->setObjectName(QStringLiteral("TabSheetNote"));
    auto *noteLayout = new QVBoxLayout(m_pageNote);
    noteLayout->addWidget(addField(QStringLiteral("NOTE"), FieldKind::Memo,
                                   new QPlainTextEdit(this), QStringLiteral("Note")));
    m_pages->addTab(m_pageNote, kPageNote);
    connect(m_pages, &QTabWidget::currentChanged, this,
            [this](int index) { desk::common::runGuarded([&] { pageChanged(index); }); });

    // --- buttons ---
    m_buttonConferma = new QPushButton(QStringLiteral("Conferma"), this);
    m_buttonConferma->setObjectName(QStringLiteral("ButtonConferma"));
    connect(m_buttonConferma, &QPushButton::clicked, this, guarded([this] { conferma(); }));
    m_buttonMostraIncroci = new QPushButton(QStringLiteral("Mostra Incroci"), this);
    m_buttonMostraIncroci->setObjectName(QStringLiteral("ButtonMostraIncroci"));
    connect(m_buttonMostraIncroci, &QPushButton::clicked, this,
            guarded([this] { mostraIncroci(); }));
    m_buttonAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    m_buttonAnnulla->setObjectName(QStringLiteral("ButtonAnnulla"));
    connect(m_buttonAnnulla, &QPushButton::clicked, this, [this] { close(); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_buttonMostraIncroci);
    buttons->addStretch(1);
    buttons->addWidget(m_buttonConferma);
    buttons->addWidget(m_buttonAnnulla);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(m_pages, 1);
    outer->addLayout(buttons);
}

QWidget *TFormInsVarAnnunci::buildMainPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheetDatiPrincipali"));
    auto *grid = new QGridLayout(page);
    grid->setVerticalSpacing(3);
    auto text = [this](const QString &column, int maxLength, const QString &caption) {
        auto *edit = new QLineEdit(this);
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        addField(column, FieldKind::Text, edit, caption);
        return edit;
    };
    auto cell = [&](int row, int col, const QString &caption, QWidget *widget, int span = 1) {
        auto *l = new QLabel(caption, page);
        grid->addWidget(l, row, col * 2);
        grid->addWidget(widget, row, col * 2 + 1, 1, span);
        return l;
    };

    // The town, its localities and the address.
    m_town = new QLineEdit(this);
    m_town->setObjectName(QStringLiteral("EditComune"));
    m_town->setReadOnly(true);
    m_buttonSceltaComune = new QPushButton(QStringLiteral("Seleziona"), this);
    m_buttonSceltaComune->setObjectName(QStringLiteral("ButtonSceltaComune"));
    connect(m_buttonSceltaComune, &QPushButton::clicked, this,
            guarded([this] { sceltaComuneClick(); }));
    auto *townRow = new QHBoxLayout;
    townRow->addWidget(m_town, 1);
    townRow->addWidget(m_buttonSceltaComune);
    m_labelComune = new QLabel(QStringLiteral("Comune"), page);
    m_labelComune->setObjectName(QStringLiteral("LabelComune"));
    grid->addWidget(m_labelComune, 0, 0);
    grid->addLayout(townRow, 0, 1, 1, 3);
    cell(0, 2, QStringLiteral("CAP"), text(QStringLiteral("CAP_ANNUNCIO"), 5, "CAP"));

    m_locality = new QComboBox(this);
    m_locality->setEditable(true);
    m_locality->setInsertPolicy(QComboBox::NoInsert);
    m_locality->lineEdit()->setMaxLength(255);
    m_locality->lineEdit()->setValidator(new UpperCaseValidator(m_locality));
    addField(QStringLiteral("LOCALITA"), FieldKind::Locality, m_locality,
             QStringLiteral("Località"));
    cell(1, 0, QStringLiteral("Località"), m_locality, 3);
    cell(1, 2, QStringLiteral("Num. Civico"), text(QStringLiteral("NUM_CIVICO"), 10, "Num."));
    cell(2, 0, QStringLiteral("Indirizzo"),
         text(QStringLiteral("INDIRIZZO"), 255, QStringLiteral("Indirizzo")), 3);
    cell(2, 2, QString(),
         featureBox(QStringLiteral("INDIRIZZO_VISIBILE"), QStringLiteral("Indirizzo Visib.")));

    // The map.
    m_map = featureBox(QStringLiteral("MAPPA"), QStringLiteral("Mappa"));
    connect(m_map, &QCheckBox::clicked, this, guarded([this] { mapClicked(); }));
    m_coordLong = new QLineEdit(this);
    m_coordLong->setValidator(new QIntValidator(m_coordLong));
    addField(QStringLiteral("COORD_LONG"), FieldKind::Whole, m_coordLong,
             QStringLiteral("Coordinate"));
    m_coordLat = new QLineEdit(this);
    m_coordLat->setValidator(new QIntValidator(m_coordLat));
    addField(QStringLiteral("COORD_LAT"), FieldKind::Whole, m_coordLat,
             QStringLiteral("Coordinate"));
    m_buttonRicalcola = new QPushButton(QStringLiteral("Ricalcola"), this);
    m_buttonRicalcola->setObjectName(QStringLiteral("ButtonRicalcola"));
    connect(m_buttonRicalcola, &QPushButton::clicked, this,
            guarded([this] { recalculateCoordinates(); }));
    m_buttonMostraGoogleMaps = new QPushButton(QStringLiteral("Mostra in GoogleMaps"), this);
    m_buttonMostraGoogleMaps->setObjectName(QStringLiteral("ButtonMostraGoogleMaps"));
    connect(m_buttonMostraGoogleMaps, &QPushButton::clicked, this, guarded([this] { showMap(); }));
    auto *mapRow = new QHBoxLayout;
    mapRow->addWidget(m_map);
    mapRow->addWidget(new QLabel(QStringLiteral("Coordinate:"), page));
    mapRow->addWidget(m_coordLong);
    mapRow->addWidget(m_coordLat);
    mapRow->addWidget(m_buttonRicalcola);
    mapRow->addWidget(m_buttonMostraGoogleMaps);
    mapRow->addStretch(1);
    grid->addLayout(mapRow, 3, 1, 1, 5);
    cell(4, 0, QStringLiteral("Luogo per Appuntamento:"),
         text(QStringLiteral("LUOGO_X_APPUNTAMENTO"), 128, QStringLiteral("Luogo")), 5);

    // Price and charges.
    cell(5, 0, QStringLiteral("Prezzo"),
         numberEdit(QStringLiteral("PREZZO"), FieldKind::Currency, QStringLiteral("Prezzo")));
    grid->addWidget(featureBox(QStringLiteral("PREZZO_VISIBILE"), QStringLiteral("Pr.Vis.")), 5, 2);
    cell(5, 2, QStringLiteral("Note Prezzo"),
         text(QStringLiteral("NOTE_PREZZO"), 50, QStringLiteral("Note Prezzo")));
    cell(6, 0, QStringLiteral("Spese Condominiali Mensili"),
         numberEdit(QStringLiteral("SPESE_COND_MENSILI"), FieldKind::Currency,
                    QStringLiteral("Spese Condominiali Mensili")));
    cell(6, 1, QStringLiteral("Disponibilità"),
         listEdit(QStringLiteral("DISPONIBILITA"),
                  {QString(), QStringLiteral("libero"), QStringLiteral("occupato"),
                   QStringLiteral("nuda proprietà"), QStringLiteral("affittato")},
                  QStringLiteral("Disponibilità")));
    cell(6, 2, QStringLiteral("Unità Imm."),
         numberEdit(QStringLiteral("UNITA_IMMOBILIARE"), FieldKind::Whole,
                    QStringLiteral("Unità Imm.")));

    // Rooms.
    cell(7, 0, QStringLiteral("MQ"),
         numberEdit(QStringLiteral("MQ"), FieldKind::Double, QStringLiteral("MQ")));
    cell(7, 1, QStringLiteral("N. Locali"),
         numberEdit(QStringLiteral("NR_LOCALI"), FieldKind::Fraction, QStringLiteral("N. Locali")));
    cell(7, 2, QStringLiteral("Note Locali"),
         text(QStringLiteral("NOTE_LOCALI"), 255, QStringLiteral("Note Locali")));
    auto *rooms =
        numberEdit(QStringLiteral("NR_CAMERE"), FieldKind::Whole, QStringLiteral("N. Camere"));
    rooms->setToolTip(QStringLiteral("Nr. Totale Camere"));
    auto *doubles =
        numberEdit(QStringLiteral("NR_CAMERE_DOPPIE"), FieldKind::Whole, QStringLiteral("Doppie"));
    doubles->setToolTip(QStringLiteral("Nr. Camere Doppie"));
    auto *roomRow = new QHBoxLayout;
    roomRow->addWidget(new QLabel(QStringLiteral("Totale"), page));
    roomRow->addWidget(rooms);
    roomRow->addWidget(new QLabel(QStringLiteral("Doppie"), page));
    roomRow->addWidget(doubles);
    grid->addWidget(new QLabel(QStringLiteral("N. Camere"), page), 8, 0);
    grid->addLayout(roomRow, 8, 1);
    auto *bathRow = new QHBoxLayout;
    bathRow->addWidget(new QLabel(QStringLiteral("Totale"), page));
    bathRow->addWidget(numberEdit(QStringLiteral("NR_SERVIZI"), FieldKind::Fraction,
                                  QStringLiteral("N. Servizi")));
    bathRow->addWidget(new QLabel(QStringLiteral("Con Finestra"), page));
    bathRow->addWidget(numberEdit(QStringLiteral("NR_SERVIZI_FINESTR"), FieldKind::Whole,
                                  QStringLiteral("Con Finestra")));
    grid->addWidget(new QLabel(QStringLiteral("N. Servizi"), page), 8, 2);
    grid->addLayout(bathRow, 8, 3);
    cell(8, 2, QStringLiteral("Cucina"),
         listEdit(QStringLiteral("CUCINA"),
                  {QString(), QStringLiteral("abitabile"), QStringLiteral("angolo cottura"),
                   QStringLiteral("cucinotto"), QStringLiteral("semiabitabile")},
                  QStringLiteral("Cucina")));

    // Building.
    cell(9, 0, QStringLiteral("Piano"),
         listEdit(QStringLiteral("PIANO"),
                  {QString(), QStringLiteral("seminterrato"), QStringLiteral("pianoterra"),
                   QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                   QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                   QStringLiteral("7"), QStringLiteral(">7"), QStringLiteral("ultimo"),
                   QStringLiteral("piano rialzato"), QStringLiteral("su più livelli")},
                  QStringLiteral("Piano")));
    cell(9, 1, QStringLiteral("Tot.Piani"),
         numberEdit(QStringLiteral("TOTALE_PIANI"), FieldKind::Whole, QStringLiteral("Tot.Piani")));
    cell(9, 2, QStringLiteral("Riscaldamento"),
         listEdit(QStringLiteral("RISCALDAMENTO"),
                  {QString(), QStringLiteral("autonomo"), QStringLiteral("centralizzato"),
                   QStringLiteral("assente")},
                  QStringLiteral("Riscaldamento")));
    cell(10, 0, QStringLiteral("Box Auto"),
         listEdit(QStringLiteral("BOX_AUTO"),
                  {QString(), QStringLiteral("nessuno"), QStringLiteral("singolo"),
                   QStringLiteral("doppio"), QStringLiteral("posto auto")},
                  QStringLiteral("Box Auto")));
    cell(10, 1, QStringLiteral("MQ Box"),
         numberEdit(QStringLiteral("MQ_BOX"), FieldKind::Double, QStringLiteral("MQ Box")));
    cell(10, 2, QStringLiteral("Condizioni"),
         listEdit(QStringLiteral("CONDIZIONI"),
                  {QString(), QStringLiteral("abitabile"), QStringLiteral("buono"),
                   QStringLiteral("nuovo"), QStringLiteral("ottimo"),
                   QStringLiteral("ristrutturato"), QStringLiteral("da ristrutturare")},
                  QStringLiteral("Condizioni")));
    cell(11, 0, QStringLiteral("Giardino"),
         listEdit(QStringLiteral("GIARDINO"),
                  {QString(), QStringLiteral("nessuno"), QStringLiteral("privato"),
                   QStringLiteral("comune")},
                  QStringLiteral("Giardino")));
    cell(11, 1, QStringLiteral("MQ Giar."),
         numberEdit(QStringLiteral("MQ_GIARDINO"), FieldKind::Double, QStringLiteral("MQ Giar.")));

    // The thirteen features.
    const struct {
        const char *column;
        const char *caption;
    } features[] = {
        {"SOGGIORNO", "Soggiorno"},
        {"STUDIO", "Studio"},
        {"RIPOSTIGLIO", "Ripostiglio"},
        {"TAVERNA", "Taverna"},
        {"SOFFITTA", "Soffitta"},
        {"SOPPALCO", "Soppalco"},
        {"BALCONE", "Balcone"},
        {"TERRAZZO", "Terrazzo"},
        {"MANSARDA", "Mansarda"},
        {"CANTINA", "Cantina"},
        {"CONDIZIONATORE", "Condizionatore"},
        {"ARREDATO", "Arredato"},
        {"ASCENSORE", "Ascensore"},
    };
    auto *featureGrid = new QGridLayout;
    int n = 0;
    for (const auto &f : features) {
        featureGrid->addWidget(
            featureBox(QString::fromLatin1(f.column), QString::fromUtf8(f.caption)), n / 7, n % 7);
        ++n;
    }
    grid->addLayout(featureGrid, 12, 0, 1, 6);

    // The descriptions.
    auto *descriptions = new QTabWidget(page);
    descriptions->setObjectName(QStringLiteral("PageControlDescrizioni"));
    const struct {
        const char *column;
        const char *caption;
    } memos[] = {
        {"DESCRIZIONE", "Descrizione in Italiano"},
        {"DESCRIZIONE_VETRINA", "Descrizione per Vetrina"},
        {"DESCRIZIONE_ING", "Descrizione in Inglese"},
        {"DESCRIZIONE_FRA", "Descrizione in Francese"},
        {"DESCRIZIONE_TED", "Descrizione in Tedesco"},
        {"DESCRIZIONE_SPA", "Descrizione in Spagnolo"},
    };
    for (const auto &m : memos) {
        const QString caption = QString::fromUtf8(m.caption);
        descriptions->addTab(addField(QString::fromLatin1(m.column), FieldKind::Memo,
                                      new QPlainTextEdit(this), caption),
                             caption);
    }
    grid->addWidget(descriptions, 13, 0, 1, 6);
    grid->setRowStretch(13, 1);
    for (int c = 1; c < 6; c += 2)
        grid->setColumnStretch(c, 1);
    return page;
}

// --- values -------------------------------------------------------------------------------

void TFormInsVarAnnunci::clearFields()
{
    for (const Field &field : m_fields) {
        switch (field.kind) {
        case FieldKind::Text:
            static_cast<QLineEdit *>(field.widget)->clear();
            break;
        case FieldKind::Currency:
            static_cast<QLineEdit *>(field.widget)->setText(ListingRules::formatCurrency(0));
            break;
        case FieldKind::Whole:
        case FieldKind::Fraction:
        case FieldKind::Double:
            static_cast<QLineEdit *>(field.widget)->setText(QStringLiteral("0"));
            break;
        case FieldKind::Locality:
            static_cast<QComboBox *>(field.widget)->setCurrentText(QString());
            break;
        case FieldKind::List:
            static_cast<QComboBox *>(field.widget)->setCurrentIndex(-1);
            break;
        case FieldKind::Feature:
            static_cast<QCheckBox *>(field.widget)->setCheckState(Qt::PartiallyChecked);
            break;
        case FieldKind::Memo:
            static_cast<QPlainTextEdit *>(field.widget)->clear();
            break;
        }
    }
    // A new listing's price may be shown; its address and map are not.
    findChild<QCheckBox *>(QStringLiteral("EditPREZZO_VISIBILE"))->setCheckState(Qt::Checked);
    findChild<QCheckBox *>(QStringLiteral("EditINDIRIZZO_VISIBILE"))->setCheckState(Qt::Unchecked);
    m_map->setCheckState(Qt::Unchecked);
}

void TFormInsVarAnnunci::showValues(const ListingValues &values)
{
    for (const Field &field : m_fields) {
        const QVariant value = values.value(field.column);
        switch (field.kind) {
        case FieldKind::Text:
            static_cast<QLineEdit *>(field.widget)->setText(value.toString());
            break;
        case FieldKind::Currency:
            static_cast<QLineEdit *>(field.widget)
                ->setText(ListingRules::formatCurrency(value.toDouble()));
            break;
        case FieldKind::Whole:
        case FieldKind::Fraction:
        case FieldKind::Double:
            static_cast<QLineEdit *>(field.widget)
                ->setText(ListingRules::formatNumber(value.toDouble()));
            break;
        case FieldKind::Locality:
            static_cast<QComboBox *>(field.widget)->setCurrentText(value.toString());
            break;
        case FieldKind::List: {
            auto *combo = static_cast<QComboBox *>(field.widget);
            const QString stored = value.toString();
            int index = combo->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive);
            // A value the list does not offer (written by the portal import or an older
            // version) stays as it is, shown as an item of its own, so a save keeps it.
            if (index < 0 && !stored.isEmpty()) {
                combo->addItem(stored);
                index = combo->count() - 1;
            }
            combo->setCurrentIndex(index);
            break;
        }
        case FieldKind::Feature:
            static_cast<QCheckBox *>(field.widget)
                ->setCheckState(ListingRules::checkState(value.toString()));
            break;
        case FieldKind::Memo:
            static_cast<QPlainTextEdit *>(field.widget)->setPlainText(value.toString());
            break;
        }
    }
}

std::optional<ListingValues> TFormInsVarAnnunci::readValues()
{
    ListingValues values;
    for (const Field &field : m_fields) {
        switch (field.kind) {
        case FieldKind::Text:
            values.insert(field.column, static_cast<QLineEdit *>(field.widget)->text());
            break;
        case FieldKind::Locality:
            values.insert(field.column,
                          static_cast<QComboBox *>(field.widget)->currentText().trimmed());
            break;
        case FieldKind::List: {
            auto *combo = static_cast<QComboBox *>(field.widget);
            values.insert(field.column,
                          combo->currentIndex() < 0 ? QString() : combo->currentText());
            break;
        }
        case FieldKind::Currency:
        case FieldKind::Whole:
        case FieldKind::Fraction:
        case FieldKind::Double: {
            auto *edit = static_cast<QLineEdit *>(field.widget);
            const std::optional<double> number = ListingRules::parseNumber(edit->text());
            if (!number) {
                prompter().error(windowTitle(),
                                 QStringLiteral("Il valore immesso in «%1» non è un numero "
                                                "valido: «%2».")
                                     .arg(field.caption, edit->text()));
                m_pages->setCurrentWidget(m_pageMain);
                edit->setFocus(Qt::OtherFocusReason);
                return std::nullopt;
            }
            if (field.kind == FieldKind::Whole)
                values.insert(field.column, ListingRules::wholeNumber(*number));
            else
                values.insert(field.column, *number);
            break;
        }
        case FieldKind::Feature:
            values.insert(field.column, ListingRules::featureText(
                                            static_cast<QCheckBox *>(field.widget)->checkState()));
            break;
        case FieldKind::Memo:
            values.insert(field.column, static_cast<QPlainTextEdit *>(field.widget)->toPlainText());
            break;
        }
    }
    values.insert(QStringLiteral("ID_CLIENTE"), selectedClientId());
    values.insert(QStringLiteral("ID_COMUNE"), m_townId);
    values.insert(QStringLiteral("ID_TIPOLOGIA_IMMOBILE"), selectedTypeId());
    values.insert(QStringLiteral("ID_TIPOLOGIA_ANNUNCIO"), std::max(0, m_listingType->checkedId()));
    values.insert(QStringLiteral("RIFERIMENTO"), m_reference->text());
    values.insert(QStringLiteral("PRIORITA"), std::max(0, m_priority->checkedId()));
    values.insert(QStringLiteral("NCOSTRUZIONESN"),
                  m_nuovaCostruzione->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    values.insert(QStringLiteral("ELIMINATO"),
                  m_attivo->isChecked() ? QStringLiteral("N") : QStringLiteral("S"));
    return values;
}

double TFormInsVarAnnunci::numberOf(const QString &column) const
{
    for (const Field &field : m_fields) {
        if (field.column == column)
            return ListingRules::parseNumber(static_cast<QLineEdit *>(field.widget)->text())
                .value_or(0);
    }
    return 0;
}

desk::data::ListingCriteria TFormInsVarAnnunci::criteria() const
{
    desk::data::ListingCriteria c;
    c.id = m_listingId;
    c.townId = m_townId;
    c.listingTypeId = std::max(0, m_listingType->checkedId());
    c.propertyTypeId = selectedTypeId();
    c.price = numberOf(QStringLiteral("PREZZO"));
    c.area = numberOf(QStringLiteral("MQ"));
    c.rooms = numberOf(QStringLiteral("NR_LOCALI"));
    c.bathrooms = numberOf(QStringLiteral("NR_SERVIZI"));
    c.bedrooms = ListingRules::wholeNumber(numberOf(QStringLiteral("NR_CAMERE")));
    c.locality = m_locality->currentText().trimmed();
    auto text = [this](const QString &column) {
        for (const Field &field : m_fields) {
            if (field.column != column)
                continue;
            if (field.kind == FieldKind::Feature)
                return ListingRules::featureText(
                    static_cast<QCheckBox *>(field.widget)->checkState());
            auto *combo = static_cast<QComboBox *>(field.widget);
            return combo->currentIndex() < 0 ? QString() : combo->currentText();
        }
        return QString();
    };
    c.garage = text(QStringLiteral("BOX_AUTO"));
    c.balcony = text(QStringLiteral("BALCONE"));
    c.terrace = text(QStringLiteral("TERRAZZO"));
    c.cellar = text(QStringLiteral("CANTINA"));
    c.garden = text(QStringLiteral("GIARDINO"));
    c.condition = text(QStringLiteral("CONDIZIONI"));
    c.lift = text(QStringLiteral("ASCENSORE"));
    c.airConditioning = text(QStringLiteral("CONDIZIONATORE"));
    c.inactive = m_attivo->isChecked() ? QStringLiteral("N") : QStringLiteral("S");
    return c;
}

// --- lists --------------------------------------------------------------------------------

void TFormInsVarAnnunci::loadClientList()
{
    fillChoices(m_client, ListingStore(*m_transaction).clients());
    m_buttonCliente->setEnabled(false);
}

void TFormInsVarAnnunci::selectClient(int clientId)
{
    selectById(m_client, clientId);
    editClienteClick();
}

void TFormInsVarAnnunci::editClienteClick()
{
    m_buttonCliente->setEnabled(m_client->currentIndex() >= 0);
    markModified();
}

void TFormInsVarAnnunci::loadGroups()
{
    fillChoices(m_groups, ListingStore(*m_transaction).groups());
    m_types->clear();
}

void TFormInsVarAnnunci::groupClicked()
{
    if (m_groups->currentIndex() < 0)
        return;
    loadPropertyTypes(itemId(m_groups));
    markModified();
}

void TFormInsVarAnnunci::loadPropertyTypes(int groupId)
{
    fillChoices(m_types, ListingStore(*m_transaction).propertyTypes(groupId));
}

void TFormInsVarAnnunci::loadLocalities()
{
    const QString text = m_locality->currentText();
    const QStringList items = ListingStore(*m_transaction).localities(m_townId);
    const bool loading = m_loading;
    m_loading = true;
    {
        const QSignalBlocker block(m_locality);
        m_locality->clear();
        m_locality->addItems(items);
        m_locality->setCurrentText(text);
    }
    if (!text.trimmed().isEmpty() && !items.contains(text))
        m_locality->setCurrentText(QString());
    m_loading = loading;
}

int TFormInsVarAnnunci::selectedClientId() const
{
    return itemId(m_client);
}

int TFormInsVarAnnunci::selectedGroupId() const
{
    return itemId(m_groups);
}

int TFormInsVarAnnunci::selectedTypeId() const
{
    return itemId(m_types);
}

void TFormInsVarAnnunci::lockClient(bool locked)
{
    m_clientLocked = locked;
    m_client->setEnabled(!locked);
    m_buttonNuovoCliente->setEnabled(!locked);
    m_buttonCercaCliente->setText(locked ? QStringLiteral("Mod. Cliente")
                                         : QStringLiteral("Cerca Cliente"));
}

// --- opening a record ---------------------------------------------------------------------

bool TFormInsVarAnnunci::editListing(int listingId)
{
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
            m_transaction->rollbackRetaining();
    }
    // A late coordinate reply must not land on the listing loaded next.
    if (m_geocoder)
        m_geocoder->cancel();

    ListingStore store(*m_transaction);
    std::optional<LoadedListing> listing;
    if (listingId != 0) {
        listing = store.load(listingId);
        if (!listing) {
            prompter().error(windowTitle(),
                             QStringLiteral("L'annuncio richiesto non esiste più: potrebbe "
                                            "essere stato eliminato da un'altra postazione."));
            listingId = 0;
        }
    }

    m_loading = true;
    clearFields();
    if (listing) {
        const ListingValues &v = listing->values;
        selectById(m_client, v.value(QStringLiteral("ID_CLIENTE")).toInt());
        editClienteClick();
        const QSignalBlocker blockType(m_listingType);
        if (QAbstractButton *b =
                m_listingType->button(v.value(QStringLiteral("ID_TIPOLOGIA_ANNUNCIO")).toInt()))
            b->setChecked(true);
        if (QAbstractButton *b = m_priority->button(v.value(QStringLiteral("PRIORITA")).toInt()))
            b->setChecked(true);
        m_attivo->setChecked(v.value(QStringLiteral("ELIMINATO")).toString() == u"N");
        m_nuovaCostruzione->setChecked(v.value(QStringLiteral("NCOSTRUZIONESN")).toString() ==
                                       u"S");
        selectById(m_groups, listing->groupId);
        loadPropertyTypes(listing->groupId);
        selectById(m_types, v.value(QStringLiteral("ID_TIPOLOGIA_IMMOBILE")).toInt());
        m_townId = v.value(QStringLiteral("ID_COMUNE")).toInt();
        m_town->setText(listing->townName);
        m_reference->setText(upperCaseText(v.value(QStringLiteral("RIFERIMENTO")).toString()));
        showValues(v);
        setWindowTitle(kCaptionEdit);
        lockClient(true);
    } else {
        m_attivo->setChecked(true);
        m_priority->button(kNewListingPriority)->setChecked(true);
        m_listingType->setExclusive(false);
        for (QAbstractButton *b : m_listingType->buttons())
            b->setChecked(false);
        m_listingType->setExclusive(true);
        m_groups->setCurrentIndex(-1);
        m_types->clear();
        m_nuovaCostruzione->setChecked(false);
        m_town->clear();
        m_townId = 0;
        m_reference->clear();
        if (store.automaticReferences())
            m_reference->setText(store.nextReference());
        setWindowTitle(kCaptionNew);
        lockClient(false);
    }
    loadLocalities();
    m_listingId = listingId;
    m_savedListingId = listingId;
    m_mapQuery.clear();
    m_modified = false;
    m_duplicateMode = false;
    m_pageChangePending = false;
    m_loading = false;
    updateMapControls();
    resetLabels();
    {
        const QSignalBlocker block(m_pages);
        m_pages->setCurrentWidget(m_pageMain);
    }
    m_pageMedia->setListingReference(m_reference->text());
    m_pageMedia->openListing(m_savedListingId);
    if (listing)
        m_reference->setFocus(Qt::OtherFocusReason);
    else
        m_client->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TFormInsVarAnnunci::duplicateListing(int sourceListingId)
{
    ListingStore store(*m_transaction);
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

    m_loading = true;
    const ListingValues &v = source->values;
    selectById(m_client, v.value(QStringLiteral("ID_CLIENTE")).toInt());
    if (QAbstractButton *b =
            m_listingType->button(v.value(QStringLiteral("ID_TIPOLOGIA_ANNUNCIO")).toInt()))
        b->setChecked(true);
    if (QAbstractButton *b = m_priority->button(v.value(QStringLiteral("PRIORITA")).toInt()))
        b->setChecked(true);
    m_attivo->setChecked(v.value(QStringLiteral("ELIMINATO")).toString() == u"N");
    m_nuovaCostruzione->setChecked(v.value(QStringLiteral("NCOSTRUZIONESN")).toString() == u"S");
    selectById(m_groups, source->groupId);
    loadPropertyTypes(source->groupId);
    selectById(m_types, v.value(QStringLiteral("ID_TIPOLOGIA_IMMOBILE")).toInt());
    m_townId = v.value(QStringLiteral("ID_COMUNE")).toInt();
    m_town->setText(source->townName);
    showValues(v);
    m_reference->setText(reference);
    m_mapQuery.clear();
    m_loading = false;
    updateMapControls();
    lockClient(true);
    editClienteClick();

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
    if (!stored)
        return false;

    store.copyGallery(sourceListingId, m_savedListingId);
    m_transaction->commitRetaining();
    m_pageMedia->openListing(m_savedListingId);
    m_listingId = m_savedListingId;
    m_reference->setFocus(Qt::OtherFocusReason);
    return true;
}

// --- checks and save ----------------------------------------------------------------------

void TFormInsVarAnnunci::resetLabels()
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_labelCliente, m_labelTipologia, m_labelComune, m_labelRiferimento, m_listingTypeBox})
        w->setStyleSheet(QString());
}

void TFormInsVarAnnunci::markFailure(const ListingCheckFailure &failure)
{
    const QString red = QStringLiteral("color: red;");
    QWidget *label = nullptr;
    QWidget *focus = nullptr;
    switch (failure.field) {
    case ListingCheckField::Client:
        label = m_labelCliente;
        focus = m_client;
        break;
    case ListingCheckField::ListingType:
        label = m_listingTypeBox;
        focus = m_listingTypeBox;
        break;
    case ListingCheckField::Group:
        label = m_labelTipologia;
        focus = m_groups;
        break;
    case ListingCheckField::PropertyType:
        label = m_labelTipologia;
        focus = m_types;
        break;
    case ListingCheckField::Town:
        label = m_labelComune;
        focus = m_town;
        break;
    case ListingCheckField::Reference:
        label = m_labelRiferimento;
        focus = m_reference;
        break;
    }
    label->setStyleSheet(failure.field == ListingCheckField::ListingType
                             ? QStringLiteral("QGroupBox { color: red; }")
                             : red);
    if (failure.field == ListingCheckField::Town) {
        const QSignalBlocker block(m_pages);
        m_pages->setCurrentWidget(m_pageMain);
    }
    focus->setFocus(Qt::OtherFocusReason);
}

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
    ListingStore store(*m_transaction);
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
    if (runChecks(ListingChecks::Purpose::Save))
        return false;
    std::optional<ListingValues> values = readValues();
    if (!values)
        return false;
    ListingStore store(*m_transaction);
    values->insert(QStringLiteral("FOTOSN"),
                   m_pageMedia->hasPhotos() ? QStringLiteral("S") : QStringLiteral("N"));
    int savedId = 0;
    try {
        savedId = store.save(m_listingId, *values);
        m_transaction->commitRetaining();
    } catch (...) {
        // The store has undone its own statements; a failed commit leaves them pending, and
        // they must not be committed by a later save.
        try {
            if (m_transaction->isActive() && savedId != 0)
                m_transaction->rollbackRetaining();
        } catch (const std::exception &e) {
            qWarning("Zelk: rollback after a failed listing save: %s", e.what());
        }
        throw;
    }
    const bool firstSave = m_savedListingId == 0;
    m_savedListingId = savedId;
    m_pageMedia->setListingReference(m_reference->text());
    if (firstSave)
        m_pageMedia->openListing(savedId);
    handOver(savedId);
    return true;
}

void TFormInsVarAnnunci::handOver(int savedId)
{
    using Role = ListingSaveReceiver::Role;
    QPointer<TFormInsVarAnnunci> self(this);
    desk::data::TDataModuleQueryComposte *dataModule = desk::data::DataModuleQueryComposte();
    if (dataModule)
        desk::common::runGuarded([&] { dataModule->RefreshListingRow(savedId); });
    ListingSaveReceivers::notify(Role::ListingSearch, savedId);
    ListingSaveReceivers::notify(Role::RequestSearch, savedId);
    // Its match columns are recomputed at the next opening.
    if (dataModule)
        desk::common::runGuarded([&] { dataModule->memTableRichieste().close(); });
    ListingSaveReceivers::notify(Role::ClientSearch, savedId);
    ListingSaveReceivers::notify(Role::MagazineSending, savedId);
    Q_UNUSED(self);
}

void TFormInsVarAnnunci::afterSave()
{
    m_modified = false;
    if (m_pageChangePending) {
        m_listingId = m_savedListingId;
        m_pageChangePending = false;
        const QSignalBlocker block(m_pages);
        m_pages->setCurrentWidget(m_pageMedia);
        return;
    }
    if (m_duplicateMode)
        return;
    if (m_listingId != 0) {
        close();
        return;
    }
    const bool another = prompter().askYesNo(
        windowTitle(),
        QStringLiteral("L'annuncio è stata inserito correttamente. Procedere con un nuovo "
                       "inserimento?"),
        Reply::No, MessageIcon::Information);
    if (another)
        editListing(0);
    else
        close();
}

void TFormInsVarAnnunci::conferma()
{
    if (storeListing())
        afterSave();
}

void TFormInsVarAnnunci::mostraIncroci()
{
    if (runChecks(ListingChecks::Purpose::ShowMatches))
        return;
    const QList<int> ids = desk::data::ListingMatchQuery::build(criteria()).run(*m_transaction);
    if (ids.isEmpty()) {
        prompter().error(windowTitle(),
                         QStringLiteral("Nessuna Richiesta soddisfa le condizioni immesse"));
        return;
    }
    desk::data::TDataModuleQueryComposte *dataModule = desk::data::DataModuleQueryComposte();
    if (!dataModule)
        return;
    desk::data::MemTable &requests = dataModule->memTableRichieste();
    requests.close();
    requests.clearFilter();
    requests.setView(desk::data::MemTableView::ofRecords(ids));
    if (const auto &viewer = ListingEditorLinks::requestMatchViewer())
        viewer(m_listingId);
    requests.open();
}

// --- pages, map, buttons ------------------------------------------------------------------

void TFormInsVarAnnunci::pageChanged(int index)
{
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
    m_pageChangePending = true;
    conferma();
}

void TFormInsVarAnnunci::updateMapControls()
{
    const bool on = m_map->checkState() == Qt::Checked;
    m_coordLong->setEnabled(on);
    m_coordLat->setEnabled(on);
    m_buttonRicalcola->setEnabled(on);
    m_buttonMostraGoogleMaps->setEnabled(on);
}

void TFormInsVarAnnunci::mapClicked()
{
    if (m_map->checkState() == Qt::Checked) {
        recalculateCoordinates();
    } else {
        m_coordLong->setText(QStringLiteral("0"));
        m_coordLat->setText(QStringLiteral("0"));
    }
    updateMapControls();
    markModified();
}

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
    m_geocoder->start(MapQuery(address, civic, m_locality->currentText(), m_town->text()));
}

void TFormInsVarAnnunci::coordinatesComputed(const GeocodeResult &result)
{
    m_mapQuery = result.query;
    if (!result.found) {
        prompter().error(windowTitle(), result.message());
        return;
    }
    m_coordLong->setText(QString::number(result.longitude));
    m_coordLat->setText(QString::number(result.latitude));
    m_modified = true;
}

void TFormInsVarAnnunci::showMap()
{
    const MapServiceUrl service(QString::fromUtf8(build::mapServiceUrl));
    const QByteArray url = m_mapQuery.isEmpty()
                               ? service.forCoordinates(m_coordLong->text().toLongLong(),
                                                        m_coordLat->text().toLongLong())
                               : service.forQuery(m_mapQuery);
    QDesktopServices::openUrl(QUrl::fromEncoded(url));
}

void TFormInsVarAnnunci::cercaClienteClick()
{
    if (m_clientLocked) {
        const bool change = prompter().askYesNo(
            windowTitle(),
            QStringLiteral("Conferma l'intenzione di modificare il cliente di questo annuncio?"),
            Reply::No, MessageIcon::Warning);
        if (change)
            lockClient(false);
        return;
    }
    if (const auto &picker = ListingEditorLinks::clientPicker())
        picker();
}

void TFormInsVarAnnunci::nuovoClienteClick()
{
    desk::common::openChildForm<TFormInsVarClienti>()->editClient(0);
}

void TFormInsVarAnnunci::vaiAlClienteClick()
{
    const int clientId = selectedClientId();
    if (clientId != 0)
        desk::common::openChildForm<TFormInsVarClienti>()->editClient(clientId);
}

void TFormInsVarAnnunci::sceltaComuneClick()
{
    desk::common::openChildForm<TFormInserimentoComune>()->openForListing(this);
}

void TFormInsVarAnnunci::setListingTown(const QString &text, int townId)
{
    m_town->setText(text);
    m_townId = townId;
    markModified();
    loadLocalities();
}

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
        m_buttonCliente->setEnabled(m_client->currentIndex() >= 0);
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
    if (!m_modified)
        return true;
    const Reply reply = prompter().askYesNoCancel(
        windowTitle(), QStringLiteral("Campi modificati. Salvare i dati immessi?"), Reply::Yes,
        MessageIcon::Warning);
    if (reply == Reply::No)
        return true;
    if (reply == Reply::Yes) {
        // The save may close the window itself: it runs after this close has been refused.
        QMetaObject::invokeMethod(this, guarded([this] { conferma(); }), Qt::QueuedConnection);
    }
    return false;
}

void TFormInsVarAnnunci::closeEvent(QCloseEvent *event)
{
    ChildForm::closeEvent(event);
    if (!event->isAccepted())
        return;
    // Whatever was not saved goes, photo and video rows included.
    try {
        if (m_transaction->isActive())
            m_transaction->rollback();
    } catch (const std::exception &e) {
        qWarning("Zelk: rolling back the listing editor's transaction: %s", e.what());
    }
}

bool TFormInsVarAnnunci::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->text() == u".") {
            // The Italian decimal mark, whatever the keypad sends.
            if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
                edit->insert(QStringLiteral(","));
                return true;
            }
        }
    }
    return ChildForm::eventFilter(watched, event);
}

} // namespace desk::listings
