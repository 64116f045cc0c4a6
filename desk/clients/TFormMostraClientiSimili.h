#pragma once

#include "desk/common/ChildForm.h"
#include "desk/common/FormStorage.h"

#include <QPointer>

class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace desk::clients {

class SimilarClientReceiver;
class SimilarClientsModel;

// The similar-clients picker "Clienti Simili" (object name "FormMostraClientiSimili"): lists
// the existing clients that resemble typed client data (SimilarClientFilter), so that the
// user can take one of them instead of making a duplicate, and hands the chosen one to the
// form that asked (SimilarClientReceiver). Reads only. Its form storage keeps the placement,
// the grid's sort and the order and widths of its columns.
//
//   auto *picker = desk::common::openChildForm<TFormMostraClientiSimili>();
//   picker->setReceiver(this);
//   picker->findSimilarClients(name, phone, email);
class TFormMostraClientiSimili : public desk::common::ChildForm {
    Q_OBJECT

public:
    explicit TFormMostraClientiSimili(QWidget *parent = nullptr);

    // The form that receives the choice; nothing is handed over once it has closed.
    void setReceiver(QObject *form, SimilarClientReceiver *receiver);
    template <typename Form> void setReceiver(Form *form) { setReceiver(form, form); }

    // Lists the clients like the typed ones, in the order DESCR, EMAIL (then the grid's own
    // sort, when one is chosen), and makes the first one current.
    void findSimilarClients(const QString &name, const QString &phone, const QString &email);

protected:
    void saveProperties(desk::common::FormStorage &storage) override;
    void restoreProperties(desk::common::FormStorage &storage) override;

private:
    void confirm();
    void titleClicked(int column);
    void applySort();
    void chooseColumns();
    void updateConfirm();

    SimilarClientsModel *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_labelNota = nullptr;
    QPushButton *m_buttonConferma = nullptr;
    QPushButton *m_buttonAnnulla = nullptr;

    QString m_sortedField;
    desk::common::SortMarker m_sortMarker = desk::common::SortMarker::None;

    QPointer<QObject> m_receiverForm;
    SimilarClientReceiver *m_receiver = nullptr;
};

} // namespace desk::clients
