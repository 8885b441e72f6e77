/*
 * Times this build's reading of one board's history inside the driver, with no window. The
 * catalogue is read and timed alone first, and the board's row is found in it. ReadBoardHistory is
 * then timed, with a callback that reads the catalogue again. After that, three of its steps are
 * timed one by one on the given paths: holding the store, splitting the lists, and comparing each
 * copy with the live list.
 */
#include "tests/bench/history_phases.hpp"

#include "backup/board_history.hpp"
#include "backup/store_hold.hpp"
#include "boards/board_catalogue.hpp"
#include "platform/win32/encoding.hpp"
#include "platform/win32/win32_file_system.hpp"
#include "tests/bench/bench_folders.hpp"
#include "tests/bench/stopwatch.hpp"

#include <algorithm>
#include <stdexcept>

namespace bench {

HistoryPhases MeasureHistoryPhases(const std::wstring& quillby, const std::wstring& program,
                                   const std::wstring& server, const std::wstring& folder,
                                   const std::vector<std::wstring>& paths) {
    stashkit::Win32FileSystem files;
    const std::string hostExe = stashkit::ToSjis(quillby + L"\\Qlb.exe");
    HistoryPhases phases;
    stashkit::BoardRows rows;
    const Stopwatch catalogue;
    stashkit::ReadAllBoardFiles(files, hostExe, rows);
    phases.catalogueMs = catalogue.Milliseconds();
    // The first row whose server and folder both equal the SJIS forms of the arguments; a match on
    // only one of them does not count.
    const auto board = std::find_if(rows.begin(), rows.end(), [&](const stashkit::BoardRow& row) {
        return row.Server == stashkit::ToSjis(server) && row.Folder == stashkit::ToSjis(folder);
    });
    if (board == rows.end()) {
        throw std::runtime_error("no board " + stashkit::ToSjis(server + L"\\" + folder));
    }
    const stashkit::BackupStore store(stashkit::ToSjis(program + L"\\Stashkit.exe"));
    const Stopwatch history;
    const stashkit::BoardHistory read =
        stashkit::ReadBoardHistory(files, store, *board, stashkit::ToSjis(quillby + L"\\log"), [&] {
            stashkit::BoardRows boards;
            stashkit::ReadAllBoardFiles(files, hostExe, boards);
            return boards;
        });
    phases.historyMs = history.Milliseconds();
    // Any outcome other than Read throws here, before any step is timed on its own.
    if (read.outcome != stashkit::BoardHistory::Outcome::Read) {
        throw std::runtime_error("the driver could not read the history: the store is busy");
    }
    {
        const Stopwatch hold;
        // The hold lasts only for this block, so the store is released again before the files
        // below are read.
        const stashkit::StoreHold held = stashkit::HoldStore(files, store);
        static_cast<void>(held);
        phases.holdMs = hold.Milliseconds();
    }
    std::vector<std::string> bytes;
    // The files are read before the split stopwatch starts, so splitMs counts no file I/O.
    for (const std::wstring& path : paths) {
        bytes.push_back(ReadWholeFile(path));
    }
    std::vector<stashkit::ThreadListLines> lines;
    const Stopwatch split;
    for (const std::string& list : bytes) {
        lines.push_back(stashkit::SplitThreadList(list));
    }
    phases.splitMs = split.Milliseconds();
    const Stopwatch compare;
    // Starts at 1 because lines[0] is the live list, since paths puts it first; each version
    // result is discarded.
    for (std::size_t copy = 1; copy < lines.size(); ++copy) {
        stashkit::ListVersion version;
        stashkit::CompareWithLive(lines[copy], lines[0], version);
    }
    phases.compareMs = compare.Milliseconds();
    return phases;
}

} // namespace bench
