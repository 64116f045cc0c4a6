#pragma once

#include "outbound/magazines/MagazineChecks.h"
#include "outbound/magazines/MagazineRecord.h"

#include "desk/common/ChildForm.h"
#include "desk/common/EditorSession.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform::db {
class Transaction;
}

namespace outbound::magazines {

// The magazine editor (object name "FormInsVarRiviste", captions "Inserimento Rivista" and
// "Modifica Rivista"): inserts and changes one RIVISTE row. Opened with
// openChildForm<TFormInsVarRiviste>() and given its magazine with editMagazine().
//
// Works in its own read-committed transaction (EditorSession); each save is committed at once
// (retaining) or, when it fails, stores nothing and leaves the form as it was. A save of a
// magazine that another seat deleted meanwhile says so; one that another seat changed since it
// was loaded asks first (reload the other version, overwrite it, or go back). After a save the open
// magazine list is reloaded on the saved magazine. Closing with unsaved changes asks whether to
// save them.
class TFormInsVarRiviste : public desk::common::ChildForm {
    Q_OBJECT

public:
    explicit TFormInsVarRiviste(QWidget *parent = nullptr);
    ~TFormInsVarRiviste() override;

    // EditMagazine: loads the magazine (ID above 0) or clears the form for a new one (0).
    // Unsaved changes are replaced without a question.
    void editMagazine(int magazineId);
    // Conferma: checks, stores, then closes (a change) or asks for the next new magazine.
    void ButtonConfermaClick();

    int magazineId() const { return m_magazineId; }
    bool isModified() const { return m_modified; }

    bool canClose() override;

private:
    void buildLayout();
    QLineEdit *addLine(int row, const QString &label, const char *objectName, int maxLength,
                       QLabel **labelOut = nullptr);
    MagazineRecord readRecord() const;
    void showRecord(const MagazineRecord &magazine);
    // Writes the record through the session; anything but Saved stored nothing (the user was
    // told why, or took the other seat's version).
    desk::common::SaveOutcome store(const MagazineRecord &magazine);
    // The open magazine list shows the saved magazine.
    void handOver(int savedId);
    void setLabelRed(QLabel *label, bool red);

    // The window's transaction and its saves (see EditorSession).
    desk::common::EditorSession m_session;
    int m_magazineId = 0;
    bool m_modified = false;
    bool m_loading = false;

    QLineEdit *m_description = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_fax = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_contact = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QLineEdit *m_maxListings = nullptr;
    QLineEdit *m_interval = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QLabel *m_emailLabel = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace outbound::magazines
