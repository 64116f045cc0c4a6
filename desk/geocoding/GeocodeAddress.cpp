/*
 * Turns an address query into coordinates. run() looks in the database cache first; on a miss it
 * asks the map service over HTTP and stores only a found place back. A failure to read or write
 * the cache is logged and treated as a miss or ignored, so the cache never stops a lookup. ask()
 * catches every HTTP or parse exception and puts its text in the result's error instead of
 * throwing.
 */
#include "desk/geocoding/GeocodeAddress.h"

#include "desk/geocoding/GeocodeCache.h"
#include "desk/geocoding/GeocodeReply.h"
#include "platform/net/HttpClient.h"

#include <QtDebug>

#include <exception>
#include <utility>

namespace desk::geocoding {

GeocodeAddress::GeocodeAddress(platform::db::Database &database, MapServiceUrl service,
                               platform::net::HttpOptions options)
    : m_database(database), m_service(std::move(service)), m_options(std::move(options))
{
}

platform::net::HttpOptions GeocodeAddress::defaultOptions()
{
    platform::net::HttpOptions options;
    options.connectTimeout = std::chrono::seconds(30);
    options.totalTimeout = std::chrono::seconds(120);
    return options;
}

GeocodeResult GeocodeAddress::run(const QString &query)
{
    if (std::optional<GeocodeResult> hit = cached(query))
        return *hit;
    GeocodeResult result = ask(m_service, m_options, query);
    remember(result);
    return result;
}

std::optional<GeocodeResult> GeocodeAddress::cached(const QString &query)
{
    try {
        return GeocodeCache(m_database).find(query);
    } catch (const std::exception &error) {
        qWarning("Zelk: the geocoding cache cannot be read: %s", error.what());
        return std::nullopt;
    }
}

GeocodeResult GeocodeAddress::ask(const MapServiceUrl &service,
                                  const platform::net::HttpOptions &options, const QString &query,
                                  std::stop_token stop)
{
    // Starts as not found with zero coordinates, so either failure path returns the query with
    // only error set.
    GeocodeResult result{query, false, 0, 0, QString()};
    try {
        const platform::net::HttpClient client(options);
        const GeocodeReply reply =
            GeocodeReply::parse(client.get(service.forQuery(query), std::move(stop)).body);
        if (reply.located()) {
            result.found = true;
            result.longitude = reply.longitude();
            result.latitude = reply.latitude();
        } else {
            result.error = QStringLiteral("Località non identificata");
        }
    } catch (const std::exception &error) {
        // The exception text is read as UTF-8, so it reaches the caller as the error shown instead
        // of propagating.
        result.error = QString::fromUtf8(error.what());
    }
    return result;
}

void GeocodeAddress::remember(const GeocodeResult &result)
{
    // Failed lookups are not cached, so the same query goes to the service again next time.
    if (!result.found)
        return;
    try {
        GeocodeCache(m_database).store(result.query, result.longitude, result.latitude);
    } catch (const std::exception &error) {
        qWarning("Zelk: the geocoding cache row cannot be stored: %s", error.what());
    }
}

} // namespace desk::geocoding
