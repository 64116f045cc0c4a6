#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <optional>

namespace platform::db {
class Query;
}

namespace desk::data {

// Reads the texts of a result: those whose values repeat (types, towns, flags, client names)
// are decoded from CP1252 once per distinct text, then shared by every cell that holds it;
// texts of their own (descriptions, notes) are decoded each. Keeps the time spent decoding,
// for the fill's figures. One per reading thread.
class TextDecoder {
public:
    // Null for a null column.
    QString text(const platform::db::Query &query, int column);
    std::optional<QString> optionalText(const platform::db::Query &query, int column);
    QString unique(const platform::db::Query &query, int column);

    double milliseconds() const { return double(m_nanoseconds) / 1e6; }

private:
    QString decoded(QByteArrayView bytes);

    QHash<QByteArray, QString> m_texts;
    qint64 m_nanoseconds = 0;
};

} // namespace desk::data
