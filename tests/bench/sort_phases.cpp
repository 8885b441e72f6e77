/*
 * Reads the Quillby catalogue into rows before any clock starts, then times three steps in turn
 * over those same rows and the same file system: the damage check, the backup column against the
 * generation folder, and the newest-first sort. Each step has its own stopwatch, so the catalogue
 * parsing weighs on none of the three figures.
 */
#include "tests/bench/sort_phases.hpp"

#include "backup/backup_column.hpp"
#include "backup/damage_proposal.hpp"
#include "boards/board_catalogue.hpp"
#include "boards/board_list.hpp"
#include "platform/win32/encoding.hpp"
#include "platform/win32/win32_file_system.hpp"
#include "tests/bench/stopwatch.hpp"

#include <set>

namespace bench {

SortPhases MeasureSortPhases(const std::wstring& quillby, const std::wstring& generation) {
    stashkit::Win32FileSystem files;
    stashkit::BoardRows rows;
    stashkit::ReadAllBoardFiles(files, stashkit::ToSjis(quillby + L"\\Qlb.exe"), rows);
    const std::string source = stashkit::ToSjis(generation);
    SortPhases phases;
    const Stopwatch check;
    stashkit::UnwatchedRun unwatched;
    stashkit::ProposeDamagedLists(
        rows, files, stashkit::ToSjis(quillby + L"\\log"), source,
        [] { return std::set<std::string>{}; }, unwatched);
    phases.damageCheckMs = check.Milliseconds();
    const Stopwatch column;
    stashkit::FillBackupColumn(rows, files, source);
    phases.backupColumnMs = column.Milliseconds();
    const Stopwatch order;
    stashkit::SortNewestFirst(rows);
    phases.orderMs = order.Milliseconds();
    return phases;
}

} // namespace bench
