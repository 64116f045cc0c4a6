/*
 * Widget tests for TFormSQL, the console that runs typed SQL on the test database, shows query
 * results in a grid and keeps a history of the statements run. open() builds a console on the
 * fixture's connection and shows it, runStatement() sets the editor text and calls run(), and
 * cell() reads a grid value by column title. Statements that change data stay uncommitted while
 * the console is open; closing it then asks a Yes/No question that decides whether they are kept.
 * A statement that fails shows an error prompt and is not added to the history. Prompts go to a
 * ScriptedPrompter, and requests for the main window are recorded by TestMainWindowServices.
 */
#include "tests/desk/options/OptionsFixture.h"

#include "desk/options/QueryResultModel.h"
#include "desk/options/TFormSQL.h"
#include "platform/text/Cp1252.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMainWindowServices.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

using namespace desk::options;
using desk::common::MessageIcon;
using desk::common::Reply;

namespace {

// Every error prompt starts with this prefix, followed by the database's own error text.
const QString kErrorPrefix =
    QStringLiteral("Impossibile eseguire la ricerca per il seguente errore:\r\r");

class TFormSQLTest : public tests::OptionsFixture {
protected:
    TFormSQL &open()
    {
        console = std::make_unique<TFormSQL>(database.db());
        console->show();
        return *console;
    }

    // Replaces the whole editor text without running it.
    void type(const QString &statement) { console->editor()->setPlainText(statement); }

    void runStatement(const QString &statement)
    {
        type(statement);
        console->run();
    }

    // Null when no tool button has that object name.
    QToolButton *button(const char *name)
    {
        return console->findChild<QToolButton *>(QString::fromLatin1(name));
    }

    // Looks the column up by its header title; an unknown title returns a "<no column ...>" text,
    // so the comparison fails naming the column instead of reading a wrong cell.
    QString cell(int row, const QString &column)
    {
        const QAbstractItemModel *grid = console->grid()->model();
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (grid->headerData(c, Qt::Horizontal).toString() == column)
                return grid->index(row, c).data().toString();
        }
        return QStringLiteral("<no column %1>").arg(column);
    }

    tests::TestMainWindowServices services{database.db()};
    tests::ScriptedPrompter prompter;
    std::unique_ptr<TFormSQL> console;
};

// Previous is disabled until one statement is in the history; the query shows the single options
// row with its stored values.
TEST_F(TFormSQLTest, QueryShowsItsRows)
{
    setOptionElsewhere(QStringLiteral("AZ_RAGSOC"), QStringLiteral("AGENZIA ROSSI"));
    open();
    EXPECT_EQ(console->windowTitle(), QStringLiteral("Esecuzione Comandi SQL"));
    EXPECT_FALSE(button("SpeedButtonPrecedente")->isEnabled());
    runStatement(QStringLiteral("select * from OPZIONI"));
    EXPECT_TRUE(prompter.prompts().empty());
    ASSERT_EQ(console->grid()->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, QStringLiteral("AZ_RAGSOC")), QStringLiteral("AGENZIA ROSSI"));
    EXPECT_EQ(cell(0, QStringLiteral("SMTP_PORT")), QStringLiteral("25"));
    EXPECT_EQ(console->history().size(), 1);
    EXPECT_TRUE(button("SpeedButtonPrecedente")->isEnabled());
}

// Regression: a query was told by its first six characters, so leading blanks, a comment or
// WITH ran it without showing its rows.
TEST_F(TFormSQLTest, QueriesAreToldByTheStatementTypeFirebirdReports)
{
    // Each variant must be treated as a query: one row, one column and no prompt.
    open();
    const QString queries[] = {
        QStringLiteral("   select ID from OPZIONI"),
        QStringLiteral("\n-- the options\nselect ID from OPZIONI"),
        QStringLiteral("/* opzioni */ select ID from OPZIONI"),
        QStringLiteral("with O as (select ID from OPZIONI) select * from O"),
    };
    for (const QString &query : queries) {
        SCOPED_TRACE(qPrintable(query));
        runStatement(query);
        EXPECT_TRUE(prompter.prompts().empty());
        EXPECT_EQ(console->grid()->model()->rowCount(), 1);
        EXPECT_EQ(console->grid()->model()->columnCount(), 1);
    }
}

