#pragma once

#include <QString>

namespace tarvolin {

// Rounds to the nearest whole number, a value exactly halfway to the even neighbour
// (7.5 -> 8, 14.5 -> 14), and clamps to the 16-bit signed range.
qint16 roundToInt16(double value);

} // namespace tarvolin
