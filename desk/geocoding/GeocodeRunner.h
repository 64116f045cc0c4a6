#pragma once

#include "desk/geocoding/GeocodeAddress.h"
#include "desk/geocoding/MapQuery.h"

#include <QFuture>
#include <QObject>

#include <optional>
#include <stop_token>
#include <vector>

namespace desk::geocoding {

// The listing editor's coordinate computation, without blocking the window: the map query
// of the address is geocoded; when it finds nothing the town alone is geocoded once more.
// finished() then brings the last result (its query is the one the editor keeps as its map
// query).
//
// The cache is read and written on the thread that owns the runner (the GUI thread, which
// owns the database); only the GET runs on a worker thread, so the window keeps answering.
// While isBusy() the editor refuses to close, and start() refuses a second computation.
class GeocodeRunner : public QObject {
    Q_OBJECT

public:
    GeocodeRunner(platform::db::Database &database, MapServiceUrl service,
                  platform::net::HttpOptions options = GeocodeAddress::defaultOptions(),
                  QObject *parent = nullptr);
    // Stops a request under way and waits for its thread (about a second at most).
    ~GeocodeRunner() override;

    // Starts the computation and returns at once; finished() follows, always later (also on
    // a cache hit). False, and nothing started, while a computation is under way.
    bool start(const MapQuery &query);
    bool isBusy() const { return m_query.has_value(); }
    // Drops the computation under way: its request is stopped and finished() does not come.
    void cancel();

signals:
    void finished(const desk::geocoding::GeocodeResult &result);

private:
    void attempt(const QString &query);
    void settle(const GeocodeResult &result);
    void forgetFinishedRequests();

    GeocodeAddress m_geocode;
    std::optional<MapQuery> m_query;
    int m_attempt = 0;
    quint64 m_generation = 0; // results of a cancelled computation carry an older one
    std::stop_source m_stop;
    std::vector<QFuture<GeocodeResult>> m_requests;
};

} // namespace desk::geocoding
