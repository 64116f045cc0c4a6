#pragma once

#include "desk/geocoding/GeocodeResult.h"
#include "desk/geocoding/MapServiceUrl.h"
#include "platform/net/HttpOptions.h"

#include <optional>
#include <stop_token>

namespace platform::db {
class Database;
}

namespace desk::geocoding {

// Geocoding of one query ("q=" + address words): the cache first, else one GET of the map
// service, whose answer is then cached.
//
// run() does it all on the calling thread. The three steps are public as well, so that
// GeocodeRunner can keep the request off the GUI thread while the database stays on it:
// cached() and remember() use the database (its thread only), ask() uses no database and may
// run on any thread.
//
// No step throws: every failure ends in the result's error text.
class GeocodeAddress {
public:
    GeocodeAddress(platform::db::Database &database, MapServiceUrl service,
                   platform::net::HttpOptions options = defaultOptions());

    // Straight to the service, 30 seconds to connect and 120 for the whole reply.
    static platform::net::HttpOptions defaultOptions();

    const MapServiceUrl &service() const { return m_service; }
    const platform::net::HttpOptions &options() const { return m_options; }

    GeocodeResult run(const QString &query);

    // The cached answer, or nothing. A cache that cannot be read is logged and counts as a
    // miss: the service can still answer.
    std::optional<GeocodeResult> cached(const QString &query);

    // One GET of service.forQuery(query), its reply parsed. Not found: "Località non
    // identificata" when the reply lacks a number, else the failure's text (refused,
    // time-out, HTTP status, a query Windows-1252 cannot hold, `stop` requested).
    static GeocodeResult ask(const MapServiceUrl &service,
                             const platform::net::HttpOptions &options, const QString &query,
                             std::stop_token stop = {});

    // Stores a found result in the cache. When that fails the result stays as it is, found
    // with its coordinates: the failure is only logged, as the coordinates are good and the
    // next computation simply asks the service again.
    void remember(const GeocodeResult &result);

private:
    platform::db::Database &m_database;
    MapServiceUrl m_service;
    platform::net::HttpOptions m_options;
};

} // namespace desk::geocoding
