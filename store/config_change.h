#pragma once

#include "store/config.h"

namespace tarvolin {

// Makes on theirs the one change of a list command that leads from base to ours: some
// configurations changed in place (an edit, a move), one appended (an add, a copy) or one
// removed. Each configuration it touches is found in theirs by its name and command line in
// base, wherever theirs holds it now. Gives false and leaves theirs as it is where ours is no
// such change of base, where a configuration it touches is no longer in theirs, or where theirs
// is full.
bool replayChange(
    const QList<Config>& base, const QList<Config>& ours, QList<Config>& theirs, int most);

} // namespace tarvolin
