#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace platform::db {
class Database;
}

namespace desk::common {
class Progress;
}

namespace desk::data {

class MemTable;
class MemTableSource;
class ListingTableSource;
class RequestTableSource;
struct MatchData;
class LoadWorkers;

// The shared data module: the in-memory tables of listings (MemTableAnnunci) and requests
// (MemTableRichieste), each row with its matches of the other kind and its send statistics.
// One instance per process, made by the main window after it exists and living until the
// program ends; the forms reach it through MainWindowServices::dataModule(). It has no window
// of its own. It uses the main window's database attachment, which must outlive it. GUI
// thread only.
//
// Filling a table shows a progress window made for the fill by the factory the main window
// gives ("Calcolo Incroci su Annunci" or "... su Richieste"), stepping per row and freed after
// the fill, whatever happened. Database errors of a fill or a refresh are not caught
// here: they reach the caller (and its error boundary); a failed fill leaves its table closed.
//
// What each table holds is its view (MemTable::view()): the full list, or the records of a
// list of IDs (a match view, MemTableView::matchesOf for the matches of one record). A match
// view is shown through MemTable::showView(): close, set the view, clear the filter, open
// (the searches' through WindowCommands::showMatchView, the sending windows' through their
// hand-overs); the full-list openings use resetToFullList().
//
// The two tables share the matching (MatchData): an index over every listing and request,
// loaded by each full fill on two more attachments of the database at once, kept current by
// the refreshes, and used by the match views and the refreshes without reading the other
// kind again. Those two readers attach as the module is made, and read the requests and count
// the fills' other tables in the background (WarmUp), so that the first fill keeps the
// requests when nothing changed since, and reads nothing cold.
class TDataModuleQueryComposte : public QObject {
    Q_OBJECT

public:
    using ProgressWindowFactory = std::function<std::unique_ptr<common::Progress>()>;

    TDataModuleQueryComposte(platform::db::Database &database, ProgressWindowFactory progressWindow,
                             QObject *parent = nullptr);
    ~TDataModuleQueryComposte() override;

    platform::db::Database &database() const { return m_database; }

    MemTable &memTableAnnunci() const { return *m_annunci; }
    MemTable &memTableRichieste() const { return *m_richieste; }

    // A table of listings (of requests) of its own, for a window that must keep its records
    // whatever the searches do with MemTableAnnunci (MemTableRichieste): the sending windows.
    // It has the columns of the module's table and is filled from the same source, with the
    // same progress window; RefreshListingRow (RefreshRequestRow) keeps it current as well.
    // It starts closed and belongs to `owner`.
    MemTable *newListingTable(QObject *owner);
    MemTable *newRequestTable(QObject *owner);

    // The readers of the fills, each on an attachment of its own: idle between fills, so a
    // window may read its own lists on them side by side (LoadWorkers::run).
    LoadWorkers &readers() const;

    // One listing's row after a save, in MemTableAnnunci when it is open: replaced when the
    // table holds it, appended when it belongs to the view held, taken out of a match view
    // whose record it no longer matches; the view to fill next stays as it was. The same in
    // every open table of listings of newListingTable(). While MemTableAnnunci fills, this
    // waits for the fill's end; while it is closed, only the matching index learns the record.
    void RefreshListingRow(int listingId);
    // The same for one request in MemTableRichieste (and the tables of newRequestTable()).
    void RefreshRequestRow(int requestId);

private:
    MemTable *newTable(MemTableSource &source, const QString &name,
                       QList<QPointer<MemTable>> &tables, QObject *owner);
    static void refreshRowIn(const QList<QPointer<MemTable>> &tables, int id);

    platform::db::Database &m_database;
    std::unique_ptr<MatchData> m_matchData;
    std::unique_ptr<ListingTableSource> m_listingSource;
    std::unique_ptr<RequestTableSource> m_requestSource;
    ProgressWindowFactory m_progressWindow;
    MemTable *m_annunci = nullptr;
    MemTable *m_richieste = nullptr;
    QList<QPointer<MemTable>> m_ownListingTables;
    QList<QPointer<MemTable>> m_ownRequestTables;
};

} // namespace desk::data
