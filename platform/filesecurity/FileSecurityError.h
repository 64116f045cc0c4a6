#pragma once

#include <QString>

#include <stdexcept>

namespace platform::filesecurity {

// A trustee that cannot be added or an index outside the trustee list. what() is the text
// for the user (UTF-8).
class FileSecurityError : public std::runtime_error {
public:
    explicit FileSecurityError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace platform::filesecurity
