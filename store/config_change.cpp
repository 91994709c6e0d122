#include "store/config_change.h"

namespace tarvolin {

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
        QList<int> changed;
        for (int i = 0; i < ours.count(); ++i) {
            if (!ours.same(i, base, i))
                changed.append(i);
        }
        for (const int i : changed) {
            if (i >= theirs.count() || !theirs.same(i, base, i))
                return false;
        }
        for (const int i : changed) {
            theirs.names[i] = ours.names.at(i);
            theirs.cmdLines[i] = ours.cmdLines.at(i);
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
        int removed = 0;
        while (removed < ours.count() && ours.same(removed, base, removed))
            ++removed;
        if (!sameRange(ours, removed, base, removed + 1, ours.count() - removed))
            return false;
        if (removed >= theirs.count() || !theirs.same(removed, base, removed))
            return false;
        theirs.names.removeAt(removed);
        theirs.cmdLines.removeAt(removed);
        return true;
    }
    return false;
}

} // namespace tarvolin
