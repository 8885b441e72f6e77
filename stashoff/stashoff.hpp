#pragma once
// Stashoff: switches Stashkit's AutoBackup off in the settings file of the current folder
// and, with /exec, starts Stashkit.

#include "platform/file_system.hpp"
#include "platform/message_boxes.hpp"
#include "platform/process.hpp"

namespace stashkit {

inline constexpr const char* kStashoffCaption = "Stashoff for Stashkit";

// Runs the whole program once; returns the exit code.
int RunStashoff(FileSystem& files, MessageBoxes& boxes, Shell& shell, Process& process);

} // namespace stashkit
