/*
 * Declares the shell's implementation of the common::WindowCommands interface. A window can ask
 * for work in another window through that interface without knowing this layer. The overrides fall
 * into four groups: record editing and client picking; search and match windows; hand-overs to
 * mailing, magazine, printing, SMS, support and options; and appointments.
 */
#pragma once

#include "desk/common/WindowCommands.h"

namespace desk::shell {

// The commands between windows, carried out by the layer that links every window. The main
// window owns one and offers it as MainWindowServices::commands(). GUI thread only.
class ShellCommands : public common::WindowCommands {
public:
    // Each editor or new request is chosen by the record's integer id. The two pick methods take
    // no argument.
    void editListing(int listingId) override;
    void editClient(int clientId) override;
    void editRequest(int requestId) override;
    void pickClientForListing() override;
    void pickClientForRequest() override;
    void newRequestFromListing(int listingId) override;

    // Search windows are addressed by common::SearchKind. The match view receives the record, the
    // ids found for it and a caption.
    void openSearch(common::SearchKind kind, common::SearchDefault item) override;
    void showMatchView(common::SearchKind kind, int recordId, const QList<int> &ids,
                       const QString &caption) override;
    void showListingsOfClient(int clientId) override;
    void showRequestsOfClient(int clientId) override;
    // Only these query or close commands, together with the magazine hand-over, return a bool to
    // the caller.
    bool isSearchOpen(common::SearchKind kind) override;
    void reapplySearchSort(common::SearchKind kind) override;
    bool closeSearch(common::SearchKind kind) override;
    bool closeRecordWindows() override;

    void handOverListingMailing(int listingId, const QList<int> &requestIds) override;
    void handOverRequestMailing(int requestId, int clientId, const QList<int> &listingIds) override;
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

    // Either id may be absent, so an appointment can be prepared from a listing, from a request,
    // from both or from neither.
    void prepareAppointment(std::optional<int> listingId, std::optional<int> requestId) override;
    void setAppointmentRequest(int requestId) override;
    void showAgendaDay(const QDate &day) override;
    void listAppointmentsOfListing(int listingId) override;
    void listAppointmentsOfRequest(int requestId) override;
    void listAppointmentsOfClient(int clientId) override;
};

} // namespace desk::shell
