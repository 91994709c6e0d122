#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tarvolin {

// Runs work on a thread of its own that nobody waits for: the program may end while it still
// runs, as one that waits on a mount that does not answer may never end. A QThread, whose
// object goes once the work is done; not the application's pool, which the program waits for
// at its end.
inline void runDetached(std::function<void()> work)
{
    QThread* thread = QThread::create(std::move(work));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

// A question for the file system that may never be answered (a mount whose server is gone, a
// FUSE file system that hangs), asked on a thread of its own so that a window's thread never
// waits on it longer than it chooses. A thread that never comes back is left to itself; it
// holds nothing of the asker's but the question and its own place for the answer.
template <typename T> class BoundedAnswer {
public:
    // Asks at once.
    explicit BoundedAnswer(std::function<T()> question)
        : m_shared(std::make_shared<Shared>())
    {
        m_clock.start();
        runDetached([shared = m_shared, question = std::move(question)] {
            T answer = question();
            const std::lock_guard<std::mutex> hold(shared->lock);
            shared->answer = std::move(answer);
            shared->answered.notify_all();
        });
    }

    // The answer, once it came within timeoutMs of the question; nothing after that. Where an
    // application runs, its events other than the user's input are handled while it waits, so
    // that the windows keep painting; a user's click waits, and cannot start a second question
    // inside this one. The events are handled between short waits.
    std::optional<T> within(int timeoutMs)
    {
        // Most answers come in microseconds; a short wait spares the events.
        std::optional<T> answer = waitFor(std::min<qint64>(remaining(timeoutMs), 5));
        while (!answer && QCoreApplication::instance() && remaining(timeoutMs) > 0) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            answer = waitFor(std::min<qint64>(remaining(timeoutMs), 2));
        }
        return answer ? answer : waitFor(remaining(timeoutMs));
    }

private:
    struct Shared {
        std::mutex lock;
        std::condition_variable answered;
        std::optional<T> answer;
    };

    qint64 remaining(int timeoutMs) const
    {
        return std::max<qint64>(0, timeoutMs - m_clock.elapsed());
    }
    std::optional<T> waitFor(qint64 ms)
    {
        std::unique_lock<std::mutex> hold(m_shared->lock);
        m_shared->answered.wait_for(
            hold, std::chrono::milliseconds(ms), [this] { return m_shared->answer.has_value(); });
        return m_shared->answer;
    }

    std::shared_ptr<Shared> m_shared;
    QElapsedTimer m_clock;
};

// question's answer where it comes within timeoutMs, as BoundedAnswer::within waits for it.
template <typename T> std::optional<T> answerWithin(int timeoutMs, std::function<T()> question)
{
    return BoundedAnswer<T>(std::move(question)).within(timeoutMs);
}

} // namespace tarvolin
