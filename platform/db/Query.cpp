/*
 * Runs one SQL statement inside a Transaction and reads its results. The constructor parses the
 * markers, maps each marker to one value slot per distinct name, and registers the Impl with its
 * transaction. Bind calls fill the slots. The statement is prepared on first use: it starts the
 * transaction, prepares the statement and copies the output metadata into Column records and a
 * name index. execute builds an input message whose metadata follows the bound kinds, then either
 * opens a cursor or runs the statement at once; next() moves the current row into outBuffer, and
 * the as* readers decode typed fields from it by offset. The transaction reaches its queries
 * through queryDropCursor and queryForgetStatement.
 */
#include "Query.h"

#include "Database.h"
#include "DbError.h"
#include "Internals.h"
#include "SqlParameters.h"
#include "Transaction.h"

#include "platform/text/Cp1252.h"

#include <ibase.h>

#include <QDebug>
#include <QHash>
#include <QScopeGuard>

#include <cmath>
#include <cstring>
#include <vector>

namespace platform::db {

namespace {

constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetWin1252 = 53;
// Marks a name in columnByName that more than one column answers to; it is negative, so it can
// never be a real column index.
constexpr int kAmbiguous = -2;
// The longest text a non-blob parameter can carry: a VARCHAR's length is a 16-bit count
// and Firebird caps it at 32,765 bytes. A longer text would wrap round in the message and
// arrive cut, or (through a server) as null together with the parameters after it.
constexpr qsizetype kMaxVaryingBytes = 32765;

// One bound parameter slot. kind picks the field that holds the value: integer serves Int, Short
// and BigInt. Unset and Null are both sent as NULL.
struct Value {
    enum Kind { Unset, Null, Int, Short, BigInt, Double, Timestamp, Text } kind = Unset;
    qint64 integer = 0;
    double number = 0;
    ISC_TIMESTAMP timestamp{};
    QByteArray bytes;
};

// Copy of one output column's metadata. offset and nullOffset locate the value and its null
// indicator inside outBuffer.
struct Column {
    unsigned type = 0;
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    QString alias;
    QString qualified; // RELATION.FIELD
};

// Message buffers hold doubles and 64-bit integers: keep them 8-byte aligned.
class Buffer {
public:
    // Rounds up to whole 8-byte words and zeroes them: 13 bytes gives 2 words, 16 bytes.
    void resize(unsigned bytes) { m_words.assign((bytes + 7) / 8, 0); }
    unsigned char *data() { return reinterpret_cast<unsigned char *>(m_words.data()); }
    const unsigned char *data() const
    {
        return reinterpret_cast<const unsigned char *>(m_words.data());
    }

private:
    std::vector<quint64> m_words;
};

// memcpy reads from a raw message offset without assuming its alignment or type.
template <class T> T load(const unsigned char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T> void store(unsigned char *p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

// scale is the power of ten of a NUMERIC or DECIMAL column: 12345 with scale -2 gives 123.45.
double scaled(qint64 value, int scale)
{
    return scale == 0 ? double(value) : double(value) * std::pow(10.0, scale);
}

// The engine's time fraction is in ten-thousandths of a second, so milliseconds are multiplied by
// 10: 12:00:00.250 gives 2500.
ISC_TIMESTAMP encodeTimestamp(const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    ISC_TIMESTAMP ts;
    ts.timestamp_date =
        fb::util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
    ts.timestamp_time = fb::util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()),
                                               unsigned(t.second()), unsigned(t.msec()) * 10);
    return ts;
}

QDate decodeDate(ISC_DATE date)
{
    unsigned y = 0, m = 0, d = 0;
    fb::util()->decodeDate(date, &y, &m, &d);
    return QDate(int(y), int(m), int(d));
}

// Dividing the fraction by 10 drops its last digit, so a stored 2507 reads back as 250 ms.
QTime decodeTime(ISC_TIME time)
{
    unsigned h = 0, mi = 0, s = 0, f = 0;
    fb::util()->decodeTime(time, &h, &mi, &s, &f);
    return QTime(int(h), int(mi), int(s), int(f / 10));
}

// Any statement type not listed here, such as a commit, comes back as Other.
StatementKind kindOf(unsigned type)
{
    switch (type) {
    case isc_info_sql_stmt_select:
        return StatementKind::Select;
    case isc_info_sql_stmt_select_for_upd:
        return StatementKind::SelectForUpdate;
    case isc_info_sql_stmt_insert:
        return StatementKind::Insert;
    case isc_info_sql_stmt_update:
        return StatementKind::Update;
    case isc_info_sql_stmt_delete:
        return StatementKind::Delete;
    case isc_info_sql_stmt_ddl:
        return StatementKind::Ddl;
    case isc_info_sql_stmt_exec_procedure:
        return StatementKind::ExecProcedure;
    case isc_info_sql_stmt_set_generator:
        return StatementKind::SetGenerator;
    default:
        return StatementKind::Other;
    }
}

} // namespace

// Per-query state, kept apart from Query so the Transaction can reach it through queryDropCursor
// and queryForgetStatement.
struct Query::Impl {
    Transaction &transaction;
    ParsedSql parsed;
    QByteArray sqlBytes;
    // Null until prepare() succeeds, and again after a failed prepare or a forgotten statement;
    // prepare() uses it to tell whether work is needed.
    Firebird::IStatement *statement = nullptr;
    unsigned type = 0;

