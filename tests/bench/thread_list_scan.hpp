#pragma once
// The floor under a reload: one look at each board's thread list with the three calls the
// program makes for it, and nothing else (no catalogue parsing, no rows, no list control).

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

} // namespace bench
