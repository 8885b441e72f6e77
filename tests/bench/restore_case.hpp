#pragma once
// A restore of every board of a large catalogue, measured from outside: Stashkit first backs
// every list up into 001, then every list changes, every row is ticked and 書き戻し is
// clicked; beside it the bare system calls of its two phases.

#include "tests/bench/figure_table.hpp"

#include <string>

namespace bench {

struct RestoreCase {
    std::wstring label;
    // Holds Stashkit.exe with settings that name the Quillby folder and ask for the completion
    // messages (Report=9), and no backup store yet.
    std::wstring programFolder;
    std::wstring quillbyFolder;
    // Neither it nor the folders named after it with -back, -info-keep and -info-back exist
    // yet: the bare loops copy into them.
    std::wstring copyFolder;
};

RestoreFigures MeasureRestore(const RestoreCase& c);

} // namespace bench
