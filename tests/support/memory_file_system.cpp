/*
 * Implements the FileSystem port in memory for the logic tests. Files are shared File records
 * under a folded, alias-resolved key, so several keys can name one File as hard links do; folders
 * are a separate key-to-spelling map. Calls that write, and ReadFile, go through Step, which
 * counts operations and either reports an injected failure at failAt or throws Killed at stopAt,
 * tearing the file being written; RunWithFault arms and disarms this around a test's run. Replaces
 * write a temporary name and swap it in, copies stay in unflushed_ until flushed so CutPower can
 * tear them, and sets such as unwritable, heldOpen or fullFolders let a test script refusals.
 */
#include "tests/support/memory_file_system.hpp"

#include "platform/date_time.hpp"
#include "platform/sjis_path.hpp"
#include "tests/support/name_key.hpp"
#include "tests/support/packed_time.hpp"

#include <algorithm>
#include <tuple>

namespace stashkit::testing {

namespace {
// When failWith is set, FailureCode puts it in place of the usual code at an injected step
// failure; the refusals checked before any step return these codes unchanged.
constexpr SystemError kFileNotFound = 2;
constexpr SystemError kPathNotFound = 3;
constexpr SystemError kAccessDenied = 5;
constexpr SystemError kFileExists = 80;
constexpr SystemError kAlreadyExists = 183;
constexpr SystemError kDirNotEmpty = 145;
constexpr SystemError kWriteFault = 29;
constexpr SystemError kNotSupported = 50;
constexpr SystemError kSharingViolation = 32;
// The bytes a kill or power cut leaves in a torn file, so a test can tell a torn file from any
// written content.
constexpr const char* kTorn = "(torn by a kill)";

// rfind starting at position 0 can only match at the very start, so this is a prefix test that
// never scans the rest.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

// A "\\" after the prefix may be the second byte of a character (表 is 95 5C).
bool IsDirectlyIn(const std::string& key, const std::string& prefix) {
    // For a key directly in the folder, ExtractFilePath gives exactly prefix, trailing backslash
    // included; a key in a subfolder gives a longer path and fails the comparison.
    return StartsWith(key, prefix) && key.size() > prefix.size() && ExtractFilePath(key) == prefix;
}

// Counts holds per folder key in the map the file system owns; the entry is erased when the last
// hold is released.
class MemoryLock : public FolderLock {
public:
    // operator[] makes the count 0 for a new key before it is raised to 1.
    MemoryLock(std::map<std::string, int>& locks, std::string key)
        : locks_(locks), key_(std::move(key)) {
        ++locks_[key_];
    }
    ~MemoryLock() override {
        if (--locks_[key_] == 0) {
            locks_.erase(key_);
        }
    }
    MemoryLock(const MemoryLock&) = delete;
    MemoryLock& operator=(const MemoryLock&) = delete;

private:
    // A reference into the MemoryFileSystem, so a lock must be destroyed before the file system it
    // came from.
    std::map<std::string, int>& locks_;
    std::string key_;
};

// A lock file held by this process, deleted when it closes.
class MemoryLockFile : public FolderLock {
public:
    // HoldLockFile passes a closure that forgets the hold and erases the lock file; destroying the
    // lock runs it.
    MemoryLockFile(std::function<void()> close) : close_(std::move(close)) {}
    ~MemoryLockFile() override { close_(); }
    MemoryLockFile(const MemoryLockFile&) = delete;
    MemoryLockFile& operator=(const MemoryLockFile&) = delete;

private:
    std::function<void()> close_;
};

// The coarsest step of file times; undated packed times are spread by it, and TwoSeconds keeping
// rounds up to it.
constexpr std::uint64_t kTicksPerStep = kCoarsestFileTimeStep;

} // namespace

// A dated time becomes whole seconds times kFileTimeTicksPerSecond plus fraction; the fraction is
// added unchanged in both branches.
std::uint64_t MemoryFileSystem::LastWriteOf(PackedTime time, std::uint32_t fraction) {
    // Times that make no date (the tests' 0, say) still order as their packed bits do.
    if (const std::optional<DateTime> date = UnpackTime(time)) {
        return static_cast<std::uint64_t>(SerialSeconds(*date)) * kFileTimeTicksPerSecond +
               fraction;
    }
    return std::uint64_t{static_cast<std::uint32_t>(time)} * kTicksPerStep + fraction;
}

// Inverse of LastWriteOf: a value below the file time of 1980-01-01 is read back as raw packed
// bits and remainder. A later value is unpacked to a date, repacked, and whatever the packed time
// cannot hold becomes the fraction.
std::pair<PackedTime, std::uint32_t> MemoryFileSystem::PackedOf(std::uint64_t lastWrite) {
    if (lastWrite < LastWriteOf(Packed(1980, 1, 1), 0)) {
        return {static_cast<PackedTime>(static_cast<std::uint32_t>(lastWrite / kTicksPerStep)),
                static_cast<std::uint32_t>(lastWrite % kTicksPerStep)};
    }
    const DateTime date =
        FromSerialSeconds(static_cast<std::int64_t>(lastWrite / kFileTimeTicksPerSecond));
    const PackedTime packed =
        Packed(date.Year, date.Month, date.Day, date.Hour, date.Minute, date.Second);
    return {packed, static_cast<std::uint32_t>(lastWrite - LastWriteOf(packed, 0))};
}

// Stores lastWrite in file as the folder would keep it. The last timeKeeping entry whose folder
// contains the path wins, and a path under none is kept exact. TenMs and WholeSeconds truncate,
// but TwoSeconds rounds up.
void MemoryFileSystem::KeepTime(const std::string& path, File& file,
                                std::uint64_t lastWrite) const {
    TimeKeeping keeping = TimeKeeping::Exact;
    const std::string key = Key(path);
    for (const auto& [folder, kept] : timeKeeping) {
        if (StartsWith(key, Key(folder) + "\\")) {
            keeping = kept;
        }
    }
    switch (keeping) {
    case TimeKeeping::Exact:
        break;
    case TimeKeeping::TenMs:
        lastWrite -= lastWrite % (kFileTimeTicksPerSecond / 100);
        break;
    case TimeKeeping::WholeSeconds:
        lastWrite -= lastWrite % kFileTimeTicksPerSecond;
        break;
    case TimeKeeping::TwoSeconds:
        // Rounds up to a whole step: with step s, a time of s+1 ticks becomes 2s, while s stays s.
        lastWrite = (lastWrite + kTicksPerStep - 1) / kTicksPerStep * kTicksPerStep;
        break;
    }
    std::tie(file.time, file.fraction) = PackedOf(lastWrite);
}

// at() throws std::out_of_range for a path with no file.
void MemoryFileSystem::SetFraction(const std::string& path, std::uint32_t fraction) {
    files_.at(Key(path)).file->fraction = fraction;
}

// Rewrites a path that starts with an alias, compared folded and only at a whole-name boundary, to
// the aliased folder; the first alias that matches wins and the rest keeps its spelling. With C:\X
// aliased to D:\Y, c:\x\a.txt becomes D:\Y\a.txt, while C:\XY\a.txt is left alone.
std::string MemoryFileSystem::Resolve(std::string_view path) const {
    for (const auto& [alias, folder] : aliases) {
        const std::string prefix = ExcludeTrailingBackslash(alias);
        if (path.size() >= prefix.size() &&
            CanonicalName(path.substr(0, prefix.size())) == CanonicalName(prefix) &&
            (path.size() == prefix.size() || path[prefix.size()] == '\\')) {
            return ExcludeTrailingBackslash(folder) + std::string(path.substr(prefix.size()));
        }
    }
    return std::string(path);
}

// Every lookup goes through this: resolve aliases, drop a trailing backslash, then fold, so that
// spellings naming one file share one key.
std::string MemoryFileSystem::Key(std::string_view path) const {
    return CanonicalName(ExcludeTrailingBackslash(Resolve(path)));
}

// Each set entry is keyed afresh, so a test may list any spelling or an aliased path.
bool MemoryFileSystem::Names(const std::set<std::string>& paths, const std::string& path) const {
    const std::string key = Key(path);
    return std::any_of(paths.begin(), paths.end(),
                       [&](const std::string& entry) { return Key(entry) == key; });
}

// True when a heldOpen file lies anywhere under the folder; RenameFolder then refuses with access
// denied.
bool MemoryFileSystem::HeldBelow(const std::string& folderKey) const {
    const std::string prefix = folderKey + "\\";
    return std::any_of(heldOpen.begin(), heldOpen.end(),
                       [&](const std::string& held) { return StartsWith(Key(held), prefix); });
}

// Counts one operation. At or past a set stopAt, it tears tornPath if one is given and throws
// Killed to end the run mid-call. Otherwise it returns true only on the failAt-th operation, and
// the caller turns that into a failure.
bool MemoryFileSystem::Step(const std::string& tornPath) {
    ++operations;
    if (stopAt != 0 && operations >= stopAt) {
        if (!tornPath.empty()) {
            // A write onto an existing name writes into that file, links and all.
            if (const auto found = files_.find(Key(tornPath)); found != files_.end()) {
                *found->second.file = File{kTorn, 0, found->second.file->readOnly};
            } else {
                // A name not yet there gets a fresh torn file with packed time 0, which stays
                // behind after the kill.
                files_[Key(tornPath)] =
                    Entry{Resolve(tornPath), std::make_shared<File>(File{kTorn, 0})};
            }
        }
        throw Killed{};
    }
    return operations == failAt;
}

// A temporary left by an earlier torn replace of the same target is erased first. The erase counts
// as a step, so if that step is the failing one the leftover stays and the replace goes on.
void MemoryFileSystem::RemoveLeftover(const std::string& target) {
    const std::string temporary = Key(target + kReplaceTempSuffix);
    if (files_.count(temporary) != 0 && !Step()) {
        files_.erase(temporary);
    }
}

SystemError MemoryFileSystem::FailureCode(SystemError usual) const {
    return failWith != 0 ? failWith : usual;
}

std::uint64_t MemoryFileSystem::UsedBytes() const {
    std::set<const File*> counted; // a file with several names takes its room once
    std::uint64_t used = 0;
    for (const auto& [key, entry] : files_) {
        if (counted.insert(entry.file.get()).second) {
            used += entry.file->bytes.size();
        }
    }
    return used;
}

// A folder listed in fullFolders is always full. Otherwise, with a capacity set, the bytes must
// fit beside the distinct files: with capacity 10 and 8 used, 3 bytes are refused, because 11 is
// over 10, while 2 fit.
bool MemoryFileSystem::NoRoomFor(const std::string& folder, std::uint64_t bytes) const {
    return Names(fullFolders, folder) || (capacity && UsedBytes() + bytes > *capacity);
}

// Looks at files and folders at any depth under the key, not only those directly in it.
bool MemoryFileSystem::AnyBelow(const std::string& folderKey) const {
    const std::string prefix = folderKey + "\\";
    const auto below = [&](const auto& entry) { return StartsWith(entry.first, prefix); };
    return std::any_of(files_.begin(), files_.end(), below) ||
           std::any_of(folders_.begin(), folders_.end(), below);
}

// Cuts the folder off each stored spelling by the key's length, which works because folding keeps
// lengths.
std::map<std::string, std::string> MemoryFileSystem::FilesIn(const std::string& folder) const {
    const std::string prefix = Key(folder) + "\\";
    std::map<std::string, std::string> found;
    for (const auto& [key, entry] : files_) {
        if (IsDirectlyIn(key, prefix)) {
            found[entry.path.substr(prefix.size())] = entry.file->bytes;
        }
    }
    return found;
}

// Puts the file in at once, with no step and no write count, replacing any entry of that key with
// a new, unlinked File. It then registers its folders upward: for C:\Quillby\config\board.2ch that
// is C:\Quillby\config and then C:\Quillby, stopping at the three-character drive root.
void MemoryFileSystem::AddFile(const std::string& spelt, std::string bytes, PackedTime time) {
    const std::string path = Resolve(spelt);
    files_[Key(path)] = Entry{path, std::make_shared<File>(File{std::move(bytes), time})};
    // A file stands in a folder, and that folder in its own.
    for (std::string folder = ExtractFileDir(path); folder.size() > 3;
         folder = ExtractFileDir(folder)) {
        // The walk stops at the first folder already registered.
        if (!folders_.emplace(Key(folder), folder).second) {
            break;
        }
    }
}

// Registers only this folder, not its parents.
void MemoryFileSystem::AddFolder(const std::string& path) {
    folders_.emplace(Key(path), ExcludeTrailingBackslash(Resolve(path)));
}

// Each file written but not yet flushed gets the torn bytes through every name it has, and the set
// is emptied.
void MemoryFileSystem::CutPower() {
    for (const std::shared_ptr<File>& file : unflushed_) {
        file->bytes = kTorn;
    }
    unflushed_.clear();
}

// Writes through the shared File, so every link shows the new bytes; no step, no write count and
// no time change.
void MemoryFileSystem::WriteInPlace(const std::string& path, std::string bytes) {
    files_.at(Key(path)).file->bytes = std::move(bytes);
}

void MemoryFileSystem::SetReadOnly(const std::string& path, bool readOnly) {
    files_.at(Key(path)).file->readOnly = readOnly;
}

// Counts only the writes that finished, by key, so a failed or refused write leaves the count as
// it was.
int MemoryFileSystem::WriteCount(const std::string& path) const {
    const auto found = writes_.find(Key(path));
    return found == writes_.end() ? 0 : found->second;
}

int MemoryFileSystem::ReadCount(const std::string& path) const {
    const auto found = reads_.find(Key(path));
    return found == reads_.end() ? 0 : found->second;
}

// Every file and folder below, at any depth, as relative names with folders marked by a trailing
// backslash, sorted and without duplicates by the set.
std::vector<std::string> MemoryFileSystem::Tree(const std::string& folder) const {
    const std::string prefix = Key(folder) + "\\";
    std::set<std::string> paths;
    for (const auto& [key, entry] : files_) {
        if (StartsWith(key, prefix)) {
            paths.insert(entry.path.substr(prefix.size()));
        }
    }
    for (const auto& [key, path] : folders_) {
        if (StartsWith(key, prefix)) {
            paths.insert(path.substr(prefix.size()) + "\\");
        }
    }
    return {paths.begin(), paths.end()};
}

bool MemoryFileSystem::FileExists(const std::string& path) {
    return files_.count(Key(path)) != 0;
}

bool MemoryFileSystem::FolderExists(const std::string& path) {
    return folders_.count(Key(path)) != 0;
}

// Plays another writer during a read: the first scripted change for the name replaces the bytes
// and raises the packed time by one. Each change is used once and then dropped.
bool MemoryFileSystem::ChangeWhileRead(const std::string& path, File& file) {
    const std::string key = CanonicalName(path);
    for (auto& [named, changes] : changesWhileRead) {
        if (CanonicalName(named) == key && !changes.empty()) {
            file.bytes = changes.front();
            file.time += 1;
            changes.erase(changes.begin());
            return true;
        }
    }
    return false;
}

// A missing name gives Missing, and an unreadable or uncopyable one gives CannotOpen, both before
// any step. With one change scripted, the first pass is discarded and the second returns the
// changed bytes; with two changes both passes see a change and the result is Changing.
ReadResult MemoryFileSystem::ReadFile(const std::string& path) {
    const auto found = files_.find(Key(path));
    if (found == files_.end()) {
        return {ReadResult::Status::Missing, {}, {}};
    }
    if (Names(unreadable, path) || Names(uncopyable, path)) {
        return {ReadResult::Status::CannotOpen, {}, {}};
    }
    // Counted before the steps, so a read that then fails at a step still counts.
    ++reads_[Key(path)];
    // As the Win32 one: a read that the file changed under is made once more, then given up.
    File& file = *found->second.file;
    for (int read = 0; read < 2; ++read) {
        if (Step()) {
            return {ReadResult::Status::CannotOpen, {}, {}};
        }
        ReadResult result{
            ReadResult::Status::Ok, file.bytes,
            FileStamp{file.bytes.size(), LastWriteOf(file.time, file.fraction), file.time}};
        if (!ChangeWhileRead(path, file)) {
            return result;
        }
    }
    return {ReadResult::Status::Changing, {}, {}};
}

// Writes the bytes under path's temporary name, then puts that File under path's key, so the old
// File and any other name linking it keep the old bytes. A kill at the first step tears the
// temporary, and a failure at the second removes it and leaves path as it was.
SystemError MemoryFileSystem::ReplaceFile(const std::string& path, std::string_view bytes) {
    RemoveLeftover(path);
    if (Names(unwritable, path) || (HasFile(path) && IsReadOnly(path))) {
        return kAccessDenied;
    }
    if (NoRoomFor(ExtractFileDir(path), bytes.size())) {
        return kDiskFullError;
    }
    const std::string temporary = path + kReplaceTempSuffix;
    if (Step(temporary)) {
        return FailureCode(kWriteFault);
    }
    // The new file has packed time 0, an undated time for LastWriteOf.
    files_[Key(temporary)] =
        Entry{Resolve(temporary), std::make_shared<File>(File{std::string(bytes), 0})};
    if (Step()) {
        files_.erase(Key(temporary));
        return FailureCode(kAccessDenied);
    }
    files_[Key(path)] = Entry{Resolve(path), files_[Key(temporary)].file};
    files_.erase(Key(temporary));
    ++writes_[Key(path)];
    return 0;
}

// The step comes first, then a scripted failure, looked up in folderFailures by the exact spelling
// rather than by key, then a name taken by a folder or a file. Parents are neither checked nor
// made.
SystemError MemoryFileSystem::CreateFolder(const std::string& path) {
    if (Step()) {
        return FailureCode(kAccessDenied);
    }
    if (const auto failure = folderFailures.find(path); failure != folderFailures.end()) {
        return failure->second;
    }
    if (FolderExists(path) || FileExists(path)) {
        return kAlreadyExists;
    }
    folders_.emplace(Key(path), ExcludeTrailingBackslash(Resolve(path)));
    return 0;
}

// Only an empty folder goes: any file or folder key below it gives kDirNotEmpty.
SystemError MemoryFileSystem::RemoveFolder(const std::string& path) {
    if (Step()) {
        return FailureCode(kAccessDenied);
    }
    if (!FolderExists(path)) {
        return kFileNotFound;
    }
    if (AnyBelow(Key(path))) {
        return kDirNotEmpty;
    }
    folders_.erase(Key(path));
    return 0;
}

// After the step, scripted failures, open files below and a missing source or taken target are
// refused in that order. Then every key under from moves, keeping its File, so renaming
// C:\b\staging to C:\b\001 turns C:\b\staging\a.txt into C:\b\001\a.txt.
SystemError MemoryFileSystem::RenameFolder(const std::string& from, const std::string& to) {
    if (Step()) {
        return FailureCode(kAccessDenied);
    }
    if (const auto failure = renameFailures.find(from); failure != renameFailures.end()) {
        return failure->second;
    }
    if (failingMoves.count({from, to}) != 0 || HeldBelow(Key(from))) {
        return kAccessDenied;
    }
    if (!FolderExists(from)) {
        return kFileNotFound;
    }
    if (FolderExists(to) || FileExists(to)) {
        return kAlreadyExists;
    }
    const std::string fromKey = Key(from);
    const std::string prefix = fromKey + "\\";
    const std::string toPath = ExcludeTrailingBackslash(Resolve(to));
    // Names keep their length when they are folded, so a key and its name part alike.
    std::map<std::string, Entry> moved;
    for (auto it = files_.begin(); it != files_.end();) {
        if (StartsWith(it->first, prefix)) {
            // Cutting the stored spelling by the key's length relies on folding keeping lengths,
            // as noted above.
            const std::string rest = it->second.path.substr(fromKey.size());
            moved[Key(toPath + rest)] = Entry{toPath + rest, it->second.file};
            it = files_.erase(it);
        } else {
            ++it;
        }
    }
    files_.merge(moved);
    std::map<std::string, std::string> movedFolders;
    for (auto it = folders_.begin(); it != folders_.end();) {
        if (it->first == fromKey || StartsWith(it->first, prefix)) {
            const std::string path = toPath + it->second.substr(fromKey.size());
            movedFolders[Key(path)] = path;
            it = folders_.erase(it);
        } else {
            ++it;
        }
    }
    folders_.merge(movedFolders);
    return 0;
}

// No step; a missing file gives kNoFile.
PackedTime MemoryFileSystem::LastWriteTime(const std::string& path) {
    const auto found = files_.find(Key(path));
    return found == files_.end() ? kNoFile : found->second.file->time;
}

// All refusals come before the step, so a refused copy counts no operation. The copy carries the
// bytes, time and read-only flag, with its time passed through KeepTime for the target.
SystemError MemoryFileSystem::CopyStep(const std::string& from, const std::string& to) {
    const auto found = files_.find(Key(from));
    if (found == files_.end()) {
        return kFileNotFound;
    }
    const std::string folder = ExtractFileDir(to);
    if (Names(unwritable, to) || Names(copyFailures, to) || !FolderExists(folder) ||
        FolderExists(to) || (HasFile(to) && IsReadOnly(to))) {
        return kAccessDenied;
    }
    if (Names(uncopyable, from)) {
        return kAccessDenied;
    }
    if (NoRoomFor(folder, found->second.file->bytes.size())) {
        return kDiskFullError;
    }
    File copy = *found->second.file; // bytes, time and attributes
    // The target folder's time keeping applies, so a coarse folder can round the copied time.
    KeepTime(to, copy, LastWriteOf(copy.time, copy.fraction));
    if (Step(to)) {
        return FailureCode(kWriteFault);
    }
    // Like CopyFileW, an existing name is opened and written: every link to it shows the copy.
    if (const auto existing = files_.find(Key(to)); existing != files_.end()) {
        *existing->second.file = copy;
    } else {
        files_[Key(to)] = Entry{Resolve(to), std::make_shared<File>(copy)};
    }
    // Stays unflushed until ReplaceWithCopy flushes it; CutPower tears it before then.
    unflushed_.insert(files_[Key(to)].file);
    ++writes_[Key(to)];
    return 0;
}

// Copies to a temporary, flushes it, then puts its File under to's key, so another name of the old
// file keeps the old bytes. Any failure erases the temporary and leaves to untouched. A failed
// flush always gives kDiskFullError, whatever failWith holds.
SystemError MemoryFileSystem::ReplaceWithCopy(const std::string& from, const std::string& to) {
    RemoveLeftover(to);
    // Checked before the copy, so a read-only target refuses even when the source could be copied.
    if (Names(unwritable, to) || Names(copyFailures, to) || (HasFile(to) && IsReadOnly(to))) {
        return kAccessDenied;
    }
    const std::string temporary = to + kReplaceTempSuffix;
    if (const SystemError error = CopyStep(from, temporary); error != 0) {
        files_.erase(Key(temporary));
        return error;
    }
    // The flush: one that fails leaves the copy where it is, unflushed, and the copy goes.
    if (Names(unflushable, to) || Step()) {
        files_.erase(Key(temporary));
        return kDiskFullError;
    }
    // Once flushed, the temporary's File is out of CutPower's reach.
    unflushed_.erase(files_[Key(temporary)].file);
    if (Step()) {
        files_.erase(Key(temporary));
        return FailureCode(kAccessDenied);
    }
    // The copy takes the name's place: another name of the old file keeps the old bytes.
    files_[Key(to)] = Entry{Resolve(to), files_[Key(temporary)].file};
    files_.erase(Key(temporary));
    ++writes_[Key(to)];
    return 0;
}

// Only makes a new name: a taken file or folder name gives kFileExists and a missing folder
// kPathNotFound. The new File has no read-only flag. A kill at the write step tears the name,
// while a failure at the flush step removes the file again.
SystemError MemoryFileSystem::WriteFlushedCopy(const std::string& path, std::string_view bytes,
                                               std::uint64_t lastWrite) {
    const std::string folder = ExtractFileDir(path);
    if (FileExists(path) || FolderExists(path)) {
        return kFileExists;
    }
    if (!FolderExists(folder)) {
        return kPathNotFound;
    }
    if (Names(copyFailures, path) || Names(unwritable, path)) {
        return kAccessDenied;
    }
    if (NoRoomFor(folder, bytes.size())) {
        return kDiskFullError;
    }
    if (Step(path)) {
        return FailureCode(kWriteFault);
    }
    const auto file = std::make_shared<File>(File{std::string(bytes)});
    KeepTime(path, *file, lastWrite);
    files_[Key(path)] = Entry{Resolve(path), file};
    unflushed_.insert(file);
    // The flush: a kill here leaves the file whole, as the system already holds its data; a
    // power cut does not.
    if (Step()) {
        files_.erase(Key(path));
        unflushed_.erase(file);
        return FailureCode(kWriteFault);
    }
    unflushed_.erase(file);
    ++writes_[Key(path)];
    return 0;
}

// A missing folder or one in deleteFailures gives kFileNotFound. Each erase removes only the name,
// so a link elsewhere keeps the File, and held-open files make the result access denied once the
// rest are gone.
SystemError MemoryFileSystem::DeleteTextFiles(const std::string& folder) {
    if (Names(deleteFailures, folder) || !FolderExists(folder)) {
        return kFileNotFound;
    }
    const std::string prefix = Key(folder) + "\\";
    // The shell deletes read-only files too when it asks no questions; one held open stays.
    bool anyHeld = false;
    for (auto it = files_.begin(); it != files_.end();) {
        if (IsDirectlyIn(it->first, prefix) &&
            HasTextExtension(it->second.path.substr(prefix.size()))) {
            if (Names(heldOpen, it->second.path)) {
                anyHeld = true;
                ++it;
                continue;
            }
            if (Step()) {
                return FailureCode(kAccessDenied); // what the shell deleted so far stays deleted
            }
            it = files_.erase(it);
        } else {
            ++it;
        }
    }
    return anyHeld ? kAccessDenied : 0;
}

// No step; files come first in key order, then folders, each only if directly in the folder.
std::vector<FolderEntry> MemoryFileSystem::ListFolder(const std::string& folder) {
    std::vector<FolderEntry> entries;
    const std::string prefix = Key(folder) + "\\";
    for (const auto& [key, entry] : files_) {
        if (IsDirectlyIn(key, prefix)) {
            const File& file = *entry.file;
            entries.push_back(
                {entry.path.substr(prefix.size()), false,
                 FileStamp{file.bytes.size(), LastWriteOf(file.time, file.fraction), file.time}});
        }
    }
    for (const auto& [key, path] : folders_) {
        if (IsDirectlyIn(key, prefix)) {
            entries.push_back({path.substr(prefix.size()), true, {}});
        }
    }
    return entries;
}

// No step; the size is the byte count and lastWrite comes from the packed time and fraction, as
// ReadFile gives it.
std::optional<FileStamp> MemoryFileSystem::Stamp(const std::string& path) {
    const auto found = files_.find(Key(path));
    if (found == files_.end()) {
        return std::nullopt;
    }
    const File& file = *found->second.file;
    return FileStamp{file.bytes.size(), LastWriteOf(file.time, file.fraction), file.time};
}

// Adds a second key for the same File. refuseLinks gives kNotSupported, while a taken name and a
// missing target folder both give kAlreadyExists.
SystemError MemoryFileSystem::LinkFile(const std::string& existing, const std::string& link) {
    const auto found = files_.find(Key(existing));
    if (found == files_.end()) {
        return kFileNotFound;
    }
    if (refuseLinks) {
        return kNotSupported;
    }
    if (FileExists(link) || FolderExists(link) || !FolderExists(ExtractFileDir(link))) {
        return kAlreadyExists;
    }
    if (Step()) {
        return FailureCode(kWriteFault);
    }
    files_[Key(link)] = Entry{Resolve(link), found->second.file};
    return 0;
}

// Removes only this name; the File lives on while another name still holds it.
SystemError MemoryFileSystem::EraseFile(const std::string& path) {
    if (!FileExists(path)) {
        return kFileNotFound;
    }
    if (Names(heldOpen, path)) {
        return kSharingViolation;
    }
    if (Step()) {
        return FailureCode(kAccessDenied);
    }
    files_.erase(Key(path));
    return 0;
}

// Folds the name alone, with no alias resolution or trailing-backslash trimming, unlike Key.
std::string MemoryFileSystem::NameKey(std::string_view name) {
    return CanonicalName(name);
}

// Refused only for a folder in lockedByOthers or at a failing step. Holds by this process are
// counted in locks_ but never refuse, which the contract's retaken-lock case relies on.
std::unique_ptr<FolderLock> MemoryFileSystem::LockFolder(const std::string& folder) {
    if (Names(lockedByOthers, folder) || Step()) {
        return nullptr;
    }
    return std::make_unique<MemoryLock>(locks_, Key(folder));
}

// Refuses a name held open, pending deletion or already held here, or at a failing step. With the
// folder missing it returns a bare FolderLock that makes no file. Otherwise it makes an empty file
// if none is there and erases that key when the lock is destroyed.
std::unique_ptr<FolderLock> MemoryFileSystem::HoldLockFile(const std::string& path) {
    const std::string key = Key(path);
    if (Names(heldOpen, path) || Names(deletePending, path) || heldLockFiles_.count(key) != 0 ||
        Step()) {
        return nullptr;
    }
    if (!FolderExists(ExtractFileDir(path))) {
        return std::make_unique<FolderLock>();
    }
    if (files_.count(key) == 0) {
        files_[key] = Entry{Resolve(path), std::make_shared<File>()};
    }
    heldLockFiles_.insert(key);
    return std::make_unique<MemoryLockFile>([this, key] {
        heldLockFiles_.erase(key);
        files_.erase(key);
    });
}

// sizeUnknown gives zeros. A shown free space is paired with the capacity, or 2^40 bytes when
// there is none. With neither set the space is unknown, and otherwise free space is total minus
// used, never below 0.
std::optional<VolumeSpace> MemoryFileSystem::Space(const std::string& folder) {
    if (!FolderExists(folder)) {
        return std::nullopt;
    }
    if (sizeUnknown) {
        return VolumeSpace{0, 0};
    }
    const std::uint64_t total = capacity.value_or(std::uint64_t{1} << 40);
    if (freeSpaceShown) {
        return VolumeSpace{total, *freeSpaceShown};
    }
    if (!capacity) {
        return std::nullopt;
    }
    const std::uint64_t used = UsedBytes();
    return VolumeSpace{total, used < total ? total - used : 0};
}

// True only when both names exist and share one File, as hard links do.
bool MemoryFileSystem::SameFile(const std::string& a, const std::string& b) const {
    const auto first = files_.find(Key(a));
    const auto second = files_.find(Key(b));
    return first != files_.end() && second != files_.end() &&
           first->second.file == second->second.file;
}

// Arms a kill at stopAt or a failure at failAt, runs, catches Killed, and disarms both. It returns
// whether the run reached step, with operations neither reset here nor before. A false result
// means the run took fewer operations than step.
bool RunWithFault(MemoryFileSystem& files, bool kill, int step, const std::function<void()>& run) {
    (kill ? files.stopAt : files.failAt) = step;
    try {
        run();
    } catch (const Killed&) {
    }
    files.stopAt = files.failAt = 0;
    return files.operations >= step;
}

// Labels a case in a fault table, such as "killed at step 3".
std::string FaultName(bool kill, int step) {
    return (kill ? "killed at step " : "failed at step ") + std::to_string(step);
}

} // namespace stashkit::testing
