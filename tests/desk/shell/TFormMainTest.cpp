/*
 * Checks the main window that tests::MainWindowFixture builds in a scratch program folder: its
 * menu, toolbar, status panels and Info box, its lock file, the AUTO_FORM and AZ_LOGO options read
 * at start, closing with child forms that may refuse, and the placements kept in QSettings. The
 * fixture supplies window, folder, prompter, settle() and openMainWindow(). TFormMainTest gets a
 * window already opened. TFormMainStartTest opens none, so each case writes its option into the
 * folder before calling openMainWindow(). The pure layout helpers of ClientArea and
 * autoFormFromOption are checked without a window, through tables of cases.
 */
#include "desk/common/ChildForm.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/SystemPaths.h"
#include "desk/shell/AutoForm.h"
#include "desk/shell/ChildWindows.h"
#include "desk/shell/ClientArea.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/ShellPictures.h"
#include "tests/desk/shell/MainWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

#include "tests/desk/shell/TestPrinters.h"

#include <gtest/gtest.h>

using desk::shell::AutoForm;
using desk::shell::ClientArea;

namespace {

using tests::operator<<;

// The fixture is taken as it stands, so every test below starts with window already opened and
// ready to use.
class TFormMainTest : public tests::MainWindowFixture {};

// One expected menu action, looked up by its object name and checked against its caption, owning
// menu, enabled state and data tag.
struct MenuItem {
    const char *name;
    // The plain title of the QMenu that must contain the action; titles are compared after
    // plain().
    const char *menu;
    const char *caption; // without the mnemonic "&"
    // Empty means the action must carry no data at all (an invalid QVariant, not 0); a value is
    // compared with data().toInt().
    std::optional<int> tag;
    bool enabled;
};

// The whole menu; the items whose windows come later are disabled until they are wired.
const MenuItem kMenu[] = {
    {"MenuInserimentoAnnunci", "Annunci", "Inserimento", std::nullopt, true},
    {"MenuRicercaAnnunci", "Annunci", "Ricerca", std::nullopt, true},
    {"MenuInserimentoRichieste", "Richieste", "Inserimento", std::nullopt, true},
    {"MenuRicercaRichieste", "Richieste", "Ricerca", std::nullopt, true},
    {"MenuTrovaVeloce", "Richieste", "Trova Veloce", std::nullopt, true},
    {"MenuInserimentoClienti", "Clienti", "Inserimento", std::nullopt, true},
    {"MenuRicercaClienti", "Clienti", "Ricerca", std::nullopt, true},
    {"MenuConsultazioneAgenda", "Appuntamenti", "Consultazione Agenda", std::nullopt, true},
    {"MenuElencoAnnunci", "Stampe", "Elenco Annunci", std::nullopt, true},
    {"MenuElencoRichieste", "Stampe", "Elenco Richieste", std::nullopt, true},
    {"MenuElencoClienti", "Stampe", "Elenco Clienti", std::nullopt, true},
    {"MenuSchedaAnnuncioUsoInterno", "Stampe", "Scheda Annuncio Uso Interno", 1, true},
    {"MenuSchedaAnnuncioCliente", "Stampe", "Scheda Annuncio per Cliente", 2, true},
    {"MenuSchedaAnnuncioVetrina", "Stampe", "Scheda Annuncio per Vetrina", 3, true},
    {"MenuSchedaRichiesta", "Stampe", "Scheda Richiesta", std::nullopt, true},
    {"MenuElencoAppuntamenti", "Stampe", "Elenco Appuntamenti", 4, true},
    {"MenuOpzioni", "Strumenti", "Opzioni", 0, true},
    {"MenuRichiestaAssistenza", "Strumenti", "Richiesta Assistenza", std::nullopt, true},
    {"MenuVerificaAggiornamenti", "Strumenti", "Verifica Disponibilità Aggiornamenti", std::nullopt,
     true},
    {"MenuGestioneRiviste", "Strumenti", "Gestione Riviste", std::nullopt, true},
    {"MenuInvioAnnunciRiviste", "Strumenti", "Invio Annunci a Riviste", std::nullopt, true},
    {"MenuImportazioneIniziale", "Strumenti", "Importazione Iniziale", std::nullopt, true},
    {"MenuPubblicazioneAnnunci", "Strumenti", "Pubblicazione Annunci", std::nullopt, true},
    {"MenuEseguiSQL", "Strumenti", "Esecuzione comandi SQL", std::nullopt, true},
    {"MenuHelpOnline", "Aiuto", "Help online", std::nullopt, true},
    {"MenuHelpOffline", "Aiuto", "Help offline", std::nullopt, false},
    {"MenuInfo", "Aiuto", "Info", std::nullopt, true},
    {"MenuRichiestaAssistenzaAiuto", "Aiuto", "Richiesta Assistenza", std::nullopt, true},
    {"MenuAltriServizi", "Aiuto", "Altri Servizi Zelk Immobiliare", std::nullopt, true},
    {"MenuChiudiTutto", "Finestre", "Chiudi Tutto", std::nullopt, true},
};

// Takes the caption by value and strips every '&', so both sides of a comparison lose their
// mnemonic markers the same way.
QString plain(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

TEST_F(TFormMainTest, HasTheMenuWithItsItemsAndTags)
{
    // The top-level bar is read in order, so this also fixes the order of the nine menus; "Uscita"
    // is a bare action with no kMenu row and is checked at the end.
    QStringList bar;
    for (QAction *top : window->menuBar()->actions())
        bar << plain(top->text());
    EXPECT_EQ(bar, QStringList({"Annunci", "Richieste", "Clienti", "Appuntamenti", "Stampe",
                                "Strumenti", "Aiuto", "Finestre", "Uscita"}));

    for (const MenuItem &item : kMenu) {
        SCOPED_TRACE(item.name);
        // findChild searches all descendants of the window. ASSERT_NE leaves the whole test, so a
        // missing action skips the checks of the rows after it.
        auto *action = window->findChild<QAction *>(QString::fromLatin1(item.name));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(plain(action->text()), QString::fromUtf8(item.caption));
        EXPECT_EQ(action->isEnabled(), item.enabled);
        // Ties the presence of data to the tag, so an untagged item that stored 0 fails here
        // rather than passing the toInt check.
        EXPECT_EQ(action->data().isValid(), item.tag.has_value());
        if (item.tag) {
            EXPECT_EQ(action->data().toInt(), *item.tag);
        }
        // "Richiesta Assistenza" exists both under Strumenti and under Aiuto as separate actions.
        // Matching the action pointer inside a menu of the right title tells the two apart, where
        // matching the caption would not.
        bool inMenu = false;
        for (QMenu *menu : window->menuBar()->findChildren<QMenu *>()) {
            if (plain(menu->title()) == QString::fromUtf8(item.menu) &&
                menu->actions().contains(action)) {
                inMenu = true;
            }
        }
        EXPECT_TRUE(inMenu);
    }
    // The exit action is tagged 1, outside the 0–4 range used by the menu items above.
    EXPECT_EQ(window->menu().uscita->data().toInt(), 1);
}

TEST_F(TFormMainTest, HasTheSixToolbarButtonsAndThePlaceOfTheStrip)
{
    const char *names[] = {"ButtonAnnunci", "ButtonRichieste",    "ButtonTrovaVeloce",
                           "ButtonClienti", "ButtonAppuntamenti", "ButtonEspandiZelk"};
    const char *captions[] = {"Annunci", "Richieste",    "Trova Veloce",
                              "Clienti", "Appuntamenti", "Espandi Zelk!"};
    // The count of 6 matches both arrays, which must be kept the same length.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(names[i]);
        auto *button = window->findChild<QToolButton *>(QString::fromLatin1(names[i]));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(captions[i]));
        // Buttons sit edge to edge from x=8. For example i=5 gives 8+480=488, so the last button
        // ends at 583, just before the strip at 590.
        EXPECT_EQ(button->geometry().x(), 8 + 96 * i);
        EXPECT_EQ(button->size(), QSize(96, 96));
        EXPECT_TRUE(button->isEnabled()) << "every button's window is there, like its menu item";
    }
    auto *panel = window->findChild<QWidget *>(QStringLiteral("PanelToolBar"));
    ASSERT_NE(panel, nullptr);
    // This 102 is the toolbar height that the logo tests pass to logoOrigin.
    EXPECT_EQ(panel->height(), 102);
    auto *strip = window->findChild<QWidget *>(QStringLiteral("PanelAppuntamenti"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->geometry().x(), 590);
    // QRect::right() is x+width-1, so the strip runs to the panel's last pixel column.
    EXPECT_EQ(strip->geometry().right(), panel->width() - 1);
}

TEST_F(TFormMainTest, ShowsTheProgramAndConnectionPanels)
{
    auto *program = window->findChild<QLabel *>(QStringLiteral("StatusPanelProgramma"));
    auto *connection = window->findChild<QLabel *>(QStringLiteral("StatusPanelConnessione"));
    ASSERT_NE(program, nullptr);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(program->text(), QStringLiteral("Zelk Immobiliare 1.0.0.0"));
    EXPECT_EQ(program->width(), 150);
    EXPECT_EQ(connection->width(), 500);
}

TEST_F(TFormMainTest, InfoShowsTheProgramPanel)
{
    window->menu().info->trigger();
    // Exactly one prompt: Info shows the same program text as the status panel, in a box.
    ASSERT_EQ(prompter.prompts().size(), 1U);
    EXPECT_EQ(prompter.last().title, QStringLiteral("ZELK - Gestione Agenzia Immobiliare"));
    EXPECT_EQ(prompter.last().text, QStringLiteral("Zelk Immobiliare 1.0.0.0"));
    EXPECT_EQ(prompter.last().icon, desk::common::MessageIcon::Information);
}

TEST_F(TFormMainTest, HoldsTheLockFileForItsLifetime)
{
    // A second lock object on the same path; tryLock(0) tries once without waiting, so it fails
    // only while another holder has the file.
    QLockFile probe(folder.file(QStringLiteral("Zelk.lock")));
    EXPECT_TRUE(window->holdsProgramLock());
    EXPECT_FALSE(probe.tryLock(0));
    // Destroying the window must release the lock, which the probe can then take.
    window.reset();
    EXPECT_TRUE(probe.tryLock(0));
}

struct AutoFormCase {
    const char *name;
    QVariant value;
    AutoForm form;
};

class AutoFormOption : public ::testing::TestWithParam<AutoFormCase> {};

TEST_P(AutoFormOption, NamesTheSearchToOpen)
{
    EXPECT_EQ(desk::shell::autoFormFromOption(GetParam().value), GetParam().form);
}

// Only 1, 2 and 3 name a search. Out-of-range numbers, a null int, a missing value and an empty
// text all give None.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoFormOption,
    ::testing::Values(AutoFormCase{"One", QVariant(1), AutoForm::Listings},
                      AutoFormCase{"Two", QVariant(2), AutoForm::Requests},
                      AutoFormCase{"Three", QVariant(3), AutoForm::Clients},
                      AutoFormCase{"Zero", QVariant(0), AutoForm::None},
                      AutoFormCase{"Four", QVariant(4), AutoForm::None},
                      AutoFormCase{"Negative", QVariant(-1), AutoForm::None},
                      AutoFormCase{"Null", QVariant(QMetaType(QMetaType::Int)), AutoForm::None},
                      AutoFormCase{"Missing", QVariant(), AutoForm::None},
                      AutoFormCase{"EmptyText", QVariant(QString()), AutoForm::None}),
    [](const auto &info) { return std::string(info.param.name); });

