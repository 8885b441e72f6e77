#pragma once
// The backup store beside Stashkit's program file: "backup" with the generations "001"
// (newest), "002" and "003", one file per board in each.

#include "boards/board_row.hpp"
#include "platform/file_system.hpp"

#include <optional>
#include <set>
#include <string>

namespace stashkit {

inline constexpr int kGenerations = 3;

// A run fills a new generation here before it takes the place of "001"; a half-filled one is
// never mistaken for a backup.
inline constexpr const char* kStagingName = "staging";
// The oldest generation is moved here when a complete new one is about to take its place, and
// deleted once that one stands. Its presence tells that the staging folder is complete.
inline constexpr const char* kRetiredName = "retired";

// <program folder>\backup
std::string BackupStorePath(const std::string& exePath);
// <program folder>\backup\00<generation>
std::string GenerationPath(const std::string& exePath, int generation);
// "001", "002" or "003"
std::string GenerationName(int generation);
// <store>\00<generation>
std::string GenerationFolder(const std::string& storePath, int generation);

// The row's Folder with every "\" replaced by "_", then ".txt"; nothing for a row without a
// location, whose folder text must not name a file either.
std::optional<std::string> BackupFileName(const BoardRow& row);

// The backup file names (by the file system's key of each) that two or more different boards
// of `boards` share, so that one generation holds only one of their thread lists.
std::set<std::string> SharedBackupNames(FileSystem& files, const BoardRows& boards);

} // namespace stashkit
