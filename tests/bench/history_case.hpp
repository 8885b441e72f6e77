#pragma once
// Openings of one board's history window, measured from outside: the row selected, the Edit
// menu's command sent, until the window's four rows show their sizes; closed with Esc between.
// Beside each, a bare loop that reads the board's list and its three copies whole.

#include "tests/bench/figure_table.hpp"

#include <string>

namespace bench {

struct HistoryCase {
    std::wstring label;
    // Holds Stashkit.exe with settings that name the Quillby folder, and a store whose 001 to
    // 003 hold the board's copies.
    std::wstring programFolder;
    std::wstring quillbyFolder;
    // The board: its server and board folder (ASCII), as the catalogue names them.
    std::wstring server;
    std::wstring folder;
};

HistoryFigures MeasureHistory(const HistoryCase& c, int openings);

} // namespace bench
