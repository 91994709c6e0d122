#pragma once

#include "app/screen.h"

#include <QString>

namespace tarvolin {

class Dialogs;
class ProcessStarter;

// What the windows are handed instead of reaching for globals, so that each test builds a
// fresh set.
struct Services {
    ProcessStarter& starter;
    Dialogs& dialogs;
    ScreenMetrics screen;
    QString programFolder;
};

} // namespace tarvolin
