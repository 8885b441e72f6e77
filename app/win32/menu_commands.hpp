#pragma once
// The main menu's resource ids of the logic's commands, both ways.

#include "app/command.hpp"

#include <optional>

namespace stashkit {

// Nothing for an id that names no command (the buttons, IDOK and IDCANCEL of the form's
// dialog navigation).
std::optional<Command> CommandOfMenuItem(int itemId);
unsigned MenuItemOf(Command command);

} // namespace stashkit
