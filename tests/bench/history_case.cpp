#include "tests/bench/history_case.hpp"

#include "resources/resource_ids.h"
#include "tests/bench/bench_folders.hpp"
#include "tests/bench/history_phases.hpp"
#include "tests/bench/stashkit_run.hpp"
#include "tests/bench/stopwatch.hpp"
#include "tests/bench/thread_list_scan.hpp"
#include "tests/bench/window_probe.hpp"
#include "tests/e2e/driver/list_view.hpp"
#include "tests/e2e/driver/sjis_text.hpp"
#include "tests/e2e/driver/windows.hpp"

#include <windows.h>

#include <array>
#include <functional>
#include <stdexcept>
#include <vector>

namespace bench {
namespace {

// The main list's column that shows a board's folder, and the history's columns read here.
constexpr int kFolderColumn = 4;
constexpr int kSizeColumn = 2;
constexpr int kNotInLiveColumn = 4;
constexpr int kVersions = 4;
// Reading four lists of a few MB takes well under a second even under Wine.
constexpr double kOpenWaitMs = 30000.0;
constexpr DWORD kCloseWaitMs = 10000;

// Polls `done` every millisecond or so: the intervals measured are tens of ms.
bool PollClosely(const std::function<bool()>& done, const Stopwatch& since) {
    while (!done()) {
        if (since.Milliseconds() > kOpenWaitMs) {
            return false;
        }
        Sleep(1);
    }
    return true;
}

HWND HistoryWindowOf(DWORD processId) {
    e2e::WindowQuery query;
    query.processId = processId;
    query.className = L"#32770";
    query.also = [](HWND window) { return GetDlgItem(window, IDC_HISTORY_VERSIONS) != nullptr; };
    const std::vector<HWND> found = e2e::FindTopWindows(query);
    return found.empty() ? nullptr : found.front();
}

struct Opening {
    double shownMs = 0.0;
    double filledMs = 0.0;
    std::array<std::string, kVersions> sizes;
    std::array<std::string, kVersions> notInLive;
};

// The history of the one selected row, from the menu command until its rows are filled; then
// closed with Esc, until the main window answers again.
Opening OpenAndClose(const StashkitRun& run) {
    Opening opening;
    const Stopwatch watch;
    PostMessageW(run.MainWindow(), WM_COMMAND, MAKEWPARAM(IDM_E_HISTORY, 0), 0);
    HWND dialog = nullptr;
    if (!PollClosely([&] { return (dialog = HistoryWindowOf(run.ProcessId())) != nullptr; },
                     watch)) {
        throw std::runtime_error("no history window appeared");
    }
    opening.shownMs = watch.Milliseconds();
    const e2e::RemoteListView versions(e2e::Control(dialog, IDC_HISTORY_VERSIONS));
    // The rows come all at once, each with its cells, when the reading is done.
    if (!PollClosely(
            [&] {
                return versions.Count() == kVersions &&
                       !versions.Cell(kVersions - 1, kSizeColumn).empty();
            },
            watch)) {
        throw std::runtime_error("the history window's rows were not filled");
    }
    opening.filledMs = watch.Milliseconds();
    for (int row = 0; row < kVersions; ++row) {
        opening.sizes[static_cast<std::size_t>(row)] = versions.Cell(row, kSizeColumn);
        opening.notInLive[static_cast<std::size_t>(row)] = versions.Cell(row, kNotInLiveColumn);
    }
    HWND focus = e2e::FocusOf(dialog);
    e2e::PostKey(focus != nullptr ? focus : dialog, VK_ESCAPE);
    if (!e2e::WaitUntilGone(dialog, kCloseWaitMs)) {
        throw std::runtime_error("Esc did not close the history window");
    }
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(run.MainWindow(), WM_NULL, 0, 0, SMTO_NORMAL, kCloseWaitMs, &result)) {
        throw std::runtime_error("the main window does not answer after the history window");
    }
    return opening;
}

// The four files read whole, each into a buffer of its own, all held at once as the window
// holds them; the milliseconds it took.
double ReadWhole(const std::vector<std::wstring>& paths) {
    std::vector<std::string> contents;
    contents.reserve(paths.size());
    const Stopwatch watch;
    for (const std::wstring& path : paths) {
        contents.push_back(ReadWholeFile(path));
    }
    return watch.Milliseconds();
}

// Selects the board's row alone, as a click on it would leave the list.
void SelectBoard(const StashkitRun& run, const std::wstring& folder) {
    const e2e::RemoteListView list(e2e::Control(run.MainWindow(), IDC_LISTVIEW1));
    const std::string wanted = e2e::ToSjis(folder);
    for (int row = 0; row < list.Count(); ++row) {
        if (list.Cell(row, kFolderColumn) == wanted) {
            list.SetSelected(-1, false);
            list.SetSelected(row, true);
            return;
        }
    }
    throw std::runtime_error("no row shows the folder " + wanted);
}

} // namespace

HistoryFigures MeasureHistory(const HistoryCase& c, int openings) {
    HistoryFigures figures;
    figures.label = e2e::SjisToUtf8(e2e::ToSjis(c.label));
    figures.boards = ThreadListPathsOf(c.quillbyFolder).size();
    std::vector<std::wstring> paths{c.quillbyFolder + L"\\log\\" + c.server + L"\\" + c.folder +
                                    L"\\subject.txt"};
    for (int generation = 1; generation < kVersions; ++generation) {
        paths.push_back(c.programFolder + L"\\backup\\00" + std::to_wstring(generation) + L"\\" +
                        c.folder + L".txt");
    }
    figures.megabytes = MegabytesOf(paths);

    StashkitRun run(c.programFolder);
    run.WaitOutStartTimer();
    SelectBoard(run, c.folder);
    std::vector<double> shown;
    std::vector<double> filled;
    std::vector<double> reads;
    std::vector<double> histories;
    std::vector<double> catalogues;
    std::vector<double> holds;
    std::vector<double> splits;
    std::vector<double> compares;
    // In turns, so that whatever the machine does meanwhile falls on all of them alike.
    for (int i = 0; i < openings; ++i) {
        const Opening opening = OpenAndClose(run);
        shown.push_back(opening.shownMs);
        filled.push_back(opening.filledMs);
        figures.sizes.assign(opening.sizes.begin(), opening.sizes.end());
        figures.notInLive.assign(opening.notInLive.begin(), opening.notInLive.end());
        reads.push_back(ReadWhole(paths));
        const HistoryPhases phases =
            MeasureHistoryPhases(c.quillbyFolder, c.programFolder, c.server, c.folder, paths);
        histories.push_back(phases.historyMs);
        catalogues.push_back(phases.catalogueMs);
        holds.push_back(phases.holdMs);
        splits.push_back(phases.splitMs);
        compares.push_back(phases.compareMs);
    }
    figures.openings = openings;
    figures.shownMs = Median(shown);
    figures.filledMs = Median(filled);
    figures.readLoopMs = Median(reads);
    figures.historyReadMs = Median(histories);
    figures.catalogueReadMs = Median(catalogues);
    figures.storeHoldMs = Median(holds);
    figures.splitMs = Median(splits);
    figures.compareMs = Median(compares);
    {
        // The dialog runs on the main window's thread: an answer of the main window is one of
        // the dialog's loop too.
        WindowProbe probe(run.MainWindow());
        figures.probedMs = OpenAndClose(run).filledMs;
        figures.probedWindow = probe.Stop();
    }
    figures.closedCleanly = run.Close();
    return figures;
}

} // namespace bench
