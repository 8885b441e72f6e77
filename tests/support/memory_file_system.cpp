#include "tests/support/memory_file_system.hpp"

#include "platform/sjis_path.hpp"

namespace stashkit::testing {

namespace {
constexpr SystemError kFileNotFound = 2;
constexpr SystemError kAccessDenied = 5;
constexpr SystemError kAlreadyExists = 183;
constexpr SystemError kDirNotEmpty = 145;
constexpr SystemError kDiskFull = 112;
constexpr SystemError kNotSupported = 50;
constexpr const char* kTorn = "(torn by a kill)";

bool IsDirectlyIn(const std::string& path, const std::string& prefix) {
    return path.rfind(prefix, 0) == 0 && path.size() > prefix.size() &&
           path.find('\\', prefix.size()) == std::string::npos;
}

} // namespace

bool MemoryFileSystem::Step(const std::string& tornPath) {
    ++operations;
    if (stopAt != 0 && operations >= stopAt) {
        if (!tornPath.empty()) {
            // A copy onto an existing name writes into that file, links and all.
            if (const auto found = files_.find(tornPath); found != files_.end()) {
                *found->second = File{kTorn, 0};
            } else {
                files_[tornPath] = std::make_shared<File>(File{kTorn, 0});
            }
        }
        throw Killed{};
    }
    return operations == failAt;
}

void MemoryFileSystem::RemoveLeftover(const std::string& target) {
    const std::string temporary = target + kReplaceTempSuffix;
    if (files_.count(temporary) != 0 && !Step()) {
        files_.erase(temporary);
    }
}

std::map<std::string, std::string> MemoryFileSystem::FilesIn(const std::string& folder) const {
    const std::string prefix = folder + "\\";
    std::map<std::string, std::string> found;
    for (const auto& [path, file] : files_) {
        if (IsDirectlyIn(path, prefix)) {
            found[path.substr(prefix.size())] = file->bytes;
        }
    }
    return found;
}

void MemoryFileSystem::AddFile(const std::string& path, std::string bytes, PackedTime time) {
    files_[path] = std::make_shared<File>(File{std::move(bytes), time});
    // A file stands in a folder, and that folder in its own.
    for (std::string folder = ExtractFileDir(path);
         folder.size() > 3 && folders_.insert(folder).second;) {
        folder = ExtractFileDir(folder);
    }
}

void MemoryFileSystem::AddFolder(const std::string& path) {
    folders_.insert(path);
}

int MemoryFileSystem::WriteCount(const std::string& path) const {
    const auto found = writes_.find(path);
    return found == writes_.end() ? 0 : found->second;
}

std::vector<std::string> MemoryFileSystem::Tree(const std::string& folder) const {
    const std::string prefix = folder + "\\";
    std::set<std::string> paths;
    for (const auto& [file, _] : files_) {
        if (file.rfind(prefix, 0) == 0) {
            paths.insert(file.substr(prefix.size()));
        }
    }
    for (const std::string& path : folders_) {
        if (path.rfind(prefix, 0) == 0) {
            paths.insert(path.substr(prefix.size()) + "\\");
        }
    }
    return {paths.begin(), paths.end()};
}

bool MemoryFileSystem::FileExists(const std::string& path) {
    return files_.count(path) != 0;
}

bool MemoryFileSystem::FolderExists(const std::string& path) {
    return folders_.count(ExcludeTrailingBackslash(path)) != 0;
}

ReadResult MemoryFileSystem::ReadFile(const std::string& path) {
    if (unreadable.count(path) != 0) {
        return {ReadResult::Status::CannotOpen, {}};
    }
    const auto found = files_.find(path);
    if (found == files_.end()) {
        return {ReadResult::Status::Missing, {}};
    }
    return {ReadResult::Status::Ok, found->second->bytes};
}

SystemError MemoryFileSystem::ReplaceFile(const std::string& path, std::string_view bytes) {
    RemoveLeftover(path);
    if (unwritable.count(path) != 0) {
        return kAccessDenied;
    }
    const std::string temporary = path + kReplaceTempSuffix;
    if (Step(temporary)) {
        return kDiskFull;
    }
    files_[temporary] = std::make_shared<File>(File{std::string(bytes), 0});
    if (Step()) {
        files_.erase(temporary);
        return kAccessDenied;
    }
    files_[path] = files_[temporary];
    files_.erase(temporary);
    ++writes_[path];
    return 0;
}

SystemError MemoryFileSystem::CreateFolder(const std::string& path) {
    if (Step()) {
        return kAccessDenied;
    }
    if (const auto failure = folderFailures.find(path); failure != folderFailures.end()) {
        return failure->second;
    }
    if (folders_.count(path) != 0 || files_.count(path) != 0) {
        return kAlreadyExists;
    }
    folders_.insert(path);
    return 0;
}

SystemError MemoryFileSystem::RemoveFolder(const std::string& path) {
    if (Step()) {
        return kAccessDenied;
    }
    if (folders_.count(path) == 0) {
        return kFileNotFound;
    }
    const std::string prefix = path + "\\";
    for (const auto& [file, _] : files_) {
        if (file.rfind(prefix, 0) == 0) {
            return kDirNotEmpty;
        }
    }
    for (const std::string& folder : folders_) {
        if (folder.rfind(prefix, 0) == 0) {
            return kDirNotEmpty;
        }
    }
    folders_.erase(path);
    return 0;
}

SystemError MemoryFileSystem::RenameFolder(const std::string& from, const std::string& to) {
    if (Step()) {
        return kAccessDenied;
    }
    if (const auto failure = renameFailures.find(from); failure != renameFailures.end()) {
        return failure->second;
    }
    if (failingMoves.count({from, to}) != 0) {
        return kAccessDenied;
    }
    if (folders_.count(from) == 0) {
        return kFileNotFound;
    }
    if (folders_.count(to) != 0 || files_.count(to) != 0) {
        return kAlreadyExists;
    }
    const std::string prefix = from + "\\";
    std::map<std::string, std::shared_ptr<File>> moved;
    for (auto it = files_.begin(); it != files_.end();) {
        if (it->first.rfind(prefix, 0) == 0) {
            moved[to + "\\" + it->first.substr(prefix.size())] = it->second;
            it = files_.erase(it);
        } else {
            ++it;
        }
    }
    files_.merge(moved);
    std::set<std::string> movedFolders;
    for (auto it = folders_.begin(); it != folders_.end();) {
        if (*it == from || it->rfind(prefix, 0) == 0) {
            movedFolders.insert(to + it->substr(from.size()));
            it = folders_.erase(it);
        } else {
            ++it;
        }
    }
    folders_.merge(movedFolders);
    return 0;
}

PackedTime MemoryFileSystem::LastWriteTime(const std::string& path) {
    const auto found = files_.find(path);
    return found == files_.end() ? kNoFile : found->second->time;
}

SystemError MemoryFileSystem::CopyFile(const std::string& from, const std::string& to) {
    return CopyStep(from, to);
}

SystemError MemoryFileSystem::CopyStep(const std::string& from, const std::string& to) {
    const auto found = files_.find(from);
    if (found == files_.end()) {
        return kFileNotFound;
    }
    const std::string folder = ExtractFileDir(to);
    if (unwritable.count(to) != 0 || copyFailures.count(to) != 0 || !FolderExists(folder) ||
        folders_.count(to) != 0) {
        return kAccessDenied;
    }
    if (uncopyable.count(from) != 0) {
        return kAccessDenied;
    }
    if (fullFolders.count(folder) != 0) {
        return kDiskFull;
    }
    const File copy = *found->second;
    if (Step(to)) {
        return kDiskFull;
    }
    // Like CopyFileW, an existing name is opened and written: every link to it shows the copy.
    if (const auto existing = files_.find(to); existing != files_.end()) {
        *existing->second = copy;
    } else {
        files_[to] = std::make_shared<File>(copy);
    }
    ++writes_[to];
    return 0;
}

SystemError MemoryFileSystem::ReplaceWithCopy(const std::string& from, const std::string& to) {
    RemoveLeftover(to);
    if (unwritable.count(to) != 0 || copyFailures.count(to) != 0) {
        return kAccessDenied;
    }
    const std::string temporary = to + kReplaceTempSuffix;
    if (const SystemError error = CopyStep(from, temporary); error != 0) {
        files_.erase(temporary);
        return error;
    }
    if (Step()) {
        files_.erase(temporary);
        return kAccessDenied;
    }
    files_[to] = files_[temporary];
    files_.erase(temporary);
    ++writes_[to];
    return 0;
}

SystemError MemoryFileSystem::DeleteTextFiles(const std::string& folder) {
    if (deleteFailures.count(folder) != 0 || !FolderExists(folder)) {
        return kFileNotFound;
    }
    const std::string prefix = folder + "\\";
    for (auto it = files_.begin(); it != files_.end();) {
        if (IsDirectlyIn(it->first, prefix) && HasTextExtension(it->first.substr(prefix.size()))) {
            if (Step()) {
                return kAccessDenied; // what the shell deleted so far stays deleted
            }
            it = files_.erase(it);
        } else {
            ++it;
        }
    }
    return 0;
}

std::vector<FolderEntry> MemoryFileSystem::ListFolder(const std::string& folder) {
    std::vector<FolderEntry> entries;
    const std::string prefix = folder + "\\";
    for (const auto& [path, _] : files_) {
        if (IsDirectlyIn(path, prefix)) {
            entries.push_back({path.substr(prefix.size()), false});
        }
    }
    for (const std::string& path : folders_) {
        if (IsDirectlyIn(path, prefix)) {
            entries.push_back({path.substr(prefix.size()), true});
        }
    }
    return entries;
}

std::optional<FileStamp> MemoryFileSystem::Stamp(const std::string& path) {
    const auto found = files_.find(path);
    if (found == files_.end()) {
        return std::nullopt;
    }
    const File& file = *found->second;
    return FileStamp{file.bytes.size(), static_cast<std::uint32_t>(file.time), file.time};
}

SystemError MemoryFileSystem::LinkFile(const std::string& existing, const std::string& link) {
    const auto found = files_.find(existing);
    if (found == files_.end()) {
        return kFileNotFound;
    }
    if (refuseLinks) {
        return kNotSupported;
    }
    if (files_.count(link) != 0 || folders_.count(link) != 0 ||
        !FolderExists(ExtractFileDir(link))) {
        return kAlreadyExists;
    }
    if (Step(link)) {
        return kDiskFull;
    }
    files_[link] = found->second;
    return 0;
}

SystemError MemoryFileSystem::EraseFile(const std::string& path) {
    if (files_.count(path) == 0) {
        return kFileNotFound;
    }
    if (Step()) {
        return kAccessDenied;
    }
    files_.erase(path);
    return 0;
}

bool MemoryFileSystem::SameFile(const std::string& a, const std::string& b) const {
    const auto first = files_.find(a);
    const auto second = files_.find(b);
    return first != files_.end() && second != files_.end() && first->second == second->second;
}

bool RunWithFault(MemoryFileSystem& files, bool kill, int step, const std::function<void()>& run) {
    (kill ? files.stopAt : files.failAt) = step;
    try {
        run();
    } catch (const Killed&) {
    }
    files.stopAt = files.failAt = 0;
    return files.operations >= step;
}

std::string FaultName(bool kill, int step) {
    return (kill ? "killed at step " : "failed at step ") + std::to_string(step);
}

} // namespace stashkit::testing
