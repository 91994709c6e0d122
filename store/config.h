#pragma once

#include <QList>
#include <QString>

namespace tarvolin {

// One configuration: the name the launcher lists and the command line it starts.
struct Config {
    QString name;
    QString cmdLine;
    bool operator==(const Config&) const = default;
};

// The store keeps its count as a 16-bit signed number.
inline constexpr qint16 kMaxConfigs = 32767;

// Where a configuration equal to config stands in configs, the nearest to near; -1 where there is
// none. taken, where given, marks places already given to another.
int findConfig(const QList<Config>& configs, const Config& config, int near,
    const QList<bool>* taken = nullptr);

} // namespace tarvolin
