#pragma once

#include <QStringList>

namespace tarvolin {

// Configurations by index: names[i] and cmdLines[i] belong together.
struct Configs {
    QStringList names;
    QStringList cmdLines;
    int count() const { return int(names.size()); }
    bool operator==(const Configs&) const = default;
    bool same(int index, const Configs& other, int otherIndex) const
    {
        return names.at(index) == other.names.at(otherIndex)
            && cmdLines.at(index) == other.cmdLines.at(otherIndex);
    }
    // Where a configuration of this name and command line stands, the nearest to near; -1 where
    // there is none. taken, where given, marks places already given to another.
    int find(const QString& name, const QString& cmdLine, int near,
        const QList<bool>* taken = nullptr) const;
};

// Makes on theirs the one change of a list command that leads from base to ours: some
// configurations changed in place (an edit, a move), one appended (an add, a copy) or one
// removed. Each configuration it touches is found in theirs by its name and command line in
// base, wherever theirs holds it now. Gives false and leaves theirs as it is where ours is no
// such change of base, where a configuration it touches is no longer in theirs, or where theirs
// is full.
bool replayChange(const Configs& base, const Configs& ours, Configs& theirs, int most);

} // namespace tarvolin
