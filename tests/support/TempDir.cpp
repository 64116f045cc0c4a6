/*
 * Shared file helpers for tests: a private temporary folder per test, and small functions that
 * read, write, list and inspect files or locate files of the source tree, each calling Qt or POSIX
 * directly.
 */
#include "TempDir.h"

#include "tests/support/SupportPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tests {

// QTemporaryDir replaces the XXXXXX tail with a unique suffix; a folder that cannot be made throws
// instead of handing out an empty path.
TempDir::TempDir() : m_dir(QDir::tempPath() + QStringLiteral("/zelk-test-XXXXXX"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_path = m_dir.path();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The folder is made first, so writing into a folder that does not exist yet works.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

mode_t modeOf(const QString &path)
{
    struct stat status {};
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type bits.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777
                                                                     : mode_t(07777);
}

QString sourcePath(const QString &relative)
{
    QString root = qEnvironmentVariable("ZELK_SOURCE_DIR");
    if (root.isEmpty())
        root = QString::fromUtf8(kSourceDirFallback);
    return root + QLatin1Char('/') + relative;
}

} // namespace tests
