#pragma once

#include "outbound/messaging/SendsModel.h"

#include "desk/common/ChildForm.h"
#include "desk/common/FormStorage.h"

#include <memory>

class QTableView;
class QVBoxLayout;

namespace platform::db {
class Transaction;
}

namespace outbound::messaging {

// What the two lists of messages sent share ("Elenco Invii già Effettuati"): the grid over
// the list, its sort by the titles (re-queried with the sort), "Vai all'Annuncio", "Vai alla
// Richiesta", the context menu with the HTML export, and the placement kept under
// "FormElencoInvii". Each list keeps its own sort ("DBGridInviiAnnuncio" or
// "DBGridInviiRichiesta"). Reads only, in a read-only transaction of its own per query.
class SendsListForm : public desk::common::ChildForm {
    Q_OBJECT

public:
    // Re-queries the list with the grid's sort and returns to the row that was current.
    void ReloadSends();

    const SendsModel &model() const { return *m_model; }
    int shownId() const { return m_shownId; }
    // The current row's message ID, 0 when none.
    int currentSendId() const;
    // The two jumps; nothing happens on an empty list.
    void goToListing();
    void goToRequest();
    // The title click of the grid (column index of the model).
    void titleClicked(int column);

protected:
    SendsListForm(const QString &formName, SendsQuery::Of of, QWidget *parent = nullptr);

    // Shows the record: keeps the ID and reloads (every call re-queries, so the list never
    // shows less than what was sent).
    void showRecord(int id);
    QVBoxLayout *topLayout() const { return m_topLayout; }
    virtual void defaultJump() = 0;

    void saveProperties(desk::common::FormStorage &storage) override;
    void restoreProperties(desk::common::FormStorage &storage) override;

private:
    void applyIndicator();
    const SendRow *currentRow() const;

    SendsQuery::Of m_of;
    QString m_gridKey;
    SendsModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QVBoxLayout *m_topLayout = nullptr;
    int m_shownId = 0;
    QString m_sortedField;
    desk::common::SortMarker m_sortMarker = desk::common::SortMarker::None;
};

} // namespace outbound::messaging
