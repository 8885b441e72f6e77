#pragma once
// What the logic needs of the file system. Paths are Shift-JIS texts; the Win32 adapter
// converts them with code page 932, the in-memory fake used by tests keeps them as they are.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stashkit {

// A file's last-write time in local time as an MS-DOS date (high word) and time (low word);
// -1 when there is no file of that name (a folder does not count).
using PackedTime = std::int32_t;
constexpr PackedTime kNoFile = -1;

// 0 or the system's error code of a failed operation.
using SystemError = unsigned long;

// Appended to a target's name for the file that is written before it replaces the target. One
// that a killed run left behind is removed by the next write of the same target.
inline constexpr const char* kReplaceTempSuffix = "~stashkit.tmp";

// The codes of a write that failed for lack of room on the volume (ERROR_DISK_FULL and
// ERROR_HANDLE_DISK_FULL).
inline constexpr SystemError kDiskFullError = 112;
inline constexpr SystemError kHandleDiskFullError = 39;

inline bool IsDiskFull(SystemError error) {
    return error == kDiskFullError || error == kHandleDiskFullError;
}

// What tells whether a file changed: its size and exact last-write time, and that time as the
// packed local time the program shows.
struct FileStamp {
    std::uint64_t size = 0;
    std::uint64_t lastWrite = 0; // in the file system's own units
    PackedTime packed = kNoFile;
};

struct FolderEntry {
    std::string name;
    bool isFolder = false;
    // Of a file: its size and time as the folder lists them. A second name of a file that was
    // written through another name may show what the file was before.
    FileStamp stamp;
};

struct ReadResult {
    enum class Status { Ok, Missing, CannotOpen };
    Status status = Status::Missing;
    std::string bytes;
    // With Ok: the size and time of the file the bytes came from, taken while it was open.
    FileStamp stamp;
};

// Held while it lives: no other process that asks for the same folder's lock gets it.
class FolderLock {
public:
    virtual ~FolderLock() = default;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual bool FileExists(const std::string& path) = 0;   // a file, not a folder
    virtual bool FolderExists(const std::string& path) = 0; // a folder, not a file

    // Reads the whole file while other programs may read it but not write it.
    virtual ReadResult ReadFile(const std::string& path) = 0;
    // The same into `into`, whose bytes keep the room they had: a run that reads thousands of
    // files one after another then takes no new block of each one's size from the heap.
    virtual void ReadFileInto(const std::string& path, ReadResult& into) { into = ReadFile(path); }

    // Writes `bytes` to a temporary file beside `path`, flushes it and then replaces `path`
    // in one step, so a crash or a full disk never leaves a torn file. Sharing violations are
    // retried briefly. A read-only or locked target fails and is left unchanged.
    virtual SystemError ReplaceFile(const std::string& path, std::string_view bytes) = 0;

    virtual SystemError CreateFolder(const std::string& path) = 0;
    virtual SystemError RemoveFolder(const std::string& path) = 0; // empty folders only
    virtual SystemError RenameFolder(const std::string& from, const std::string& to) = 0;

    virtual PackedTime LastWriteTime(const std::string& path) = 0;
    // Size and last-write time of a file (not a folder); nothing when there is none.
    virtual std::optional<FileStamp> Stamp(const std::string& path) = 0;
    // Copies `from` beside `to` first and then lets the copy replace `to` in one step, so a
    // failing copy or a crash leaves the old `to` whole and a second name of the old `to` keeps
    // its bytes. The copy keeps the source's last-write time and attributes. A read-only target
    // fails and is left unchanged; the temporary copy is removed on every way out. A source or
    // target that another program holds for a moment is retried briefly.
    virtual SystemError ReplaceWithCopy(const std::string& from, const std::string& to) = 0;
    // Makes the new file `path` (a name that is taken fails) holding `bytes`, with `lastWrite`
    // (in the file system's own units) as its last-write time and no attribute set, and
    // returns only once its data is on the disk. A file that could not be written whole is
    // removed.
    virtual SystemError WriteFlushedCopy(const std::string& path, std::string_view bytes,
                                         std::uint64_t lastWrite) = 0;
    // Deletes the files matching "*.txt" in `folder` (not its subfolders) through the shell,
    // silently; a pattern that matches nothing is no failure.
    virtual SystemError DeleteTextFiles(const std::string& folder) = 0;
    // A second name `link` for the file `existing` (a hard link): both names then show the
    // same bytes, and writing through either changes both. Volumes and shares that know no
    // links refuse it.
    virtual SystemError LinkFile(const std::string& existing, const std::string& link) = 0;
    // Deletes one file, a read-only one too.
    virtual SystemError EraseFile(const std::string& path) = 0;
    // The names directly in `folder` ("." and ".." left out); empty for a folder that is not
    // there or cannot be read.
    virtual std::vector<FolderEntry> ListFolder(const std::string& folder) = 0;
    // The bytes that files may still take on the volume that holds the existing folder
    // `folder`, as far as this user may use them; nothing when the volume does not say.
    virtual std::optional<std::uint64_t> FreeSpace(const std::string& folder) = 0;

    // A text that two names share exactly when the file system takes them for one name: the
    // duplicate codes of code page 932 and the letter cases of every script fold together.
    virtual std::string NameKey(std::string_view name) = 0;

    // Holds `folder` (a path that need not exist) against every other process that asks for
    // it, waiting a short time for one that holds it now; nothing when that one keeps it. A
    // holder that dies lets go at once. Asking again in the same process does not wait.
    virtual std::unique_ptr<FolderLock> LockFolder(const std::string& folder) = 0;
};

} // namespace stashkit
