#pragma once
// The folder chooser: a modal dialog with the current folder's path, a folder tree, a greyed
// list of the folder's files and a drive list. Only a folder that exists can be chosen; none
// can be typed or created.

#include "platform/file_system.hpp"
#include "platform/process.hpp"
#include "platform/win32/win32_api.hpp"

#include <optional>
#include <string>

namespace stashkit {

// Runs the dialog of `instance`'s resources over `owner`, opened at `startFolder` (at the
// current directory when that is no folder). The chosen folder without a trailing backslash
// except for a drive root, or nullopt when the user cancels.
std::optional<std::string> SelectFolder(HINSTANCE instance, HWND owner,
                                        const std::string& startFolder, FileSystem& files,
                                        Process& process);

} // namespace stashkit
