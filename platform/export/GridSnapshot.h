#pragma once

#include <QList>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class QAbstractItemModel;

namespace platform::gridexport {

// What a grid shows, copied out of its model so that the exporters never touch a view: the
// captions of the exported columns and, for every row, the cell of each such column.
//
// A cell has its display text (what the grid paints) and its value: the model's own
// Qt::DisplayRole value. A model that wants numbers and dates to stay numbers and dates in a
// spreadsheet returns them typed for that role; a model that returns formatted text gets text
// cells everywhere (a code shown as its description never turns into the code).
class GridSnapshot {
public:
    struct Cell {
        QString text;
        QVariant value;
    };
    using Row = std::vector<Cell>;

    // Reads every row under `parent` (fetching the rest of a model that loads lazily) for the
    // given columns, which are logical column numbers in the order they are to be written: the
    // caller passes the visible columns in their visual order. Column numbers outside the model
    // are skipped. Captions are the model's horizontal header texts.
    static GridSnapshot fromModel(QAbstractItemModel &model, const QList<int> &columns,
                                  const QModelIndex &parent = QModelIndex());

    // The text a grid shows for a value, in the default locale, the way Qt's item views
    // format it: numbers with the locale's separators, dates, times and date-times in the
    // locale's short format, everything else as its text.
    static QString displayText(const QVariant &value);

    const QStringList &captions() const { return m_captions; }
    const std::vector<Row> &rows() const { return m_rows; }
    int columnCount() const { return int(m_captions.size()); }
    int rowCount() const { return int(m_rows.size()); }

    void setCaptions(const QStringList &captions) { m_captions = captions; }
    // A row must have one cell per caption.
    void appendRow(Row row);

private:
    QStringList m_captions;
    std::vector<Row> m_rows;
};

} // namespace platform::gridexport
