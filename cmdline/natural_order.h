#pragma once

#include <QCollator>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace tarvolin {

// Names as people read them, as the file managers of the user's language sort: letters by that
// language's order without regard to case, runs of digits by their value ("Disk 2" before
// "Disk 10"). The one order of names in the program: Sort by name, the games of a collection,
// the disks of a set and the editor's file lists.
class NaturalOrder {
public:
    NaturalOrder();
    // Negative, zero or positive. Names that differ only in case compare equal, so that a
    // stable sort keeps them in the order they had.
    int compare(QStringView a, QStringView b) const { return m_collator.compare(a, b); }
    bool operator()(QStringView a, QStringView b) const { return compare(a, b) < 0; }
    // Whether a disk comes before another in drive order, given their file names: by their
    // names without the extensions first ("Game" before "Game-2"), then by the whole names.
    bool beforeInDiskOrder(const QString& fileNameA, const QString& fileNameB) const;

    const QCollator& collator() const { return m_collator; }

private:
    QCollator m_collator;
};

// Where each name goes when the names are sorted: the index of the first, then of the second;
// names that compare equal keep their order.
QList<int> naturalOrder(const QStringList& names);

// Whether no name comes before the one in front of it.
bool isInNaturalOrder(const QStringList& names);

// A path's last part (after "/", on Windows also "\"), the file name of a file.
QString fileNameOf(const QString& path);

// A file name without its last extension; a name that starts with its only dot keeps it.
QString withoutExtension(const QString& fileName);

// The disks in drive order. Paths sort by their file names; equal names keep their order.
QStringList inDiskOrder(QStringList paths);

} // namespace tarvolin
