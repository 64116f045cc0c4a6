#pragma once

#include <QListWidget>

#include <functional>

namespace outbound::sheets {

// The selection forms' check list in two columns: one item per record, its text shown, its ID
// kept; "Seleziona Tutto", "Deseleziona Tutto" and "Inverti Selezione" act on every item.
class SelectionList : public QListWidget {
    Q_OBJECT

public:
    explicit SelectionList(QWidget *parent = nullptr);

    void setItems(const QList<std::pair<int, QString>> &items);
    // The buttons "Seleziona Tutto", "Deseleziona Tutto" and "Inverti Selezione".
    void checkAll();
    void uncheckAll();
    void invertChecks();
    // The IDs of the checked items, in list order.
    QList<int> checkedIds() const;
    // Checks the item of `id`; false when there is none.
    bool check(int id, bool checked = true);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Every item checked or not, as `checked` answers for its state.
    void setAllChecked(const std::function<bool(bool wasChecked)> &checked);
    void fitColumns();
};

} // namespace outbound::sheets
