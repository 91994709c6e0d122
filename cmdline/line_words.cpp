#include "cmdline/line_words.h"

namespace tarvolin {

#ifdef Q_OS_WIN

// As QProcess::splitCommand reads a line: white space outside double quotes parts words, and a
// run of quotes toggles the quoting only when it is one quote long (three give a literal quote,
// two nothing). A word of nothing but quotes is no word.
LineSplit splitLine(QStringView line)
{
    LineSplit split;
    QString value;
    qsizetype start = -1;
    qsizetype end = 0;
    int quoteRun = 0;
    bool inQuote = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (start < 0)
            start = i;
        if (c == u'"') {
            if (++quoteRun == 3) {
                quoteRun = 0;
                value += c;
            }
            end = i + 1;
            continue;
        }
        if (quoteRun == 1)
            inQuote = !inQuote;
        quoteRun = 0;
        if (!inQuote && c.isSpace()) {
            if (!value.isEmpty())
                split.words.append({ start, end - start, value });
            value.clear();
            start = -1;
        } else {
            value += c;
            end = i + 1;
        }
    }
    if (!value.isEmpty())
        split.words.append({ start, end - start, value });
    return split;
}

#else

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// Inside double quotes a backslash escapes these and stays itself before anything else.
bool escapesInDoubleQuotes(QChar c)
{
    return c == u'"' || c == u'\\' || c == u'$' || c == u'`' || c == u'\n';
}

} // namespace

LineSplit splitLine(QStringView line)
{
    LineSplit split;
    const qsizetype size = line.size();
    LineWord word;
    bool inWord = false;
    qsizetype end = 0; // behind the last character the word so far is made of
    const auto finishWord = [&] {
        if (!inWord)
            return;
        word.length = end - word.start;
        split.words.append(std::move(word));
        word = {};
        inWord = false;
    };
    qsizetype i = 0;
    while (i < size) {
        const QChar c = line.at(i);
        if (isBlank(c)) {
            finishWord();
            ++i;
            continue;
        }
        // GLib looks only at the character before: after a tab, or after an escaped blank
        // inside a word, a "#" begins a comment too, and the word goes on after its line end.
        if (c == u'#' && (i == 0 || line.at(i - 1) == u' ' || line.at(i - 1) == u'\n')) {
            const qsizetype lineEnd = line.indexOf(u'\n', i);
            i = lineEnd < 0 ? size : lineEnd + 1;
            continue;
        }
        if (c == u'\\' && i + 1 < size && line.at(i + 1) == u'\n') {
            i += 2; // the line goes on: no word begins or ends here
            continue;
        }
        if (!inWord) {
            inWord = true;
            word.start = i;
        }
        if (c == u'\\') {
            if (i + 1 == size) {
                split.openAt = i;
                end = size;
                break;
            }
            word.value += line.at(i + 1);
            i += 2;
        } else if (c == u'\'') {
            const qsizetype close = line.indexOf(u'\'', i + 1);
            if (close < 0) {
                split.openAt = i;
                end = size;
                break;
            }
            word.value += line.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == u'"') {
            QString quoted;
            qsizetype j = i + 1;
            while (j < size && line.at(j) != u'"') {
                if (line.at(j) == u'\\' && j + 1 < size && escapesInDoubleQuotes(line.at(j + 1)))
                    ++j;
                quoted += line.at(j);
                ++j;
            }
            if (j == size) {
                split.openAt = i;
                end = size;
                break;
            }
            word.value += quoted;
            i = j + 1;
        } else {
            word.value += c;
            ++i;
        }
        end = i;
    }
    finishWord();
    return split;
}

#endif

} // namespace tarvolin
