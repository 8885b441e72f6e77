#pragma once
// Every wait of the driver ends: a hung program fails its test instead of hanging the run.
// (Times are plain millisecond counts: <chrono> does not compile with the Shift-JIS execution
// character set of this build.)

#include <functional>

namespace e2e {

using Milliseconds = unsigned long;
inline constexpr Milliseconds kDefaultWait = 10000;

// Polls until `done` holds or the time is up; true when it held.
bool PollUntil(const std::function<bool()>& done, Milliseconds timeout = kDefaultWait);

} // namespace e2e
