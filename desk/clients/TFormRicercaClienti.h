#pragma once

#include "desk/clients/ClientSearchOptions.h"
#include "desk/clients/ClientSearchQuery.h"
#include "desk/common/ClientSaveReceiver.h"
#include "desk/common/ClientSaveReceivers.h"
#include "desk/common/ListingSaveReceiver.h"
#include "desk/common/ListingSaveReceivers.h"
#include "desk/searches/SearchWindow.h"
#include "desk/searches/SortCycle.h"

#include <functional>

namespace platform::net {
struct MailDraft;
}

class QAction;
class QButtonGroup;
class QLineEdit;
class QMenu;
class QPushButton;

namespace desk::clients {

class ClientSearchModel;

// The client search (object name "FormRicercaClienti"): the agency's clients read straight
// from CLIENTI into DBGridClienti, narrowed by the filter bar as the user types (each change
// runs one query, keeping the same client selected), sorted by the database on a title
// click, owners drawn in blue. From a row: open, new, delete, the client's listings,
// requests and appointments, e-mail and SMS to the current client or to all shown, export.
//
// Pick mode (startPicking(), ClientPickMode): the first button reads "Scegli Cliente" and the
// pick hands the client to the window that opened the picker, and to no other, then closes
// the search.
//
// It follows client saves (ClientSaveReceivers, role ClientSearch) and listing saves
// (ListingSaveReceivers, role ClientSearch) by reloading its rows.
class TFormRicercaClienti : public searches::SearchWindow,
                            public common::ClientSaveReceiver,
                            public common::ListingSaveReceiver {
    Q_OBJECT

public:
    using PickReceiver = std::function<void(int clientId)>;

    explicit TFormRicercaClienti(QWidget *parent = nullptr);
    ~TFormRicercaClienti() override;

    // --- what other forms call ---
    // Rebuilds the condition from the filter bar, reloads on the same client, updates the
    // buttons.
    void EditChange();
    // Reloads with the current sort on the same client.
    void reloadClients();
    // Pick mode until the form closes: the pick calls `deliver` with the client's ID.
    void startPicking(PickReceiver deliver);
    bool isPickMode() const { return bool(m_pick); }

    ClientFilterValues filterValues() const;

    // --- commands ---
    // "Vai al Cliente" / "Scegli Cliente", the double click and the default item.
    void openClient();
    void newClient();
    void deleteClient();
    void showClientListings();
    void showClientRequests();
    void showAppointments();
    // "Invia EMail" and "Invia SMS", each to the current client or to every client shown.
    enum class Medium { Email, Sms };
    void MenuInviaEMailSMSClick(Medium medium, Rows rows);
    void ButtonAzzeraFiltriClick();

    void clientSaved(const common::ClientSaveNotice &notice) override;
    void listingSaved(int listingId) override;

    ClientSearchModel *model() const { return m_model; }
    QMenu *popupMenu() const { return m_menu; }
    int currentClientId() const;
    // Makes the client's row current; false when the list does not show it.
    bool locateClient(int clientId);

protected:
    bool canClose() override;
    bool hasRows() const override;
    void updateOwnButtons(bool rows) override;
    void loadAtFirstShowing() override;
    void exportRows(platform::gridexport::ExportFormat format, bool quick) override;

private:
    QWidget *buildFilterBar();
    searches::SearchGrid *buildGrid();
    void buildMenu();
    void addButtons();
    bool sortRows(const QString &field, searches::SortState state);
    QVariant currentValue(const char *field) const;
    bool closeEditorOf(int clientId);
    void handToMailClient(const platform::net::MailDraft &draft, const QStringList &bcc);

    common::ClientSaveReceivers::Registration m_clientSaves{
        common::ClientSaveReceiver::Role::ClientSearch, this};
    common::ListingSaveReceivers::Registration m_listingSaves{
        common::ListingSaveReceiver::Role::ClientSearch, this};
    ClientSearchOptions m_options;
    QString m_sortField;
    searches::SortState m_sortState = searches::SortState::Unsorted;
    PickReceiver m_pick;
    bool m_handingOver = false; // a draft is on its way to the mail client

    QList<QLineEdit *> m_edits; // descr, phone, e-mail, address, city, referent
    QButtonGroup *m_owners = nullptr;
    ClientSearchModel *m_model = nullptr;
    QMenu *m_menu = nullptr;
    QMenu *m_menuEmail = nullptr;
    QMenu *m_menuSms = nullptr;
    QPushButton *m_buttonCliente = nullptr;
};

} // namespace desk::clients
