#pragma once

#include <QString>

#include <ostream>
#include <utility>

// Readable GoogleTest output: texts as UTF-8, table rows by their name.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace tests {

// The rows of a test table print as their name; a table's namespace brings this in with
// `using tests::operator<<;`.
template <typename Case>
auto operator<<(std::ostream &os, const Case &row)
    -> decltype(std::declval<const Case &>().name, std::declval<std::ostream &>())
{
    return os << row.name;
}

} // namespace tests
