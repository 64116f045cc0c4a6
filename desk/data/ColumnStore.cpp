/*
 * Keeps an in-memory table's cells in typed vectors per column, all kept at one entry per row, so
 * index r is row r across every stored column and m_matches. Rows start as nulls from appendRow()
 * and are filled by the setters, or are copied from another store of the same columns by
 * appendFrom(), replaceRow() and append(), which renumber coded texts and rebase text spans.
 * Readers and comparers check the null flag before the typed slot. Lookups go through probe()
 * once, then compareWith() or contains() per row.
 */
#include "desk/data/ColumnStore.h"

namespace desk::data {

using namespace Qt::StringLiterals;

namespace {

using Type = MemTableColumn::Type;

constexpr int kMsecsBits = 27; // a day's 86,400,000 milliseconds fit in 27 bits

// The Julian day is shifted above 27 millisecond bits. 86,399,999 is below 2^27 = 134,217,728, so
// the two parts never overlap and packed values order as the date-times do.
qint64 packDateTime(const QDateTime &value)
{
    // Example: day 2460000 at 01:00 packs as (2460000 << 27) | 3600000. Only date and time are
    // packed, so any zone or offset is dropped.
    return (value.date().toJulianDay() << kMsecsBits) | value.time().msecsSinceStartOfDay();
}

QDateTime unpackDateTime(qint64 packed)
{
    // Undoes packDateTime(): the bits above 27 give back the day, and the low 27 bits (mask
    // 134,217,727) give back the milliseconds.
    return QDateTime(QDate::fromJulianDay(packed >> kMsecsBits),
                     QTime::fromMSecsSinceStartOfDay(int(packed & ((1 << kMsecsBits) - 1))));
}

// Three-way result from operator< alone. For doubles, a NaN compares as equal to anything.
template <class T> int order(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Narrows QStringView::compare, whose result may be any negative or positive int, to -1, 0 or 1.
int textOrder(QStringView a, QStringView b, Qt::CaseSensitivity cs)
{
    const int c = a.compare(b, cs);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Vectors a column's type does not use stay empty and are skipped here. A used vector has one
// entry per row.
template <class V> void eraseAt(V &v, int row)
{
    if (!v.empty())
        v.erase(v.begin() + row);
}

// Builds out[i] from v[order[i]]. Vectors a column's type does not use are empty and left alone.
template <class V> void permute(V &v, const std::vector<int> &order)
{
    if (v.empty())
        return;
    V out;
    out.reserve(v.size());
    for (int from : order)
        out.push_back(std::move(v[size_t(from)]));
    v = std::move(out);
}

} // namespace

// Only repeating Text columns are coded; a repeating Memo keeps spans. size is the cut length for
// Text and 0 (no cut) for every other type. Derived columns get stored = false and are never given
// entries.
ColumnStore::ColumnStore(const QList<MemTableColumn> &columns) : m_columns(columns)
{
    m_data.resize(size_t(columns.size()));
    for (qsizetype i = 0; i < columns.size(); ++i) {
        Column &c = m_data[size_t(i)];
        c.type = columns[i].type;
        c.stored = columns[i].derivation == MemTableColumn::Derivation::Stored;
        c.coded = columns[i].repeats && c.type == Type::Text;
        c.size = columns[i].type == Type::Text ? columns[i].size : 0;
        if (c.coded) {
            // Because code 0 is the null QString, codeFor() never gives 0 to a real text, even an
            // empty one.
            c.distinct.append(QString()); // code 0: null
        }
    }
}

template <class F> void ColumnStore::forEachStored(F f)
{
    for (Column &c : m_data)
        if (c.stored)
            f(c);
}

// Reserves only the vectors appendRow() will push to for the column's type, plus one matches list
// per row.
void ColumnStore::reserve(int rows)
{
    m_matches.reserve(size_t(rows));
    forEachStored([rows](Column &c) {
        c.null.reserve(size_t(rows));
        switch (c.type) {
        case Type::Integer:
            c.whole.reserve(size_t(rows));
            break;
        case Type::DateTime:
            c.number.reserve(size_t(rows));
            break;
        case Type::Float:
            c.real.reserve(size_t(rows));
            break;
        case Type::Text:
        case Type::Memo:
            if (c.coded)
                c.code.reserve(size_t(rows));
            else
                c.span.reserve(size_t(rows));
            break;
        }
    });
}

// Each new cell is null with a zero or an empty span in its typed vector, which keeps every stored
// vector as long as m_rows. Returns the index before the increment: 0 for the first row.
int ColumnStore::appendRow()
{
    forEachStored([](Column &c) {
        c.null.push_back(1);
        switch (c.type) {
        case Type::Integer:
            c.whole.push_back(0);
            break;
        case Type::DateTime:
            c.number.push_back(0);
            break;
        case Type::Float:
            c.real.push_back(0);
            break;
        case Type::Text:
        case Type::Memo:
            if (c.coded)
                c.code.push_back(0);
            else
                c.span.emplace_back();
            break;
        }
    });
    m_matches.emplace_back();
    return m_rows++;
}

int ColumnStore::appendFrom(const ColumnStore &other, int otherRow)
{
    // Appending a null row first gives replaceRow() a slot in every vector to write into.
    const int r = appendRow();
    replaceRow(r, other, otherRow);
    return r;
}

// Vectors are paired by column index, and types are taken from this store, so other must have the
// same columns in the same order. Plain texts bring other's whole buffer, including characters of
// texts it replaced.
void ColumnStore::append(const ColumnStore &other)
{
    for (size_t i = 0; i < m_data.size(); ++i) {
        Column &c = m_data[i];
        const Column &o = other.m_data[i];
        if (!c.stored)
            continue;
        c.null.insert(c.null.end(), o.null.begin(), o.null.end());
        switch (c.type) {
        case Type::Integer:
            c.whole.insert(c.whole.end(), o.whole.begin(), o.whole.end());
            break;
        case Type::DateTime:
            c.number.insert(c.number.end(), o.number.begin(), o.number.end());
            break;
        case Type::Float:
            c.real.insert(c.real.end(), o.real.begin(), o.real.end());
            break;
        case Type::Text:
        case Type::Memo:
            if (c.coded) {
                // The other store's codes, as this one numbers the same texts.
                std::vector<quint32> ours(size_t(o.distinct.size()));
                // Starts at 1 because code 0 is null in both stores and ours[0] stays 0. Example:
                // other's code 2 for "A", with this store already numbering "A" as 5, gives
                // ours[2] = 5.
                for (qsizetype d = 1; d < o.distinct.size(); ++d)
                    ours[size_t(d)] = codeFor(c, o.distinct[d]);
                c.code.reserve(c.code.size() + o.code.size());
                for (quint32 code : o.code)
                    c.code.push_back(ours[code]);
            } else {
                // Other's spans are offsets into its own buffer. Once that buffer sits after this
                // one's characters, each offset moves by the old size: with 100 characters here, a
                // span {4, 3} there becomes {104, 3}.
                const auto shift = quint32(c.chars.size());
                c.chars.insert(c.chars.end(), o.chars.begin(), o.chars.end());
                c.span.reserve(c.span.size() + o.span.size());
                for (const Span &span : o.span)
                    c.span.push_back(Span{span.offset + shift, span.length});
            }
            break;
        }
    }
    m_matches.insert(m_matches.end(), other.m_matches.begin(), other.m_matches.end());
    m_rows += other.m_rows;
}

// Both row indexes must be in range. A replaced plain text's characters stay in chars, and the new
// text is appended after them.
void ColumnStore::replaceRow(int row, const ColumnStore &other, int otherRow)
{
    for (size_t i = 0; i < m_data.size(); ++i) {
        Column &c = m_data[i];
        const Column &o = other.m_data[i];
        if (!c.stored)
            continue;
        c.null[size_t(row)] = o.null[size_t(otherRow)];
        switch (c.type) {
        case Type::Integer:
            c.whole[size_t(row)] = o.whole[size_t(otherRow)];
            break;
        case Type::DateTime:
            c.number[size_t(row)] = o.number[size_t(otherRow)];
            break;
        case Type::Float:
            c.real[size_t(row)] = o.real[size_t(otherRow)];
            break;
        case Type::Text:
        case Type::Memo:
            if (c.coded) {
                // The text is looked up by value in this store's dictionary. Other's code 0 is a
                // null QString, so codeFor() returns 0 for it again.
                c.code[size_t(row)] = codeFor(c, o.distinct[o.code[size_t(otherRow)]]);
            } else {
                // A null source cell gives a null view of length 0, stored as an empty span; the
                // null flag copied above keeps the cell null.
                const QStringView text = viewOf(o, otherRow);
                c.span[size_t(row)] = Span{quint32(c.chars.size()), quint32(text.size())};
                c.chars.insert(c.chars.end(), text.begin(), text.end());
            }
            break;
        }
    }
    m_matches[size_t(row)] = other.m_matches[size_t(otherRow)];
}

// The removed row's plain-text characters stay in chars, and its coded texts stay in distinct.
void ColumnStore::removeRow(int row)
{
    forEachStored([row](Column &c) {
        eraseAt(c.null, row);
        eraseAt(c.whole, row);
        eraseAt(c.number, row);
        eraseAt(c.real, row);
        eraseAt(c.span, row);
        eraseAt(c.code, row);
    });
    m_matches.erase(m_matches.begin() + row);
    --m_rows;
}

void ColumnStore::reorder(const std::vector<int> &order)
{
    // order[i] names the old row that becomes row i. Matches are permuted the same way, so they
    // stay with their cells.
    forEachStored([&order](Column &c) {
        permute(c.null, order);
        permute(c.whole, order);
        permute(c.number, order);
        permute(c.real, order);
        permute(c.span, order);
        permute(c.code, order);
    });
    permute(m_matches, order);
}

// Rebuilding from the columns drops every row, text buffer and dictionary, and with them the
// characters left by replaced texts.
void ColumnStore::clear()
{
    *this = ColumnStore(m_columns);
}

// Codes are handed out in first-seen order and never change, so rows already coded keep theirs. A
// null view gives 0; an empty but non-null text gets a code of its own.
quint32 ColumnStore::codeFor(Column &c, QStringView value)
{
    if (value.isNull())
        return 0;
    const QString text = value.toString();
    const auto it = c.codeOf.constFind(text);
    if (it != c.codeOf.constEnd())
        return *it;
    const quint32 code = quint32(c.distinct.size());
    c.distinct.append(text);
    c.codeOf.insert(text, code);
    return code;
}

QStringView ColumnStore::fitted(const Column &c, QStringView value)
{
    // Only sized columns (size > 0) are cut. Example: size 10 and a text of 14 characters keeps
    // the first 10.
    return c.size > 0 && value.size() > c.size ? value.first(c.size) : value;
}

// Returns a view into distinct or chars, or a default null view for a null cell.
QStringView ColumnStore::viewOf(const Column &c, int row)
{
    if (c.null[size_t(row)])
        return {};
    if (c.coded)
        return c.distinct[c.code[size_t(row)]];
    const Span s = c.span[size_t(row)];
    static const QChar kEmpty[1] = {};
    // A stored empty text is not null: it views a character that is not part of it.
    return s.length == 0 ? QStringView(kEmpty, qsizetype(0))
                         : QStringView(c.chars.data() + s.offset, qsizetype(s.length));
}

// The text slot is reset so a null cell holds no code or span. Numeric slots keep their old value,
// hidden by the flag.
void ColumnStore::setNull(int row, int column)
{
    Column &c = m_data[size_t(column)];
    c.null[size_t(row)] = 1;
    if (c.type == Type::Text || c.type == Type::Memo) {
        if (c.coded)
            c.code[size_t(row)] = 0;
        else
            c.span[size_t(row)] = Span{};
    }
}

void ColumnStore::setInt(int row, int column, qint32 value)
{
    Column &c = m_data[size_t(column)];
    // A Float column takes the int through setDouble().
    if (c.type == Type::Float) {
        setDouble(row, column, value);
        return;
    }
    c.null[size_t(row)] = 0;
    c.whole[size_t(row)] = value;
}

void ColumnStore::setDouble(int row, int column, double value)
{
    Column &c = m_data[size_t(column)];
    // An Integer column takes the double cut toward zero by the qint32 cast: 2.9 becomes 2.
    if (c.type == Type::Integer) {
        setInt(row, column, qint32(value));
        return;
    }
    c.null[size_t(row)] = 0;
    c.real[size_t(row)] = value;
}

void ColumnStore::setDateTime(int row, int column, const QDateTime &value)
{
    if (!value.isValid()) {
        setNull(row, column);
        return;
    }
    Column &c = m_data[size_t(column)];
    c.null[size_t(row)] = 0;
    c.number[size_t(row)] = packDateTime(value);
}

// Packs the day and milliseconds already split by DayTime, with no QDateTime built. The cell is
// always non-null, including DayTime's zero date.
void ColumnStore::setDateTime(int row, int column, const DayTime &value)
{
    Column &c = m_data[size_t(column)];
    c.null[size_t(row)] = 0;
    c.number[size_t(row)] = (value.julianDay << kMsecsBits) | value.msecs;
}

void ColumnStore::setText(int row, int column, const QString &value)
{
    Column &c = m_data[size_t(column)];
    if (value.isNull()) {
        setNull(row, column);
        return;
    }
    c.null[size_t(row)] = 0;
    // fitted() returns a view into value; it is copied into chars or the dictionary before this
    // call returns. A non-null empty QString is stored as a non-null empty text.
    const QStringView text = fitted(c, value);
    if (c.coded) {
        c.code[size_t(row)] = codeFor(c, text);
    } else {
        c.span[size_t(row)] = Span{quint32(c.chars.size()), quint32(text.size())};
        c.chars.insert(c.chars.end(), text.begin(), text.end());
    }
}

void ColumnStore::setValue(int row, int column, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        setNull(row, column);
        return;
    }
    switch (m_data[size_t(column)].type) {
    case Type::Integer:
        setInt(row, column, value.toInt());
        break;
    case Type::Float:
        setDouble(row, column, value.toDouble());
        break;
    case Type::DateTime:
        setDateTime(row, column,
                    value.typeId() == QMetaType::QDate ? value.toDate().startOfDay()
                                                       : value.toDateTime());
        break;
    case Type::Text:
    case Type::Memo:
        setText(row, column, value.toString());
        break;
    }
}

bool ColumnStore::isNull(int row, int column) const
{
    const Column &c = m_data[size_t(column)];
    // A derived column reads as null, since it stores nothing.
    return !c.stored || c.null[size_t(row)] != 0;
}

qint32 ColumnStore::intAt(int row, int column) const
{
    const Column &c = m_data[size_t(column)];
    // Float values are cut toward zero. Text, Memo and DateTime columns give 0.
    if (c.type == Type::Float)
        return qint32(c.real[size_t(row)]);
    return c.type == Type::Integer ? c.whole[size_t(row)] : 0;
}

QString ColumnStore::textAt(int row, int column) const
{
    const Column &c = m_data[size_t(column)];
    // A null cell gives a null QString, and an empty text gives a non-null empty one (u""_s), so
    // callers can tell the two apart.
    if (c.null[size_t(row)])
        return {};
    if (c.coded)
        return c.distinct[c.code[size_t(row)]];
    if (c.type == Type::Text || c.type == Type::Memo) {
        const QStringView v = viewOf(c, row);
        return v.isEmpty() ? QString(u""_s) : v.toString();
    }
    // A non-text column gives the string form of its QVariant from value().
    return value(row, column).toString();
}

QStringView ColumnStore::textView(int row, int column) const
{
    return viewOf(m_data[size_t(column)], row);
}

QVariant ColumnStore::value(int row, int column) const
{
    const Column &c = m_data[size_t(column)];
    if (!c.stored || c.null[size_t(row)])
        return {};
    // Integer and Float cells come back as int and double variants, DateTime unpacked to a
    // QDateTime with no zone, and texts through textAt().
    switch (c.type) {
    case Type::Integer:
        return c.whole[size_t(row)];
    case Type::Float:
        return c.real[size_t(row)];
    case Type::DateTime:
        return unpackDateTime(c.number[size_t(row)]);
    case Type::Text:
    case Type::Memo:
        return textAt(row, column);
    }
    return {};
}

int ColumnStore::compareRows(int column, int a, int b, Qt::CaseSensitivity cs) const
{
    const Column &c = m_data[size_t(column)];
    const bool nullA = c.null[size_t(a)] != 0;
    const bool nullB = c.null[size_t(b)] != 0;
    // Two nulls are equal, and a null comes before any value.
    if (nullA || nullB)
        return nullA == nullB ? 0 : (nullA ? -1 : 1);
    switch (c.type) {
    case Type::Integer:
        return order(c.whole[size_t(a)], c.whole[size_t(b)]);
    case Type::DateTime:
        return order(c.number[size_t(a)], c.number[size_t(b)]);
    case Type::Float:
        return order(c.real[size_t(a)], c.real[size_t(b)]);
    case Type::Text:
    case Type::Memo:
        // Equal codes are equal without comparing text. Otherwise the distinct texts are compared,
        // so the order in which codes were given plays no part.
        if (c.coded) {
            const quint32 ca = c.code[size_t(a)];
            const quint32 cb = c.code[size_t(b)];
            return ca == cb ? 0 : textOrder(c.distinct[ca], c.distinct[cb], cs);
        }
        return textOrder(viewOf(c, a), viewOf(c, b), cs);
    }
    return 0;
}

QVariant ColumnStore::probe(int column, const QVariant &value) const
{
    // Gives the form compareWith() reads for the column: a qint64 for Integer, a double for Float,
    // the packed qint64 for DateTime, and a QString for texts.
    switch (m_data[size_t(column)].type) {
    case Type::Integer:
        return value.toLongLong();
    case Type::Float:
        return value.toDouble();
    case Type::DateTime:
        return packDateTime(value.typeId() == QMetaType::QDate ? value.toDate().startOfDay()
                                                               : value.toDateTime());
    case Type::Text:
    case Type::Memo:
        return value.toString();
    }
    return value;
}

int ColumnStore::compareWith(int row, int column, const QVariant &probe) const
{
    const Column &c = m_data[size_t(column)];
    switch (c.type) {
    case Type::Integer:
        // The cell is widened to qint64 to match the probe's type.
        return order(qint64(c.whole[size_t(row)]), probe.toLongLong());
    case Type::DateTime:
        return order(c.number[size_t(row)], probe.toLongLong());
    case Type::Float:
        return order(c.real[size_t(row)], probe.toDouble());
    case Type::Text:
    case Type::Memo:
        // The probe's QString is read directly from constData(), so the probe must be a QString
        // variant, as probe() gives for a text column.
        return textOrder(viewOf(c, row), *static_cast<const QString *>(probe.constData()),
                         Qt::CaseSensitive);
    }
    return 0;
}

bool ColumnStore::contains(int row, int column, const QVariant &probe) const
{
    const Column &c = m_data[size_t(column)];
    // The probe is read directly as a QString, so it must hold one for any column type.
    const QString &text = *static_cast<const QString *>(probe.constData());
    if (c.type == Type::Text || c.type == Type::Memo)
        return viewOf(c, row).contains(text, Qt::CaseSensitive);
    // A non-text column is searched in its string form: an Integer 1234 contains "23".
    return value(row, column).toString().contains(text, Qt::CaseSensitive);
}

} // namespace desk::data
