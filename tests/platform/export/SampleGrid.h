#pragma once

#include <QList>
#include <QStringList>

#include <memory>

class QStandardItemModel;

namespace tests {

// The table that export tests write and read back: the header row first, then cells with an
// accented word, an ampersand, quotes, a line break, a "<script>", the CSV separator, blanks
// at the ends of a text and an empty cell.
QList<QStringList> sampleTable();

// sampleTable() as a model: its header row as the horizontal header, its rows as texts.
std::unique_ptr<QStandardItemModel> sampleModel();

} // namespace tests
