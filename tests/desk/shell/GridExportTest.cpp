/*
 * Drives GridExport end to end against a real table view and checks the written file, the prompts
 * shown and the URLs handed to the desktop. Before each export, a test queues its answers: the
 * next modal dialog is answered through onNextModal and message boxes through ScriptedPrompter.
 * This order is required, because the dialogs are modal and exportGrid returns only after they
 * close. Files go to a temporary folder; quick exports are steered there by pointing TMPDIR at it
 * and restoring it afterwards. Written files are read back with the export reader and compared
 * with the table as the grid shows it.
 */
#include "desk/shell/GridExport.h"

#include "desk/common/ProgramFiles.h"
#include "desk/common/SystemPaths.h"
#include "desk/common/WindowPlacement.h"
#include "tests/desk/common/ModalDriver.h"
#include "tests/desk/shell/UrlRecorder.h"
#include "tests/platform/export/ExportReader.h"
#include "tests/platform/export/SampleGrid.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using desk::shell::ExportFormat;
using desk::shell::GridExport;

// Button numbers for the saved-file message, counted from 1 in the order of its captions: open the
// file, open its folder, continue.
constexpr int ButtonOpenFile = 1;
constexpr int ButtonOpenFolder = 2;
constexpr int ButtonContinue = 3;

// The sample table in a grid whose user has hidden "Città" and dragged "Prezzo €" to the front.
struct Grid {
    Grid()
    {
        view.setModel(model.get());
        // Moving visual section 3 to position 0 puts the fourth model column first while the model
        // keeps its order. An export that followed the model order would therefore not match
        // shownTable.
        view.horizontalHeader()->moveSection(3, 0);
        // Hiding logical column 1 leaves three columns to export.
        view.setColumnHidden(1, true);
    }
    // Declared before view, so the model is built first and destroyed last; the view only points
    // at it.
    std::unique_ptr<QStandardItemModel> model = tests::sampleModel();
    QTableView view;
};

// The sample table as that grid shows it.
QList<QStringList> shownTable()
{
    QList<QStringList> rows;
    // Rebuilds the visual order: column 3 first, then 0 and 2, with column 1 dropped. Example: a
    // row [a, b, c, d] becomes [d, a, c].
    for (const QStringList &row : tests::sampleTable())
        rows.append({row.at(3), row.at(0), row.at(2)});
    return rows;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // An ASSERT in a void helper only returns from this helper. The failure is still recorded, but
    // the calling test carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Answers the next save dialog: `inspect` sees it as proposed, then `path` (when given) is
// chosen and the dialog accepted.
void onSaveDialog(const QString &path, std::function<void(QFileDialog *)> inspect = {})
{
    // inspect runs before selectFile, so it sees the dialog as exportGrid proposed it, not the
    // test's path.
    tests::onNextModal([path, inspect](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        ASSERT_NE(dialog, nullptr) << "not a file dialog";
        if (inspect)
            inspect(dialog);
        // With an empty path the dialog is accepted with its own proposal; the proposal test
        // relies on this for its second export.
        if (!path.isEmpty())
            dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();
    });
}

QString savedMessage(const QString &path)
{
    // Must match the message character for character, including the backquote and the quotes
    // around the path.
    return QStringLiteral("E` stato salvato il file \"") + path + QLatin1Char('"');
}

TEST(GridExport, SavesTheVisibleColumnsInTheirVisualOrder)
{
    Grid grid;
    tests::TempDir dir;
    tests::ScriptedPrompter prompter;
    // Queued before the export because the saved-file message appears inside exportGrid. Continue
    // means nothing is opened.
    prompter.queueButton(ButtonContinue);
    const QString path = dir.file(QStringLiteral("clienti.csv"));
    onSaveDialog(path, [](QFileDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Salva con nome"));
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        const QStringList filters{QStringLiteral("CSV (*.csv)"),
                                  QStringLiteral("Tutti i file (*)")};
        EXPECT_EQ(dialog->nameFilters(), filters);
    });

    GridExport::exportGrid(&grid.view, ExportFormat::Csv, QStringLiteral("Clienti"));

    // Reading the CSV back checks that only the visible columns are written, in visual order.
    EXPECT_EQ(tests::exportedRows(tests::readExport(QStringLiteral("csv"), path)), shownTable());
    ASSERT_EQ(prompter.prompts().size(), 1u);
    const auto &saved = prompter.last();
    EXPECT_EQ(saved.kind, tests::ScriptedPrompter::Kind::MessageBox);
    EXPECT_EQ(saved.title, QString::fromUtf8(desk::common::kMainWindowCaption));
    EXPECT_EQ(saved.text, savedMessage(path));
    EXPECT_EQ(saved.buttonCaptions,
              QStringLiteral("Apri il file;Apri cartella contenente il file;Continua"));
    EXPECT_EQ(saved.boxIcon, 32);
}

// The next export proposes the last file without its own extension, in its folder; a folder
// with a dot in its name stays whole, and the new format's extension is added.
TEST(GridExport, NextExportProposesTheLastFileWithoutItsExtension)
{
    Grid grid;
    tests::TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("mario.rossi")));
    const QString first = dir.file(QStringLiteral("mario.rossi/elenco.2024.csv"));
    tests::ScriptedPrompter prompter;
    // Two saves show two saved-file messages, and each takes one queued button.
    prompter.queueButton(ButtonContinue);
    prompter.queueButton(ButtonContinue);

    onSaveDialog(first);
    GridExport::exportGrid(&grid.view, ExportFormat::Csv, QStringLiteral("Annunci"));

    QString proposed;
    const auto noteProposal = [&proposed](QFileDialog *dialog) {
        // At inspection time selectedFiles still holds the proposal, since nothing has been
        // selected yet.
        proposed = dialog->selectedFiles().value(0);
    };
    // An empty path accepts the proposal as it is, so the Excel save lands on the proposed name
    // plus ".xlsx".
    onSaveDialog(QString(), noteProposal);
    GridExport::exportGrid(&grid.view, ExportFormat::Excel, QStringLiteral("Annunci"));

    // Only ".csv" is cut: the dotted folder and the inner dotted part stay.
    EXPECT_EQ(proposed, dir.file(QStringLiteral("mario.rossi/elenco.2024")));
    const QString second = dir.file(QStringLiteral("mario.rossi/elenco.2024.xlsx"));
    EXPECT_EQ(prompter.last().text, savedMessage(second));
    EXPECT_EQ(tests::exportedRows(tests::readExport(QStringLiteral("excel"), second)),
              shownTable());
}

