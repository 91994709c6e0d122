#pragma once

#include "store/cmd_line.h"

#include <QStringList>

namespace tarvolin {

// Configurations by index: names[i] and cmdLines[i] belong together.
struct Configs {
    QStringList names;
    CmdLineList cmdLines;
    int count() const { return int(names.size()); }
    bool same(int index, const Configs& other, int otherIndex) const
    {
        return names.at(index) == other.names.at(otherIndex)
            && cmdLines.at(index) == other.cmdLines.at(otherIndex);
    }
};

// Makes on theirs the one change of a list command that leads from base to ours: some
// configurations changed in place (an edit, a move), one appended (an add, a copy) or one
// removed. Gives false and leaves theirs as it is where ours is no such change of base, where
// a configuration it touches is no longer in theirs where it was in base, or where theirs is
// full.
bool replayChange(const Configs& base, const Configs& ours, Configs& theirs, int most);

} // namespace tarvolin
