#pragma once

#include <QWidget>

class QAbstractItemView;
class QLabel;
class QToolButton;

namespace desk::media {

// The navigator under a gallery grid: first, previous, the current record's number and the
// record count, next, last. It moves the grid's current row and follows it.
class MediaNavigator : public QWidget {
    Q_OBJECT

public:
    // `view` must have its model set; the navigator follows model resets.
    explicit MediaNavigator(QAbstractItemView *view, QWidget *parent = nullptr);

private:
    void moveTo(int row);
    void refresh();
    int currentRow() const;
    int rowCount() const;

    QAbstractItemView *m_view = nullptr;
    QToolButton *m_first = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_last = nullptr;
    QLabel *m_position = nullptr;
};

} // namespace desk::media
