#pragma once

#include "desk/searches/SearchGrid.h"
#include "desk/searches/SearchWindow.h"

#include "desk/common/WindowCommands.h"

#include <QVariant>

namespace desk::data {
class MemTable;
}

namespace desk::searches {

// A search over one of the data module's in-memory tables (the listing and the request
// search): the grid shows the table's shared rows and current row, and the commands follow
// the rows the table shows, from wherever they change.
//
// Two modes, set by the openers: the full list (the filter bar shown), and the match view
// of one record of the other kind (the filter bar hidden), where the table holds only that
// record's matches. A record not saved yet has the ID 0, so the mode is its own state, never
// told by the ID. "Mostra Incroci" and "Invia EMail/SMS" act on the current row's matches,
// after saying so when it has none; the hand-over to the sending window is the search's own.
class MemTableSearchWindow : public SearchWindow {
    Q_OBJECT

public:
    // What the match commands need to know of the search.
    struct Matches {
        common::SearchKind kind;   // what the matches are
        QString none;              // said when the current row has no match
        QString caption;           // the match view's caption, before the row's ...
        const char *captionColumn; // ... value of this column
    };

    ~MemTableSearchWindow() override;

    void setFullList();
    void setMatchView(int recordId);
    bool isFullList() const { return !m_matchView; }
    // The record whose matches the view shows; 0 in the full list.
    int matchRecord() const { return m_matchRecord; }
    // The grid menu's default item: the search's "Vai a...", or "Nuovo Appuntamento" when
    // the agenda opened the search.
    void setDefaultItem(common::SearchDefault item);

    // "Mostra Incroci": the match view of the current row's matches. "Invia EMail/SMS": the
    // sending window for them.
    void showMatches();
    void mailMatches();
    // "Vai al Cliente": the editor of the current row's client.
    void openClient();
    // "Mostra Invii", "Mostra Appuntamenti" and "Nuovo Appuntamento" of the current row.
    virtual void showSends() = 0;
    virtual void showAppointments() = 0;
    virtual void newAppointment() = 0;

protected:
    MemTableSearchWindow(const QString &formName, Placement placement, const QString &caption,
                         const QString &exportWord, desk::data::MemTable &table, Matches matches,
                         QWidget *parent);

    // The grid `name` over the table with these columns.
    SearchGrid *createGrid(const QString &name, const QList<SearchGrid::Column> &columns);
    void setDefaultItems(QAction *goToRecord, QAction *newAppointment);
    // The menu items both searches have, each on the current row.
    struct RowItems {
        QAction *matches = nullptr;        // "Mostra Incroci"
        QAction *client = nullptr;         // "Vai al Cliente"
        QAction *mail = nullptr;           // "Invia EMail/SMS"
        QAction *sends = nullptr;          // "Mostra Invii"
        QAction *appointments = nullptr;   // "Mostra Appuntamenti"
        QAction *newAppointment = nullptr; // "Nuovo Appuntamento"
    };
    void onRowItems(const RowItems &items);
    // The buttons both searches end their row with: "Mostra Incroci", "Vai al Cliente",
    // "Invia EMail/SMS", "Nuovo Appuntamento".
    void addMatchButtons();

    desk::data::MemTable &table() const { return *m_table; }
    int currentId() const;  // 0 when no row is current or the table is closed
    int currentRow() const; // -1 then
    QVariant currentValue(const char *column) const;
    // The IDs of the rows as filtered and sorted, comma-separated.
    QString shownIds() const;
    // The client's text as the filter bars' client lists show it.
    static QString clientText(int clientId);

    // The sending window gets the matches of `row`.
    virtual void handOverMatches(int row) = 0;

    bool hasRows() const override;
    bool rowsReady() const override;

private:
    // The current row when it has matches, else -1 (and said when it has none).
    int currentRowWithMatches();

    desk::data::MemTable *m_table = nullptr;
    Matches m_matches;
    bool m_matchView = false;
    int m_matchRecord = 0;
    QAction *m_goToRecord = nullptr;
    QAction *m_newAppointment = nullptr;
};

} // namespace desk::searches
