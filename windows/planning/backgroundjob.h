#pragma once

#include <QFutureWatcher>
#include <QMetaObject>
#include <QPromise>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The application's pool of this name, made at first use on the GUI thread: jobs of one name
// share it, and no job waits for the work of a job of another name.
QThreadPool *jobPool(const QString &name);

// Work on a thread of a named pool, its result for an owner on the GUI thread.
//
// - start() hands the work to the pool, at once or once the events already posted have been
//   handled; the work before it is cancelled and never reports. The work reports progress
//   through its promise and asks promise.isCanceled() at least every tenth of a second.
// - done, given at construction, is called on the GUI thread once the work has stopped: with its
//   result, or with nothing when it was cancelled. isRunning() is true until then.
// - cancel() promises that the work's result never arrives; done brings nothing once the work
//   has stopped, within a tenth of a second.
// - wait() takes the result here and now, doing the work on this thread if no worker has taken
//   it yet; done is not called for it.
// - Destroying the job, as with its owner, cancels the work and waits for it to stop, no longer
//   than the time between two looks at isCanceled(); nothing reaches the owner afterwards.
template<typename Result> class BackgroundJob final
{
    Q_DISABLE_COPY_MOVE(BackgroundJob)
public:
    using Work = std::function<std::optional<Result>(QPromise<Result> &)>;
    using Done = std::function<void(std::optional<Result>)>;
    using Progressed = std::function<void(int)>;
    enum class Start { Now, AfterPostedEvents };

    BackgroundJob(QString pool, Done done, Progressed progressed = {})
        : m_pool(std::move(pool))
        , m_done(std::move(done))
    {
        QObject::connect(&m_watcher, &QFutureWatcherBase::finished, &m_watcher,
                         [this] { finished(); });
        if (progressed)
            QObject::connect(&m_watcher, &QFutureWatcherBase::progressValueChanged, &m_watcher,
                             std::move(progressed));
    }

    ~BackgroundJob()
    {
        m_watcher.cancel();
        m_pending = nullptr;
        m_watcher.waitForFinished();
    }

    void start(Work work, Start when = Start::Now)
    {
        m_watcher.cancel();
        m_pending = nullptr;
        const auto promise = std::make_shared<QPromise<Result>>();
        m_watcher.setFuture(promise->future());
        promise->start();
        m_running = true;
        m_cancelled = false;
        m_pending = [promise, work = std::move(work)] {
            if (!promise->isCanceled()) {
                std::optional<Result> result = work(*promise);
                if (result && !promise->isCanceled())
                    promise->addResult(std::move(*result));
            }
            promise->finish();
        };
        if (when == Start::Now)
            handOver();
        else
            QMetaObject::invokeMethod(
                &m_watcher, [this] { handOver(); }, Qt::QueuedConnection);
    }

    void cancel()
    {
        m_cancelled = true;
        m_watcher.cancel();
        // An untaken work's promise, dropped, finishes cancelled.
        m_pending = nullptr;
    }

    bool isRunning() const { return m_running; }

    std::optional<Result> wait()
    {
        if (m_pending)
            std::exchange(m_pending, nullptr)();
        m_watcher.waitForFinished();
        m_running = false;
        return result();
    }

private:
    void handOver()
    {
        if (m_pending)
            jobPool(m_pool)->start(std::exchange(m_pending, nullptr));
    }

    // A finish of work that start() has since replaced finds the new work still running.
    void finished()
    {
        if (!m_watcher.isFinished() || !std::exchange(m_running, false))
            return;
        m_done(result());
    }

    std::optional<Result> result() const
    {
        if (m_cancelled || m_watcher.isCanceled() || m_watcher.future().resultCount() == 0)
            return std::nullopt;
        return m_watcher.result();
    }

    const QString m_pool;
    const Done m_done;
    QFutureWatcher<Result> m_watcher;
    std::function<void()> m_pending; // the work, until a worker takes it
    bool m_running = false;
    bool m_cancelled = false;
};
