#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

namespace tests {

// A private folder for one test, removed afterwards.
class TempDir {
public:
    TempDir();
    const QString &path() const { return m_path; }
    QString file(const QString &name) const { return m_path + QLatin1Char('/') + name; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// The bytes of a file; empty when it cannot be read.
QByteArray readFile(const QString &path);
// Writes a file whole, making its folder first; throws std::runtime_error when it cannot.
void writeFile(const QString &path, const QByteArray &bytes);
// Every name in a folder, hidden names, links and special files included ("." and ".." not).
QStringList entries(const QString &folder);
// The permission bits of a file, links followed; 07777 when it cannot be looked at.
mode_t modeOf(const QString &path);

// Reads a file of the source tree (fixtures, schema scripts), relative to its root.
QString sourcePath(const QString &relative);

} // namespace tests
