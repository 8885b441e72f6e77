#pragma once
// Where the opening of a history window goes: this build's reading of one board's history over
// the same Quillby folder and store, run inside the driver without the window.

#include <string>
#include <vector>

namespace bench {

struct HistoryPhases {
    double historyMs = 0.0;   // the store held, the four versions read and compared, and
    double catalogueMs = 0.0; // the catalogue read for the shared-name check, also alone
    // Its steps, each alone.
    double holdMs = 0.0;    // the store's locks taken and given back, recovery included
    double splitMs = 0.0;   // the four lists split into their threads
    double compareMs = 0.0; // each copy's threads set against the live list's
};

// For the board in the server folder `server` and board folder `folder` (ASCII) of the
// Quillby folder `quillby`, with the store of the program folder `program`, whose files are
// `paths` (the live list first). Throws when the catalogue has no such board.
HistoryPhases MeasureHistoryPhases(const std::wstring& quillby, const std::wstring& program,
                                   const std::wstring& server, const std::wstring& folder,
                                   const std::vector<std::wstring>& paths);

} // namespace bench
