#pragma once
// The bench's one output: a row per figure, a column per case.

#include <string>
#include <vector>

namespace bench {

struct CaseFigures {
    std::string label;
    int repeats = 0;
    std::size_t boards = 0; // thread-list paths in the catalogue
    int listedRows = 0;
    double startMs = 0.0;
    double reloadMs = 0.0; // medians
    double scanMs = 0.0;
    double peakWorkingSetMb = 0.0;
    double peakPagefileMb = 0.0;
    bool closedCleanly = true;
};

void PrintTable(const std::vector<CaseFigures>& cases);

} // namespace bench