    Firebird::IMessageMetadata *inMeta = nullptr;
    // For "A = :X or B = :X", the markers are X and X, names is [X] and markerToValue is [0, 0],
    // so one bind serves both.
    QStringList names;              // distinct parameter names
    std::vector<int> markerToValue; // per "?" marker
    std::vector<Value> values;      // per distinct name

    Firebird::IMessageMetadata *outMeta = nullptr;
    std::vector<Column> columns;
    // Each fetch overwrites it, and so does a statement that returns a single row; field() reads
    // the current row from here.
    Buffer outBuffer;
    // Keys are upper-cased aliases and RELATION.FIELD names; the value is a column index or
    // kAmbiguous.
    QHash<QString, int> columnByName;

    Firebird::IResultSet *cursor = nullptr;
    // One status for every fetch of the cursor: a fresh one per row costs an allocation.
    std::unique_ptr<fb::Status> fetchStatus;
    // Set when execute() received its one output row directly; next() then returns that row once
    // without fetching.
    bool singletonPending = false;
    // field() refuses any read while this is false, so values are read only after next() has
    // returned true.
    bool hasRow = false;
    int affected = 0;

    explicit Impl(Transaction &t) : transaction(t) {}

    Firebird::IAttachment *attachment() const
    {
        return transaction.database().impl()->requireAttachment();
    }

    // ":NAME", or the 1-based number of a "?" marker, for messages.
    QString parameterName(unsigned marker) const
    {
        const QString &name = names[markerToValue[size_t(marker)]];
        // Messages number positional markers from 1, so the first "?" shows as 1.
        return parsed.positional ? QString::number(marker + 1) : QLatin1Char(':') + name;
    }

    Value &valueFor(const QString &name)
    {
        // Names are stored upper-cased, so :id and :ID reach the same slot; an unknown name throws
        // before any slot changes.
        const qsizetype i = names.indexOf(name.toUpper());
        if (i < 0)
            throw DbError(QStringLiteral("Il parametro :%1 non esiste nell'istruzione: %2")
                              .arg(name, parsed.sql));
        return values[size_t(i)];
    }

