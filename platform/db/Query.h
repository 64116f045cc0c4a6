#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>

namespace platform::db {

class Transaction;

enum class StatementKind {
    Select,
    SelectForUpdate,
    Insert,
    Update,
    Delete,
    Ddl,
    ExecProcedure,
    SetGenerator,
    Other,
};

// One SQL statement, prepared in dialect 1 at the first execute() (or prepare()) and kept
// prepared for repeated executions with new parameter values.
//
// Parameters are written ":NAME" (a name may appear several times; the text of strings,
// quoted identifiers and comments is left alone) or "?" (bound by 0-based position); one
// statement uses one style. Values never enter the SQL text. Text is encoded to WIN1252 and
// refused with platform::text::EncodingError when it cannot be (nothing is executed then).
//
// Reading: after execute(), next() moves to each row. Columns are found by position or by
// name (the column alias, or "RELATION.COLUMN"); a name two columns share is an error rather
// than a silent pick. Null reads as 0, empty text or an invalid QDateTime through the typed
// getters; isNull() and value() tell nulls apart.
class Query {
public:
    Query(Transaction &transaction, const QString &sql);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    const QString &sql() const { return m_sql; }
    void prepare();
    StatementKind kind(); // prepares when needed

    // --- parameters (by name, or by 0-based position for "?") ---
    void bindInt(const QString &name, qint32 value);
    void bindSmallInt(const QString &name, qint16 value);
    void bindBigInt(const QString &name, qint64 value);
    void bindDouble(const QString &name, double value);
    // Fixed-point currency with four decimals: the value is rounded to 1/10000 first. A value
    // whose ten-thousandths do not fit 64 bits (or NaN, infinity) throws DbError, binding
    // nothing.
    void bindCurrency(const QString &name, double value);
    void bindTimestamp(const QString &name, const QDateTime &value); // invalid = null
    void bindText(const QString &name, const QString &value);
    // Text for a memo (text blob) parameter; bindText on a blob parameter does the same.
    void bindMemo(const QString &name, const QString &value);
    void bindNull(const QString &name);
    // QVariant: invalid or null = null; int, qlonglong, double, QString, QDateTime, QDate, bool
    // ('S'/'N' is the callers' business, so bool is bound as 1/0).
    void bind(const QString &name, const QVariant &value);

    void bindInt(int position, qint32 value);
    void bindDouble(int position, double value);
    void bindText(int position, const QString &value);
    void bind(int position, const QVariant &value);

    // --- execution ---
    // Runs the statement; for a select, opens its cursor (call next() for each row).
    void execute();
    bool next();
    void close(); // closes an open cursor; the statement stays prepared
    // Rows inserted, updated or deleted by the last execute().
    int rowsAffected() const;

    // --- the current row ---
    int columnCount();
    QString columnName(int column);
    int columnIndex(const QString &name) const; // throws DbError when missing or ambiguous

    bool isNull(int column) const;
    qint32 asInt(int column) const;
    qint64 asBigInt(int column) const;
    double asDouble(int column) const;
    QString asText(int column) const;     // also reads a text blob
    QByteArray asBytes(int column) const; // raw WIN1252 bytes (text or blob)
    // The raw WIN1252 bytes of a CHAR or VARCHAR column of the current row without a copy,
    // valid until the next fetch; false (out untouched) for a null value or another type,
    // which asBytes() reads.
    bool viewBytes(int column, QByteArrayView &out) const;
    QDateTime asTimestamp(int column) const;
    // A TIMESTAMP or DATE column as the engine keeps it, without a QDateTime: days since
    // 17/11/1858 and tenths of a millisecond of that day; false (outputs untouched) for a
    // null value or another type.
    bool timestampParts(int column, qint32 &days, quint32 &tenthsOfMs) const;
    QVariant value(int column) const;

    bool isNull(const QString &name) const { return isNull(columnIndex(name)); }
    qint32 asInt(const QString &name) const { return asInt(columnIndex(name)); }
    qint64 asBigInt(const QString &name) const { return asBigInt(columnIndex(name)); }
    double asDouble(const QString &name) const { return asDouble(columnIndex(name)); }
    QString asText(const QString &name) const { return asText(columnIndex(name)); }
    QByteArray asBytes(const QString &name) const { return asBytes(columnIndex(name)); }
    QDateTime asTimestamp(const QString &name) const { return asTimestamp(columnIndex(name)); }
    QVariant value(const QString &name) const { return value(columnIndex(name)); }

    struct Impl;

private:
    Transaction &m_transaction;
    QString m_sql;
    std::unique_ptr<Impl> m_impl;
};

// "select GEN_ID(<generator>, <step>) from RDB$DATABASE". The name must be an identifier.
qint64 generatorValue(Transaction &transaction, const QString &generator, int step = 1);

// Runs a statement with no result rows in one go (positional "?" values).
int executeStatement(Transaction &transaction, const QString &sql, const QVariantList &values = {});

// The first column of the first row, or an invalid QVariant when there is no row.
QVariant selectValue(Transaction &transaction, const QString &sql, const QVariantList &values = {});

} // namespace platform::db
