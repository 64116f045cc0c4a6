#pragma once

#include "desk/common/ChildForm.h"
#include "desk/common/ClientSaveReceiver.h"
#include "desk/common/ClientSaveReceivers.h"
#include "desk/common/EditorSession.h"
#include "desk/places/RequestTownReceiver.h"
#include "desk/requests/PropertyTypeTree.h"
#include "desk/requests/RequestChecks.h"
#include "desk/requests/RequestRecord.h"

#include <memory>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidgetItem;

namespace platform::db {
class Transaction;
}

namespace desk::clients {
class EditorClientRow;
}

namespace desk::requests {

class RequestConditionsPage;

// The request editor (object name "FormInsVarRichieste"): inserts and changes one request of
// RICHIESTE with its listing types, property types and towns, and runs the typed conditions
// against the active listings at once ("Mostra Incroci"), whether the request is saved or not.
// The same window is the quick search "Trova Veloce" (startQuickSearch()).
//
// Opened with openChildForm<TFormInsVarRichieste>() and given its record with editRequest().
// It works in a transaction of its own that stays open for the window's life; every save is
// all or nothing and committed retaining. After a save the open forms that show request data
// are told in a fixed order (searches::SavedRecords::requestSaved).
class TFormInsVarRichieste : public desk::common::ChildForm,
                             public places::RequestTownReceiver,
                             public common::ClientSaveReceiver {
    Q_OBJECT

public:
    explicit TFormInsVarRichieste(QWidget *parent = nullptr);
    ~TFormInsVarRichieste() override;

    // EditRequest: loads the request with that ID, or clears the form for a new one (0), in
    // place of what it shows, without a question. A new request keeps the client selected.
    void editRequest(int requestId);
    // "Trova Veloce": a new request, with the caption "Trova Veloce" and "Conferma" captioned
    // "Salva come Richiesta"; closing it then never asks about changes.
    void startQuickSearch();

    // Refills the client list; the selection is lost, unless the client is locked (an
    // existing request before "Mod. Cliente").
    void loadClientList();
    // Selects the client of that ID (none when it is not listed) and runs the client click:
    // the client search's pick and the client editor come this way. The client of an
    // existing request stays until "Mod. Cliente" is confirmed: false, nothing changed.
    bool selectClient(int clientId);
    // The client click: "Vai al Cliente" enabled while a client is selected; marks the form
    // modified.
    void EditClienteClick();
    // Refills the locality list for the towns listed now; a typed locality that is not one of
    // them is cleared.
    void loadLocalities();

    int requestId() const { return m_requestId; }
    bool isModified() const { return m_modified; }
    const PropertyTypeTree &propertyTypeTree() const { return m_tree; }
    // The request as the controls hold it now (DATA_ULT_MODIFICA as loaded).
    RequestRecord record() const;

    bool canClose() override;

    // RequestTownReceiver: the town picker's additions.
    void addTownToRequest(const QString &text, int townId) override;
    void requestTownsAdded() override;
    // ClientSaveReceiver: a client was saved in the client editor.
    void clientSaved(const common::ClientSaveNotice &notice) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void connectChanges();
    void markModified();

    void clearFields();
    void showRecord(const RequestRecord &record);
    void showClientOf(int clientId);
    void loadSources();
    void fillTree();
    void syncTree();
    void treeClicked(QTreeWidgetItem *item);
    void applyOpenSpaceRule();
    void lockClient(bool locked);
    void updateButtons();
    int selectedClientId() const;

    RequestCheckInput checkInput() const;
    bool runChecks(RequestChecks::Purpose purpose);
    void resetLabels();
    void markFailure(RequestCheckField field);
    void confirm();
    // Stores, commits and hands over; false when nothing was stored (the error was shown).
    bool storeRequest();
    void handOver(int savedId);
    void afterSave();
    void showMatches();

    void ButtonAggiungiComuneClick();
    void removeChosenTowns();

    // The window's transaction and its saves (see EditorSession).
    common::EditorSession m_session;
    common::ClientSaveReceivers::Registration m_clientSaves{
        common::ClientSaveReceiver::Role::RequestEditor, this};
    int m_requestId = 0;
    bool m_modified = false;
    // "Trova Veloce": closing drops the conditions without a question.
    bool m_quickSearch = false;
    bool m_loading = false;
    PropertyTypeTree m_tree;

    clients::EditorClientRow *m_clientRow = nullptr;
    QComboBox *m_client = nullptr; // the row's list
    QTabWidget *m_pages = nullptr;
    RequestConditionsPage *m_conditions = nullptr;
    QWidget *m_pageNote = nullptr;
    QComboBox *m_source = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QPushButton *m_buttonConferma = nullptr;
    QPushButton *m_buttonMostraIncroci = nullptr;
    QPushButton *m_buttonAnnulla = nullptr;
};

} // namespace desk::requests
