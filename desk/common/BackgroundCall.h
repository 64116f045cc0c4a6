#pragma once

#include <QEventLoop>
#include <QFutureWatcher>
#include <QtConcurrent>

#include <exception>
#include <optional>
#include <type_traits>

namespace desk::common {

// Runs a blocking network call on a worker thread while the GUI thread keeps painting (a
// local event loop; the caller has made sure nothing can be re-entered meanwhile, e.g. with
// the application-modal progress window). Returns its result or rethrows its exception here.
template <typename Call> auto runInBackground(Call call) -> std::invoke_result_t<Call>
{
    using Result = std::invoke_result_t<Call>;
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result{};
    QFuture<void> future = QtConcurrent::run([&] {
        try {
            if constexpr (std::is_void_v<Result>)
                call();
            else
                result = call();
        } catch (...) {
            error = std::current_exception();
        }
    });
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    future.waitForFinished();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<Result>)
        return std::move(*result);
}

} // namespace desk::common
