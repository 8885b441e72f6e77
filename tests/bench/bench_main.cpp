// stashkit_bench: starts Stashkit once per case and times its board-list reload from outside,
// beside a bare loop over the same thread lists, then reads the process's peak memory.
//
// stashkit_bench [--repeat N] LABEL PROGRAM_FOLDER QUILLBY_FOLDER [LABEL PROGRAM_FOLDER ...]
//
// PROGRAM_FOLDER holds Stashkit.exe and a Stashkit.ini that names QUILLBY_FOLDER.

#include "tests/bench/figure_table.hpp"
#include "tests/bench/stashkit_run.hpp"
#include "tests/bench/stopwatch.hpp"
#include "tests/bench/thread_list_scan.hpp"
#include "tests/e2e/driver/sjis_text.hpp"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

struct Case {
    std::wstring label;
    std::wstring programFolder;
    std::wstring quillbyFolder;
};

constexpr int kDefaultRepeats = 3;

void Usage() {
    std::fprintf(stderr, "usage: stashkit_bench [--repeat N] LABEL PROGRAM_FOLDER QUILLBY_FOLDER"
                         " [LABEL PROGRAM_FOLDER QUILLBY_FOLDER]...\n");
}

bench::CaseFigures Measure(const Case& c, int repeats) {
    bench::CaseFigures figures;
    figures.label = e2e::SjisToUtf8(e2e::ToSjis(c.label));
    figures.repeats = repeats;
    const std::vector<std::wstring> paths = bench::ThreadListPathsOf(c.quillbyFolder);
    figures.boards = paths.size();

    bench::StashkitRun run(c.programFolder);
    figures.startMs = run.StartMilliseconds();
    run.WaitOutStartTimer();

    std::vector<double> reloads;
    std::vector<double> scans;
    // Taken in turns, so that whatever the machine is doing meanwhile falls on both.
    for (int i = 0; i < repeats; ++i) {
        reloads.push_back(run.Reload());
        scans.push_back(bench::ScanThreadListTimes(paths).milliseconds);
    }
    figures.reloadMs = bench::Median(reloads);
    figures.scanMs = bench::Median(scans);
    figures.listedRows = run.ListedRows();
    const bench::PeakMemory peak = run.Peak();
    figures.peakWorkingSetMb = peak.workingSetMegabytes;
    figures.peakPagefileMb = peak.pagefileMegabytes;
    figures.closedCleanly = run.Close();
    return figures;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    int repeats = kDefaultRepeats;
    std::vector<Case> cases;
    int i = 1;
    if (i + 1 < argc && std::wstring(argv[i]) == L"--repeat") {
        repeats = _wtoi(argv[i + 1]);
        i += 2;
    }
    if (repeats < 1 || argc - i < 3 || (argc - i) % 3 != 0) {
        Usage();
        return 2;
    }
    for (; i < argc; i += 3) {
        cases.push_back({argv[i], argv[i + 1], argv[i + 2]});
    }

    std::vector<bench::CaseFigures> figures;
    try {
        for (const Case& c : cases) {
            figures.push_back(Measure(c, repeats));
        }
    } catch (const std::exception& error) {
        // The program's own errors carry Shift-JIS texts.
        std::fprintf(stderr, "stashkit_bench: %s\n", e2e::SjisToUtf8(error.what()).c_str());
        return 1;
    }
    bench::PrintTable(figures);
    std::fflush(stdout);
    return 0;
}