class TFormMainStartTest : public tests::MainWindowFixture {
protected:
    // Set before SetUp runs, so no window exists until a test has written its options.
    TFormMainStartTest() { openOnSetUp = false; }
};

// At its first showing the main window runs the menu item of the search that AUTO_FORM
// names. The searches come with their own windows; here the items are switched on by hand.
TEST_F(TFormMainStartTest, TheFirstShowingRunsTheSearchOfAutoForm)
{
    // Expected trigger counts of the three search actions for one AUTO_FORM value.
    const struct {
        QVariant value;
        int listings, requests, clients;
    } cases[] = {{QVariant(1), 1, 0, 0},
                 {QVariant(2), 0, 1, 0},
                 {QVariant(3), 0, 0, 1},
                 {QVariant(0), 0, 0, 0},
                 {QVariant(QMetaType(QMetaType::Int)), 0, 0, 0}};
    // Each case opens and destroys its own window, so the spies and counts of one case never see
    // another.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        // Written before the window is opened, so the option is in place when the window reads it.
        folder.setOption(QStringLiteral("AUTO_FORM"), c.value);
        openMainWindow(false);
        const desk::shell::MainMenu &menu = window->menu();
        for (QAction *a : {menu.ricercaAnnunci, menu.ricercaRichieste, menu.ricercaClienti})
            a->setEnabled(true);
        // The spies are connected before the first show, so a trigger made by that show is
        // counted.
        QSignalSpy listings(menu.ricercaAnnunci, &QAction::triggered);
        QSignalSpy requests(menu.ricercaRichieste, &QAction::triggered);
        QSignalSpy clients(menu.ricercaClienti, &QAction::triggered);
        // The hide and second show prove the search is tied to the first showing: the counts must
        // stay at 0 or 1.
        window->show();
        settle();
        window->hide();
        window->show(); // only the first showing opens a search
        settle();
        EXPECT_EQ(listings.count(), c.listings);
        EXPECT_EQ(requests.count(), c.requests);
        EXPECT_EQ(clients.count(), c.clients);
        // The window is destroyed and settle() is called before the next case opens its window on
        // a new option value.
        window.reset();
        settle();
    }
}

