#include "cmdline/line_words.h"

#include "cmdline/command_split.h"

namespace tarvolin {

namespace {

#ifdef Q_OS_WIN

// As QProcess::splitCommand parts words: white space outside double quotes, where a run of
// quotes toggles the quoting only when it is one quote long (three give a literal quote, two
// nothing).
QList<std::pair<qsizetype, qsizetype>> wordSpans(const QString& line)
{
    QList<std::pair<qsizetype, qsizetype>> spans;
    bool inQuote = false;
    int quoteRun = 0;
    qsizetype start = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'"') {
            if (start < 0)
                start = i;
            if (++quoteRun == 3)
                quoteRun = 0;
            continue;
        }
        if (quoteRun == 1)
            inQuote = !inQuote;
        quoteRun = 0;
        if (!inQuote && c.isSpace()) {
            if (start >= 0)
                spans.append({ start, i });
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    if (start >= 0)
        spans.append({ start, line.size() });
    return spans;
}

#else

// As a POSIX shell parts words, the start's split on Unix: blanks outside quotes; single
// quotes keep everything, double quotes all but a backslash's next character, a backslash
// outside them its next; "#" at a word's start comments out the rest of its line.
QList<std::pair<qsizetype, qsizetype>> wordSpans(const QString& line)
{
    QList<std::pair<qsizetype, qsizetype>> spans;
    const qsizetype size = line.size();
    qsizetype start = -1;
    qsizetype i = 0;
    while (i < size) {
        const QChar c = line.at(i);
        if (c == u' ' || c == u'\t' || c == u'\n') {
            if (start >= 0)
                spans.append({ start, i });
            start = -1;
            ++i;
            continue;
        }
        if (start < 0) {
            if (c == u'#') {
                i = line.indexOf(u'\n', i);
                if (i < 0)
                    return spans;
                continue;
            }
            start = i;
        }
        if (c == u'\\') {
            i += 2;
        } else if (c == u'\'') {
            const qsizetype close = line.indexOf(u'\'', i + 1);
            i = close < 0 ? size : close + 1;
        } else if (c == u'"') {
            qsizetype j = i + 1;
            while (j < size && line.at(j) != u'"')
                j += line.at(j) == u'\\' ? 2 : 1;
            i = j + 1;
        } else {
            ++i;
        }
    }
    if (start >= 0)
        spans.append({ start, std::min(i, size) });
    return spans;
}

#endif

} // namespace

QList<LineWord> lineWords(const QString& cmdline)
{
    // Where a word ends follows the start's split; its value is the split's own, word by word.
    QList<LineWord> words;
    for (const auto& [start, end] : wordSpans(cmdline)) {
        const QString text = cmdline.mid(start, end - start);
        words.append({ start, end - start, splitCommandLine(text).value(0) });
    }
    return words;
}

} // namespace tarvolin
