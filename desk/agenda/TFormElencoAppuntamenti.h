#pragma once

#include "desk/agenda/AppointmentStore.h"
#include "desk/common/ChildForm.h"
#include "desk/common/FormStorage.h"
#include "platform/export/ExportFormat.h"

class QAction;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace desk::agenda {

class AppointmentListModel;

// "Elenco Appuntamenti": the appointments of one listing, one client or one request in a grid,
// from which the user jumps to an appointment in the agenda, prints the list or exports it.
// Opened by the searches through openChildForm() followed by one of the three openers.
class TFormElencoAppuntamenti : public desk::common::ChildForm {
    Q_OBJECT

public:
    explicit TFormElencoAppuntamenti(QWidget *parent = nullptr);

    // The size the form opens with.
    QSize sizeHint() const override { return {820, 440}; }

    // The openers. The form remembers which record it shows: the same record again changes
    // nothing, another record (of any kind) is read afresh. An ID of 0 closes the form when it
    // shows a record, and does nothing on a form that shows none yet.
    void listAppointmentsOfListing(int listingId);
    void listAppointmentsOfClient(int clientId);
    void listAppointmentsOfRequest(int requestId);

    AppointmentOwner shownOwner() const { return m_owner; }
    int shownId() const { return m_id; }
    QString title() const;
    int rowCount() const;

    // "Mostra in Agenda": the agenda on the selected appointment's start.
    void showInAgenda();
    // "Stampa Elenco": the report's preview, rows in the grid's order.
    void printList();
    // The export items.
    void exportList(platform::gridexport::ExportFormat format);
    // "Scelta Colonne", from the grid's top-left cell: at least one column stays visible.
    void chooseColumns();

protected:
    void saveProperties(desk::common::FormStorage &storage) override;
    void restoreProperties(desk::common::FormStorage &storage) override;
    void showEvent(QShowEvent *event) override;

private:
    void list(AppointmentOwner owner, int id);
    void updateButtons();
    void titleClicked(int column);
    void applySort();

    AppointmentOwner m_owner = AppointmentOwner::None;
    int m_id = 0;
    AppointmentListModel *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    QTableView *m_grid = nullptr;
    QLineEdit *m_title = nullptr;
    QPushButton *m_showButton = nullptr;
    QPushButton *m_printButton = nullptr;
    QAction *m_showAction = nullptr;
    QString m_sortedField;
    desk::common::SortMarker m_sortMarker = desk::common::SortMarker::None;
    bool m_frameFixed = false;
};

} // namespace desk::agenda
