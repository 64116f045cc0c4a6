#pragma once

#include "platform/db/Database.h"
#include "platform/db/ScriptRunner.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace tests {

// A new, empty dialect-1 database for the tests of the database layer itself, which must not
// depend on the program's schema.
class EmptyDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file(QStringLiteral("layer.fdb"));
        platform::db::Database::create(path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        db.open(settings());
    }

    platform::db::ConnectionSettings settings() const
    {
        return {path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};
    }

    void runScript(const QString &script)
    {
        const auto result = platform::db::ScriptRunner::run(db, script);
        ASSERT_TRUE(result.ok()) << result.failures.first().error.toStdString();
    }

    TempDir dir;
    QString path;
    platform::db::Database db;
};

} // namespace tests
