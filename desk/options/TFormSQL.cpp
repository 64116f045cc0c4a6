/*
 * Builds and drives the SQL console dialog, where buttons, menu actions and the grid's corner
 * button reach the commands through guarded lambdas. run() sends the editor's text, or only its
 * selection, to the SqlConsoleSession, which fills the QueryResultModel; the grid shows that model
 * through a sort proxy. Only statements that finish without an exception enter m_history.
 * updateButtons() keeps Salva and the two arrows in step with the editor's emptiness and the
 * history. Every close goes through done(), which is refused while a statement runs and waits on
 * finishTransaction().
 */
#include "desk/options/TFormSQL.h"

#include "desk/common/ColumnChooserDialog.h"
#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/Prompter.h"
#include "desk/common/WindowLook.h"
#include "desk/common/WindowPlacement.h"
#include "desk/options/QueryResultModel.h"
#include "desk/options/SqlConsoleSession.h"
#include "platform/text/Cp1252.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTableView>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace desk::options {

namespace {

using common::guarded;
using common::prompter;

// The first filter is the one the file dialogs preselect, so .sql files are listed by default.
const QString kFileFilter =
    QStringLiteral("Comandi SQL (*.sql);;File di Testo (*.txt);;Tutti i file (*.*)");

QString caption()
{
    return QString::fromLatin1(TFormSQL::kCaption);
}

// Files written on Windows are in its code page; those of this program in UTF-8.
QString decodeFile(const QByteArray &bytes)
{
    // A strict UTF-8 pass comes first. Any invalid sequence, such as a lone accented byte from a
    // Windows editor, sets hasError(), and the whole buffer is then decoded as CP1252 instead.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return platform::text::decodeCp1252(bytes);
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With autoDefault off, a focused button does not become the Enter button; only Esegui, made
    // default below, answers Enter.
    b->setAutoDefault(false);
    return b;
}

QToolButton *speedButton(QWidget *parent, const char *name, Qt::ArrowType arrow,
                         const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setArrowType(arrow);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

} // namespace

// The file dialogs start in the user's Documents folder until a load or save succeeds. After that,
// m_fileFolder follows the last file used.
TFormSQL::TFormSQL(platform::db::Database &database, QWidget *parent)
    : QDialog(parent), m_session(std::make_unique<SqlConsoleSession>(database)),
      m_fileFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
{
    setObjectName(QStringLiteral("FormSQL"));
    setWindowTitle(caption());
    common::applyWindowLook(this);

    m_buttonEsegui = button(this, "ButtonEseguiSQL", QStringLiteral("&Esegui SQL"));
    m_buttonEsegui->setDefault(true);
    auto *buttonCarica = button(this, "ButtonCaricaSQL", QStringLiteral("&Carica SQL"));
    m_buttonSalva = button(this, "ButtonSalvaSQL", QStringLiteral("&Salva SQL"));
    auto *buttonUscita = button(this, "ButtonUscita", QStringLiteral("&Uscita"));
    m_buttonPrecedente = speedButton(this, "SpeedButtonPrecedente", Qt::LeftArrow,
                                     QStringLiteral("Comando Precedente"));
    m_buttonSuccessivo = speedButton(this, "SpeedButtonSuccessivo", Qt::RightArrow,
                                     QStringLiteral("Comando Successivo"));
    // The exceptions thrown by loadFile() and saveFile() leave through these guarded wrappers.
    connect(m_buttonEsegui, &QPushButton::clicked, this, guarded([this] { run(false); }));
    connect(buttonCarica, &QPushButton::clicked, this, guarded([this] { chooseFile(false); }));
    connect(m_buttonSalva, &QPushButton::clicked, this, guarded([this] { chooseFile(true); }));
    connect(buttonUscita, &QPushButton::clicked, this, guarded([this] { reject(); }));
    connect(m_buttonPrecedente, &QToolButton::clicked, this,
            guarded([this] { previousStatement(); }));
    connect(m_buttonSuccessivo, &QToolButton::clicked, this, guarded([this] { nextStatement(); }));

    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("ComandoSQL"));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editor->installEventFilter(this);
    // Emptying or filling the editor changes which of Salva, its menu action and the forward arrow
    // may be used.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { updateButtons(); });