    void prepare();
    void releaseMetadata();
    void closeCursor();
    void execute();
    Firebird::IMessageMetadata *buildInput(Buffer &buffer);
    const Column &column(int index) const;
    const unsigned char *field(int index) const; // null when the value is null
    QByteArray readBlob(ISC_QUAD id) const;
};

// Clears the pointers and the column caches, so a second call releases nothing and the next
// prepare rebuilds everything.
void Query::Impl::releaseMetadata()
{
    if (inMeta)
        inMeta->release();
    if (outMeta)
        outMeta->release();
    inMeta = nullptr;
    outMeta = nullptr;
    columns.clear();
    columnByName.clear();
}

void Query::Impl::prepare()
{
    // Prepared once: later calls, and the column queries that call this, cost nothing.
    if (statement)
        return;
    // Preparing needs a live transaction handle, so the transaction is started before its handle
    // is read.
    transaction.start();
    Firebird::IAttachment *att = attachment();
    Firebird::ITransaction *tra = transaction.impl()->handle;
    statement = fb::call([&](auto *st) {
        return att->prepare(st, tra, unsigned(sqlBytes.size()), sqlBytes.constData(), 1,
                            Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    });
    try {
        fb::call([&](auto *st) {
            type = statement->getType(st);
            inMeta = statement->getInputMetadata(st);
            outMeta = statement->getOutputMetadata(st);
            const unsigned count = outMeta->getCount(st);
            columns.resize(count);
            for (unsigned i = 0; i < count; ++i) {
                Column &c = columns[i];
                // Clearing the low bit removes the nullable flag from the type code, so a nullable
                // SQL_LONG compares equal to SQL_LONG.
                c.type = outMeta->getType(st, i) & ~1u;
                c.subType = outMeta->getSubType(st, i);
                c.scale = outMeta->getScale(st, i);
                c.length = outMeta->getLength(st, i);
                c.charset = outMeta->getCharSet(st, i);
                c.offset = outMeta->getOffset(st, i);
                c.nullOffset = outMeta->getNullOffset(st, i);
                // Upper-cased so that columnIndex matches names regardless of case.
                c.alias = QString::fromUtf8(outMeta->getAlias(st, i)).toUpper();
                const QString relation = QString::fromUtf8(outMeta->getRelation(st, i));
                // An expression column has no relation, so it can be found only by its alias.
                if (!relation.isEmpty())
                    c.qualified =
                        (relation + QLatin1Char('.') + QString::fromUtf8(outMeta->getField(st, i)))
                            .toUpper();
            }
            // The output buffer is sized once per prepare and then reused by every fetch.
            outBuffer.resize(outMeta->getMessageLength(st));
        });
        // A parse that finds a different number of markers than the engine would bind parameters
        // to the wrong places, so the statement is refused.
        if (unsigned(parsed.markers.size()) !=
            fb::call([&](auto *st) { return inMeta->getCount(st); }))
            throw DbError(
                QStringLiteral("Numero di parametri inatteso nell'istruzione: %1").arg(parsed.sql));
    } catch (...) {
        // Any failure undoes the prepare: the metadata is dropped and the statement freed, or only
        // released if free fails. The statement is then reset, so a later call tries again, and
        // the first error is rethrown.
        releaseMetadata();
        fb::Status status;
        try {
            statement->free(status.get());
        } catch (const Firebird::FbException &) {
            statement->release();
        }
        statement = nullptr;
        throw;
    }
    // A key reached from two different columns becomes kAmbiguous: "select A.ID, B.ID" makes ID
    // ambiguous, while A.ID and B.ID stay usable. An alias equal to its own qualified name hits
    // the same index and stays valid.
    for (int i = 0; i < int(columns.size()); ++i) {
        for (const QString &key : {columns[size_t(i)].alias, columns[size_t(i)].qualified}) {
            if (key.isEmpty())
                continue;
            auto it = columnByName.find(key);
            if (it == columnByName.end())
                columnByName.insert(key, i);
            else if (*it != i)
                *it = kAmbiguous;
        }
    }
}

void Query::Impl::closeCursor()
{
    // Row state is reset even when no cursor is open, so a pending singleton row is dropped as
    // well.
    hasRow = false;
    singletonPending = false;
    if (!cursor)
        return;
    fb::Status status;
    try {
        cursor->close(status.get());
    } catch (const Firebird::FbException &) {
        // If close fails, release still drops the handle; either way the cursor pointer is
        // cleared.
        cursor->release();
    }
    cursor = nullptr;
}

// Returns null when the statement has no markers; otherwise it returns metadata fitted to the
// bound kinds, with buffer filled, and the caller must release it.
Firebird::IMessageMetadata *Query::Impl::buildInput(Buffer &buffer)
{
    const unsigned count = unsigned(parsed.markers.size());
    if (count == 0)
        return nullptr;
    Firebird::IAttachment *att = attachment();
    Firebird::ITransaction *tra = transaction.impl()->handle;
    // Refused before anything is sent or a blob is made for an earlier parameter.
    fb::call([&](auto *st) {
        for (unsigned i = 0; i < count; ++i) {
            const Value &v = values[size_t(markerToValue[i])];
            // Only text over 32,765 bytes bound to a parameter that is not a BLOB is refused; blob
            // parameters take any length.
            if (v.kind != Value::Text || v.bytes.size() <= kMaxVaryingBytes ||
                (inMeta->getType(st, i) & ~1u) == SQL_BLOB)
                continue;
            throw DbError(QStringLiteral("Il testo per il parametro %1 è lungo %2 caratteri: un "
                                         "campo di testo ne accetta al massimo %3. Nulla è "
                                         "stato salvato.")
                              .arg(parameterName(i))
                              .arg(v.bytes.size())
                              .arg(kMaxVaryingBytes));
        }
    });
    // The builder starts from the described metadata. Each bound kind overrides the type, while
    // Unset and Null keep the described type and are sent through the null indicator alone.
    return fb::call([&](auto *st) {
        Firebird::IMetadataBuilder *builder = inMeta->getBuilder(st);
        // Indexed by marker: each text bound to a BLOB parameter gets the id of the blob made for
        // it.
        std::vector<ISC_QUAD> blobs(count);
        try {
            for (unsigned i = 0; i < count; ++i) {
                const Value &v = values[size_t(markerToValue[i])];
                const unsigned described = inMeta->getType(st, i) & ~1u;
                switch (v.kind) {
                case Value::Unset:
                case Value::Null:
                    break;
                case Value::Int:
                    builder->setType(st, i, SQL_LONG);
                    builder->setLength(st, i, 4);
                    builder->setScale(st, i, 0);
                    break;
                case Value::Short:
                    builder->setType(st, i, SQL_SHORT);
                    builder->setLength(st, i, 2);
                    builder->setScale(st, i, 0);
                    break;
                case Value::BigInt:
                    builder->setType(st, i, SQL_INT64);
                    builder->setLength(st, i, 8);
                    builder->setScale(st, i, 0);
                    break;
                case Value::Double:
                    builder->setType(st, i, SQL_DOUBLE);
                    builder->setLength(st, i, 8);
                    builder->setScale(st, i, 0);
                    break;
                case Value::Timestamp:
                    builder->setType(st, i, SQL_TIMESTAMP);
                    builder->setLength(st, i, 8);
                    builder->setScale(st, i, 0);
                    break;
                case Value::Text:
                    // The text is written as a new blob in 32,768-byte segments: 70,000 bytes go
                    // as 32,768, 32,768 and 4,464.
                    if (described == SQL_BLOB) {
                        Firebird::IBlob *blob = att->createBlob(st, tra, &blobs[i], 0, nullptr);
                        try {
                            constexpr qsizetype kSegment = 32768;
                            for (qsizetype at = 0; at < v.bytes.size(); at += kSegment) {
                                const qsizetype len = qMin(kSegment, v.bytes.size() - at);
                                blob->putSegment(st, unsigned(len), v.bytes.constData() + at);
                            }
                            blob->close(st);
                        } catch (...) {
                            blob->release();
                            throw;
                        }
                    } else {
                        // An OCTETS parameter keeps its character set so the bytes pass unchanged;
                        // any other gets WIN1252, matching the bytes from encodeCp1252.
                        const unsigned cs = inMeta->getCharSet(st, i) == kCharsetOctets
                                                ? kCharsetOctets
                                                : kCharsetWin1252;
                        builder->setType(st, i, SQL_VARYING);
                        // The declared length is at least 1, even for an empty text, whose stored
                        // length word is 0.
                        builder->setLength(st, i, unsigned(qMax<qsizetype>(1, v.bytes.size())));
                        builder->setCharSet(st, i, cs);
                        builder->setScale(st, i, 0);
                    }
                    break;
                }
            }
        } catch (...) {
            builder->release();
            throw;
        }
        // getMetadata works out each parameter's offset and the message length; the builder is no
        // longer needed after it.
        Firebird::IMessageMetadata *meta = builder->getMetadata(st);
        builder->release();
        try {
            buffer.resize(meta->getMessageLength(st));
            unsigned char *b = buffer.data();
            for (unsigned i = 0; i < count; ++i) {
                const Value &v = values[size_t(markerToValue[i])];
                unsigned char *p = b + meta->getOffset(st, i);
                const bool isNull = v.kind == Value::Unset || v.kind == Value::Null;
                // Every marker gets its null indicator: -1 for Unset or Null, 0 otherwise.
                store<short>(b + meta->getNullOffset(st, i), isNull ? -1 : 0);
                switch (v.kind) {
                case Value::Unset:
                case Value::Null:
                    break;
                case Value::Int:
                    store<qint32>(p, qint32(v.integer));
                    break;
                case Value::Short:
                    store<qint16>(p, qint16(v.integer));
                    break;
                case Value::BigInt:
                    store<qint64>(p, v.integer);
                    break;
                case Value::Double:
                    store<double>(p, v.number);
                    break;
                case Value::Timestamp:
                    store<ISC_TIMESTAMP>(p, v.timestamp);
                    break;
                case Value::Text:
                    // A text parameter described as BLOB kept that type in the built metadata, so
                    // its slot holds the blob id made above.
                    if ((meta->getType(st, i) & ~1u) == SQL_BLOB) {
                        store<ISC_QUAD>(p, blobs[i]);
                    } else {
                        // VARYING layout: a 2-byte length followed by the bytes. The check above
                        // keeps the length at or below 32,765, so it fits the 16-bit count.
                        store<quint16>(p, quint16(v.bytes.size()));
                        std::memcpy(p + 2, v.bytes.constData(), size_t(v.bytes.size()));
                    }
                    break;
                }
            }
        } catch (...) {
            meta->release();
            throw;
        }
        return meta;
    });
}

void Query::Impl::execute()
{
    prepare();
    // An earlier execution's cursor or pending row is dropped, so each execution starts a fresh
    // result.
    closeCursor();
    if (type == isc_info_sql_stmt_start_trans || type == isc_info_sql_stmt_commit ||
        type == isc_info_sql_stmt_rollback)
        throw DbError(QStringLiteral("Le transazioni si gestiscono con Transaction, non con "
                                     "un'istruzione SQL."));
    // prepare() skips its own start() once the statement is prepared, so start() is called on
    // every execution.
    transaction.start();
    Firebird::ITransaction *tra = transaction.impl()->handle;
    Buffer inBuffer;
    Firebird::IMessageMetadata *meta = buildInput(inBuffer);
    // The input metadata is released when execute returns, including when it throws.
    const auto releaseMeta = qScopeGuard([&] {
        if (meta)
            meta->release();
    });
    affected = 0;
    fb::call([&](auto *st) {
        // Selects open a cursor and return their rows through next(). Any other statement runs at
        // once; if it has output columns, its single row lands in outBuffer and next() hands it
        // out once.
        if (type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd) {
            cursor = statement->openCursor(st, tra, meta, inBuffer.data(), outMeta, 0);
        } else {
            const bool returnsRow = !columns.empty();
            statement->execute(st, tra, meta, meta ? inBuffer.data() : nullptr,
                               returnsRow ? outMeta : nullptr,
                               returnsRow ? outBuffer.data() : nullptr);
            singletonPending = returnsRow;
            affected = int(statement->getAffectedRecords(st));
        }
    });
}

const Column &Query::Impl::column(int index) const
{
    // Rejects negative indexes and indexes at or past the column count with a message that names
    // the statement.
    if (index < 0 || index >= int(columns.size()))
        throw DbError(QStringLiteral("Colonna %1 inesistente nell'istruzione: %2")
                          .arg(index)
                          .arg(parsed.sql));
    return columns[size_t(index)];
}

const unsigned char *Query::Impl::field(int index) const
{
    const Column &c = column(index);
    // A column can be read only while a row is current, that is after next() returned true and
    // before the cursor closed.
    if (!hasRow)
        throw DbError(QStringLiteral("Nessuna riga corrente nell'istruzione: %1").arg(parsed.sql));
    const unsigned char *b = outBuffer.data();
    // A non-zero null indicator means SQL NULL, reported to callers as a null pointer.
    if (load<short>(b + c.nullOffset) != 0)
        return nullptr;
    return b + c.offset;
}

QByteArray Query::Impl::readBlob(ISC_QUAD id) const
{
    Firebird::IAttachment *att = attachment();
    Firebird::ITransaction *tra = transaction.impl()->handle;
    // A blob id is readable only inside a live transaction, so reading after commit or rollback is
    // refused with a clear message.
    if (!tra)
        throw DbError(QStringLiteral("La transazione è terminata prima della lettura del testo."));
    return fb::call([&](auto *st) {
        Firebird::IBlob *blob = att->openBlob(st, tra, &id, 0, nullptr);
        QByteArray data;
        try {
            char chunk[32768];
            for (;;) {
                unsigned length = 0;
                const int r = blob->getSegment(st, sizeof chunk, chunk, &length);
                // RESULT_SEGMENT means only part of a segment fitted in the chunk, so reading goes
                // on; any other result, such as the end of the blob, ends the loop.
                if (r != Firebird::IStatus::RESULT_OK && r != Firebird::IStatus::RESULT_SEGMENT)
                    break;
                data.append(chunk, qsizetype(length));
            }
            blob->close(st);
        } catch (...) {
            blob->release();
            throw;
        }
        return data;
    });
}

void queryDropCursor(Query::Impl *q)
{
    // Used when the transaction ends: the cursor is closed like an explicit close().
    q->closeCursor();
}

void queryForgetStatement(Query::Impl *q)
{
    // Used when the attachment is going away: handles are only released, with no close or free
    // call as in closeCursor and the destructor.
    if (q->cursor) {
        q->cursor->release();
        q->cursor = nullptr;
    }
    q->hasRow = false;
    q->singletonPending = false;
    q->releaseMetadata();
    if (q->statement)
        q->statement->release();
    q->statement = nullptr;
}

// ---------------------------------------------------------------------------------------------

Query::Query(Transaction &transaction, const QString &sql)
    : m_transaction(transaction), m_sql(sql), m_impl(std::make_unique<Impl>(transaction))
{
    // Parsing happens once, here; sqlBytes is the text sent to prepare, so text that encodeCp1252
    // refuses fails at construction.
    m_impl->parsed = parseParameters(sql);
    m_impl->sqlBytes = text::encodeCp1252(m_impl->parsed.sql);
    // Each marker joins names only the first time it appears; repeats point to the same slot.
    for (const QString &marker : std::as_const(m_impl->parsed.markers)) {
        qsizetype i = m_impl->names.indexOf(marker);
        if (i < 0) {
            m_impl->names.append(marker);
            i = m_impl->names.size() - 1;
        }
        m_impl->markerToValue.push_back(int(i));
    }
    m_impl->values.resize(size_t(m_impl->names.size()));
    // Registered so that the transaction's end reaches this query's cursor and statement.
    transaction.impl()->queries.insert(m_impl.get());
}

Query::~Query()
{
    // Unregistered first, so the transaction no longer reaches an Impl that is being destroyed.
    m_transaction.impl()->queries.erase(m_impl.get());
    m_impl->closeCursor();
    m_impl->releaseMetadata();
    if (m_impl->statement) {
        fb::Status status;
        try {
            m_impl->statement->free(status.get());
        } catch (const Firebird::FbException &) {
            m_impl->statement->release();
        }
    }
}

void Query::prepare()
{
    m_impl->prepare();
}

StatementKind Query::kind()
{
    // Preparing is enough to learn the kind; nothing is executed.
    m_impl->prepare();
    return kindOf(m_impl->type);
}

void Query::bindInt(const QString &name, qint32 value)
{
    // Binding again overwrites the slot; execute() sends whatever each slot holds at that moment.
    Value &v = m_impl->valueFor(name);
    v.kind = Value::Int;
    v.integer = value;
}

void Query::bindSmallInt(const QString &name, qint16 value)
{
    Value &v = m_impl->valueFor(name);
    v.kind = Value::Short;
    v.integer = value;
}

void Query::bindBigInt(const QString &name, qint64 value)
{
    Value &v = m_impl->valueFor(name);
    v.kind = Value::BigInt;
    v.integer = value;
}

void Query::bindDouble(const QString &name, double value)
{
    Value &v = m_impl->valueFor(name);
    v.kind = Value::Double;
    v.number = value;
}

// Example: 12.34567 becomes 123456.7 ten-thousandths, llround gives 123457, and 12.3457 is bound
// as a double.
void Query::bindCurrency(const QString &name, double value)
{
    // The engine's currency is a 64-bit count of ten-thousandths; beyond it llround gives no
    // defined value (a huge price came back sign-flipped), so such a value is refused here.
    const double tenThousandths = value * 10000.0;
    constexpr double kBeyond = 9223372036854775808.0; // 2^63
    if (!std::isfinite(tenThousandths) || std::fabs(tenThousandths) >= kBeyond)
        throw DbError(QStringLiteral("L'importo %1 di %2 è fuori dall'intervallo degli importi "
                                     "che il database può memorizzare.")
                          .arg(QString::number(value, 'f', 2), name));
    bindDouble(name, double(std::llround(tenThousandths)) / 10000.0);
}

void Query::bindTimestamp(const QString &name, const QDateTime &value)
{
    // An invalid date-time is bound as NULL rather than as an encoded value.
    if (!value.isValid())
        return bindNull(name);
    Value &v = m_impl->valueFor(name);
    v.kind = Value::Timestamp;
    v.timestamp = encodeTimestamp(value);
}

void Query::bindText(const QString &name, const QString &value)
{
    // Encoding comes first, so a text that cannot be encoded leaves the slot as it was.
    QByteArray bytes = text::encodeCp1252(value); // refuses before anything is stored
    Value &v = m_impl->valueFor(name);
    v.kind = Value::Text;
    v.bytes = std::move(bytes);
}

void Query::bindMemo(const QString &name, const QString &value)
{
    // Same as bindText: buildInput chooses blob or VARYING from the parameter's described type.
    bindText(name, value);
}

void Query::bindNull(const QString &name)
{
    Value &v = m_impl->valueFor(name);
    // Clears every field first, so no earlier value lingers behind the Null kind.
    v = Value{};
    v.kind = Value::Null;
}

void Query::bind(const QString &name, const QVariant &value)
{
    // An invalid or null variant binds NULL.
    if (!value.isValid() || value.isNull())
        return bindNull(name);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return bindInt(name, value.toInt());
    case QMetaType::Bool:
        return bindInt(name, value.toBool() ? 1 : 0);
    // UInt goes through BigInt because its values can exceed qint32.
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return bindBigInt(name, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bindDouble(name, value.toDouble());
    case QMetaType::QDateTime:
        return bindTimestamp(name, value.toDateTime());
    case QMetaType::QDate:
        // A date alone is bound as a timestamp at the start of that day.
        return bindTimestamp(name, value.toDate().startOfDay());
    default:
        // Any other type is bound as its string form, and encodeCp1252 may refuse it.
        return bindText(name, value.toString());
    }
}

void Query::bindInt(int position, qint32 value)
{
    // Positional overloads bind under the position's decimal string as the name.
    bindInt(QString::number(position), value);
}

void Query::bindDouble(int position, double value)
{
    bindDouble(QString::number(position), value);
}

void Query::bindText(int position, const QString &value)
{
    bindText(QString::number(position), value);
}

void Query::bind(int position, const QVariant &value)
{
    bind(QString::number(position), value);
}

void Query::execute()
{
    m_impl->execute();
}

bool Query::next()
{
    Impl &d = *m_impl;
    // A row that execute() already received is handed out once before any cursor is consulted.
    if (d.singletonPending) {
        d.singletonPending = false;
        d.hasRow = true;
        return true;
    }
    if (!d.cursor) {
        d.hasRow = false;
        return false;
    }
    // The status is made on the first fetch and reused; init() clears what the previous fetch left
    // in it.
    if (!d.fetchStatus)
        d.fetchStatus = std::make_unique<fb::Status>();
    int r = 0;
    try {
        d.fetchStatus->get()->init();
        r = d.cursor->fetchNext(d.fetchStatus->get(), d.outBuffer.data());
    } catch (const Firebird::FbException &e) {
        fb::rethrow(e);
    }
    if (r == Firebird::IStatus::RESULT_OK) {
        d.hasRow = true;
        return true;
    }
    // Any result other than RESULT_OK ends the result set: the cursor is closed and hasRow is
    // cleared.
    d.closeCursor();
    return false;
}

void Query::close()
{
    m_impl->closeCursor();
}

int Query::rowsAffected() const
{
    // Set by the last execute(); selects leave it at 0.
    return m_impl->affected;
}

int Query::columnCount()
{
    m_impl->prepare();
    return int(m_impl->columns.size());
}

QString Query::columnName(int column)
{
    m_impl->prepare();
    return m_impl->column(column).alias;
}

int Query::columnIndex(const QString &name) const
{
    m_impl->prepare();
    // Matches an alias or TABLE.COLUMN regardless of case.
    const auto it = m_impl->columnByName.constFind(name.toUpper());
    if (it == m_impl->columnByName.constEnd())
        throw DbError(
            QStringLiteral("La colonna %1 non esiste nel risultato di: %2").arg(name, m_sql));
    if (*it == kAmbiguous)
        throw DbError(QStringLiteral("La colonna %1 è ambigua nel risultato di: %2 "
                                     "(indicarla come TABELLA.COLONNA o con un alias)")
                          .arg(name, m_sql));
    return *it;
}

bool Query::isNull(int column) const
{
    return m_impl->field(column) == nullptr;
}

// NULL reads as 0. A scaled integer is rounded through asDouble: NUMERIC 12.50, stored as 1250
// with scale -2, gives 13. Text is parsed after trimming, and text that does not parse gives 0.
qint64 Query::asBigInt(int column) const
{
    const unsigned char *p = m_impl->field(column);
    if (!p)
        return 0;
    const Column &c = m_impl->column(column);
    switch (c.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (c.scale == 0) {
            if (c.type == SQL_SHORT)
                return load<qint16>(p);
            if (c.type == SQL_LONG)
                return load<qint32>(p);
            return load<qint64>(p);
        }
        return std::llround(asDouble(column));
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return std::llround(asDouble(column));
    case SQL_BOOLEAN:
        return *p ? 1 : 0;
    default:
        return asText(column).trimmed().toLongLong();
    }
}

qint32 Query::asInt(int column) const
{
    // Values outside qint32 are cut down by the cast, not refused.
    return qint32(asBigInt(column));
}

double Query::asDouble(int column) const
{
    // NULL reads as 0; other types are parsed from their text form, and text that does not parse
    // gives 0.
    const unsigned char *p = m_impl->field(column);
    if (!p)
        return 0;
    const Column &c = m_impl->column(column);
    switch (c.type) {
    case SQL_SHORT:
        return scaled(load<qint16>(p), c.scale);
    case SQL_LONG:
        return scaled(load<qint32>(p), c.scale);
    case SQL_INT64:
        return scaled(load<qint64>(p), c.scale);
    case SQL_FLOAT:
        return load<float>(p);
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return load<double>(p);
    case SQL_BOOLEAN:
        return *p ? 1 : 0;
    default:
        return asText(column).trimmed().toDouble();
    }
}

// CHAR keeps its padding over the full declared length; a BLOB is read through the transaction;
// other types go through their text form.
QByteArray Query::asBytes(int column) const
{
    const unsigned char *p = m_impl->field(column);
    if (!p)
        return {};
    const Column &c = m_impl->column(column);
    switch (c.type) {
    case SQL_TEXT:
        return QByteArray(reinterpret_cast<const char *>(p), qsizetype(c.length));
    case SQL_VARYING:
        return QByteArray(reinterpret_cast<const char *>(p + 2), qsizetype(load<quint16>(p)));
    case SQL_BLOB:
        return m_impl->readBlob(load<ISC_QUAD>(p));
    default:
        return text::encodeCp1252(asText(column));
    }
}

// The view points into outBuffer with no copy, so it holds only until the next fetch. It returns
// false for NULL and for types other than CHAR and VARCHAR.
bool Query::viewBytes(int column, QByteArrayView &out) const
{
    const unsigned char *p = m_impl->field(column);
    if (!p)
        return false;
    const Column &c = m_impl->column(column);
    switch (c.type) {
    case SQL_TEXT:
        out = QByteArrayView(reinterpret_cast<const char *>(p), qsizetype(c.length));
        return true;
    case SQL_VARYING:
        out = QByteArrayView(reinterpret_cast<const char *>(p + 2), qsizetype(load<quint16>(p)));
        return true;
    default:
        return false;
    }
}

QString Query::asText(int column) const
{
    const unsigned char *p = m_impl->field(column);
    if (!p)
        return {};
    const Column &c = m_impl->column(column);
    switch (c.type) {
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB:
        return text::decodeCp1252(asBytes(column));
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (c.scale == 0)
            return QString::number(asBigInt(column));
        // A scaled integer shows exactly its scale's decimals: 1250 with scale -2 gives "12.50".
        return QString::number(asDouble(column), 'f', -c.scale);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        // Floating values show up to 15 significant digits.
        return QString::number(asDouble(column), 'g', 15);
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
        return asTimestamp(column).toString(Qt::ISODate);
    case SQL_BOOLEAN:
        return *p ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return {};
    }
}

QDateTime Query::asTimestamp(int column) const
{
    const unsigned char *p = m_impl->field(column);
    if (!p)
        return {};
    const Column &c = m_impl->column(column);
    switch (c.type) {
    case SQL_TIMESTAMP: {
        const auto ts = load<ISC_TIMESTAMP>(p);
        return QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time));
    }
    case SQL_TYPE_DATE:
        return QDateTime(decodeDate(load<ISC_DATE>(p)), QTime(0, 0));
    case SQL_TYPE_TIME:
        // A TIME column has no date, so a fixed one is used to make a QDateTime.
        return QDateTime(QDate(1858, 11, 17), decodeTime(load<ISC_TIME>(p)));
    case SQL_TEXT:
    case SQL_VARYING:
        return QDateTime::fromString(asText(column).trimmed(), Qt::ISODate);
    default:
        return {};
    }
}

