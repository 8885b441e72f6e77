#pragma once
// An in-memory file system for the logic tests, able to fail chosen operations.

#include "platform/file_system.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace stashkit::testing {

class MemoryFileSystem : public FileSystem {
public:
    struct File {
        std::string bytes;
        PackedTime time = 0;
    };

    // Test set-up and inspection. A file's folders are made with it.
    void AddFile(const std::string& path, std::string bytes, PackedTime time = 0);
    void AddFolder(const std::string& path);
    void RemoveFile(const std::string& path) { files_.erase(path); }
    bool HasFile(const std::string& path) const { return files_.count(path) != 0; }
    bool HasFolder(const std::string& path) const { return folders_.count(path) != 0; }
    const std::string& Bytes(const std::string& path) const { return files_.at(path).bytes; }
    int WriteCount(const std::string& path) const;
    // The paths of the files and folders below `folder`, relative to it, in sorted order;
    // folders end with "\".
    std::vector<std::string> Tree(const std::string& folder) const;

    // Injected failures.
    std::set<std::string> unreadable;                  // ReadFile: CannotOpen
    std::set<std::string> unwritable;                  // ReplaceFile fails, file unchanged
    std::map<std::string, SystemError> folderFailures; // CreateFolder fails with this code
    std::map<std::string, SystemError> renameFailures; // RenameFolder from this path fails
    std::set<std::string> deleteFailures;              // DeleteTextFiles in this folder fails
    std::set<std::string> copyFailures;                // copies to this path fail, unchanged

    bool FileExists(const std::string& path) override;
    bool FolderExists(const std::string& path) override;
    ReadResult ReadFile(const std::string& path) override;
    SystemError ReplaceFile(const std::string& path, std::string_view bytes) override;
    SystemError CreateFolder(const std::string& path) override;
    SystemError RemoveFolder(const std::string& path) override;
    SystemError RenameFolder(const std::string& from, const std::string& to) override;
    PackedTime LastWriteTime(const std::string& path) override;
    SystemError CopyFile(const std::string& from, const std::string& to) override;
    SystemError ReplaceWithCopy(const std::string& from, const std::string& to) override;
    SystemError DeleteTextFiles(const std::string& folder) override;

private:
    std::map<std::string, File> files_;
    std::set<std::string> folders_;
    std::map<std::string, int> writes_;
};

} // namespace stashkit::testing
