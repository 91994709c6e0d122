#include "editor/line_words.h"

#include "app/process_start.h"

namespace tarvolin {

QList<LineWord> lineWords(const QString& cmdline)
{
    // Where a word ends follows the start's split (splitCommandLine); the value is the split's
    // own, taken word by word.
    QList<LineWord> words;
    qsizetype start = -1;
    const auto close = [&](qsizetype end) {
        if (start < 0)
            return;
        const QString text = cmdline.mid(start, end - start);
        words.append({ start, end - start, splitCommandLine(text).value(0) });
        start = -1;
    };
#ifdef Q_OS_WIN
    // White space outside double quotes, where a run of quotes toggles the quoting only when it
    // is one quote long (three give a literal quote, two nothing).
    bool inQuote = false;
    int quoteRun = 0;
    for (qsizetype i = 0; i < cmdline.size(); ++i) {
        const QChar c = cmdline.at(i);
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
            close(i);
        } else if (start < 0) {
            start = i;
        }
    }
#else
    // As a POSIX shell reads words: white space outside quotes; a backslash takes the next
    // character with it (inside double quotes too); single quotes hold everything; a "#" that
    // begins a word begins a comment to the end of the line.
    QChar quote;
    for (qsizetype i = 0; i < cmdline.size(); ++i) {
        const QChar c = cmdline.at(i);
        if (quote.isNull() && c.isSpace()) {
            close(i);
            continue;
        }
        if (start < 0) {
            if (c == u'#')
                break;
            start = i;
        }
        if (c == u'\\' && quote != u'\'') {
            ++i;
        } else if (quote.isNull() && (c == u'"' || c == u'\'')) {
            quote = c;
        } else if (c == quote) {
            quote = QChar();
        }
    }
#endif
    close(cmdline.size());
    return words;
}

} // namespace tarvolin
