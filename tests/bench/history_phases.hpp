#pragma once
// Where the opening of a history window goes: this build's reading of one board's history over
// the same Quillby folder and store, run inside the driver without the window.

#include <string>

namespace bench {

struct HistoryPhases {
    double historyMs = 0.0;   // the store held, the four versions read and compared, and
    double catalogueMs = 0.0; // the catalogue read for the shared-name check, also alone
};

// For the board in the server folder `server` and board folder `folder` (ASCII) of the
// Quillby folder `quillby`, with the store of the program folder `program`. Throws when the
// catalogue has no such board.
HistoryPhases MeasureHistoryPhases(const std::wstring& quillby, const std::wstring& program,
                                   const std::wstring& server, const std::wstring& folder);

} // namespace bench
