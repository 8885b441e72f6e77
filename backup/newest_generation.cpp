/*
 * Lists the folder once. Every entry, subfolders included, is counted, and each file's stamp is
 * stored under the file system's name key, which Find looks up.
 */
#include "backup/newest_generation.hpp"

#include <utility>

namespace stashkit {

NewestGeneration::NewestGeneration(FileSystem& files, std::string folder)
    : folder_(std::move(folder)) {
    for (const FolderEntry& entry : files.ListFolder(folder_)) {
        ++entries_;
        if (!entry.isFolder) {
            files_.emplace(files.NameKey(entry.name), entry.stamp);
        }
    }
}

std::optional<FileStamp> NewestGeneration::Find(const std::string& key) const {
    const auto found = files_.find(key);
    if (found == files_.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace stashkit