// An update shows no rows and leaves a transaction open, so closing asks whether to commit; No
// discards the change.
TEST_F(TFormSQLTest, UpdateThenNoLeavesTheDatabaseUnchanged)
{
    open();
    runStatement(QStringLiteral("update OPZIONI set AZ_RAGSOC = 'DALLA CONSOLE'"));
    EXPECT_TRUE(prompter.prompts().empty());
    EXPECT_EQ(console->grid()->model()->rowCount(), 0);
    prompter.queueReply(Reply::No);
    console->reject();
    EXPECT_EQ(prompter.last().text,
              QStringLiteral("Una transazione è attiva: eseguire il Commit?"));
    EXPECT_EQ(prompter.last().icon, MessageIcon::Question);
    EXPECT_EQ(prompter.last().buttons, desk::common::MessageButtons::YesNo);
    EXPECT_FALSE(console->isVisible());
    EXPECT_EQ(committedOption(QStringLiteral("AZ_RAGSOC")).toString(), QString());
}

TEST_F(TFormSQLTest, UpdateThenYesCommits)
{
    open();
    runStatement(QStringLiteral("update OPZIONI set AZ_RAGSOC = 'DALLA CONSOLE'"));
    // Not committed while the console is open.
    EXPECT_EQ(committedOption(QStringLiteral("AZ_RAGSOC")).toString(), QString());
    prompter.queueReply(Reply::Yes);
    console->reject();
    EXPECT_EQ(committedOption(QStringLiteral("AZ_RAGSOC")).toString(),
              QStringLiteral("DALLA CONSOLE"));
}

// With nothing run there is no transaction, so closing asks nothing.
TEST_F(TFormSQLTest, ClosingWithoutAnyStatementAsksNothing)
{
    open();
    console->reject();
    EXPECT_FALSE(console->isVisible());
    EXPECT_TRUE(prompter.prompts().empty());
}

// The failed statement shows the database's error, naming the missing table, is left out of the
// history and leaves the run button enabled.
TEST_F(TFormSQLTest, FailingStatementShowsFirebirdsErrorAndIsNotKept)
{
    open();
    runStatement(QStringLiteral("select * from NESSUNA_TABELLA"));
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_TRUE(prompter.last().text.startsWith(kErrorPrefix));
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("NESSUNA_TABELLA")));
    EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
    EXPECT_EQ(prompter.last().title, QStringLiteral("Esecuzione Comandi SQL"));
    EXPECT_TRUE(console->history().isEmpty());
    EXPECT_TRUE(console->findChild<QWidget *>(QStringLiteral("ButtonEseguiSQL"))->isEnabled());
}

// Unbound parameters would silently be nulls ("update ... set X = :X" would empty X).
TEST_F(TFormSQLTest, StatementWithParametersIsRefused)
{
    // A statement with a named parameter is refused as an error and kept out of the history, and
    // the column stays empty after closing.
    open();
    runStatement(QStringLiteral("update OPZIONI set AZ_RAGSOC = :NOME"));
    EXPECT_TRUE(prompter.last().text.startsWith(kErrorPrefix));
    EXPECT_TRUE(console->history().isEmpty());
    console->reject();
    EXPECT_EQ(committedOption(QStringLiteral("AZ_RAGSOC")).toString(), QString());
}

// The selection covers the first line only, so run(true) must run it and never reach the invalid
// second line.
TEST_F(TFormSQLTest, RunsOnlyTheSelection)
{
    open();
    type(QStringLiteral("select ID from OPZIONI\nthis is not sql"));
    QTextCursor cursor = console->editor()->textCursor();
    cursor.setPosition(0);
    cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    console->editor()->setTextCursor(cursor);
    console->run(true);
    EXPECT_TRUE(prompter.prompts().empty());
    EXPECT_EQ(console->grid()->model()->rowCount(), 1);
}

// Rows are 1, 2, 3, 3 with the editor on the last 3: previous steps to the other 3, then 2 and 1,
// where it stops; next climbs 2, 3, 3, then empties the editor; previous from there returns the
// last 3.
TEST_F(TFormSQLTest, HistoryWalk)
{
    open();
    runStatement(QStringLiteral("select 1 from RDB$DATABASE"));
    runStatement(QStringLiteral("select 2 from RDB$DATABASE"));
    runStatement(QStringLiteral("select 3 from RDB$DATABASE"));
    runStatement(QStringLiteral("select 3 from RDB$DATABASE")); // run twice: two rows
    EXPECT_EQ(console->history().size(), 4);
    QToolButton *previous = button("SpeedButtonPrecedente");
    QToolButton *next = button("SpeedButtonSuccessivo");

    previous->click();
    EXPECT_EQ(console->editor()->toPlainText(), QStringLiteral("select 3 from RDB$DATABASE"));
    previous->click();
    previous->click();
    EXPECT_EQ(console->editor()->toPlainText(), QStringLiteral("select 1 from RDB$DATABASE"));
    EXPECT_FALSE(previous->isEnabled());
    next->click();
    EXPECT_EQ(console->editor()->toPlainText(), QStringLiteral("select 2 from RDB$DATABASE"));
    EXPECT_TRUE(previous->isEnabled());
    next->click();
    next->click();
    EXPECT_EQ(console->editor()->toPlainText(), QStringLiteral("select 3 from RDB$DATABASE"));
    next->click();
    EXPECT_TRUE(console->editor()->toPlainText().isEmpty());
    EXPECT_FALSE(next->isEnabled());
    previous->click();
    EXPECT_EQ(console->editor()->toPlainText(), QStringLiteral("select 3 from RDB$DATABASE"));
}

