#pragma once

#include <QString>
#include <QTemporaryDir>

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

// Reads a file of the source tree (fixtures, schema scripts), relative to its root.
QString sourcePath(const QString &relative);

} // namespace tests
