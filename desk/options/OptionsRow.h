#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace desk::options {

// The options row (OPZIONI, ID 0) as the database holds it: one value per column, passwords in
// their stored forms; an invalid QVariant is null. Only the columns that the options window
// edits are held (not ID, nor AGG_DB, which the update check keeps).
class OptionsRow {
public:
    // The edited columns, in the table's order.
    static const QStringList &columns();

    QVariant value(const QString &column) const { return m_values.value(column); }
    void setValue(const QString &column, const QVariant &value) { m_values.insert(column, value); }

    // Null equals only null; numbers compare as numbers, anything else as text.
    static bool sameValue(const QVariant &a, const QVariant &b);
    // The columns whose values differ from those of `other`, in the table's order.
    QStringList differingColumns(const OptionsRow &other) const;

private:
    QHash<QString, QVariant> m_values;
};

} // namespace desk::options
