#include "launcher/zip_listing.h"

#include <QFile>
#include <QtEndian>

namespace tarvolin {

namespace {

// The record that ends a zip: 22 bytes, then a comment of at most 65535.
constexpr qint64 kEndRecordSize = 22;
constexpr qint64 kLongestComment = 65535;
constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint32 kEntrySignature = 0x02014b50;
constexpr qsizetype kEntrySize = 46;
// A directory larger than this is no collection's zip of a disk or two.
constexpr quint32 kLargestDirectory = 4 * 1024 * 1024;

quint16 at16(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

quint32 at32(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

} // namespace

std::optional<QStringList> zipFileNames(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    if (size < kEndRecordSize)
        return std::nullopt;
    const qint64 tailSize = std::min(size, kEndRecordSize + kLongestComment);
    if (!file.seek(size - tailSize))
        return std::nullopt;
    const QByteArray tail = file.read(tailSize);
    if (tail.size() != tailSize)
        return std::nullopt;
    qsizetype end = tail.size() - kEndRecordSize;
    while (end >= 0 && at32(tail, end) != kEndSignature)
        --end;
    if (end < 0)
        return std::nullopt;
    const quint16 entries = at16(tail, end + 10);
    const quint32 directorySize = at32(tail, end + 12);
    const quint32 directoryOffset = at32(tail, end + 16);
    // A zip64 archive keeps its directory's place elsewhere; no disk image needs one.
    if (directorySize > kLargestDirectory || qint64(directoryOffset) + directorySize > size
        || !file.seek(directoryOffset))
        return std::nullopt;
    const QByteArray directory = file.read(directorySize);
    if (directory.size() != qsizetype(directorySize))
        return std::nullopt;
    QStringList names;
    qsizetype at = 0;
    for (quint16 entry = 0; entry < entries; ++entry) {
        if (at + kEntrySize > directory.size() || at32(directory, at) != kEntrySignature)
            return std::nullopt;
        const quint16 nameSize = at16(directory, at + 28);
        const qsizetype next
            = at + kEntrySize + nameSize + at16(directory, at + 30) + at16(directory, at + 32);
        if (next > directory.size())
            return std::nullopt;
        // Names are UTF-8 or the old DOS code page; only their extension is read here.
        const QString name = QString::fromUtf8(directory.mid(at + kEntrySize, nameSize));
        if (!name.endsWith(u'/'))
            names.append(name);
        at = next;
    }
    return names;
}

} // namespace tarvolin
