#pragma once

#include "tests/platform/exchange/ExchangePeer.h"
#include "tests/support/EventLoop.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"

#include <QDateTime>
#include <QJsonObject>
#include <QVariant>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tests {

// A real database, the main window's services pointed at the fake exchange server with its
// portal, a scripted prompter and a folder for the files the portal serves or the listings
// show. The portal knows the agency "rossi" / "segreta", id 42, "Agenzia Rossi".
class PortalFixture : public ::testing::Test {
public:
    // The agency of every portal of these tests, with `importFlag` and `maximum`.
    static QJsonObject agency(const QString &importFlag = QStringLiteral("S"), int maximum = 10);

protected:
    PortalFixture();
    ~PortalFixture() override;

    // Starts the fake server and points the services at it.
    void startPeer(const ExchangeScript &script);

    // A client of the agency, with ID_STORICO when given.
    int addClient(const QString &name, std::optional<int> historyId = std::nullopt);
    // A listing with the given reference, priority and last change; extra columns as given.
    int addListing(const QString &reference, int priority, const QDateTime &changed,
                   const QVariantMap &more = {});
    void addPhoto(int listingId, const QString &path, const QString &caption = {});
    void addVideo(int listingId, const QString &title, const QString &preview, const QString &link);
    // A JPEG of `width` × `height` pixels in the fixture's folder.
    QString writeJpeg(const QString &name, int width, int height);

    // The first row of `sql` by column name (empty when none), and the first value.
    QVariantMap row(const QString &sql, const QVariantList &values = {});
    QVariant value(const QString &sql, const QVariantList &values = {});
    int count(const QString &sql, const QVariantList &values = {});

    // The names of the commands the server received, in order.
    QStringList commandNames() const;
    // Breaks the exchange off, as "Annulla" on the wait window does, once the server has
    // received the nth command named `name` (polled from the exchange's event loop).
    void cancelAt(const QString &name, int nth = 1);
    bool cancelled() const { return m_cancelWatch && m_cancelWatch->acted(); }

    int town() const { return m_town; }
    int propertyType() const { return m_propertyType; }
    int listingType() const { return m_listingType; }

    TestDatabase m_db;
    TempDir m_files;
    std::unique_ptr<TestMainWindowServices> m_services;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<ExchangePeer> m_peer;
    int m_client = 0;
    int m_town = 0;
    int m_propertyType = 0;
    int m_listingType = 0;
    std::optional<WhenReady> m_cancelWatch;
};

} // namespace tests
