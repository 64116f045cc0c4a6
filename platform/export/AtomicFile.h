#pragma once

#include <QByteArray>
#include <QString>

namespace platform::gridexport {

// Writes export files so that the target only ever holds a complete export: the bytes go to
// a new file beside it, which then replaces the target in one step. An existing file that
// the user chose to overwrite is therefore kept whole when the export fails.
class AtomicFile {
public:
    // Throws ExportError with the system's reason when the file cannot be written.
    static void write(const QString &path, const QByteArray &bytes);
    // The Italian message of a file that could not be written.
    static QString failureMessage(const QString &path, const QString &reason);
};

} // namespace platform::gridexport
