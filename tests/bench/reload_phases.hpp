#pragma once
// Where a reload's time and the rows' memory go: the program's own steps, run here in the
// driver's process on the same folders with no window around them, so that each is timed by
// itself.

#include <string>

namespace bench {

struct ReloadPhases {
    double catalogueMs = 0.0;  // both catalogues read and parsed into rows
    double threadListMs = 0.0; // each row's thread-list path built and its time read
};

ReloadPhases MeasureReloadPhases(const std::wstring& quillby);

// What the rows of a catalogue hold once read, counted rather than measured: the heap's own
// bookkeeping is left out.
struct RowMemory {
    double rowsMb = 0.0;       // the room of the row vector, every row a fixed size
    double textMb = 0.0;       // names, servers and folders too long to live inside their row
    double cataloguesMb = 0.0; // the catalogue files, held whole while their lines are parsed
    std::size_t rowBytes = 0;  // one row's fixed size
};

RowMemory CountRowMemory(const std::wstring& quillby);

} // namespace bench