TEST_F(TFormMainStartTest, PaintsTheAgencyLogoOrKeepsTheBuiltInOne)
{
    const QString picture = folder.file(QStringLiteral("logo.png"));
    QImage logo(120, 40, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(picture));
    // A file with the right extension whose bytes are text, not an image.
    const QString broken = folder.file(QStringLiteral("rotto.png"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("non è un'immagine");
    }
    const QSize builtIn = desk::shell::ShellPictures::defaultLogo().size();
    const struct {
        QString file;
        QSize expected;
    } cases[] = {{picture, QSize(120, 40)},
                 // A logo file that is no picture must not stop the start.
                 {broken, builtIn},
                 {folder.file(QStringLiteral("manca.png")), builtIn},
                 {QString(), builtIn}};
    // Four cases: a readable picture, an unreadable one, a missing file and an empty option. Only
    // the first may replace the built-in logo.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        folder.setOption(QStringLiteral("AZ_LOGO"), c.file);
        openMainWindow();
        EXPECT_EQ(window->clientArea().logo().size(), c.expected);
        window.reset();
    }
    // Checked after all four cases: a bad or missing logo never raises a prompt.
    EXPECT_TRUE(prompter.prompts().empty());
}

// A form whose close question can keep it open, like an editor with unsaved changes.
class EditorForm : public desk::common::ChildForm {
public:
    // The object name is also the QSettings group in which the form's placement is saved.
    EditorForm() : ChildForm(QStringLiteral("FormEditorProva")) { setWindowTitle("Editor"); }
    // Counts each question and refuses to close while keepsChanges is set.
    bool canClose() override
    {
        ++asked;
        return !keepsChanges;
    }
    // Static, so a test sets it before openChildForm creates the form. The values persist across
    // tests, so each test sets what it relies on.
    static inline bool keepsChanges = false;
    static inline int asked = 0;
};

