#pragma once

#include <QListWidget>

namespace outbound::sheets {

// The selection forms' check list in two columns: one item per record, its text shown, its ID
// kept; "Seleziona Tutto", "Deseleziona Tutto" and "Inverti Selezione" act on every item.
class SelectionList : public QListWidget {
    Q_OBJECT

public:
    explicit SelectionList(QWidget *parent = nullptr);

    void setItems(const QList<std::pair<int, QString>> &items);
    // The buttons' tags: 1 checks, 0 unchecks, 2 inverts every item.
    void setAllChecked(int tag);
    // The IDs of the checked items, in list order.
    QList<int> checkedIds() const;
    // Checks the item of `id`; false when there is none.
    bool check(int id, bool checked = true);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitColumns();
};

} // namespace outbound::sheets
