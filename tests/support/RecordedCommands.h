#pragma once

#include "desk/common/WindowCommands.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tests {

// One command given through RecordedCommands: its name (with the search's kind for the
// commands about a search: "showMatchView Listings"), the IDs given in their order (the
// record IDs first, then an ID list) and the text given (a caption, IDs joined with ",", an
// item text, the SMS numbers joined with ",").
struct CommandCall {
    QString name;
    QList<int> ids;
    QString text;
};

// The window commands for tests of one window: every command is recorded and opens nothing.
// The one effect kept is the match view's table: showMatchView() sets the data module's table
// (when there is one) to the IDs as the shell does, so a test sees the rows a match view
// shows. The closing commands return closeResult; isSearchOpen() returns searchOpen.
class RecordedCommands : public desk::common::WindowCommands {
public:
    const QList<CommandCall> &calls() const { return m_calls; }
    // The calls' names, in order.
    QStringList names() const;
    // The first ID of each call of that name, in order.
    QList<int> firstIdsOf(const QString &name) const;
    void clear() { m_calls.clear(); }

    // Called after each call is recorded (a test's check of the state at that moment).
    std::function<void(const CommandCall &)> onCall;
    bool closeResult = true;
    bool searchOpen = false;

    void editListing(int listingId) override;
    void editClient(int clientId) override;
    void editRequest(int requestId) override;
    void pickClientForListing() override;
    void pickClientForRequest() override;
    void newRequestFromListing(int listingId) override;
    void openSearch(desk::common::SearchKind kind, desk::common::SearchDefault item) override;
    void showMatchView(desk::common::SearchKind kind, int recordId, const QList<int> &ids,
                       const QString &caption) override;
    void showListingsOfClient(int clientId) override;
    void showRequestsOfClient(int clientId) override;
    bool isSearchOpen(desk::common::SearchKind kind) override;
    void reapplySearchSort(desk::common::SearchKind kind) override;
    bool closeSearch(desk::common::SearchKind kind) override;
    bool closeRecordWindows() override;
    void handOverListingMailing(int listingId, const QList<int> &requestIds) override;
    void handOverRequestMailing(int requestId, int clientId, const QList<int> &listingIds) override;
    // No magazine-sending window is open here: false.
    bool handOverListingsToMagazine(const QList<int> &listingIds) override;
    void showSendsOfListing(int listingId) override;
    void showSendsOfRequest(int requestId) override;
    void printListingSheets(const QString &itemText, int sheetKind, const QString &ids) override;
    void printRequestSheets(const QString &ids) override;
    void openSmsForm(const QStringList &numbers, const QString &gatewayUser,
                     const QString &gatewayPassword) override;
    void openSupportRequest() override;
    void refreshSupportRequest() override;
    void openOptions(int page) override;
    // Records the two links, listing first; kLinkKept for a link left as it is.
    static constexpr int kLinkKept = -1;
    void prepareAppointment(std::optional<int> listingId, std::optional<int> requestId) override;
    void setAppointmentRequest(int requestId) override;
    void showAgendaDay(const QDate &day) override;
    void listAppointmentsOfListing(int listingId) override;
    void listAppointmentsOfRequest(int requestId) override;
    void listAppointmentsOfClient(int clientId) override;

private:
    void record(QString name, QList<int> ids = {}, QString text = {});

    QList<CommandCall> m_calls;
};

// "Listings" or "Requests", as the recorded names write the kind.
QString kindName(desk::common::SearchKind kind);

} // namespace tests
