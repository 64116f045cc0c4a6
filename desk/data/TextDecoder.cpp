/*
 * Decodes a result's CP1252 text cells into QStrings. text() keeps a cache keyed by the raw bytes,
 * so each distinct value is decoded once and then shared by every later cell with those bytes;
 * unique() decodes every cell afresh and never touches the cache. Both paths go through decoded(),
 * which adds the time it took to the running total.
 */
#include "desk/data/TextDecoder.h"

#include "platform/db/Query.h"
#include "platform/text/Cp1252.h"

#include <chrono>

namespace desk::data {

QString TextDecoder::decoded(QByteArrayView bytes)
{
    const auto start = std::chrono::steady_clock::now();
    QString text = platform::text::decodeCp1252(bytes.data(), bytes.size());
    m_nanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count();
    return text;
}

QString TextDecoder::text(const platform::db::Query &query, int column)
{
    QByteArrayView view;
    // When the query cannot lend the cell's bytes in place, they are copied out instead; a null
    // cell gives a null QString before any lookup.
    if (!query.viewBytes(column, view)) {
        if (query.isNull(column))
            return {};
        const QByteArray bytes = query.asBytes(column);
        auto it = m_texts.constFind(bytes);
        if (it == m_texts.constEnd())
            it = m_texts.insert(bytes, decoded(bytes));
        return *it;
    }
    // Looked up in the row's own buffer: a text seen before costs no copy.
    const QByteArray key = QByteArray::fromRawData(view.data(), view.size());
    auto it = m_texts.constFind(key);
    if (it == m_texts.constEnd()) {
        // The lookup key only borrows the row's buffer, so the key stored in the cache is a copy
        // that owns its bytes.
        const QByteArray bytes(view.data(), view.size());
        it = m_texts.insert(bytes, decoded(bytes));
    }
    return *it;
}

QString TextDecoder::unique(const platform::db::Query &query, int column)
{
    QByteArrayView view;
    if (query.viewBytes(column, view))
        return decoded(view);
    if (query.isNull(column))
        return {};
    return decoded(query.asBytes(column));
}

std::optional<QString> TextDecoder::optionalText(const platform::db::Query &query, int column)
{
    if (query.isNull(column))
        return std::nullopt;
    return text(query, column);
}

} // namespace desk::data
