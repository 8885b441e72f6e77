#pragma once
// The floors under Stashkit's runs over the thread lists: the system calls the program makes
// for each board, and nothing else (no catalogue parsing, no rows, no list control, no store).

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

// The thread-list paths of every board in the catalogues of the Quillby folder `quillby`
// (its config and log folders), found the way Stashkit finds them.
std::vector<std::wstring> ThreadListPathsOf(const std::wstring& quillby);

struct ScanResult {
    double milliseconds = 0.0;
    std::size_t found = 0; // paths that named a file with a time MS-DOS can hold
};

// GetFileAttributesExW, FileTimeToLocalFileTime and FileTimeToDosDateTime for each path.
ScanResult ScanThreadListTimes(const std::vector<std::wstring>& paths);

// GetFileAttributesW for each path, a file counted when it is no folder: the floor under the
// start-up's drop of boards without a thread list.
ScanResult CheckThreadListsExist(const std::vector<std::wstring>& paths);

// Opens each path and reads the whole file into one buffer: the floor under the sort for
// restore, which reads every listed thread list to find the damaged ones. `found` counts the
// files read whole.
ScanResult ReadThreadLists(const std::vector<std::wstring>& paths);

struct CopyResult {
    double milliseconds = 0.0;
    std::size_t copied = 0;
    double megabytes = 0.0; // of the files copied, counted after the timed loop
};

// One CopyFileW for each path into the existing, empty folder `target`, each to a name of
// its own: the floor under a backup run.
CopyResult CopyThreadLists(const std::vector<std::wstring>& paths, const std::wstring& target);

// One CreateHardLinkW for each path into the existing, empty folder `target`: the floor under
// a backup run whose lists are all unchanged.
CopyResult LinkThreadLists(const std::vector<std::wstring>& paths, const std::wstring& target);

// Appends a line to every `every`-th thread list, starting at `first`, so that its size and
// time change as when Quillby reads the board again. The number of lists changed.
std::size_t TouchThreadLists(const std::vector<std::wstring>& paths, std::size_t first,
                             std::size_t every);

// Deletes "*.txt" in `folder` by the shell's file operation, as a backup deletes the oldest
// generation; the milliseconds it took.
double DeleteTextFilesByShell(const std::wstring& folder);

// The bytes the files of `folders` take, a file with several names counted once.
double MegabytesOnDisk(const std::vector<std::wstring>& folders);

} // namespace bench
