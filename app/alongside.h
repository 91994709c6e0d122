#pragma once

#include <future>

namespace tarvolin {

// Work the program does alongside its window's thread: on a thread of its own where one can be
// started, else at the moment its result is wanted, so that a system without a thread to spare
// still starts the program instead of ending it.
inline constexpr std::launch kAlongside = std::launch::async | std::launch::deferred;

} // namespace tarvolin
