#pragma once

#include "desk/options/OptionsChecks.h"
#include "desk/options/OptionsRecord.h"
#include "desk/options/OptionsRow.h"
#include "platform/db/Transaction.h"

#include <QDialog>

#include <memory>
#include <optional>

class QLabel;
class QTimer;
class QWidget;

namespace platform::db {
class Database;
}

namespace desk::common {
class FormStorage;
}

namespace desk::options {

class OptionsPages;

// The folders the options window shows and saves.
struct OptionsFolders {
    QString program;
    QString photos;
    // The program's folder and the main window's photo folder.
    static OptionsFolders current();
};

// The options window (object name "FormOpzioni", caption "Gestione Opzioni"): a modal dialog
// over the options row OPZIONI ID 0, in a transaction of its own on the program's database.
// It shows the agency's data and logo, the outgoing mail and SMS settings, the start-up
// search form and password, the message templates and the next automatic reference, and it
// makes the backup copy. "Conferma" checks and saves, "Uscita" (Escape, the close box) drops
// every change. Only the backup folder is kept between runs.
class TFormOpzioni : public QDialog {
    Q_OBJECT

public:
    // Reads the row (appending one in memory when the table is empty) and the next reference.
    // Database errors leave the constructor.
    explicit TFormOpzioni(const OptionsFolders &folders, QWidget *parent = nullptr);
    ~TFormOpzioni() override;

    // Mode 0 is the options layout, the only one; the window starts in it, so setting it again
    // changes nothing.
    void setOptionsMode(int mode);
    int optionsMode() const { return m_mode; }

    // Shows the file named by the logo path in the preview, scaled to fit it.
    void showAgencyLogo();
    // Adapts the SMS group box to the route: 0 the e-mail-to-SMS provider, 1 the gateway.
    void applySmsType(int type);

    OptionsPages &pages() { return *m_pages; }
    // What the controls hold now, as a record.
    OptionsRecord shownRecord() const;
    bool hasUnsavedChanges() const;
    bool isBackupRunning() const { return m_backupRunning; }

    // The commands of the buttons.
    void confirm();
    void requestSupport();
    void makeBackup();

    static constexpr int kVatMessageDelayMs = 100;

    // Every way out: the backup folder is kept; without "Conferma" every change is dropped.
    // Refused while a backup runs.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void fill(const OptionsRecord &record);
    void wire();
    void refuse(OptionsField field, const QString &message);
    // The message box of a refused field, then its page, its label red and the focus in it.
    void refuseField(int page, QLabel *label, QWidget *edit, const QString &message);
    void markLabel(QLabel *label, bool refused);
    void showVatMessage();
    void vatFieldLeft();
    void browseLogo();
    void browseBackupFolder();
    bool save(const OptionsRecord &record);
    void refuseBackupFolder(const QString &message);
    void setBackupControlsEnabled(bool enabled);
    void dropChanges();

    OptionsFolders m_folders;
    platform::db::Database &m_database;
    std::unique_ptr<platform::db::Transaction> m_transaction;
    std::unique_ptr<OptionsPages> m_pages;
    std::unique_ptr<common::FormStorage> m_storage;
    std::optional<OptionsRow> m_loadedRow;
    OptionsRecord m_shownAtOpen;
    qint64 m_referenceAtOpen = 0;
    QTimer *m_timerFocus = nullptr;
    int m_mode = 0;
    bool m_backupRunning = false;
};

} // namespace desk::options
