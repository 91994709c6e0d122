#pragma once

#include "store/launcher_state.h"

#include <QString>

namespace tarvolin {

// The launcher's state as the section [launcher] of the settings file, in QSettings' format,
// beside [configs] and every other line, which a save leaves byte for byte as they are. A save
// takes the lock the store's saves take and replaces the file whole, so that it never mixes
// with a save of the configurations; the store sees the file changed and reads it again, the
// section with it, which its own saves then keep as they keep every other section.
class LauncherStateFile final : public LauncherStateStore {
public:
    explicit LauncherStateFile(const QString& path);

    LauncherState load() override;
    void save(const LauncherState& state) override;

private:
    QString m_path;
};

} // namespace tarvolin
