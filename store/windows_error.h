#pragma once

#include <QString>

namespace tarvolin {

// The system's own words for a Win32 error code, without the closing full stop, for messages
// that go on after it.
QString windowsErrorText(unsigned long code);

} // namespace tarvolin