    // The grid views the proxy, not the model. The column numbers used by fitColumns() and
    // chooseColumns() are therefore proxy columns, which here match the model's one for one.
    m_results = new QueryResultModel(this);
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_results);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->setModel(m_sorted);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    // A section of -1 means no sort column. The rows keep the order the statement returned until a
    // header is clicked.
    m_grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_grid->setSortingEnabled(true);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal carries the click position, so runGuarded wraps a call that forwards it.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { common::runGuarded([&] { showGridMenu(at); }); });
    // The grid's top-left cell opens the column chooser.
    if (auto *corner = m_grid->findChild<QAbstractButton *>()) {
        // Dropping the corner button's existing connections removes its built-in select-all, so a
        // click only opens the chooser.
        corner->disconnect();
        connect(corner, &QAbstractButton::clicked, this, guarded([this] { chooseColumns(); }));
    }

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->addWidget(m_editor);
    splitter->addWidget(m_grid);
    // Stretch factors 1 and 2 give the grid two thirds of any extra height and the editor one
    // third.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);

    auto *commands = new QHBoxLayout;
    commands->addWidget(m_buttonEsegui);
    commands->addWidget(buttonCarica);
    commands->addWidget(m_buttonSalva);
    commands->addSpacing(12);
    commands->addWidget(m_buttonPrecedente);
    commands->addWidget(m_buttonSuccessivo);
    commands->addStretch(1);
    commands->addWidget(buttonUscita);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(commands);
    layout->addWidget(splitter, 1);
    // buildMenu() must come after the layout exists, since it installs the bar with
    // layout()->setMenuBar(). It must also come before resize() and updateButtons(), which use
    // m_menuBar and m_actionSalva.
    buildMenu();
    // The menu bar takes its height from the client area, so that height is added to keep 434
    // pixels for the buttons and the splitter.
    resize(632, 434 + m_menuBar->sizeHint().height());
    updateButtons();
    // What the user types first is a statement: with the focus on a button, letters would
    // run the buttons' mnemonics ("Carica SQL" opening its file dialog).
    m_editor->setFocus();
}

TFormSQL::~TFormSQL() = default;

void TFormSQL::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring runs after the base class has shown the window, so each showing is centred.
    common::centreOnScreen(this);
}

void TFormSQL::buildMenu()
{
    auto *bar = new QMenuBar(this);
    m_menuBar = bar;
    bar->setObjectName(QStringLiteral("MainMenu"));
    layout()->setMenuBar(bar);
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    QAction *load = file->addAction(QStringLiteral("&Carica SQL"));
    load->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(load, &QAction::triggered, this, guarded([this] { chooseFile(false); }));
    m_actionSalva = file->addAction(QStringLiteral("&Salva SQL"));
    m_actionSalva->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(m_actionSalva, &QAction::triggered, this, guarded([this] { chooseFile(true); }));
    file->addSeparator();
    QAction *exit = file->addAction(QStringLiteral("&Uscita"));
    connect(exit, &QAction::triggered, this, guarded([this] { reject(); }));

    QMenu *commands = bar->addMenu(QStringLiteral("&Comandi"));
    QAction *runAll = commands->addAction(QStringLiteral("&Esegui SQL"));
    runAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(runAll, &QAction::triggered, this, guarded([this] { run(false); }));
    QAction *runSelection = commands->addAction(QStringLiteral("Esegui l'Eviden&ziazione"));
    runSelection->setData(1);
    // Ctrl+Z would otherwise be the editor's undo; eventFilter() hands it to this action.
    runSelection->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(runSelection, &QAction::triggered, this, guarded([this] { run(true); }));
    QAction *exportResult = commands->addAction(QStringLiteral("Esporta &Risultato"));
    exportResult->setData(0);
    exportResult->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(exportResult, &QAction::triggered, this, guarded([this] { this->exportResult(0); }));
}

