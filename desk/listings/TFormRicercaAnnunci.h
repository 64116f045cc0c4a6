#pragma once

#include "desk/common/ClientSaveReceiver.h"
#include "desk/common/ClientSaveReceivers.h"
#include "desk/common/ListingSaveReceiver.h"
#include "desk/common/ListingSaveReceivers.h"
#include "desk/common/RequestSaveReceiver.h"
#include "desk/common/RequestSaveReceivers.h"
#include "desk/common/WindowCommands.h"
#include "desk/listings/ListingSearchMenu.h"
#include "desk/searches/MemTableSearchWindow.h"

#include <QPoint>

#include <memory>

namespace desk::listings {

class ListingFilterBar;

// The listing search (object name "FormRicercaAnnunci"): the rows of the data module's
// MemTableAnnunci in DBGridAnnunci, narrowed in memory by the filter bar PanelTop, with the
// commands on the current row (open, new, duplicate, delete, matches, client, sending,
// sheets, photos, appointments, export) and the drag of a row onto the magazine-sending
// window.
//
// Two modes, set by the openers: the full list (PanelTop shown, its tag 0), and the match
// view of one request (PanelTop hidden, the request's ID as its tag), where the table holds
// only that request's matching listings. The search never reads its rows itself: openers set
// the table's view and open it, then call DBGridAnnunciTitleClick() with no column.
//
// Opened with openChildForm<TFormRicercaAnnunci>(); its first showing reads the lock button's
// option, loads the filter lists, opens the table, applies the stored sort and moves to the
// first row. The data module must exist. It follows listing saves (ListingSaveReceivers,
// role ListingSearch) and client saves (ClientSaveReceivers) by reloading its filter lists.
class TFormRicercaAnnunci : public searches::MemTableSearchWindow,
                            public common::ListingSaveReceiver,
                            public common::ClientSaveReceiver,
                            public common::RequestSaveReceiver {
    Q_OBJECT

public:
    explicit TFormRicercaAnnunci(QWidget *parent = nullptr);
    ~TFormRicercaAnnunci() override;

    // --- what other forms call ---
    // Reloads the five filter lists (their choice is lost; the filter applied stays) and
    // updates the buttons.
    void refreshListingSearch();
    // Builds the filter from the bar and applies it to the table.
    void ButtonFiltraClick();
    // Empties the bar (status "Attivi") and applies it.
    void MenuAnnullaParametriClick();
    // A title click on `column` turns the sort; no column (-1) applies the current sort again.
    void DBGridAnnunciTitleClick(int column = -1);
    // The request whose matches the match view shows (a request not saved yet, from "Trova
    // Veloce" or a new request's "Mostra Incroci", has the ID 0).
    int matchRequest() const { return matchRecord(); }
    // The client search: the client list's item of that client becomes the choice.
    bool selectClient(int clientId);
    // "Vai agli Annunci": the bar emptied, that client chosen (the lists read again when it
    // is missing from them, and filtered by its ID even then) and the filter applied.
    void showClient(int clientId);

    // --- commands ---
    void openListing();
    void newListing();
    void deleteListing();
    void duplicateListing();
    void previewPhotos();
    void newRequest();
    void showSends() override;
    void showAppointments() override;
    void newAppointment() override;
    // A sheet sub-item: the sheets of kind `sheetKind` (1 to 3, as the selection form's
    // SheetKind) for the current listing or for every listing shown.
    void printSheets(int sheetKind, Rows rows);
    // The saved filter parameters; loading applies the filter.
    void saveFilterParameters(const QString &path);
    void loadFilterParameters(const QString &path);

    // ListingDragText of the current row (empty when there is none).
    QString currentDragText() const;

    void listingSaved(int listingId) override;
    void clientSaved(const common::ClientSaveNotice &notice) override;
    // A request save makes the match columns out of date: the search closes.
    void requestSaved(int requestId) override;

    ListingFilterBar *filterBar() const { return m_filterBar; }
    const ListingSearchMenu &menu() const { return m_menu; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void loadAtFirstShowing() override;
    void exportRows(platform::gridexport::ExportFormat format, bool quick) override;
    void handOverMatches(int row) override;

private:
    void buildGrid();
    void addButtons();
    void connectMenu();
    void loadFilterLists(); // the filter bar's five lists, read afresh
    void askSaveParameters();
    void askLoadParameters();
    void startDrag();
    bool closeEditorOf(int listingId);

    common::ListingSaveReceivers::Registration m_listingSaves{
        common::ListingSaveReceiver::Role::ListingSearch, this};
    common::ClientSaveReceivers::Registration m_clientSaves{
        common::ClientSaveReceiver::Role::ListingSearch, this};
    common::RequestSaveReceivers::Registration m_requestSaves{
        common::RequestSaveReceiver::Role::ListingSearch, this};
    QPoint m_dragStart;

    ListingFilterBar *m_filterBar = nullptr;
    ListingSearchMenu m_menu{this};
};

} // namespace desk::listings
