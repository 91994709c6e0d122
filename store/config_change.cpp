/*
 * Carries the one change between base and ours over to theirs, a list that may have changed as
 * well. The counts choose the case: equal means texts replaced or moved, one more an append, one
 * fewer a removal, and anything else is refused. Configurations are found again by name and
 * command line, and a false leaves theirs untouched.
 */
#include "store/config_change.h"

namespace tarvolin {

int Configs::find(
    const QString& name, const QString& cmdLine, int near, const QList<bool>* taken) const
{
    auto fits = [&](int i) {
        return i >= 0 && i < count() && !(taken && taken->at(i)) && names.at(i) == name
            && cmdLines.at(i) == cmdLine;
    };
    // Searches outward from near, the lower index first: from 4, matches at 3 and 5 give 3. With
    // near from 0 to the count, the whole list is covered.
    for (int distance = 0; distance <= count(); ++distance) {
        if (fits(near - distance))
            return near - distance;
        if (fits(near + distance))
            return near + distance;
    }
    return -1;
}

namespace {

// Whether n configurations of a from aFrom are those of b from bFrom.
bool sameRange(const Configs& a, int aFrom, const Configs& b, int bFrom, int n)
{
    for (int i = 0; i < n; ++i) {
        if (!a.same(aFrom + i, b, bFrom + i))
            return false;
    }
    return true;
}

} // namespace

bool replayChange(const Configs& base, const Configs& ours, Configs& theirs, int most)
{
    if (ours.count() == base.count()) {
        // Marks what is already matched, so that two equal configurations in base cannot both
        // claim the same one in theirs.
        QList<bool> taken(theirs.count(), false);
        QList<std::pair<int, int>> places; // ours' index, and where it stands in theirs
        for (int i = 0; i < ours.count(); ++i) {
            if (ours.same(i, base, i))
                continue;
            const int there = theirs.find(base.names.at(i), base.cmdLines.at(i), i, &taken);
            if (there < 0)
                return false;
            taken[there] = true;
            places.append({ i, there });
        }
        // Written only when every place is known. A swap works too: where A stood comes B, and
        // where B stood comes A.
        for (const auto& [i, there] : places) {
            theirs.names[there] = ours.names.at(i);
            theirs.cmdLines[there] = ours.cmdLines.at(i);
        }
        return true;
    }
    if (ours.count() == base.count() + 1) {
        if (theirs.count() >= most || !sameRange(ours, 0, base, 0, base.count()))
            return false;
        theirs.names.append(ours.names.last());
        theirs.cmdLines.append(ours.cmdLines.last());
        return true;
    }
    if (ours.count() + 1 == base.count()) {
        // Stops at the first difference, and the rest of ours must match base one further on. From
        // A, B, C to A, C it stops at 1; if all of ours matches, the last of base was removed.
        int removed = 0;
        while (removed < ours.count() && ours.same(removed, base, removed))
            ++removed;
        if (!sameRange(ours, removed, base, removed + 1, ours.count() - removed))
            return false;
        const int there = theirs.find(base.names.at(removed), base.cmdLines.at(removed), removed);
        if (there < 0)
            return false;
        theirs.names.removeAt(there);
        theirs.cmdLines.removeAt(there);
        return true;
    }
    return false;
}

} // namespace tarvolin
