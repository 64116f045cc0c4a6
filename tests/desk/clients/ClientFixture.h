#pragma once

#include "desk/clients/ClientRecord.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"

#include <gtest/gtest.h>

namespace tests {

// A fresh database, the main-window services over it and the scripted prompter, with helpers
// that write and read clients the way the editor does.
class ClientFixture : public ::testing::Test {
protected:
    TestDatabase m_db;
    TestMainWindowServices m_services{m_db.db()};
    ScriptedPrompter m_prompter;

    // Stores the client (committed) and returns its ID.
    int addClient(const desk::clients::ClientRecord &client);
    int addClient(const QString &descr, const QString &phone1 = {}, const QString &email = {});
    // The stored client, read afresh.
    std::optional<desk::clients::ClientRecord> storedClient(int clientId);
    int clientCount();
    // Runs a statement in a transaction of its own, committed (test set-up such as triggers).
    void execute(const QString &sql);
};

} // namespace tests
