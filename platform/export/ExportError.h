#pragma once

#include <QString>

#include <stdexcept>

namespace platform::gridexport {

// An export that could not be written. what() is the Italian message for the user (UTF-8).
// The target file is left as it was before the export.
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace platform::gridexport
