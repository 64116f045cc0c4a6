#pragma once

#include "outbound/magazines/MagazineSort.h"

#include "desk/common/ChildForm.h"

#include <memory>

class QPushButton;
class QTableView;

namespace platform::db {
class Transaction;
}

namespace outbound::magazines {

class MagazineListModel;

// The magazine list (object name "FormGestioneRiviste", caption "Gestione Riviste"): every
// magazine in a grid sorted by its titles (MagazineSort), the editor opened on a new or the
// current magazine, and the deletion of a magazine with its queue. Reads and deletes in its
// own read-committed transaction; a deletion is committed at once.
class TFormGestioneRiviste : public desk::common::ChildForm {
    Q_OBJECT

public:
    explicit TFormGestioneRiviste(QWidget *parent = nullptr);
    ~TFormGestioneRiviste() override;

    // ReloadMagazines: reads the list again in the current order and returns to the magazine
    // that was current (the first row when it is gone).
    void reloadMagazines();
    // UpdateMagazineButtons: "Modifica Rivista" and "Elimina Rivista" work when there is a
    // magazine.
    void updateMagazineButtons();
    // Makes the magazine current; false when it is not in the list.
    bool locateMagazine(int magazineId);
    // The current magazine's ID, 0 when none.
    int currentMagazineId() const;
    // What a save of the magazine editor does to the list, when it is open: ReloadMagazines,
    // the saved magazine made current, UpdateMagazineButtons.
    static void magazineSaved(int magazineId);

    // "Nuova Rivista", "Modifica Rivista" (and the grid's double click), "Elimina Rivista".
    void newMagazine();
    void editCurrentMagazine();
    void deleteCurrentMagazine();
    // A click on the title of a column of the grid.
    void titleClicked(int column);

    QTableView *grid() const { return m_grid; }
    const MagazineSort &sort() const { return m_sort; }

protected:
    void firstShowing() override;

private:
    void formShow();
    void showMarkers();
    void setCurrentRow(int row);

    std::unique_ptr<platform::db::Transaction> m_transaction;
    MagazineSort m_sort;
    MagazineListModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
};

} // namespace outbound::magazines