// Regression: the console opened with the focus on "Esegui SQL", so the first letters typed ran
// the buttons' mnemonics ("c" opened the file dialog of "Carica SQL").
TEST_F(TFormSQLTest, OpensWithTheFocusInTheStatementBox)
{
    // The window must be active before the focus widget can be checked.
    open();
    console->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(console.get()));
    // Checked before typing: a letter sent to a button could open a modal file dialog.
    ASSERT_EQ(QApplication::focusWidget(), console->editor());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("select 1"));
    EXPECT_EQ(console->editor()->toPlainText(), QStringLiteral("select 1"));
}

// Regression: "Comando Successivo" with nothing run yet wiped the statement being typed.
TEST_F(TFormSQLTest, NextOnEmptyHistoryKeepsTheTypedStatement)
{
    // The next button is disabled, and calling nextStatement() directly must still leave the typed
    // text alone.
    open();
    type(QStringLiteral("select * from CLIENTI"));
    QToolButton *next = button("SpeedButtonSuccessivo");
    EXPECT_FALSE(next->isEnabled());
    console->nextStatement();
    EXPECT_EQ(console->editor()->toPlainText(), QStringLiteral("select * from CLIENTI"));
}

// Save follows the editor: enabled only while it holds text.
TEST_F(TFormSQLTest, SaveIsEnabledOnlyWithAStatement)
{
    open();
    QWidget *save = console->findChild<QWidget *>(QStringLiteral("ButtonSalvaSQL"));
    EXPECT_FALSE(save->isEnabled());
    type(QStringLiteral("select 1 from RDB$DATABASE"));
    EXPECT_TRUE(save->isEnabled());
    type(QString());
    EXPECT_FALSE(save->isEnabled());
}

// Saving and loading restore the text with its accented letter and line break; a file in the
// Windows code page loads with its accent intact, and a missing file throws std::runtime_error.
TEST_F(TFormSQLTest, StatementsSaveAndLoadAsTextFiles)
{
    tests::TempDir dir;
    open();
    type(QStringLiteral("select * from COMUNI\nwhere NOME = 'Città'"));
    const QString file = dir.file(QStringLiteral("comuni.sql"));
    console->saveFile(file);
    type(QString());
    console->loadFile(file);
    EXPECT_EQ(console->editor()->toPlainText(),
              QStringLiteral("select * from COMUNI\nwhere NOME = 'Città'"));

    // A file written on Windows, in its code page.
    const QString windows = dir.file(QStringLiteral("windows.txt"));
    QFile f(windows);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(platform::text::encodeCp1252(QStringLiteral("select 'perché' from RDB$DATABASE")));
    f.close();
    console->loadFile(windows);
    EXPECT_EQ(console->editor()->toPlainText(),
              QStringLiteral("select 'perché' from RDB$DATABASE"));

    EXPECT_THROW(console->loadFile(dir.file(QStringLiteral("manca.sql"))), std::runtime_error);
}

// exportResult(1) hands the grid to the main window, recorded as one exportGrid call with the
// title used for SQL searches.
TEST_F(TFormSQLTest, ResultExportsThroughTheMainWindow)
{
    open();
    runStatement(QStringLiteral("select * from OPZIONI"));
    console->exportResult(1);
    EXPECT_EQ(services.calls(), QStringList({"exportGrid Ricerca SQL"}));
}

// The first 20 rows come sorted by ID ascending; sorting column 0 descending must put the larger
// ID first, compared as integers rather than as text.
TEST_F(TFormSQLTest, GridSortsByItsTitles)
{
    open();
    runStatement(QStringLiteral("select first 20 ID_COMUNE, NOME from COMUNI order by ID_COMUNE"));
    QTableView *grid = console->grid();
    ASSERT_GT(grid->model()->rowCount(), 2);
    grid->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_GT(grid->model()->index(0, 0).data().toInt(), grid->model()->index(1, 0).data().toInt());
}

} // namespace