TEST_F(TFormMainTest, ARefusingEditorKeepsTheProgramRunning)
{
    EditorForm::keepsChanges = true;
    EditorForm::asked = 0;
    desk::common::openChildForm<EditorForm>();
    // A refusing child makes close() return false, and the main window stays shown.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    // The editor is asked once per close attempt, so the second attempt brings the count to 2.
    EXPECT_EQ(EditorForm::asked, 1);

    EditorForm::keepsChanges = false;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(EditorForm::asked, 2);
}

TEST_F(TFormMainTest, ClosingSavesThePlacementsAndDeletesTheQuickExports)
{
    auto *editor = desk::common::openChildForm<EditorForm>();
    EditorForm::keepsChanges = false;
    // The frame at 10,20 with size 300x200 is saved as left,top,left+width,top+height, which gives
    // "10,20,310,220".
    editor->frame()->setGeometry(10, 20, 300, 200);

    QStandardItemModel model(1, 1);
    model.setHorizontalHeaderLabels({QStringLiteral("Cliente")});
    model.setItem(0, 0, new QStandardItem(QStringLiteral("Rossi & Figli")));
    QTableView grid;
    grid.setModel(&model);
    const QDir temp(desk::common::privateTempFolder());
    // Files already in the folder are listed first, so only the file written by this export is
    // left after the subtraction.
    const QStringList before = temp.entryList(QDir::Files);
    window->exportGrid(platform::gridexport::ExportFormat::Html, QStringLiteral("Clienti"), &grid,
                       true);
    QStringList written = temp.entryList(QDir::Files);
    for (const QString &name : before)
        written.removeAll(name);
    ASSERT_EQ(written.size(), 1) << "one quick-export file";

    // keepsChanges was cleared above, so the editor lets the program end.
    ASSERT_TRUE(window->close());
    EXPECT_FALSE(temp.exists(written.first())) << "deleted when the program ends";
    QSettings settings(QStringLiteral("Farnetto"), QStringLiteral("Zelk"));
    EXPECT_EQ(settings.value(QStringLiteral("FormEditorProva/NormPos")).toString(),
              QStringLiteral("10,20,310,220"));
    // A normal close saves show state 1, and the main window's own placement is saved as well.
    EXPECT_EQ(settings.value(QStringLiteral("FormMain/ShowCmd")).toInt(), 1);
    EXPECT_TRUE(settings.contains(QStringLiteral("FormMain/NormPos")));
}

