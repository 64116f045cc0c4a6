#pragma once

#include "desk/options/StatementHistory.h"

#include <QDialog>

#include <memory>

class QAction;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QToolButton;

namespace platform::db {
class Database;
}

namespace desk::options {

class QueryResultModel;
class SqlConsoleSession;

// The SQL console (object name "FormSQL", caption "Esecuzione Comandi SQL"): a modal window
// in which any statement typed runs against the program's database in the console's own
// transaction. A query's rows fill the grid; other statements run without rows. The
// statements run successfully since the window opened make its history ("Comando
// Precedente", "Comando Successivo"). Statements load from and save to text files; the grid
// exports to HTML ("Esporta in HTML") and Excel ("Esporta Risultato"). Closing asks whether
// the open transaction is to be committed.
class TFormSQL : public QDialog {
    Q_OBJECT

public:
    static constexpr const char *kCaption = "Esecuzione Comandi SQL";

    explicit TFormSQL(platform::db::Database &database, QWidget *parent = nullptr);
    ~TFormSQL() override;

    QPlainTextEdit *editor() const { return m_editor; }
    QTableView *grid() const { return m_grid; }
    const QueryResultModel &results() const { return *m_results; }
    const StatementHistory &history() const { return m_history; }

    // The commands. run(): the whole editor text, or only its selection.
    void run(bool selectionOnly = false);
    void previousStatement();
    void nextStatement();
    void exportResult(int format); // ExportFormat number (0 Excel ... 3 XML)
    // The editor's text from or to a file; the file dialogs then start in its folder.
    void loadFile(const QString &fileName);
    void saveFile(const QString &fileName);
    // Whether the console may close: with its transaction still open, the user commits it
    // (Yes) or rolls it back (No). False when the commit failed (the error is shown).
    bool finishTransaction();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void updateButtons();
    void fitColumns();
    void chooseFile(bool save);
    void chooseColumns();
    void showGridMenu(const QPoint &at);

    std::unique_ptr<SqlConsoleSession> m_session;
    QueryResultModel *m_results = nullptr;
    QSortFilterProxyModel *m_sorted = nullptr;
    StatementHistory m_history;
    QPlainTextEdit *m_editor = nullptr;
    QTableView *m_grid = nullptr;
    QPushButton *m_buttonEsegui = nullptr;
    QPushButton *m_buttonSalva = nullptr;
    QToolButton *m_buttonPrecedente = nullptr;
    QToolButton *m_buttonSuccessivo = nullptr;
    QAction *m_actionSalva = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QString m_fileFolder;
    bool m_running = false;
};

} // namespace desk::options
