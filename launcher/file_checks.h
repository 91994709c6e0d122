#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

namespace tarvolin {

// What the files that a command line names are, as the list marks it.
enum class LineFiles : char { There, Missing, NotAnswering };

struct FileAnswer {
    QString line;
    int tag = 0; // as asked
    LineFiles files = LineFiles::There;
};

// Looks at the files that command lines name beside the window, on one worker that takes the
// lines in turn, and hands the answers to the window's thread as they come. A file that takes
// longer than answerMs answers its line NotAnswering, and the worker is left to the mount it
// waits on: another takes the lines after it, and answers a line with a file on a mount a worker
// still waits on NotAnswering without looking, so that no more than one thread is left to each
// mount that does not answer. Once that mount answers, the line that waited on it has its
// answer after all, and the next look at a file there asks the mount again.
class FileChecks final : public QObject {
public:
    using Answers = std::function<void(const QList<FileAnswer>&)>;
    FileChecks(Answers answers, int answerMs, QObject* parent = nullptr);
    ~FileChecks() override;

    void ask(const QString& line, int tag);

private:
    struct Shared;
    void collect();
    // A worker's round; it takes lines while its number is the one that takes them.
    static void work(const std::shared_ptr<Shared>& shared, int me);

    Answers m_answers;
    int m_answerMs;
    std::shared_ptr<Shared> m_shared;
    QTimer m_collect;
};

} // namespace tarvolin
