#pragma once

#include "platform/db/Database.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::db {
class Transaction;
}

namespace desk::data {

// Worker threads that read from the database at the same time as each other, each on an
// attachment of its own (a platform::db::Database belongs to the thread that opens it), and
// share the work that follows a read (the one pool of threads of the fills). A worker
// attaches at its first task, with the settings of that run, and keeps the attachment until
// it is destroyed or the settings change; after a failed task it attaches again at the next
// one.
//
// run() and share() are called from one thread at a time (the GUI thread); the tasks must
// not touch what that thread uses meanwhile. While it waits, the calling thread lets its
// timers and paint events run, never user input.
class LoadWorkers {
public:
    // A read of its own, in a read-only transaction on the worker's attachment.
    using Task = std::function<void(platform::db::Transaction &)>;

    explicit LoadWorkers(int count = 2);
    ~LoadWorkers(); // stops the workers; their attachments are closed
    LoadWorkers(const LoadWorkers &) = delete;
    LoadWorkers &operator=(const LoadWorkers &) = delete;

    // Runs the tasks, each on the next free worker (give the longest first), and returns when
    // all have ended. The first error a task threw is thrown again here, after the others
    // have ended.
    void run(const platform::db::ConnectionSettings &settings, std::vector<Task> tasks);
    // Queues the tasks and returns at once: work that only makes later runs faster (the
    // workers attach, the engine's cache fills). They run before anything queued after them;
    // an error they throw is dropped (the worker attaches again at its next task). Those not
    // started when the workers are destroyed never run.
    void runInBackground(const platform::db::ConnectionSettings &settings, std::vector<Task> tasks);
    // Returns once the background tasks queued so far have ended, letting timers and paint
    // events run meanwhile as run() does.
    void settle();
    // The workers are being destroyed: a background task still running may end early.
    bool stopping();

    // Work without the database: runs each on the next free worker while meanwhile, when
    // given, runs on the calling thread, and returns when all have ended. The first error
    // (meanwhile's first) is thrown again here, after the others have ended.
    using Work = std::function<void()>;
    void share(std::vector<Work> work, const Work &meanwhile = {});
    int count() const { return int(m_threads.size()); }

private:
    struct Job {
        Task task; // or
        Work work;
        std::exception_ptr error;
        bool done = false;
        bool background = false; // owned by the queue, then by the worker that takes it
    };

    // Queues the jobs, runs meanwhile, and waits for every job.
    void runJobs(std::vector<Job> &jobs, const Work &meanwhile);
    // Waits on m_done until done() holds, letting timers and paints run on the GUI thread.
    void waitUntil(std::unique_lock<std::mutex> &lock, const std::function<bool()> &done);
    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Job *> m_queue;
    platform::db::ConnectionSettings m_settings;
    bool m_stopping = false;
    int m_background = 0; // background jobs queued or running
    std::vector<std::thread> m_threads;
};

} // namespace desk::data
