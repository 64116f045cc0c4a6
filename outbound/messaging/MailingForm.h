#pragma once

#include "desk/options/MessagingOptions.h"
#include "outbound/messaging/MailingRun.h"

#include "desk/common/ChildForm.h"
#include "desk/common/FormStorage.h"
#include "desk/common/WindowCommands.h"

#include <QList>
#include <QSet>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace platform::db {
class Transaction;
}
namespace desk::data {
class MemTable;
}

namespace outbound::messaging {

// What the two sending windows share: the grid over an in-memory table of the window's own
// with the rows chosen as recipients (drawn orange on the current row, blue elsewhere), the
// selection buttons and count, the record navigator, the sort by the grid's titles, the
// subject and the two texts, the SMTP connection test and the sending run with its progress
// window. The window's own transaction (read-write) reads the options and the listing or
// client and writes the log rows, each committed as soon as its message has gone; it is
// committed when the window closes. While a run goes on the window cannot be closed and the
// run cannot start again.
//
// The table is the window's own (TDataModuleQueryComposte::newListingTable/newRequestTable),
// not the searches' MemTableAnnunci or MemTableRichieste: it holds the records the window was
// opened with (showRecords) whatever the searches show meanwhile, and the editors' saves keep
// its rows current as they do the searches'.
class MailingForm : public desk::common::ChildForm {
    Q_OBJECT

public:
    enum class Kind { Email, SmsByMail, SmsGateway };
    // What a sending run sends: "Invia EMail" or "Invia SMS" (by the options' SMS route).
    enum class Medium { Email, Sms };

    ~MailingForm() override;

    // The records the window sends to, computed now (their rows, matches and sends): the hand-
    // over's list of the matching records. The window keeps exactly these.
    void showRecords(const QList<int> &ids);
    // The first row of the grid made current.
    void firstRow();

    // The rows chosen as recipients (record IDs of the grid's table).
    const QSet<int> &selectedIds() const { return m_selected; }
    int selectedCount() const { return int(m_selected.size()); }
    void setSelected(int id, bool selected);
    // The selection buttons. The current row's move the grid on to the next row.
    void selectCurrent();
    void deselectCurrent();
    void selectAll();
    void deselectAll();
    void invertSelection();

    // The sending run of "Invia EMail" and "Invia SMS".
    void ButtonInviaEMailSMSClick(Medium medium);

    bool canClose() override;

protected:
    MailingForm(const QString &formName, const QString &caption, const QString &gridName,
                QWidget *parent = nullptr);

    // The grid's table and the columns it shows, in order.
    virtual desk::data::MemTable &table() const = 0;
    virtual QStringList gridColumns() const = 0;
    // The message of one selected row; a refusal when it cannot be sent.
    virtual OutgoingMessage prepareMessage(int rowId, Kind kind) = 0;
    // After a run that got going: the messages, the refresh of the searches and of the grid.
    virtual void finishRun(const MailingResult &result) = 0;

    // Builds the grid on table(); called by the derived constructor once table() works.
    void buildGrid(QWidget *topPanel);
    // The grid's title click: deselect all, then sort by the sorted column under its marker
    // (none: the table's own order); column -1 applies the sort without changing it.
    void gridTitleClick(int column);
    void applySort();
    // Selects exactly the rows for which `sends` gives 0 and makes the first of them current
    // (the last row stays current when there is none).
    void preselectUnsent(const std::function<int(int rowId)> &sends);

    // The options row and the SMTP test; fills the texts. True when the test passed.
    bool loadOptionsAndTestSmtp();
    void enableSendButtons(bool email, bool sms);
    // Reopens a table (its rows computed again), keeping the window's grid sort when it is
    // its own.
    void reopen(desk::data::MemTable &table);
    // After a run, a table of the searches' (its rows' sends changed): reopened, sorted again
    // and on `locate` when the search of `kind` is open; else closed, so that its next opening
    // computes it again.
    static void refreshSearchTable(desk::data::MemTable &table, desk::common::SearchKind kind,
                                   int locate);

    // The main photo's file of a listing (resolved under the photo folder), or empty.
    QString mainPhotoPath(int listingId);
    // The texts as edited now.
    QString subjectText() const;
    QString emailTemplateText() const;
    QString smsTemplateText() const;

    platform::db::Transaction &transaction() { return *m_transaction; }
    const desk::options::MessagingOptions &options() const { return m_options; }
    QTableView *grid() const { return m_grid; }
    QVBoxLayout *topLayout() const { return m_topLayout; }
    void showSelectedCount();

    void saveProperties(desk::common::FormStorage &storage) override;
    void restoreProperties(desk::common::FormStorage &storage) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildBottom();
    void markCurrent(bool selected);
    // Every row the grid shows selected or not, as `selectedNow` answers for its state.
    void markAll(const std::function<bool(bool wasSelected)> &selectedNow);
    QString commonProblem(Kind kind) const;
    std::unique_ptr<MessageChannel> channel(Kind kind) const;
    void headerClicked(int section);
    void chooseColumns();
    void setRunning(bool running);

    QString m_gridName;
    std::unique_ptr<platform::db::Transaction> m_transaction;
    desk::options::MessagingOptions m_options;
    QSet<int> m_selected;
    QString m_sortedField;
    desk::common::SortMarker m_sortMarker = desk::common::SortMarker::None;
    bool m_running = false;

    QVBoxLayout *m_topLayout = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_recordLabel = nullptr;
    QLineEdit *m_count = nullptr;
    QLineEdit *m_subject = nullptr;
    QPlainTextEdit *m_emailText = nullptr;
    QPlainTextEdit *m_smsText = nullptr;
    QPushButton *m_sendEmail = nullptr;
    QPushButton *m_sendSms = nullptr;
    QList<QWidget *> m_runLocked;
};

} // namespace outbound::messaging
