#pragma once

#include "desk/clients/ClientRecord.h"
#include "desk/common/ChildForm.h"
#include "desk/common/EditorSession.h"

#include <QPointer>

#include <map>
#include <memory>
#include <set>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace platform::db {
class Transaction;
}

namespace desk::clients {

struct ClientCheckFailure;

// The client editor (object name "FormInsVarClienti"): inserts and modifies one CLIENTI row,
// keeping the table free of duplicates (ClientChecks) and recording which phone takes SMS.
// After a save it tells the open forms that follow clients (searches::SavedRecords::clientSaved).
//
// Opened with openChildForm<TFormInsVarClienti>() and given its record with editClient().
// Works in its own read-committed transaction on the program's database; every save is
// committed at once (retaining) or, when it fails, leaves nothing stored and the form as it
// was. Closing with unsaved changes asks whether to save them. A save over another seat's change
// of the client since it was loaded asks first (SaveConflictGuard).
//
// The duplicate checks of a field being left run only for a change made since the client was
// loaded (or since that field's last check), and never when the focus leaves the window (it
// closes, or the user turns to another window): the save makes every check anyway.
class TFormInsVarClienti : public desk::common::ChildForm {
    Q_OBJECT

public:
    explicit TFormInsVarClienti(QWidget *parent = nullptr);
    ~TFormInsVarClienti() override;

    // Loads the client of that ID, or clears the form for a new client (0). Unsaved changes
    // are replaced without a question.
    void editClient(int clientId);

    // The client shown; 0 for a new one.
    int clientId() const { return m_clientId; }
    bool isModified() const { return m_modified; }

    bool canClose() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    QLineEdit *addLineEdit(ClientField field, const char *objectName, int maxLength,
                           bool upperCase);

    void save();
    void handOver(const ClientRecord &client, int savedId, bool inserted);
    void checkOnExit(ClientField field);
    bool holdsFocus() const;
    void smsClicked(int number, bool checked);
    void clearSmsBoxes();

    ClientRecord readRecord() const;
    void showRecord(const ClientRecord &client);
    void setLabelRed(QLabel *label, bool red);
    void resetLabels();
    void markFailure(const ClientCheckFailure &failure);
    QLabel *labelOf(ClientField field) const;
    QWidget *editorOf(ClientField field) const;
    void focusLater(QWidget *widget);

    // The form's transaction and its saves (see EditorSession).
    common::EditorSession m_session;
    int m_clientId = 0;
    bool m_modified = false;
    bool m_loading = false;
    // The checked fields changed since the load or their last check on leaving them.
    std::set<ClientField> m_changedFields;

    std::map<ClientField, QLineEdit *> m_edits;
    std::map<ClientField, QLabel *> m_labels;
    QPlainTextEdit *m_note = nullptr;
    QCheckBox *m_sms[3] = {nullptr, nullptr, nullptr};
    QCheckBox *m_proprietario = nullptr;
    QLabel *m_labelDescr = nullptr;
    QLabel *m_labelTelefoni = nullptr;
    QLabel *m_labelEmail = nullptr;
    QLabel *m_labelSms = nullptr;
    QPushButton *m_buttonConferma = nullptr;
    QPushButton *m_buttonAnnulla = nullptr;
    QTimer *m_timerAssegnaFocus = nullptr;
    QPointer<QWidget> m_focusTarget;
};

} // namespace desk::clients
