#pragma once
// The whole state of a backup world as text, so that a test compares two worlds, or one
// world before and after something reached it, and shows the difference when it fails.

#include "tests/support/backup_world.hpp"

#include <string>

namespace stashkit::testing {

// What a handler reaching the window could change: the rows and their ticks, the list and its
// selection, the settings and the menu marks, the timer, the files, and what it opened or
// started. Its text shows the difference when a test fails.
std::string StateOf(BackupWorld& world);

} // namespace stashkit::testing
