#pragma once

#include "store/launcher_state.h"

namespace tarvolin {

class PlatformStore;

// The launcher's state kept by the store beside the configurations: the section [launcher] of
// the settings file on Unix, the key ...\Tarvolin\launcher on Windows, each value a text.
class StoredLauncherState final : public LauncherStateStore {
public:
    explicit StoredLauncherState(PlatformStore& store);

    LauncherState load() override;
    void save(const LauncherState& state) override;

private:
    PlatformStore& m_store;
};

} // namespace tarvolin
