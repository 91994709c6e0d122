/*
 * Turns the kernel's mount table into a list of cleaned paths and picks, by comparing text, the
 * one a given path lies under. Both sides go through cleanPath, so that they compare as plain
 * strings. The two functions share no state; the list is handed over as an argument.
 */
#include "app/mount_points.h"

#include <QDir>
#include <QFile>

namespace tarvolin {

QStringList mountPoints()
{
    QStringList points;
#ifndef Q_OS_WIN
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return points;
    // Read to its end: the kernel's file tells no size, so that atEnd() would be at once.
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3)
            continue;
        // Blanks and the like in a mount point are written as octal escapes ("\040").
        QByteArray point;
        const QByteArray& written = fields.at(1);
        for (qsizetype i = 0; i < written.size(); ++i) {
            // In "/mnt/my\040disk" the digits 040 are octal for 32, a blank; i skips three
            // characters and the loop's own step the fourth.
            if (written[i] == '\\' && i + 3 < written.size()) {
                point += char(written.mid(i + 1, 3).toInt(nullptr, 8));
                i += 3;
            } else {
                point += written[i];
            }
        }
        const QString root = QDir::cleanPath(QFile::decodeName(point));
        if (!points.contains(root))
            points.append(root);
    }
#endif
    return points;
}

QString mountHolding(const QString& path, const QStringList& points)
{
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(path));
    if (points.isEmpty()) {
#ifdef Q_OS_WIN
        if (folder.startsWith(QLatin1String("//")))
            return folder.section(u'/', 0, 3);
        return folder.left(2) + u'/';
#else
        return QStringLiteral("/");
#endif
    }
    QString best;
    for (const QString& root : points) {
        // The added slash keeps "/mnt/a" from holding "/mnt/ab"; the root is tested apart, since
        // it would otherwise become "//".
        const bool holds
            = root == QLatin1String("/") || folder == root || folder.startsWith(root + u'/');
        if (holds && root.size() > best.size())
            best = root;
    }
    return best;
}

} // namespace tarvolin
