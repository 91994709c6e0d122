#include "editor/line_words.h"

#include <QProcess>

namespace tarvolin {

QList<LineWord> lineWords(const QString& cmdline)
{
    // Where a word ends follows the start's split: white space outside double quotes, where a
    // run of quotes toggles the quoting only when it is one quote long (three give a literal
    // quote, two nothing). The value is the split's own, taken word by word.
    QList<LineWord> words;
    bool inQuote = false;
    int quoteRun = 0;
    qsizetype start = -1;
    const auto close = [&](qsizetype end) {
        if (start < 0)
            return;
        const QString text = cmdline.mid(start, end - start);
        words.append({ start, end - start, QProcess::splitCommand(text).value(0) });
        start = -1;
    };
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
    close(cmdline.size());
    return words;
}

} // namespace tarvolin
