#pragma once

#include "outbound/magazines/MagazineQueue.h"
#include "outbound/magazines/MagazineRecord.h"

#include "desk/options/MessagingOptions.h"

#include "desk/common/ChildForm.h"
#include "desk/common/ListingSaveReceiver.h"
#include "desk/common/ListingSaveReceivers.h"

#include <QList>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace platform::db {
class Transaction;
}

namespace outbound::magazines {

class MagazineQueueModel;

// The magazine-sending window (object name "FormInvioAnnunciARiviste", caption "Invio Annunci
// a Riviste"): the chosen magazine's data and its queue of listings (INVII_RIVISTA), filled by
// dropping listings dragged from the listing search, and "Esegui Invio", which mails the whole
// queue to the magazine (MagazineSending).
//
// While it is open it is the listing saves' receiver of the role MagazineSending (the listing
// search starts drags only then, and every listing save reloads the queue: see
// desk::searches::SavedRecords::listingSaved) and takes the listings handed over by the window
// command handOverListingsToMagazine (MagazineHandOver). Works in its own read-committed
// transaction; each change of the queue, of its photo flags, of the note and of the date of
// the last sending is committed as soon as it is made. While a sending runs the window cannot
// be closed and nothing can be started again.
class TFormInvioAnnunciARiviste : public desk::common::ChildForm,
                                  public desk::common::ListingSaveReceiver {
    Q_OBJECT

public:
    explicit TFormInvioAnnunciARiviste(QWidget *parent = nullptr);
    ~TFormInvioAnnunciARiviste() override;

    // ReloadMagazineQueue: reads the current magazine's queue again and returns to the row
    // that was current.
    void reloadMagazineQueue();
    // UpdateQueueButtons.
    void updateQueueButtons();
    // A listing editor's save: the queue shows the listing's stored values.
    void listingSaved(int listingId) override;

    // The drop of a listing's drag text (ListingDragText).
    void dropListingText(const QString &text);
    // Listings handed over by another window (handOverListingsToMagazine): queued in
    // their order as drops would be, each with its listing's FOTOSN as photo flag, until the
    // queue is full; listings queued already or gone are left out and told once.
    void handOverListings(const QList<int> &listingIds);
    // "Esegui Invio", "Elimina Invio", "Elimina Tutto", "Vai all'Annuncio" (and the grid's
    // double click), a click on "Foto per Tutti".
    void ButtonInvioClick();
    void ButtonEliminaClick();
    void ButtonEliminaTuttoClick();
    void ButtonAnnuncioClick();
    void CheckBoxFotoTuttiClick(bool checked);
    // The user chooses the magazine at `index` of the drop-down list.
    void chooseMagazine(int index);

    // The set-up of the first showing is done (options, mail-server test, magazines).
    bool isReady() const { return m_ready; }
    bool isSmtpReady() const { return m_smtpReady; }
    // The current magazine (nullptr when there is none) and queue row (0 when none).
    const MagazineRecord *currentMagazine() const;
    int currentQueueRowId() const;
    QTableView *grid() const { return m_grid; }
    MagazineQueueModel *queueModel() const { return m_queueModel; }

    bool canClose() override;

protected:
    void firstShowing() override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void saveProperties(desk::common::FormStorage &storage) override;
    void restoreProperties(desk::common::FormStorage &storage) override;

private:
    // "Finestra di Ricerca Annunci": the listing search, placed beside this window.
    void openSearchBeside();
    QWidget *buildTopPanel();
    QWidget *buildMagazinePanel();
    QWidget *buildBottomPanel();
    void formShow();
    bool testSmtp();
    // Fills the drop-down list and shows the magazine of that ID (the first when it is gone).
    void loadMagazines(int magazineId);
    void showMagazine();
    // Stores the note as edited, when it was; false when it could not be stored.
    bool postNote();
    void setPhoto(int row, bool photo);
    // Appends one listing to the current magazine's queue and commits it.
    QueueAdd queueListing(int listingId, const QString &photo, int *rowId);
    // The message of a listing left out of the queue.
    void tellNotQueued(QueueAdd reason);
    void locateQueueRow(int queueRowId);
    void setRunning(bool running);
    // Runs one write of the window and commits it; on an error nothing of it stays.
    template <typename Write> auto commitWrite(Write write);

    std::unique_ptr<platform::db::Transaction> m_transaction;
    desk::options::MessagingOptions m_options;
    QList<MagazineRecord> m_magazines;
    int m_magazineIndex = -1;
    bool m_smtpReady = false;
    bool m_ready = false;
    bool m_running = false;
    bool m_loading = false;
    bool m_noteModified = false;
    bool m_postingNote = false;

    QComboBox *m_magazineChoice = nullptr;
    QList<QLineEdit *> m_fields; // EMail ... Data Prevista Prox. Invio
    QPlainTextEdit *m_note = nullptr;
    MagazineQueueModel *m_queueModel = nullptr;
    QTableView *m_grid = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_deleteAll = nullptr;
    QPushButton *m_listing = nullptr;
    QPushButton *m_exit = nullptr;
    QCheckBox *m_photoForAll = nullptr;
    QCheckBox *m_copyTo = nullptr;
    QLineEdit *m_copyAddress = nullptr;

    // Last: registered once the window is built, gone before anything else is freed.
    desk::common::ListingSaveReceivers::Registration m_listingSaves{
        desk::common::ListingSaveReceiver::Role::MagazineSending, this};
};

} // namespace outbound::magazines