// Gives the engine's raw day number and time in ten-thousandths of a second; returns false for
// NULL or any type that is neither TIMESTAMP nor DATE.
bool Query::timestampParts(int column, qint32 &days, quint32 &tenthsOfMs) const
{
    const unsigned char *p = m_impl->field(column);
    if (!p)
        return false;
    switch (m_impl->column(column).type) {
    case SQL_TIMESTAMP: {
        const auto ts = load<ISC_TIMESTAMP>(p);
        days = ts.timestamp_date;
        tenthsOfMs = ts.timestamp_time;
        return true;
    }
    case SQL_TYPE_DATE:
        days = load<ISC_DATE>(p);
        tenthsOfMs = 0;
        return true;
    default:
        return false;
    }
}

QVariant Query::value(int column) const
{
    const unsigned char *p = m_impl->field(column);
    if (!p)
        return {};
    const Column &c = m_impl->column(column);
    switch (c.type) {
    case SQL_SHORT:
    case SQL_LONG:
        if (c.scale == 0)
            return QVariant(asInt(column));
        return QVariant(asDouble(column));
    case SQL_INT64:
        if (c.scale == 0)
            return QVariant(asBigInt(column));
        return QVariant(asDouble(column));
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QVariant(asDouble(column));
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
        return QVariant(asTimestamp(column));
    case SQL_BOOLEAN:
        return QVariant(*p != 0);
    case SQL_BLOB:
        // A BLOB of subtype 1 is read as text; any other subtype is returned as raw bytes.
        if (c.subType != 1)
            return QVariant(asBytes(column));
        return QVariant(asText(column));
    default:
        return QVariant(asText(column));
    }
}

