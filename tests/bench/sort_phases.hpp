#pragma once
// Where a sort for restore's time goes: this build's steps over the same Quillby folder and
// backup store, run inside the driver without the window.

#include <string>

namespace bench {

struct SortPhases {
    double damageCheckMs = 0.0;  // every list read, its time taken, damage looked for
    double backupColumnMs = 0.0; // the restore source's file times
    double orderMs = 0.0;        // newest first
};

// Over the catalogue of the Quillby folder `quillby` and the generation folder `generation`.
SortPhases MeasureSortPhases(const std::wstring& quillby, const std::wstring& generation);

} // namespace bench
