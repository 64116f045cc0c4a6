#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractItemView;
class QLabel;
class QToolButton;

namespace desk::searches {

// The record navigator under a search grid: first, prior, the current record's number, the
// record count, next, last. It moves the grid's current row and follows the grid's rows and
// current row (filters, sorts, reloads). The view must have its model and selection model
// set before the navigator is made.
class RecordNavigator : public QWidget {
    Q_OBJECT

public:
    explicit RecordNavigator(QAbstractItemView *view, QWidget *parent = nullptr);

    // The current record's number from 1 (0 when there is none) and the record count.
    int recordNumber() const;
    int recordCount() const;

    void first();
    void prior();
    void next();
    void last();

private:
    void moveTo(int row);
    void refresh();

    QPointer<QAbstractItemView> m_view;
    QToolButton *m_first = nullptr;
    QToolButton *m_prior = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_last = nullptr;
    QLabel *m_number = nullptr;
    QLabel *m_count = nullptr;
};

} // namespace desk::searches