bool TFormSQL::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+Z is the menu's "Esegui l'Evidenziazione", not the editor's undo.
    if (watched == m_editor && event->type() == QEvent::ShortcutOverride) {
        // QPlainTextEdit accepts ShortcutOverride for Ctrl+Z to keep it for undo. Ignoring the
        // event and filtering it out lets the window-level QAction shortcut fire instead.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Z && key->modifiers() == Qt::ControlModifier) {
            event->ignore();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormSQL::updateButtons()
{
    const bool empty = m_editor->document()->isEmpty();
    m_buttonSalva->setEnabled(!empty);
    m_actionSalva->setEnabled(!empty);
    m_buttonPrecedente->setEnabled(m_history.canGoBack());
    m_buttonSuccessivo->setEnabled(m_history.canGoForward(empty));
}

void TFormSQL::run(bool selectionOnly)
{
    // m_running blocks re-entry while the processEvents() call below lets other events through.
    // done() checks it too.
    if (m_running)
        return;
    m_running = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_buttonEsegui->setEnabled(false);
    // The guard restores the cursor, the button and the flag on every way out, including the early
    // return after an error and any exception.
    const auto restore = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        m_buttonEsegui->setEnabled(true);
        m_running = false;
    });
    // Pending paint events run here, so the wait cursor and the disabled button appear before a
    // long statement blocks the window.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    QString statement =
        selectionOnly ? m_editor->textCursor().selectedText() : m_editor->toPlainText();
    // A selection separates its lines with the paragraph separator.
    statement.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // The sort indicator is cleared before the model refills. A new result therefore does not open
    // sorted by a column number taken from the previous one.
    m_grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    try {
        // Columns are fitted only when the statement returned rows; other statements leave the
        // grid as the session left it.
        if (m_session->run(statement, *m_results).isQuery)
            fitColumns();
    } catch (const std::exception &e) {
        prompter().error(windowTitle(),
                         QStringLiteral("Impossibile eseguire la ricerca per il seguente "
                                        "errore:\r\r") +
                             QString::fromUtf8(e.what()));
        // A failed statement is not added to the history, and the buttons keep their state.
        return;
    }
    m_history.append(statement);
    updateButtons();
}

void TFormSQL::fitColumns()
{
    // Columns are sized to their contents, then each one wider than 300 pixels is cut back to 300.
    // A 450-pixel column becomes 300; a 120-pixel one keeps its width.
    constexpr int kWidestColumn = 300;
    m_grid->resizeColumnsToContents();
    for (int column = 0; column < m_sorted->columnCount(); ++column) {
        if (m_grid->columnWidth(column) > kWidestColumn)
            m_grid->setColumnWidth(column, kWidestColumn);
    }
}

void TFormSQL::previousStatement()
{
    if (!m_history.canGoBack())
        return;
    m_editor->setPlainText(m_history.previous(m_editor->document()->isEmpty()));
    updateButtons();
}

void TFormSQL::nextStatement()
{
    QString statement;
    // Cleared empties the editor, None leaves it as it is, and both still refresh the arrows
    // below.
    switch (m_history.next(&statement)) {
    case StatementHistory::NextStep::Statement:
        m_editor->setPlainText(statement);
        break;
    case StatementHistory::NextStep::Cleared:
        m_editor->clear();
        break;
    case StatementHistory::NextStep::None:
        break;
    }
    updateButtons();
}

void TFormSQL::exportResult(int format)
{
    // The int becomes ExportFormat unchecked, so callers pass only 0 to 3. Ctrl+R passes 0 and the
    // grid menu passes the item's data.
    common::mainWindowServices().exportGrid(static_cast<platform::gridexport::ExportFormat>(format),
                                            QStringLiteral("Ricerca SQL"), m_grid);
}

void TFormSQL::showGridMenu(const QPoint &at)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenuExport"));
    const char *items[] = {"Esporta in MS Excel", "Esporta in HTML", "Esporta in CSV",
                           "Esporta in XML"};
    // Each item carries its format number as data. Only format 1, HTML, is enabled; the others
    // show greyed.
    for (int format = 0; format < 4; ++format) {
        QAction *item = menu.addAction(QString::fromLatin1(items[format]));
        item->setData(format);
        item->setEnabled(format == 1);
    }
    // The position comes in viewport coordinates, so it is mapped from the viewport. exec()
    // returns null when the menu is dismissed, and then nothing is exported.
    QAction *chosen = menu.exec(m_grid->viewport()->mapToGlobal(at));
    if (chosen)
        exportResult(chosen->data().toInt());
}