TEST_F(TFormMainTest, ComesBackWithItsStoredPlacementAndState)
{
    // Saved as "30,40,930,690" by the same left,top,right,bottom rule: 30+900 and 40+650.
    window->setGeometry(30, 40, 900, 650);
    ASSERT_TRUE(window->close());
    window.reset();
    {
        QSettings settings(QStringLiteral("Farnetto"), QStringLiteral("Zelk"));
        EXPECT_EQ(settings.value(QStringLiteral("FormMain/NormPos")).toString(),
                  QStringLiteral("30,40,930,690"));
        // The settings are changed between the two windows, so the new window reads show state 3.
        settings.setValue(QStringLiteral("FormMain/ShowCmd"), 3);
    }
    openMainWindow();
    window->hide();
    // The window is hidden first, so this call alone sets the state read from settings, which must
    // maximize it.
    window->showStored();
    EXPECT_TRUE(window->isMaximized());
}

struct TileCase {
    const char *name;
    QSize client;
    int rows;
    int columns;
};

class ClientAreaTiles : public ::testing::TestWithParam<TileCase> {};

// For each axis the count is floor(size/tile)+1. For example 650x470 with 64x48 tiles gives
// 10+1=11 columns and 9+1=10 rows, and an empty area still gets 1x1.
TEST_P(ClientAreaTiles, LaysOneMoreRowAndColumnThanFit)
{
    const TileCase &c = GetParam();
    const auto origins = ClientArea::tileOrigins(c.client, QSize(64, 48));
    // The number of origins must be exactly rows times columns, with no partial tiles dropped.
    ASSERT_EQ(int(origins.size()), c.rows * c.columns);
    EXPECT_EQ(origins.front(), QPoint(0, 0));
    EXPECT_EQ(origins.back(), QPoint((c.columns - 1) * 64, (c.rows - 1) * 48));
}

INSTANTIATE_TEST_SUITE_P(Cases, ClientAreaTiles,
                         ::testing::Values(TileCase{"ExactMultiple", QSize(640, 480), 11, 11},
                                           TileCase{"InBetween", QSize(650, 470), 10, 11},
                                           TileCase{"SmallerThanATile", QSize(10, 10), 1, 1},
                                           TileCase{"Empty", QSize(0, 0), 1, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ClientArea, CentresTheLogoBelowTheToolbar)
{
    // x=(1000-380)/2=310 and y=(700-102-150)/2=224, so y is centred in the height left after the
    // toolbar.
    EXPECT_EQ(ClientArea::logoOrigin(QSize(1000, 700), 102, QSize(380, 150)), QPoint(310, 224));
    // The odd leftovers are dropped: (1001-380)/2=310.5 becomes 310, and (703-102-150)/2=225.5
    // becomes 225. In the next case (100-105)/2 and (200-102-103)/2 both give -2.5, which
    // truncates to -2.
    EXPECT_EQ(ClientArea::logoOrigin(QSize(1001, 703), 102, QSize(380, 150)), QPoint(310, 225));
    // A logo larger than the area: halved towards zero.
    EXPECT_EQ(ClientArea::logoOrigin(QSize(100, 200), 102, QSize(105, 103)), QPoint(-2, -2));
}

} // namespace
