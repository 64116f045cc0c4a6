/*
 * Builds the export tests' reference table and a QStandardItemModel holding the same texts, so
 * that what an exporter writes can be compared with what went in. The first row of the table is
 * the header.
 */
#include "tests/platform/export/SampleGrid.h"

#include <QStandardItemModel>

namespace tests {

QList<QStringList> sampleTable()
{
    return {
        {QStringLiteral("Descrizione"), QStringLiteral("Città"), QStringLiteral("Note"),
         QStringLiteral("Prezzo €")},
        {QStringLiteral("Villa \"Il Poggio\""), QStringLiteral("Forlì"),
         QStringLiteral("Rossi & Figli"), QStringLiteral("<script>alert('x')</script>")},
        {QStringLiteral("Attico; vista mare, 3 locali"), QStringLiteral("Città di Castello"),
         QStringLiteral("riga uno\nriga due"), QString()},
        {QStringLiteral("  spazi ai lati  "), QStringLiteral("Perché no"),
         QStringLiteral("50% > 30% < 80% &amp;"), QStringLiteral("un'occasione")},
    };
}

std::unique_ptr<QStandardItemModel> sampleModel()
{
    const QList<QStringList> table = sampleTable();
    auto model =
        std::make_unique<QStandardItemModel>(int(table.size()) - 1, int(table.first().size()));
    model->setHorizontalHeaderLabels(table.first());
    for (int r = 1; r < table.size(); ++r) {
        for (int c = 0; c < table.at(r).size(); ++c)
            model->setItem(r - 1, c, new QStandardItem(table.at(r).at(c)));
    }
    return model;
}

} // namespace tests
