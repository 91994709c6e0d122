#include "launcher/file_checks.h"

#include "app/bounded_answer.h"
#include "app/mount_points.h"
#include "cmdline/named_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace tarvolin {

namespace {

// A worker with nothing to do ends after this long; the next line starts another.
constexpr auto kIdle = std::chrono::seconds(2);
// How often the window's thread looks for answers while lines are out, and while a worker is
// left to a mount, for the answer that tells the mount is back.
constexpr int kCollectMs = 10;
constexpr int kWaitedOnMs = 250;

} // namespace

struct FileChecks::Shared {
    std::mutex lock;
    std::condition_variable asked;
    std::deque<FileAnswer> questions;
    QList<FileAnswer> answers;
    // The mounts that a left worker waits on.
    QStringList waitedOn;
    // The worker that takes the lines: a left one sees another number and ends once it is back.
    int worker = 0;
    bool running = false;
    bool closed = false;
    // What the taking worker looks at, and since when.
    bool busy = false;
    FileAnswer busyLine;
    QString busyMount;
    QElapsedTimer busySince;
};

FileChecks::FileChecks(Answers answers, int answerMs, QObject* parent)
    : QObject(parent)
    , m_answers(std::move(answers))
    , m_answerMs(answerMs)
    , m_shared(std::make_shared<Shared>())
{
    connect(&m_collect, &QTimer::timeout, this, &FileChecks::collect);
}

FileChecks::~FileChecks()
{
    const std::lock_guard<std::mutex> hold(m_shared->lock);
    m_shared->closed = true;
    m_shared->asked.notify_all();
}

void FileChecks::ask(const QString& line, int tag)
{
    {
        const std::lock_guard<std::mutex> hold(m_shared->lock);
        m_shared->questions.push_back({ line, tag, LineFiles::There });
        if (!m_shared->running) {
            m_shared->running = true;
            runDetached([shared = m_shared, me = m_shared->worker] { work(shared, me); });
        }
        m_shared->asked.notify_all();
    }
    if (m_collect.interval() != kCollectMs || !m_collect.isActive())
        m_collect.start(kCollectMs);
}

void FileChecks::collect()
{
    QList<FileAnswer> answers;
    bool waiting = false;
    {
        const std::lock_guard<std::mutex> hold(m_shared->lock);
        Shared& s = *m_shared;
        answers.swap(s.answers);
        if (s.running && s.busy && s.busySince.elapsed() > m_answerMs) {
            // Left to its mount; the lines after it go to another.
            s.waitedOn.append(s.busyMount);
            FileAnswer stuck = s.busyLine;
            stuck.files = LineFiles::NotAnswering;
            answers.append(stuck);
            s.busy = false;
            ++s.worker;
            s.running = !s.questions.empty();
            if (s.running)
                runDetached([shared = m_shared, me = s.worker] { work(shared, me); });
        }
        waiting = s.running || !s.questions.empty();
        if (!waiting && !s.waitedOn.isEmpty()) {
            if (m_collect.interval() != kWaitedOnMs)
                m_collect.start(kWaitedOnMs);
        } else if (!waiting) {
            m_collect.stop();
        }
    }
    if (!answers.isEmpty())
        m_answers(answers);
}

void FileChecks::work(const std::shared_ptr<Shared>& shared, int me)
{
    Shared& s = *shared;
    const QStringList points = mountPoints();
    std::unique_lock<std::mutex> hold(s.lock);
    for (;;) {
        const bool woken = s.asked.wait_for(
            hold, kIdle, [&] { return s.closed || s.worker != me || !s.questions.empty(); });
        if (s.closed || s.worker != me)
            return;
        if (!woken) {
            s.running = false;
            return;
        }
        FileAnswer question = s.questions.front();
        s.questions.pop_front();
        s.busyLine = question;
        hold.unlock();

        bool unasked = false;
        QString lastMount;
        const bool missing = !missingFiles(question.line, [&](const QString& path) {
            const QString mount = mountHolding(QDir::current().absoluteFilePath(path), points);
            {
                const std::lock_guard<std::mutex> look(s.lock);
                if (s.waitedOn.contains(mount)) {
                    unasked = true;
                    return true;
                }
                if (s.worker == me) {
                    s.busy = true;
                    s.busyMount = mount;
                    s.busySince.start();
                }
            }
            lastMount = mount;
            return QFileInfo::exists(path);
        }).isEmpty();
        question.files = missing ? LineFiles::Missing
            : unasked            ? LineFiles::NotAnswering
                                 : LineFiles::There;

        hold.lock();
        s.answers.append(question);
        if (s.worker != me) {
            // Left to a mount that has answered after all: its files can be looked at again.
            s.waitedOn.removeOne(lastMount);
            return;
        }
        s.busy = false;
    }
}

} // namespace tarvolin
