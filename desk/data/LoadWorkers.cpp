/*
 * Runs database reads and plain work on a fixed set of worker threads, which all take job pointers
 * from one queue guarded by a single mutex. run() and share() build their jobs on the caller's
 * stack, queue them and block in waitUntil() until each is marked done, then rethrow the first
 * error. runInBackground() allocates its jobs on the heap; the worker that finishes one deletes
 * it, and m_background counts them for settle(). Each worker keeps one Database attachment from
 * task to task and reopens it when the settings taken with a job differ, or after a failed read.
 * m_wake announces queued work or stopping, and m_done announces a finished job.
 */
#include "desk/data/LoadWorkers.h"

#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>

namespace desk::data {

namespace {

// Settings count as the same only when the connection string, user and password all match; any
// difference makes the worker open a fresh attachment instead of reusing its current one.
bool sameSettings(const platform::db::ConnectionSettings &a,
                  const platform::db::ConnectionSettings &b)
{
    return a.connectionString == b.connectionString && a.user == b.user && a.password == b.password;
}

} // namespace

LoadWorkers::LoadWorkers(int count)
{
    // Each thread enters work() at once and sleeps on m_wake until a job is queued or the pool
    // stops.
    for (int i = 0; i < count; ++i)
        m_threads.emplace_back([this] { work(); });
}

LoadWorkers::~LoadWorkers()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so that a worker between testing its wake predicate and waiting
        // cannot miss it.
        m_stopping = true;
    }
    m_wake.notify_all();
    // Joining waits only for the job each worker is in; work() returns before popping once
    // m_stopping is set, so queued jobs stay in m_queue.
    for (std::thread &t : m_threads)
        t.join();
    // Only background jobs can be left: nobody waits for them.
    for (Job *job : m_queue)
        delete job;
}

void LoadWorkers::run(const platform::db::ConnectionSettings &settings, std::vector<Task> tasks)
{
    // These jobs live on the caller's stack and the queue holds pointers into this vector, which
    // is why runJobs() must not return before every job is done.
    std::vector<Job> jobs(tasks.size());
    for (size_t i = 0; i < tasks.size(); ++i)
        jobs[i].task = std::move(tasks[i]);
    {
        std::lock_guard lock(m_mutex);
        // A worker copies m_settings when it pops a job, so jobs queued earlier but not yet
        // started also use these settings.
        m_settings = settings;
    }
    runJobs(jobs, {});
}

void LoadWorkers::runInBackground(const platform::db::ConnectionSettings &settings,
                                  std::vector<Task> tasks)
{
    {
        std::lock_guard lock(m_mutex);
        m_settings = settings;
        for (Task &task : tasks) {
            auto job = std::make_unique<Job>();
            job->task = std::move(task);
            job->background = true;
            // release() hands ownership to the queue; the worker that pops the job deletes it, or
            // the destructor does if no worker ever took it.
            m_queue.push_back(job.release());
            ++m_background;
        }
    }
    m_wake.notify_all();
}

void LoadWorkers::settle()
{
    std::unique_lock lock(m_mutex);
    // Only a worker that finishes a background job lowers the count, so this returns once no
    // background job is queued or running.
    waitUntil(lock, [this] { return m_background == 0; });
}

bool LoadWorkers::stopping()
{
    std::lock_guard lock(m_mutex);
    return m_stopping;
}

void LoadWorkers::share(std::vector<Work> work, const Work &meanwhile)
{
    // Only work is set and task stays empty, which sends each job down the plain-work branch of
    // work().
    std::vector<Job> jobs(work.size());
    for (size_t i = 0; i < work.size(); ++i)
        jobs[i].work = std::move(work[i]);
    runJobs(jobs, meanwhile);
}

void LoadWorkers::runJobs(std::vector<Job> &jobs, const Work &meanwhile)
{
    {
        std::lock_guard lock(m_mutex);
        for (Job &job : jobs)
            m_queue.push_back(&job);
    }
    m_wake.notify_all();
    std::exception_ptr own;
    if (meanwhile) {
        try {
            // meanwhile runs only after the jobs are queued, so it overlaps the workers; its
            // exception is kept rather than thrown, so the stack jobs are not freed while workers
            // still use them.
            meanwhile();
        } catch (...) {
            own = std::current_exception();
        }
    }

    std::unique_lock lock(m_mutex);
    waitUntil(lock, [&jobs] {
        for (const Job &j : jobs)
            if (!j.done)
                return false;
        return true;
    });
    lock.unlock();
    // meanwhile's error wins, and among the jobs the first in vector order wins, not the first to
    // fail in time.
    if (own)
        std::rethrow_exception(own);
    for (const Job &j : jobs)
        if (j.error)
            std::rethrow_exception(j.error);
}

void LoadWorkers::waitUntil(std::unique_lock<std::mutex> &lock, const std::function<bool()> &done)
{
    QCoreApplication *app = QCoreApplication::instance();
    // Only the thread that owns the application object pumps events; any other caller just waits.
    const bool onAppThread = app && QThread::currentThread() == app->thread();
    while (!done()) {
        // With the 15 ms timeout the GUI thread gets to handle events about that often even when
        // no job finishes.
        m_done.wait_for(lock, std::chrono::milliseconds(15));
        if (onAppThread && !done()) {
            lock.unlock();
            // The lock is released while events run, so workers can mark jobs done meanwhile.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            lock.lock();
        }
    }
}

void LoadWorkers::work()
{
    std::unique_ptr<platform::db::Database> db;
    platform::db::ConnectionSettings attached;
    for (;;) {
        Job *job = nullptr;
        platform::db::ConnectionSettings settings;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // Stopping wins over a non-empty queue: the jobs left behind are deleted by the
            // destructor.
            if (m_stopping)
                return;
            job = m_queue.front();
            m_queue.pop_front();
            settings = m_settings;
        }
        std::exception_ptr error;
        try {
            if (job->work) {
                job->work();
            } else {
                // The worker attaches lazily: on its first read, after a failure reset db, when
                // the connection closed, or when the settings changed.
                if (!db || !db->isOpen() || !sameSettings(attached, settings)) {
                    db = std::make_unique<platform::db::Database>();
                    db->open(settings);
                    attached = settings;
                }
                // The task reads in a snapshot transaction that is committed only if the task
                // returns; if it throws, the Transaction object is destroyed uncommitted.
                platform::db::Transaction t(*db, platform::db::TransactionMode::Snapshot);
                job->task(t);
                t.commit();
            }
        } catch (...) {
            error = std::current_exception();
            // Only a failed read drops the attachment; an error in plain work leaves it open.
            if (!job->work)
                db.reset(); // attach again at the next task
        }
        {
            std::lock_guard lock(m_mutex);
            // Nobody waits on a background job, so its error is dropped along with the job.
            if (job->background) {
                delete job;
                --m_background;
            } else {
                job->error = error;
                job->done = true;
            }
        }
        // This notifies after the lock is released; every waiter re-checks its own predicate, so
        // waking all of them is harmless.
        m_done.notify_all();
    }
}

} // namespace desk::data
