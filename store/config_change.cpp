/*
 * Carries the change from base to ours over to theirs, a list that may differ from base. The
 * counts tell the kind of change: equal means rows changed in place, one more an append, one fewer
 * a removal. Rows are found in theirs by content, and every failure returns before theirs is
 * touched.
 */
#include "store/config_change.h"

#include <algorithm>

namespace tarvolin {

int findConfig(
    const QList<Config>& configs, const Config& config, int near, const QList<bool>* taken)
{
    const int count = int(configs.size());
    auto fits = [&](int i) {
        return i >= 0 && i < count && !(taken && taken->at(i)) && configs.at(i) == config;
    };
    // With near 3 the places tried are 3, 2, 4, 1, 5: of two equally near, the lower wins.
    for (int distance = 0; distance <= count; ++distance) {
        if (fits(near - distance))
            return near - distance;
        if (fits(near + distance))
            return near + distance;
    }
    return -1;
}

namespace {

// Whether n configurations of a from aFrom are those of b from bFrom.
bool sameRange(const QList<Config>& a, int aFrom, const QList<Config>& b, int bFrom, int n)
{
    return std::equal(a.begin() + aFrom, a.begin() + aFrom + n, b.begin() + bFrom);
}

} // namespace

bool replayChange(
    const QList<Config>& base, const QList<Config>& ours, QList<Config>& theirs, int most)
{
    const int count = int(base.size());
    if (ours.size() == count) {
        QList<bool> taken(theirs.size(), false);
        QList<std::pair<int, int>> places; // ours' index, and where it stands in theirs
        for (int i = 0; i < count; ++i) {
            if (ours.at(i) == base.at(i))
                continue;
            const int there = findConfig(theirs, base.at(i), i, &taken);
            if (there < 0)
                return false;
            // Keeps two equal rows of base from both landing on one row of theirs.
            taken[there] = true;
            places.append({ i, there });
        }
        for (const auto& [i, there] : places)
            theirs[there] = ours.at(i);
        return true;
    }
    if (ours.size() == count + 1) {
        if (theirs.size() >= most || !sameRange(ours, 0, base, 0, count))
            return false;
        theirs.append(ours.last());
        return true;
    }
    if (ours.size() + 1 == count) {
        int removed = 0;
        // Stops at the first difference: base A, A, B and ours A, B give 1. Where the last row
        // went, it stops at ours' end, still a valid index in base.
        while (removed < ours.size() && ours.at(removed) == base.at(removed))
            ++removed;
        if (!sameRange(ours, removed, base, removed + 1, int(ours.size()) - removed))
            return false;
        const int there = findConfig(theirs, base.at(removed), removed);
        if (there < 0)
            return false;
        theirs.removeAt(there);
        return true;
    }
    return false;
}

} // namespace tarvolin
