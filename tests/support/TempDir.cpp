#include "TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace tests {

TempDir::TempDir() : m_dir(QDir::tempPath() + QStringLiteral("/zelk-test-XXXXXX"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_path = m_dir.path();
}

QString sourcePath(const QString &relative)
{
    QString root = qEnvironmentVariable("ZELK_SOURCE_DIR");
    if (root.isEmpty())
        root = QStringLiteral(ZELK_SOURCE_DIR_FALLBACK);
    return root + QLatin1Char('/') + relative;
}

} // namespace tests
