#pragma once
// The newest generation's files as one listing of its folder gives them: a backup run compares
// every thread list with its file there, and one listing costs far less than a question for
// each file.

#include "platform/file_system.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

namespace stashkit {

class NewestGeneration {
public:
    NewestGeneration(FileSystem& files, std::string folder);

    const std::string& Folder() const { return folder_; }
    // The size and time of the file whose name has the file system's key `key`, as listed.
    std::optional<FileStamp> Find(const std::string& key) const;
    // Nothing listed: the folder is empty, missing or could not be read.
    bool Empty() const { return entries_ == 0; }
    // True when the folder holds nothing but `found` different files that Find gave.
    bool HoldsOnly(std::size_t found) const { return found == entries_; }

private:
    std::string folder_;
    std::unordered_map<std::string, FileStamp> files_;
    std::size_t entries_ = 0; // files and folders
};

} // namespace stashkit
