#pragma once

#include <QString>

#include <memory>

namespace platform::db {

struct ConnectionSettings {
    // A local path opens the file with the embedded engine; "host:path" or "host/port:path"
    // goes through a server.
    QString connectionString;
    QString user;
    QString password;
};

// One attachment to a Firebird database in SQL dialect 1, character set WIN1252.
//
// Threading: a Database and every Transaction and Query made from it belong to the thread that
// opened it (the GUI thread in the programs). Transactions and queries hold a reference to
// their Database, which must outlive them. Errors are thrown as DbError; this layer never
// talks to the user.
class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Attaches; throws DbError when the file is missing, is not a database, the server does
    // not answer, or the database is not in dialect 1.
    void open(const ConnectionSettings &settings);
    void close();
    bool isOpen() const;

    const ConnectionSettings &settings() const;

    // Creates an empty dialect-1 database whose default character set is WIN1252, and
    // leaves it closed. Fails when the file exists.
    static void create(const QString &path, const QString &user, const QString &password,
                       int pageSize = 8192);

    struct Impl;
    Impl *impl() const { return m_impl.get(); }

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform::db
