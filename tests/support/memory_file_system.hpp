#pragma once
// An in-memory file system for the logic tests, able to fail chosen operations and to stop
// dead at the k-th step, as a killed process would. It compares names as NTFS on a Japanese
// Windows does (see CanonicalName), keeps the read-only attribute with the file, and lets a
// copy or a link share or write through a file as Windows does. A folder may have a second
// path (see `aliases`), as through a drive letter mapped onto it.

#include "platform/file_system.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace stashkit::testing {

// Thrown when the file system reaches `stopAt`: nothing after it happens, as in a kill. It is
// no std::exception, so that no handler of the program can take it for an error of its own.
struct Killed {};

class MemoryFileSystem : public FileSystem {
public:
    struct File {
        std::string bytes;
        PackedTime time = 0;
        bool readOnly = false;
        // The part of the last-write time below the packed time's 2-second step, in 100 ns.
        std::uint32_t fraction = 0;
    };

    // How a volume keeps the last-write time a file is given.
    enum class TimeKeeping {
        Exact,        // NTFS: 100 ns
        TenMs,        // exFAT: 10 ms steps, the rest cut off
        WholeSeconds, // ext2 with small inodes: seconds, the rest cut off
        TwoSeconds,   // FAT32 as Windows writes it: 2-second steps, rounded up
    };
    // The last-write time in 100 ns (FileStamp::lastWrite) of a packed time and a fraction,
    // and back.
    static std::uint64_t LastWriteOf(PackedTime time, std::uint32_t fraction);
    static std::pair<PackedTime, std::uint32_t> PackedOf(std::uint64_t lastWrite);

    // Test set-up and inspection. A file's folders are made with it.
    void AddFile(const std::string& path, std::string bytes, PackedTime time = 0);
    void AddFolder(const std::string& path);
    void RemoveFile(const std::string& path) { files_.erase(Key(path)); }
    // Writes into the file as a program that opens it would: every name of it shows the bytes.
    void WriteInPlace(const std::string& path, std::string bytes);
    void SetReadOnly(const std::string& path, bool readOnly = true);
    // Moves the file's last-write time `fraction` (in 100 ns, below 2 s) past its packed time.
    void SetFraction(const std::string& path, std::uint32_t fraction);
    std::uint32_t Fraction(const std::string& path) const { return Get(path).fraction; }
    bool IsReadOnly(const std::string& path) const { return Get(path).readOnly; }
    bool HasFile(const std::string& path) const { return files_.count(Key(path)) != 0; }
    bool HasFolder(const std::string& path) const { return folders_.count(Key(path)) != 0; }
    const std::string& Bytes(const std::string& path) const { return Get(path).bytes; }
    PackedTime Time(const std::string& path) const { return Get(path).time; }
    // A power cut now: every file whose data was written but not yet flushed holds garbage
    // afterwards. Names, folders and links stay as they are (the volume journals them).
    void CutPower();
    // True when both names are links to one file.
    bool SameFile(const std::string& a, const std::string& b) const;
    int WriteCount(const std::string& path) const;
    int ReadCount(const std::string& path) const; // whole reads that gave the bytes
    // The bytes all files take, a file with several names counted once.
    std::uint64_t UsedBytes() const;
    // The paths of the files and folders below `folder`, relative to it, in sorted order;
    // folders end with "\".
    std::vector<std::string> Tree(const std::string& folder) const;
    // The files directly in `folder` by name, with their bytes.
    std::map<std::string, std::string> FilesIn(const std::string& folder) const;

    // Injected failures.
    std::set<std::string> unreadable;                           // ReadFile: CannotOpen
    std::set<std::string> unwritable;                           // ReplaceFile fails, file unchanged
    std::map<std::string, SystemError> folderFailures;          // CreateFolder fails with this code
    std::map<std::string, SystemError> renameFailures;          // RenameFolder from this path fails
    std::set<std::pair<std::string, std::string>> failingMoves; // this one rename fails
    std::set<std::string> deleteFailures; // DeleteTextFiles in this folder fails
    std::set<std::string> copyFailures;   // copies and writes to this path fail, unchanged
    std::set<std::string> uncopyable;     // copies and reads from this path fail (held)
    std::set<std::string> fullFolders;    // copies and writes into these folders fail
    // The bytes of file data the volume holds (a file with several names counted once): a copy
    // or write that would go beyond it fails as on a full disk, and Space tells what is
    // left. None: no limit, and Space does not say.
    std::optional<std::uint64_t> capacity;
    // What Space says is free whatever is left, as when another program fills the disk meanwhile.
    std::optional<std::uint64_t> freeSpaceShown;
    // A volume whose driver gives its size and free bytes as 0 (with a capacity or not).
    bool sizeUnknown = false;
    // Folders whose files keep their times as these volumes do; every other folder is exact.
    std::map<std::string, TimeKeeping> timeKeeping;
    std::set<std::string> lockedByOthers; // LockFolder of these folders gives nothing
    // Lock files whose deletion is pending: the holder closed them, but another program (a
    // scanner) still has them open. They refuse to be opened, as one held open does.
    std::set<std::string> deletePending;
    bool refuseLinks = false; // a volume that knows no links
    // Another program saving the file while it is read: each read of the path meets the next of
    // these written into it, two seconds later than the file's time.
    std::map<std::string, std::vector<std::string>> changesWhileRead;

