#include "launcher/file_checks.h"

#include "app/bounded_answer.h"
#include "app/mount_points.h"
#include "cmdline/named_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <deque>

namespace tarvolin {

namespace {

// How often the window's thread looks for answers while lines are out, and while a worker is
// left to a mount, for the answer that tells the mount is back.
constexpr int kCollectMs = 20;
constexpr int kWaitedOnMs = 250;

} // namespace

struct FileChecks::Shared {
    QMutex lock;
    std::deque<FileAnswer> questions;
    QList<FileAnswer> answers;
    // The mounts that a left worker waits on.
    QStringList waitedOn;
    // The worker that takes the lines: a left one sees another number and ends once it is back.
    int worker = 0;
    bool running = false; // a worker takes the lines; one with none left ends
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
    const QMutexLocker hold(&m_shared->lock);
    m_shared->closed = true;
}

void FileChecks::ask(const QString& line, int tag)
{
    {
        const QMutexLocker hold(&m_shared->lock);
        m_shared->questions.push_back({ line, tag, LineFiles::There });
        if (!m_shared->running) {
            m_shared->running = true;
            runDetached([shared = m_shared, me = m_shared->worker] { work(shared, me); });
        }
    }
    if (m_collect.interval() != kCollectMs || !m_collect.isActive())
        m_collect.start(kCollectMs);
}

void FileChecks::collect()
{
    QList<FileAnswer> answers;
    bool waiting = false;
    {
        const QMutexLocker hold(&m_shared->lock);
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
    QMutexLocker hold(&s.lock);
    for (;;) {
        if (s.closed || s.worker != me)
            return;
        // Ended at once with nothing to do: no thread waits for work, and none is left for the
        // program's end to wait for.
        if (s.questions.empty()) {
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
                const QMutexLocker look(&s.lock);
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

        hold.relock();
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
