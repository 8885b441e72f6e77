#pragma once
// The file system port over the wide Win32 API; Shift-JIS paths are converted at each call.

#include "platform/win32/win32_api.hpp"

#include "platform/file_system.hpp"

namespace stashkit {

class Win32FileSystem : public FileSystem {
public:
    bool FileExists(const std::string& path) override;
    bool FolderExists(const std::string& path) override;
    ReadResult ReadFile(const std::string& path) override;
    void ReadFileInto(const std::string& path, ReadResult& result) override;
    SystemError ReplaceFile(const std::string& path, std::string_view bytes) override;
    SystemError CreateFolder(const std::string& path) override;
    SystemError RemoveFolder(const std::string& path) override;
    SystemError RenameFolder(const std::string& from, const std::string& to) override;
    PackedTime LastWriteTime(const std::string& path) override;
    std::optional<FileStamp> Stamp(const std::string& path) override;
    SystemError ReplaceWithCopy(const std::string& from, const std::string& to) override;
    SystemError DeleteTextFiles(const std::string& folder) override;
    SystemError LinkFile(const std::string& existing, const std::string& link) override;
    SystemError EraseFile(const std::string& path) override;
    std::vector<FolderEntry> ListFolder(const std::string& folder) override;
    std::optional<VolumeSpace> Space(const std::string& folder) override;
    SystemError WriteFlushedCopy(const std::string& path, std::string_view bytes,
                                 std::uint64_t lastWrite) override;
    std::string NameKey(std::string_view name) override;
    std::unique_ptr<FolderLock> LockFolder(const std::string& folder) override;
    std::unique_ptr<FolderLock> HoldLockFile(const std::string& path) override;

    // The window that owns the shell's deletion, so that any message the shell shows stays
    // in front of the application and blocks it.
    void SetOwnerWindow(HWND owner) { owner_ = owner; }

protected:
    // Called while a read holds the file open, after its bytes and before the second look at
    // its size and time: where a test acts as another program writing the file would.
    virtual void WhileReading(const std::string& /*path*/) {}

private:
    HWND owner_ = nullptr;
};

} // namespace stashkit