    // Files another program holds open without sharing their deletion: neither they nor any
    // folder above them can be deleted or renamed.
    std::set<std::string> heldOpen;
    std::set<std::string> unflushable; // the flush of a copy that is to replace this path fails

    // A second path of a folder: a path beginning with the key (a drive letter such as "S:" or
    // a folder) names what the same path below the value names. Every path given to the file
    // system, and every path an injected failure names, is read so.
    std::map<std::string, std::string> aliases;

    // Every step that changes something counts, and every whole read (a read made again
    // because the file changed under it too): a folder made, removed or renamed, a copy, each
    // file the shell deletes, the writing of a temporary, its flush and its move over the
    // target, the writing of a new file and its flush, a lock taken.
    int operations = 0;
    int failAt = 0;           // this step fails and changes nothing; 0: none
    SystemError failWith = 0; // the code the failing step returns; 0: its own
    int stopAt = 0;           // this step throws Killed; a write it interrupts leaves a torn file

    bool FileExists(const std::string& path) override;
    bool FolderExists(const std::string& path) override;
    ReadResult ReadFile(const std::string& path) override;
    SystemError ReplaceFile(const std::string& path, std::string_view bytes) override;
    SystemError CreateFolder(const std::string& path) override;
    SystemError RemoveFolder(const std::string& path) override;
    SystemError RenameFolder(const std::string& from, const std::string& to) override;
    PackedTime LastWriteTime(const std::string& path) override;
    SystemError ReplaceWithCopy(const std::string& from, const std::string& to) override;
    SystemError WriteFlushedCopy(const std::string& path, std::string_view bytes,
                                 std::uint64_t lastWrite) override;
    SystemError DeleteTextFiles(const std::string& folder) override;
    std::vector<FolderEntry> ListFolder(const std::string& folder) override;
    std::optional<VolumeSpace> Space(const std::string& folder) override;
    std::optional<FileStamp> Stamp(const std::string& path) override;
    SystemError LinkFile(const std::string& existing, const std::string& link) override;
    SystemError EraseFile(const std::string& path) override;
    std::string NameKey(std::string_view name) override;
    std::unique_ptr<FolderLock> LockFolder(const std::string& folder) override;
    // The file is made and held, and deleted when the lock goes, a kill included (the system
    // closes a dead process's files); one that is in `heldOpen` or `deletePending` is another
    // holder's. Taking it is a step.
    std::unique_ptr<FolderLock> HoldLockFile(const std::string& path) override;
    bool LockFileHeld(const std::string& path) const {
        return heldLockFiles_.count(Key(path)) != 0;
    }

private:
    struct Entry {
        std::string path; // the name as it was made
        std::shared_ptr<File> file;
    };
    std::string Resolve(std::string_view path) const; // with any alias replaced
    std::string Key(std::string_view path) const;
    bool Names(const std::set<std::string>& paths, const std::string& path) const;
    bool HeldBelow(const std::string& folderKey) const;
    const File& Get(const std::string& path) const { return *files_.at(Key(path)).file; }
    // Counts a step; true when it is the one that fails. A kill leaves a torn file at `tornPath`.
    bool Step(const std::string& tornPath = {});
    SystemError CopyStep(const std::string& from, const std::string& to);
    SystemError FailureCode(SystemError usual) const;
    // A write of `bytes` into `folder` would find the disk full.
    bool NoRoomFor(const std::string& folder, std::uint64_t bytes) const;
    // The temporary a killed write left beside `target` goes first, as on Windows.
    void RemoveLeftover(const std::string& target);
    bool AnyBelow(const std::string& folderKey) const;
    // The time a file written into `path` keeps, given `lastWrite`.
    void KeepTime(const std::string& path, File& file, std::uint64_t lastWrite) const;
    // Writes the next change queued for a read of `path` into `file`; false when none is.
    bool ChangeWhileRead(const std::string& path, File& file);

    // By name key. A name's content is shared with the names linked to it.
    std::map<std::string, Entry> files_;
    std::map<std::string, std::string> folders_; // key -> the name as it was made
    std::map<std::string, int> writes_;
    std::map<std::string, int> reads_;
    std::map<std::string, int> locks_;    // held folders, by key, and how often
    std::set<std::string> heldLockFiles_; // by key
    std::set<std::shared_ptr<File>> unflushed_;
};

// Runs `run` with step `step` of `files` failing or, with `kill`, throwing Killed there, then
// takes the fault away. True when the run got as far as that step, so that a trial with the
// next step is still worth making.
bool RunWithFault(MemoryFileSystem& files, bool kill, int step, const std::function<void()>& run);

// "failed at step 3", "killed at step 3"
std::string FaultName(bool kill, int step);

} // namespace stashkit::testing