TEST(GridExport, CancelledDialogWritesAndShowsNothing)
{
    Grid grid;
    tests::TempDir dir;
    tests::ScriptedPrompter prompter;
    // Rejecting the save dialog must end the export, with no message and an empty folder.
    tests::onNextModal([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });

    GridExport::exportGrid(&grid.view, ExportFormat::Xml, QStringLiteral("Richieste"));

    EXPECT_TRUE(prompter.prompts().empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// Regression: the save dialog of a grid that lies in no window (the listing search's export
// grid, never shown) opened in the screen's top-left corner instead of over the main window.
TEST(GridExport, TheSaveDialogStandsOverTheMainWindow)
{
    QWidget main;
    main.resize(1024, 740);
    main.show();
    // The test expects the dialog's parent to be this registered window, not the grid's own
    // top-level view, which is never shown.
    desk::common::setMainWindow(&main);
    Grid grid; // a window of its own, never shown
    tests::ScriptedPrompter prompter;
    QWidget *over = nullptr;
    tests::onNextModal([&over](QWidget *dialog) {
        over = dialog->parentWidget();
        static_cast<QDialog *>(dialog)->reject();
    });

    GridExport::exportGrid(&grid.view, ExportFormat::Csv, QStringLiteral("Annunci"));

    EXPECT_EQ(over, &main);
    // main is destroyed when the test ends, so it is unregistered first and later tests never see
    // its address.
    desk::common::setMainWindow(nullptr);
}

// An existing file is replaced only after the user agrees; "No" returns to the dialog.
TEST(GridExport, ExistingFileIsReplacedOnlyAfterYes)
{
    Grid grid;
    tests::TempDir dir;
    const QString path = dir.file(QStringLiteral("elenco.htm"));
    writeFile(path, "vecchio elenco");
    tests::ScriptedPrompter prompter;
    // Queued in the order asked: No to the first replace question, Yes to the second, then
    // Continue on the saved-file message. This makes three prompts.
    prompter.queueReply(desk::common::Reply::No);
    prompter.queueReply(desk::common::Reply::Yes);
    prompter.queueButton(ButtonContinue);

    QByteArray afterNo;
    // The handler for the dialog that reopens after No is armed from inside the first one, because
    // each onNextModal answers a single modal.
    tests::onNextModal([&](QWidget *widget) {
        auto *dialog = static_cast<QFileDialog *>(widget);
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();
        // afterNo reads the file while the reopened dialog is up, which shows that No left the old
        // contents in place.
        onSaveDialog(path, [&](QFileDialog *) { afterNo = contents(path); });
    });
    GridExport::exportGrid(&grid.view, ExportFormat::Html, QStringLiteral("Annunci"));

    EXPECT_EQ(afterNo, QByteArray("vecchio elenco"));
    ASSERT_EQ(prompter.prompts().size(), 3u);
    const auto &question = prompter.prompts().front();
    EXPECT_EQ(question.buttons, desk::common::MessageButtons::YesNo);
    EXPECT_EQ(question.defaultReply, desk::common::Reply::No);
    // The question joins the path and "Sostituirlo?" with a carriage return.
    EXPECT_EQ(question.text, path + QStringLiteral(" esiste già.\rSostituirlo?"));
    EXPECT_EQ(tests::exportedRows(tests::readExport(QStringLiteral("html"), path)), shownTable());
}

TEST(GridExport, SavedFileDialogOpensTheFileOrItsFolder)
{
    tests::TempDir dir;
    const QString path = dir.file(QStringLiteral("elenco.xml"));
    // Open file expects the file's URL, open folder expects its directory's URL, and Continue
    // expects nothing opened.
    const struct {
        int button;
        QList<QUrl> opened;
    } cases[] = {
        {ButtonOpenFile, {QUrl::fromLocalFile(path)}},
        {ButtonOpenFolder, {QUrl::fromLocalFile(dir.path())}},
        {ButtonContinue, {}},
    };
    for (const auto &c : cases) {
        // A fresh recorder and prompter for each case, so each case sees only its own button and
        // URLs.
        tests::UrlRecorder desktop({QStringLiteral("file")});
        tests::ScriptedPrompter prompter;
        prompter.queueButton(c.button);
        GridExport::showSavedFileDialog(path);
        EXPECT_EQ(desktop.opened(), c.opened) << "button " << c.button;
    }
}

// Quick exports go to new private files (never a predictable name in a shared folder), are
// opened at once and are gone after the deletion at exit.
TEST(GridExport, QuickExportsArePrivateFilesOpenedAtOnceAndDeletedAtExit)
{
    Grid grid;
    tests::TempDir dir;
    const QByteArray tmpdir = qgetenv("TMPDIR");
    // Quick exports are expected to land in the private folder under TMPDIR, so TMPDIR points at
    // the test folder until the end of the test.
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    tests::UrlRecorder desktop({QStringLiteral("file")});
    tests::ScriptedPrompter prompter;

    GridExport::exportGrid(&grid.view, ExportFormat::Html, QStringLiteral("Annunci"), true);
    GridExport::exportGrid(&grid.view, ExportFormat::Html, QStringLiteral("Annunci"), true);

    // Quick mode shows neither a save dialog nor a message; the file is only opened.
    EXPECT_TRUE(prompter.prompts().empty());
    ASSERT_EQ(desktop.opened().size(), 2);
    const QString first = desktop.opened().at(0).toLocalFile();
    const QString second = desktop.opened().at(1).toLocalFile();
    // Two quick exports of the same grid must get two different files.
    EXPECT_NE(first, second);
    for (const QString &file : {first, second}) {
        const QFileInfo info(file);
        EXPECT_EQ(info.absolutePath() + QLatin1Char('/'), desk::common::privateTempFolder());
        EXPECT_EQ(info.suffix(), QStringLiteral("htm"));
        // Of the nine permission bits, only the owner's read and write may be set.
        EXPECT_EQ(info.permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                  QFile::ReadOwner | QFile::WriteOwner);
        const QJsonObject read = tests::readExport(QStringLiteral("html"), file);
        EXPECT_EQ(tests::exportedRows(read), shownTable());
        EXPECT_EQ(read.value("title").toString(), QStringLiteral("Zelk - Elenco Annunci"));
    }

    // This call stands for the deletion at exit; both files must be gone afterwards.
    GridExport::deleteTempExportFiles();
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_FALSE(QFileInfo::exists(second));
    qputenv("TMPDIR", tmpdir);
}

// The quick mode belongs to one call: a quick export that fails leaves the next export an
// ordinary one, with its save dialog.
TEST(GridExport, FailedQuickExportLeavesTheNextExportOrdinary)
{
    Grid grid;
    tests::TempDir dir;
    const QString notAFolder = dir.file(QStringLiteral("file"));
    writeFile(notAFolder, "x");
    const QByteArray tmpdir = qgetenv("TMPDIR");
    // TMPDIR names a plain file, so the quick export is expected to throw SystemPathError.
    qputenv("TMPDIR", QFile::encodeName(notAFolder));
    tests::UrlRecorder desktop({QStringLiteral("file")});
    tests::ScriptedPrompter prompter;

    EXPECT_THROW(
        GridExport::exportGrid(&grid.view, ExportFormat::Html, QStringLiteral("Annunci"), true),
        desk::common::SystemPathError);
    // Restored right after the throw, so the next export does not meet the broken path.
    qputenv("TMPDIR", tmpdir);

    bool dialogShown = false;
    // An export without the quick flag must show a save dialog. It is rejected, so nothing is
    // written or opened.
    tests::onNextModal([&dialogShown](QWidget *dialog) {
        dialogShown = qobject_cast<QFileDialog *>(dialog) != nullptr;
        static_cast<QDialog *>(dialog)->reject();
    });
    GridExport::exportGrid(&grid.view, ExportFormat::Html, QStringLiteral("Annunci"));

    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(desktop.opened().isEmpty());
}

} // namespace
