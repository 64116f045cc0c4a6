/*
 * Provides the row access and match commands shared by searches that show an in-memory table. The
 * row helpers work through a stored, non-owned table pointer and return 0, -1 or a null value
 * while the table is closed. The mode fields record whether the window shows the full list or the
 * match view of one record; the match view hides the top panel. Match commands check the current
 * row's N_INCROCI, then either open a match view or call the subclass's handOverMatches.
 */
#include "desk/searches/MemTableSearchWindow.h"

#include "desk/searches/MemTableGrid.h"

#include "desk/common/MainWindowServices.h"
#include "desk/common/Prompter.h"
#include "desk/data/ClientText.h"
#include "desk/data/MemTable.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QMenu>
#include <QStringList>

namespace desk::searches {

MemTableSearchWindow::MemTableSearchWindow(const QString &formName, Placement placement,
                                           const QString &caption, const QString &exportWord,
                                           desk::data::MemTable &table, Matches matches,
                                           QWidget *parent)
    : SearchWindow(formName, placement, caption, exportWord, parent), m_table(&table),
      m_matches(std::move(matches))
{
    // The rows change from outside too (editor saves, reopenings, deletions).
    followShownRows(this, *m_table, [this] { updateButtons(); });
}

MemTableSearchWindow::~MemTableSearchWindow() = default;

SearchGrid *MemTableSearchWindow::createGrid(const QString &name,
                                             const QList<SearchGrid::Column> &columns)
{
    auto *grid = new SearchGrid(name, this);
    showMemTable(*grid, *m_table, columns);
    return grid;
}

// --- the mode ----------------------------------------------------------------------------

void MemTableSearchWindow::setFullList()
{
    m_matchView = false;
    m_matchRecord = 0;
    topPanel()->setVisible(true);
}

void MemTableSearchWindow::setMatchView(int recordId)
{
    m_matchView = true;
    // In a match view, recordId can be 0 for a record not saved yet, so m_matchView, not the ID,
    // tells the modes apart.
    m_matchRecord = recordId;
    topPanel()->setVisible(false);
}

void MemTableSearchWindow::setDefaultItems(QAction *goToRecord, QAction *newAppointment)
{
    m_goToRecord = goToRecord;
    m_newAppointment = newAppointment;
}

void MemTableSearchWindow::setDefaultItem(common::SearchDefault item)
{
    // Any item other than NewAppointment makes the go-to action the default. Both actions stay
    // null until setDefaultItems runs.
    grid()->popupMenu()->setDefaultAction(
        item == common::SearchDefault::NewAppointment ? m_newAppointment : m_goToRecord);
}

void MemTableSearchWindow::onRowItems(const RowItems &items)
{
    onItem(items.matches, [this] { showMatches(); });
    onItem(items.client, [this] { openClient(); });
    onItem(items.mail, [this] { mailMatches(); });
    onItem(items.sends, [this] { showSends(); });
    onItem(items.appointments, [this] { showAppointments(); });
    onItem(items.newAppointment, [this] { newAppointment(); });
}

void MemTableSearchWindow::addMatchButtons()
{
    addButton("ButtonIncroci", QStringLiteral("Mostra Incroci"), [this] { showMatches(); });
    addButton("ButtonCliente", QStringLiteral("Vai al Cliente"), [this] { openClient(); });
    addButton("ButtonInviaEMail", QStringLiteral("Invia EMail/SMS"), [this] { mailMatches(); });
    addButton("ButtonAppuntamento", QStringLiteral("Nuovo Appuntamento"),
              [this] { newAppointment(); });
}

// --- the rows ----------------------------------------------------------------------------

bool MemTableSearchWindow::rowsReady() const
{
    return m_table->isOpen();
}

bool MemTableSearchWindow::hasRows() const
{
    return m_table->visibleCount() > 0;
}

int MemTableSearchWindow::currentId() const
{
    // 0 while the table is closed; the commands read 0 as no row.
    return m_table->isOpen() ? m_table->currentId() : 0;
}

int MemTableSearchWindow::currentRow() const
{
    // -1 while the table is closed, which currentValue and currentRowWithMatches treat as no row.
    return m_table->isOpen() ? m_table->currentRecord() : -1;
}

QVariant MemTableSearchWindow::currentValue(const char *column) const
{
    const int row = currentRow();
    // The column name is converted from Latin-1; with no current row the result is a null
    // QVariant.
    return row < 0 ? QVariant() : m_table->value(row, QString::fromLatin1(column));
}

QString MemTableSearchWindow::shownIds() const
{
    QStringList ids;
    // The visible IDs, in the table's shown order, joined by commas: IDs 12, 7 and 30 give
    // "12,7,30", and no shown rows give an empty string.
    for (int shown : m_table->visibleIds())
        ids << QString::number(shown);
    return ids.join(QLatin1Char(','));
}

QString MemTableSearchWindow::clientText(int clientId)
{
    // A read-only transaction of its own, for the single client lookup.
    platform::db::Transaction t(common::mainWindowServices().database(),
                                platform::db::TransactionMode::ReadOnly);
    return desk::data::ClientText::read(t, clientId);
}

// --- the commands ------------------------------------------------------------------------

void MemTableSearchWindow::openClient()
{
    // ID_CLIENTE is read only once a current row exists.
    if (currentId())
        common::windowCommands().editClient(currentValue("ID_CLIENTE").toInt());
}

int MemTableSearchWindow::currentRowWithMatches()
{
    const int row = currentRow();
    if (row < 0)
        return -1;
    // A row with N_INCROCI 0 shows the kind's message and returns -1; with no current row, -1 is
    // returned without a message.
    if (currentValue("N_INCROCI").toInt() == 0) {
        common::prompter().error(windowTitle(), m_matches.none);
        return -1;
    }
    return row;
}

void MemTableSearchWindow::showMatches()
{
    const int row = currentRowWithMatches();
    if (row < 0)
        return;
    // Opens the match view for this row's record and match IDs. The caption is the prefix followed
    // by the row's caption column, for example the request prefix and that request's CLIENTE.
    common::windowCommands().showMatchView(
        m_matches.kind, m_table->recordId(row), m_table->matchIds(row),
        m_matches.caption + currentValue(m_matches.captionColumn).toString());
}

void MemTableSearchWindow::mailMatches()
{
    const int row = currentRowWithMatches();
    // handOverMatches is virtual, so each search decides where the matches go.
    if (row >= 0)
        handOverMatches(row);
}

} // namespace desk::searches
