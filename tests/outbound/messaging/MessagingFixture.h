#pragma once

#include "tests/desk/data/MatchRecords.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"

#include "desk/data/TDataModuleQueryComposte.h"

#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

namespace tests {

// A real database with one listing and the requests that match it, the main window's
// services, the data module and a scripted prompter; the options row pointed at the peers.
class MessagingFixture : public ::testing::Test {
protected:
    MessagingFixture();
    ~MessagingFixture() override;

    // A request matching the listing, for a client of its own.
    int addRequest(const QString &client, const QString &email, const QString &smsPhone = {});
    // Another listing matching every request (for the request window), with its own price.
    int addListing(const QString &reference, double price);
    // A photo of `width` × `height` pixels as the listing's main photo.
    QString addPhoto(int listingId, int width, int height);
    void logSend(int listingId, int requestId);
    // Sets OPZIONI columns (the others keep their values).
    void setOptions(const QVariantMap &values);
    void useSmtp(quint16 port);
    // The gateway's address for the windows: Setup.ini of the program folder names it.
    void useGateway(const QString &address);
    // RICHIESTE_EMAIL as another seat sees it: a second attachment to the database.
    QList<QVariantMap> logRowsFromSecondConnection();

    TestDatabase m_db;
    std::unique_ptr<TestMainWindowServices> m_services;
    std::unique_ptr<desk::data::TDataModuleQueryComposte> m_module;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    int m_listing = 0;
    int m_town = 0;
    int m_clientOfRequests = 0;
};

} // namespace tests
