#pragma once
// What the logic needs of the file system. Paths are Shift-JIS texts; the Win32 adapter
// converts them with code page 932, the in-memory fake used by tests keeps them as they are.

#include "platform/file_time.hpp"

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
    std::uint64_t lastWrite = 0; // in 100 ns steps (kFileTimeTicksPerSecond)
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
    // Changing: another program wrote the file during the read and again during a second one.
    enum class Status { Ok, Missing, CannotOpen, Changing };
    Status status = Status::Missing;
    std::string bytes; // empty unless Ok
    // With Ok: the size and time of the file the bytes came from, the same before and after
    // the bytes were read.
    FileStamp stamp;
};

// What a volume says of its room: a total of 0 is a volume that does not know it (some
// user-space and network drivers answer so), whose free bytes say nothing either.
struct VolumeSpace {
    std::uint64_t total = 0;
    std::uint64_t free = 0; // as far as this user may use them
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

    // Reads the whole file while other programs may read, write, rename or delete it, so that
    // Quillby can save a list that is being read. A read during which the file's size or time
    // changed is made once more; when the file changes during that one too, the read gives up
    // with Changing rather than return bytes that may be half of one save and half of another.
    virtual ReadResult ReadFile(const std::string& path) = 0;
    // The same into `result`, whose bytes keep their room from one call to the next: a walk
    // that reads thousands of files then allocates once.
    virtual void ReadFileInto(const std::string& path, ReadResult& result) {
        result = ReadFile(path);
    }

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
    // Copies `from` beside `to` first, flushes the copy to the disk and then lets it replace
    // `to` in one step, so a failing copy or flush, a crash or a power cut leaves the old `to`
    // whole and a second name of the old `to` keeps its bytes. The copy keeps the source's
    // last-write time and attributes. A read-only target fails and is left unchanged; the temporary
    // copy is removed on every way out. A source or target that another program holds for a moment
    // is retried briefly.
    virtual SystemError ReplaceWithCopy(const std::string& from, const std::string& to) = 0;
    // Makes the new file `path` (a name that is taken fails) holding `bytes`, with `lastWrite`
    // (in the file system's own units) as its last-write time and no attribute set, and
    // returns only once its data is on the disk. A file that could not be written whole is
    // removed.
    virtual SystemError WriteFlushedCopy(const std::string& path, std::string_view bytes,
                                         std::uint64_t lastWrite) = 0;
    // Deletes the files matching "*.txt" in `folder` (not its subfolders) through the shell,
    // which shows nothing, not even an error: a file that will not go is a failure returned.
    // A pattern that matches nothing is no failure.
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
    // The room of the volume that holds the existing folder `folder`; nothing when the volume
    // does not answer.
    virtual std::optional<VolumeSpace> Space(const std::string& folder) = 0;

    // A text that two names share exactly when the file system takes them for one name: the
    // duplicate codes of code page 932 and the letter cases of every script fold together.
    virtual std::string NameKey(std::string_view name) = 0;

    // Holds `folder` (a path that need not exist) against every other process that asks for
    // it by any path (another drive letter mapped onto it, a short name, a share), waiting a
    // short time for one that holds it now; nothing when that one keeps it. A holder that dies
    // lets go at once. Asking again in the same process does not wait.
    virtual std::unique_ptr<FolderLock> LockFolder(const std::string& folder) = 0;

    // Opens (or makes) the file `path` for this process alone until the lock lets go, when the
    // file is deleted; a process that dies or a machine that loses its power lets go with it,
    // and a file that nobody holds any more (one a power cut left) is taken like a new one.
    // Unlike LockFolder this reaches other sessions and other computers that share the volume.
    // Nothing when another holder keeps the file open, or its deletion is still pending, for a
    // short wait. Where no such file can be made at all (a folder that is not there, a volume
    // that is written to by nobody) the lock holds nothing and guards nothing.
    virtual std::unique_ptr<FolderLock> HoldLockFile(const std::string& path) = 0;
};

} // namespace stashkit
