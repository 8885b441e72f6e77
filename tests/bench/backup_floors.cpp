/*
 * Measures the time floors of backup strategies for thread list files. The first is a plain copy
 * with flush. The second hard-links files unchanged since the previous backup and copies the rest.
 * The third is a read-and-compare pass alone. Backups are named by index, so the i-th path pairs
 * with i.txt in the previous and target folders. Names are built before each stopwatch starts, so
 * only the file work is timed.
 */
#include "tests/bench/backup_floors.hpp"

#include "tests/bench/stopwatch.hpp"

#include <shellapi.h>

namespace bench {

namespace {

bool Flush(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool flushed = FlushFileBuffers(file) != FALSE;
    CloseHandle(file);
    return flushed;
}

bool CopyAndFlush(const std::wstring& from, const std::wstring& to) {
    // The FALSE lets CopyFileW overwrite an existing target. The copy counts only when the flush
    // also succeeds.
    return CopyFileW(from.c_str(), to.c_str(), FALSE) && Flush(to);
}

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWhole(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    LARGE_INTEGER size{};
    std::string bytes;
    if (GetFileSizeEx(file, &size)) {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
    }
    DWORD read = 0;
    // An empty file skips ReadFile; read stays 0, which matches the size.
    const BOOL ok = bytes.empty() ||
                    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    if (!ok || read != bytes.size()) {
        return std::nullopt;
    }
    return bytes;
}

// The whole file into `bytes`, which keeps its room from one file to the next.
bool ReadInto(const std::wstring& path, std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    LARGE_INTEGER size{};
    const bool sized = GetFileSizeEx(file, &size) != FALSE;
    // A size that cannot be read empties the buffer and makes the call fail.
    bytes.resize(sized ? static_cast<std::size_t>(size.QuadPart) : 0);
    DWORD read = 0;
    const BOOL ok = bytes.empty() ||
                    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    return sized && ok && read == bytes.size();
}

std::wstring Numbered(const std::wstring& folder, std::size_t i) {
    return folder + L"\\" + std::to_wstring(i) + L".txt";
}

} // namespace

CopyResult CopyAndFlushThreadLists(const std::vector<std::wstring>& paths,
                                   const std::wstring& target) {
    std::vector<std::wstring> names;
    names.reserve(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        names.push_back(Numbered(target, i));
    }
    CopyResult result;
    const Stopwatch watch;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (CopyAndFlush(paths[i], names[i])) {
            ++result.copied;
        }
    }
    result.milliseconds = watch.Milliseconds();
    return result;
}

PartlyChangedFloor PartlyChangedRunFloor(const std::vector<std::wstring>& paths,
                                         const std::wstring& previous, const std::wstring& target,
                                         const std::optional<std::wstring>& oldest) {
    std::vector<std::wstring> before;
    std::vector<std::wstring> after;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        before.push_back(Numbered(previous, i));
        after.push_back(Numbered(target, i));
    }
    PartlyChangedFloor floor;
    const Stopwatch whole;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Reading and comparing time is summed per file, apart from the time spent storing.
        const Stopwatch compare;
        const std::optional<std::string> list = ReadWhole(paths[i]);
        const std::optional<std::string> backup = ReadWhole(before[i]);
        const bool same = list && backup && *list == *backup;
        floor.readCompareMs += compare.Milliseconds();
        const Stopwatch store;
        // A hard link is made only when both reads succeeded and matched; a failed link falls
        // through to a copy. A file neither linked nor copied counts in neither.
        if (same && CreateHardLinkW(after[i].c_str(), before[i].c_str(), nullptr)) {
            floor.linkMs += store.Milliseconds();
            ++floor.linked;
        } else if (CopyAndFlush(paths[i], after[i])) {
            floor.copyFlushMs += store.Milliseconds();
            ++floor.copied;
        }
    }
    if (oldest) {
        // The oldest backup's deletion is timed separately but also falls within the total.
        floor.deleteMs = DeleteTextFilesByShell(*oldest);
    }
    floor.milliseconds = whole.Milliseconds();
    return floor;
}

ReadCompareFloor ReadAndCompareThreadLists(const std::vector<std::wstring>& paths,
                                           const std::wstring& previous) {
    std::vector<std::wstring> before;
    before.reserve(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        before.push_back(Numbered(previous, i));
    }
    ReadCompareFloor floor;
    // The same two buffers for every pair: the least a loop can ask of the heap.
    std::string list;
    std::string backup;
    const Stopwatch watch;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // The backup is read only when the list was read; a failed read counts as unequal.
        if (ReadInto(paths[i], list) && ReadInto(before[i], backup) && list == backup) {
            ++floor.equal;
        }
    }
    floor.milliseconds = watch.Milliseconds();
    return floor;
}

} // namespace bench
