#include "platform/win32/lock_file.hpp"

#include "platform/win32/win32_api.hpp"

namespace stashkit {

namespace {

constexpr DWORD kRetryPauseMs = 50;

class LockFile : public FolderLock {
public:
    explicit LockFile(HANDLE file) : file_(file) {}
    ~LockFile() override { CloseHandle(file_); }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

private:
    HANDLE file_;
};

// Whether an open that failed with `error` met another holder. A file whose deletion is still
// pending refuses every open as "access denied", and so does its name; a folder or a read-only
// file of that name is no holder, and neither is a folder this user may not write to.
bool HeldByAnother(const std::wstring& path, DWORD error) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
        return true;
    }
    if (error != ERROR_ACCESS_DENIED) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return GetLastError() == ERROR_ACCESS_DENIED;
    }
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
}

} // namespace

std::unique_ptr<FolderLock> HoldLockFileAt(const std::wstring& path, unsigned long waitMs) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        // A file a power cut left is opened like a new one: nobody holds it any more.
        HANDLE file =
            CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            return std::make_unique<LockFile>(file);
        }
        const DWORD error = GetLastError();
        if (!HeldByAnother(path, error)) {
            // No such file can be made here (no folder, a volume nobody writes to): there is
            // nothing to guard, and the mutex still keeps this session's programs apart.
            return std::make_unique<FolderLock>();
        }
        if (GetTickCount64() - start >= waitMs) {
            return nullptr;
        }
        Sleep(kRetryPauseMs);
    }
}

} // namespace stashkit
