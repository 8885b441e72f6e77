#pragma once
// The floors under a backup run that reads every thread list once: the bare system calls of
// a first backup (every list copied and flushed), of a run after a few lists changed (every
// list read and compared with its newest backup, the unchanged linked, the changed copied and
// flushed, the oldest generation deleted by the shell) and of a run with nothing new (every
// list read and compared, nothing more).

#include "tests/bench/thread_list_scan.hpp"

#include <optional>
#include <string>
#include <vector>

namespace bench {

// One CopyFileW and one flush (open, FlushFileBuffers, close) for each path into the
// existing, empty folder `target`, each to the name CopyThreadLists gives it.
CopyResult CopyAndFlushThreadLists(const std::vector<std::wstring>& paths,
                                   const std::wstring& target);

struct PartlyChangedFloor {
    double milliseconds = 0.0;
    double readCompareMs = 0.0; // both files read whole and compared
    double linkMs = 0.0;
    double copyFlushMs = 0.0;
    double deleteMs = 0.0; // the shell deleting the oldest generation's files
    std::size_t linked = 0;
    std::size_t copied = 0;
};

// For each path, the list and the same-numbered file in `previous` read whole and compared:
// equal ones linked into the existing, empty folder `target`, the others copied there and
// flushed. Then the shell deletes "*.txt" in `oldest`, when one is given.
PartlyChangedFloor PartlyChangedRunFloor(const std::vector<std::wstring>& paths,
                                         const std::wstring& previous, const std::wstring& target,
                                         const std::optional<std::wstring>& oldest);

struct ReadCompareFloor {
    double milliseconds = 0.0;
    std::size_t equal = 0; // lists whose file in `previous` held the same bytes
};

// For each path, the list and the same-numbered file in `previous` read whole into the same
// two buffers and compared, nothing written: the floor under a backup run that finds nothing
// new.
ReadCompareFloor ReadAndCompareThreadLists(const std::vector<std::wstring>& paths,
                                           const std::wstring& previous);

} // namespace bench
