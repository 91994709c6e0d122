#pragma once

#include <QList>
#include <QString>

namespace tarvolin {

// One word of a command line: where it stands in the text, quotes included, and what a start
// gives the program for it.
struct LineWord {
    qsizetype start = 0;
    qsizetype length = 0;
    QString value;
};

// The words of the line in order, split as a start splits it, so that an edit can replace one
// argument in place and leave the rest of the line exactly as the user wrote it.
QList<LineWord> lineWords(const QString& cmdline);

} // namespace tarvolin