void TFormSQL::chooseColumns()
{
    QStringList titles;
    QList<bool> visible;
    // Titles come from the proxy's header and visibility from the grid, index by index. Column i
    // of the chooser is column i of the grid.
    for (int column = 0; column < m_sorted->columnCount(); ++column) {
        titles << m_sorted->headerData(column, Qt::Horizontal).toString();
        visible << !m_grid->isColumnHidden(column);
    }
    // With no result yet there are no columns, and no chooser opens.
    if (titles.isEmpty())
        return;
    common::ColumnChooserDialog dialog(titles, visible, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<bool> chosen = dialog.visibleColumns();
    // Only the columns the dialog reports are touched. Hidden columns stay hidden until the next
    // result resets the view.
    for (int column = 0; column < chosen.size(); ++column)
        m_grid->setColumnHidden(column, !chosen.at(column));
}

void TFormSQL::chooseFile(bool save)
{
    // Saving an empty editor does nothing, even when reached without the disabled button or
    // action.
    if (save && m_editor->document()->isEmpty())
        return;
    QFileDialog dialog(this, save ? QStringLiteral("Salva SQL") : QStringLiteral("Carica SQL"),
                       m_fileFolder, kFileFilter);
    dialog.setDefaultSuffix(QStringLiteral("sql"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A cancelled dialog, or one with no file selected, leaves the editor and m_fileFolder
    // untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString fileName = dialog.selectedFiles().constFirst();
    if (save)
        saveFile(fileName);
    else
        loadFile(fileName);
}

void TFormSQL::loadFile(const QString &fileName)
{
    QFile file(fileName);
    // On an open failure nothing changes. The message names the path in native separators with
    // Qt's error text.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Impossibile leggere il file %1: %2")
                                     .arg(QDir::toNativeSeparators(fileName), file.errorString())
                                     .toStdString());
    m_editor->setPlainText(decodeFile(file.readAll()));
    // The folder is remembered only after the text has loaded.
    m_fileFolder = QFileInfo(fileName).absolutePath();
}

void TFormSQL::saveFile(const QString &fileName)
{
    // QSaveFile writes to a temporary file, and commit() replaces the target only if every step
    // succeeded; on any failure the old file stays. The text is always written as UTF-8, the
    // encoding decodeFile() tries first.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_editor->toPlainText().toUtf8()) < 0 ||
        !file.commit())
        throw std::runtime_error(QStringLiteral("Impossibile scrivere il file %1: %2")
                                     .arg(QDir::toNativeSeparators(fileName), file.errorString())
                                     .toStdString());
    m_fileFolder = QFileInfo(fileName).absolutePath();
}

bool TFormSQL::finishTransaction()
{
    // With no transaction open, the console may close without asking.
    if (!m_session->isTransactionActive())
        return true;
    if (!prompter().askYesNo(windowTitle(),
                             QStringLiteral("Una transazione è attiva: eseguire il Commit?"))) {
        // Answering No rolls the transaction back and lets the window close.
        m_session->rollback();
        return true;
    }
    try {
        m_session->commit();
    } catch (const std::exception &e) {
        prompter().error(windowTitle(), QString::fromUtf8(e.what()));
        // A failed commit shows its error and keeps the window open. The transaction stays active,
        // so the next close asks again.
        return false;
    }
    return true;
}

void TFormSQL::done(int result)
{
    // While run() is in progress every close is ignored.
    if (m_running)
        return;
    bool mayClose = false;
    // mayClose starts false and is set only when finishTransaction() returns. If that call leaves
    // by an exception, the window stays open.
    common::runGuarded([&] { mayClose = finishTransaction(); });
    if (mayClose)
        QDialog::done(result);
}

} // namespace desk::options
