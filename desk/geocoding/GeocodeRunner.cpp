/*
 * Drives one coordinate computation as a chain of calls on the runner's thread. start() queues the
 * first attempt; attempt() settles at once on a cache hit or hands the GET to a worker; settle()
 * either tries the fallback query or emits finished(). A generation number tags each queued call
 * and worker reply, so anything from a cancelled computation is dropped when it arrives. Futures
 * are kept so the destructor can stop workers and wait for them.
 */
#include "desk/geocoding/GeocodeRunner.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include <utility>

namespace desk::geocoding {

GeocodeRunner::GeocodeRunner(platform::db::Database &database, MapServiceUrl service,
                             platform::net::HttpOptions options, QObject *parent)
    : QObject(parent), m_geocode(database, std::move(service), std::move(options))
{
}

GeocodeRunner::~GeocodeRunner()
{
    m_stop.request_stop();
    for (QFuture<GeocodeResult> &request : m_requests)
        request.waitForFinished();
}

bool GeocodeRunner::start(const MapQuery &query)
{
    if (isBusy())
        return false;
    forgetFinishedRequests();
    m_query = query;
    m_attempt = 1;
    // A stop_source stays stopped once a stop is requested, so each computation gets a fresh one.
    // Tokens held by older workers keep the old source.
    m_stop = std::stop_source();
    const quint64 generation = ++m_generation;
    const QString first = query.first();
    // The attempt is queued even though a cache hit finishes at once, so finished() never fires
    // inside start().
    QMetaObject::invokeMethod(
        this,
        [this, generation, first] {
            if (generation == m_generation)
                attempt(first);
        },
        Qt::QueuedConnection);
    return true;
}

void GeocodeRunner::cancel()
{
    if (!isBusy())
        return;
    m_stop.request_stop();
    ++m_generation;
    m_query.reset();
}

void GeocodeRunner::attempt(const QString &query)
{
    if (std::optional<GeocodeResult> hit = m_geocode.cached(query)) {
        settle(*hit);
        return;
    }
    const quint64 generation = m_generation;
    auto *watcher = new QFutureWatcher<GeocodeResult>(this);
    connect(watcher, &QFutureWatcher<GeocodeResult>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // A cancel or a new start raises m_generation, so a late reply of an older computation is
        // neither cached nor reported.
        if (generation != m_generation)
            return;
        const GeocodeResult result = watcher->result();
        m_geocode.remember(result);
        settle(result);
    });
    // The worker gets copies only: it may outlive a cancelled computation.
    auto ask = [service = m_geocode.service(), options = m_geocode.options(), query,
                stop = m_stop.get_token()] {
        return GeocodeAddress::ask(service, options, query, stop);
    };
    QFuture<GeocodeResult> request = QtConcurrent::run(std::move(ask));
    m_requests.push_back(request);
    watcher->setFuture(request);
}

void GeocodeRunner::settle(const GeocodeResult &result)
{
    // Only the first attempt falls back. The second attempt's result is emitted whether it was
    // found or not.
    if (!result.found && m_attempt == 1) {
        m_attempt = 2;
        attempt(m_query->fallback());
        return;
    }
    m_query.reset();
    emit finished(result);
}

void GeocodeRunner::forgetFinishedRequests()
{
    std::erase_if(m_requests, [](const QFuture<GeocodeResult> &r) { return r.isFinished(); });
}

} // namespace desk::geocoding
