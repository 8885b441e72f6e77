#pragma once
// The backup store beside Stashkit's program file: "backup" with the generations "001"
// (newest), "002" and "003", one file per board in each.

#include "boards/board_row.hpp"

#include <optional>
#include <string>

namespace stashkit {

inline constexpr int kGenerations = 3;

// <program folder>\backup
std::string BackupStorePath(const std::string& exePath);
// <program folder>\backup\00<generation>
std::string GenerationPath(const std::string& exePath, int generation);
// "001", "002" or "003"
std::string GenerationName(int generation);

// The row's Folder with every "\" replaced by "_", then ".txt"; nothing for a row without a
// location, whose folder text must not name a file either.
std::optional<std::string> BackupFileName(const BoardRow& row);

} // namespace stashkit
