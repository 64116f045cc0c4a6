#pragma once

#include "platform/db/Database.h"
#include "tests/support/TempDir.h"

namespace tests {

// A fresh copy of the database the build ships (schema and reference data), in a private
// temporary folder, opened with the embedded engine. One per test: nothing leaks between tests.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();

    platform::db::Database &db() { return m_db; }
    const QString &path() const { return m_path; }
    const TempDir &dir() const { return m_dir; }

    // The file the build made (build/bin/Zelk.fdb).
    static QString shippedDatabasePath();

private:
    TempDir m_dir;
    QString m_path;
    platform::db::Database m_db;
};

} // namespace tests