// ---------------------------------------------------------------------------------------------

qint64 generatorValue(Transaction &transaction, const QString &generator, int step)
{
    // The name is pasted into the SQL text, not bound, so anything but a plain identifier is
    // refused; the generator moves by step and its new value is returned.
    if (!isPlainIdentifier(generator))
        throw DbError(QStringLiteral("Nome di generatore non valido: %1").arg(generator));
    Query q(transaction,
            QStringLiteral("select GEN_ID(%1, %2) from RDB$DATABASE").arg(generator).arg(step));
    q.execute();
    if (!q.next())
        throw DbError(
            QStringLiteral("Il generatore %1 non ha restituito un valore.").arg(generator));
    return q.asBigInt(0);
}

namespace {

void bindAll(Query &q, const QVariantList &values)
{
    // Values bind by 0-based position, in list order.
    for (int i = 0; i < values.size(); ++i)
        q.bind(i, values.at(i));
}

} // namespace

int executeStatement(Transaction &transaction, const QString &sql, const QVariantList &values)
{
    Query q(transaction, sql);
    bindAll(q, values);
    q.execute();
    return q.rowsAffected();
}

// Returns the first column of the first row, or an invalid QVariant when there is no row.
QVariant selectValue(Transaction &transaction, const QString &sql, const QVariantList &values)
{
    Query q(transaction, sql);
    bindAll(q, values);
    q.execute();
    if (!q.next())
        return {};
    return q.value(0);
}

} // namespace platform::db
