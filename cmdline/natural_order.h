#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tarvolin {

// Compares two names as people read them: letters without regard to case, and runs of digits
// by their value, so that "Disk 2" comes before "Disk 10" and "game" beside "Game". Gives a
// negative number, zero or a positive number. Names that differ only in case or in leading
// zeros compare equal, so that a stable sort keeps them in the order they had.
int naturalCompare(QStringView a, QStringView b);

// The same on names already folded by naturalKey, for sorting many: each name is folded once
// instead of at every comparison.
QString naturalKey(const QString& name);
int naturalCompareFolded(QStringView a, QStringView b);

inline bool naturalLess(QStringView a, QStringView b)
{
    return naturalCompare(a, b) < 0;
}

// A file name without its last extension; a name that starts with its only dot keeps it.
QString withoutExtension(const QString& fileName);

// Whether a disk comes before another in drive order, given their file names: by name as
// people read numbers ("Disk 2" before "Disk 10"), without regard to case, the names without
// their extensions first ("Game" before "Game-2").
bool beforeInDiskOrder(const QString& fileNameA, const QString& fileNameB);

// The disks in drive order. Paths sort by their file names; equal names keep their order.
QStringList inDiskOrder(QStringList paths);

} // namespace tarvolin
