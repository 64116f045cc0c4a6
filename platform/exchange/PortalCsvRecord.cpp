/*
 * Reads a record's values by column name. raw() looks the upper-cased name up in the Columns
 * shared by the file's records and yields the stored text, or null. The typed readers (text,
 * integer, number, dateTime) each start from raw() and turn a null into their own empty result.
 * Values are kept as the file gives them; the "%" sequences are decoded only when a text is read.
 */
#include "platform/exchange/PortalCsvRecord.h"

#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace platform::exchange {

namespace {

// Decodes "%%", "%0", "%c" and "%n"; any other "%" and a "%" at the very end are kept as they are.
// For example, "50%%" gives "50%", "a%nb" gives "a", LF, "b", and "%x" stays "%x".
QString decodedText(const QString &raw)
{
    // A text without "%" needs no decoding and is returned as it is, with no new text built.
    if (!raw.contains(QLatin1Char('%')))
        return raw;
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == QLatin1Char('%') && i + 1 < raw.size()) {
            const QChar next = raw[i + 1];
            const QChar decoded = next == QLatin1Char('%')   ? QChar(u'%')
                                  : next == QLatin1Char('0') ? QChar(u'\0')
                                  : next == QLatin1Char('c') ? QChar(u'\r')
                                  : next == QLatin1Char('n') ? QChar(u'\n')
                                                             : QChar();
            // A NUL decoded from "%0" is a null QChar, just like the "no sequence" result, so '0'
            // has to be tested on its own.
            if (!decoded.isNull() || next == QLatin1Char('0')) {
                out += decoded;
                // Skips the sequence's second character.
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

PortalCsvRecord::PortalCsvRecord(std::shared_ptr<const Columns> columns,
                                 std::vector<std::optional<QString>> values, int line)
    : m_columns(std::move(columns)), m_values(std::move(values)), m_line(line)
{
}

const std::optional<QString> *PortalCsvRecord::raw(const QString &column) const
{
    // The positions are keyed by upper-cased names, so "prezzo" and "PREZZO" find the same column.
    const auto it = m_columns->positions.constFind(column.toUpper());
    if (it == m_columns->positions.constEnd()) {
        // When every header column was kept, a name outside the header is a column the file lacks,
        // so it reads as null rather than as a reader's fault.
        if (m_columns->every)
            return nullptr;
        throw std::logic_error(
            QStringLiteral("La colonna %1 non è tra quelle lette dal file del portale")
                .arg(column)
                .toStdString());
    }
    // A record with fewer fields than the header reads its missing trailing columns as null.
    if (std::size_t(*it) >= m_values.size())
        return nullptr;
    const std::optional<QString> &value = m_values[std::size_t(*it)];
    // The pointer is into m_values and lives as long as the record; an empty unquoted field is
    // stored as nullopt and so reads as null.
    return value ? &value : nullptr;
}

bool PortalCsvRecord::isNull(const QString &column) const
{
    return raw(column) == nullptr;
}

QString PortalCsvRecord::text(const QString &column, int width) const
{
    const std::optional<QString> *value = raw(column);
    if (!value)
        return QString();
    const QString text = decodedText(**value);
    // The cut comes after decoding, so it counts decoded characters: "a%nb" with width 2 gives "a"
    // and LF.
    return width >= 0 ? text.left(width) : text;
}

std::optional<qint64> PortalCsvRecord::integer(const QString &column) const
{
    const std::optional<QString> *value = raw(column);
    if (!value)
        return std::nullopt;
    const QString text = (*value)->trimmed();
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    // "12.0" still names the whole number 12.
    const double d = text.toDouble(&ok);
    // Only whole values below 9e15 are accepted, where a double holds every integer exactly, so
    // the cast loses nothing: "12.0" gives 12, while "12.5" and "1e20" give no value.
    if (ok && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
        return qint64(d);
    return std::nullopt;
}

std::optional<double> PortalCsvRecord::number(const QString &column) const
{
    const std::optional<QString> *value = raw(column);
    if (!value)
        return std::nullopt;
    bool ok = false;
    const double d = (*value)->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QDateTime PortalCsvRecord::dateTime(const QString &column) const
{
    const std::optional<QString> *value = raw(column);
    if (!value)
        return QDateTime();
    // Built once and shared by every call: day/month/year, then optional hours:minutes and
    // optional seconds, with blanks allowed around the whole.
    static const QRegularExpression picture(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const QRegularExpressionMatch m = picture.match(**value);
    if (!m.hasMatch())
        return QDateTime();
    // Captures 1 to 3 are day, month and year, so "25/03/2009" gives QDate(2009, 3, 25).
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // Time groups that are absent capture an empty text, which toInt reads as 0, so a date alone
    // gives midnight.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // Dates and times that cannot exist, such as 31/02/2009 or 25:00, give an invalid QDateTime.
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time);
}

} // namespace platform::exchange
