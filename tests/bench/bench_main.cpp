// stashkit_bench: starts Stashkit a few times per case, times each start until the window
// answers with its list filled and reads its peak memory there; then starts it once more and
// times its board-list reload from outside, beside a bare loop over the same thread lists, and
// reads the peak memory again.
// Each column with boards is set against the next one without (its program over empty
// catalogues), so one run can hold a program before a change and after it.
// With --backup it also times backup runs beside a bare copy loop over the same thread
// lists (and runs with nothing new beside a bare loop that reads and compares them), each
// --backup a program of its own; during the run after every list changed another thread sends
// the main window WM_NULL every 15 ms and keeps the longest stretch it was left unanswered. With
// --fromquil one start with "/fromquil" until the program has backed up and ended by itself, beside
// the same bare copy loop. With --sort it times N sorts for restore of each program, after one
// backup has put every list into the restore source, beside a bare loop that opens and reads every
// thread list once. With --restore one restore of every board, after a backup filled 001 and
// every list changed, beside a bare loop that copies and flushes the lists and then 001's
// copies; then another with the window probed. With --history openings of one board's
// history window until its four rows are filled, beside a bare loop that reads the four files.
//
// stashkit_bench [--repeat N] [--backup LABEL PROGRAM_FOLDER QUILLBY_FOLDER COPY_FOLDER]...
//                [--sort LABEL PROGRAM_FOLDER QUILLBY_FOLDER]...
//                [--fromquil LABEL PROGRAM_FOLDER QUILLBY_FOLDER COPY_FOLDER]
//                [--restore LABEL PROGRAM_FOLDER QUILLBY_FOLDER COPY_FOLDER]
//                [--history LABEL PROGRAM_FOLDER QUILLBY_FOLDER SERVER FOLDER]
//                [LABEL PROGRAM_FOLDER QUILLBY_FOLDER]...
//
// N reloads per case (default 3); 0 leaves the start-up figures only. PROGRAM_FOLDER holds
// Stashkit.exe and a Stashkit.ini that names QUILLBY_FOLDER. For the backup it has no backup
// store yet and its settings ask for the completion message (Report=9); for /fromquil it has
// none either and they ask for no message (Report=1), and Quillby's config folder holds
// ngword.bak. COPY_FOLDER does not exist yet: the bare loop copies into it. For the sort the
// program folder has no backup store yet, its settings ask for the completion message and the
// age filter "all", and no thread list looks damaged. For the restore the program folder has
// no backup store yet and its settings ask for the completion messages; COPY_FOLDER and
// COPY_FOLDER-back do not exist yet. For the history the board of SERVER and FOLDER (ASCII)
// has its list in QUILLBY_FOLDER and its copies in PROGRAM_FOLDER's store.

#include "tests/bench/backup_floors.hpp"
#include "tests/bench/bench_folders.hpp"
#include "tests/bench/figure_table.hpp"
#include "tests/bench/history_case.hpp"
#include "tests/bench/reload_phases.hpp"
#include "tests/bench/restore_case.hpp"
#include "tests/bench/sort_phases.hpp"
#include "tests/bench/stashkit_run.hpp"
#include "tests/bench/stopwatch.hpp"
#include "tests/bench/thread_list_scan.hpp"
#include "tests/bench/window_probe.hpp"
#include "tests/e2e/driver/sjis_text.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Case {
    std::wstring label;
    std::wstring programFolder;
    std::wstring quillbyFolder;
};

constexpr int kDefaultRepeats = 3;
// Starts per case for the start-up figures. The first start after the catalogues were written
// is often the slowest; a median of a few says more than any one of them.
constexpr int kStarts = 5;
// Openings of the history window; each takes a fraction of a second.
constexpr int kHistoryOpenings = 7;

// A backup, or a start with "/fromquil", beside the bare copy loop.
struct CopyCase {
    std::wstring label;
    std::wstring programFolder;
    std::wstring quillbyFolder;
    std::wstring copyFolder;
};

void Usage() {
    std::fprintf(stderr, "usage: stashkit_bench [--repeat N]"
                         " [--backup LABEL PROGRAM_FOLDER QUILLBY_FOLDER COPY_FOLDER]..."
                         " [--sort LABEL PROGRAM_FOLDER QUILLBY_FOLDER]..."
                         " [--fromquil LABEL PROGRAM_FOLDER QUILLBY_FOLDER COPY_FOLDER]"
                         " [--restore LABEL PROGRAM_FOLDER QUILLBY_FOLDER COPY_FOLDER]"
                         " [--history LABEL PROGRAM_FOLDER QUILLBY_FOLDER SERVER FOLDER]"
                         " [LABEL PROGRAM_FOLDER QUILLBY_FOLDER]...\n");
}

std::size_t FilesIn(const std::wstring& folder) {
    return bench::TextFilesIn(folder).size();
}

// The bare loops run over a Quillby folder, whichever program is measured on it: every case on
// the same folder gets the median of all their samples, so that two programs are set against
// one floor.
std::vector<double> PooledMedians(const std::vector<Case>& cases,
                                  const std::vector<std::vector<double>>& samples) {
    std::vector<double> medians;
    for (const Case& c : cases) {
        std::vector<double> pooled;
        for (std::size_t j = 0; j < cases.size(); ++j) {
            if (cases[j].quillbyFolder == c.quillbyFolder) {
                pooled.insert(pooled.end(), samples[j].begin(), samples[j].end());
            }
        }
        medians.push_back(bench::Median(pooled));
    }
    return medians;
}

// Starts each case kStarts times, the cases in turns so that whatever the machine does
// meanwhile falls on all of them, each until its window answers and then closed at once.
std::vector<bench::CaseFigures> MeasureStarts(const std::vector<Case>& cases,
                                              const std::vector<std::vector<std::wstring>>& paths) {
    std::vector<bench::CaseFigures> figures(cases.size());
    std::vector<std::vector<double>> starts(cases.size());
    std::vector<std::vector<double>> existence(cases.size());
    std::vector<std::vector<double>> workingSets(cases.size());
    std::vector<std::vector<double>> pagefiles(cases.size());
    for (int round = 0; round < kStarts; ++round) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            bench::StashkitRun run(cases[i].programFolder);
            starts[i].push_back(run.StartMilliseconds());
            existence[i].push_back(bench::CheckThreadListsExist(paths[i]).milliseconds);
            figures[i].rowsAtStart = run.ListedRows();
            const bench::PeakMemory peak = run.Peak();
            workingSets[i].push_back(peak.workingSetMegabytes);
            pagefiles[i].push_back(peak.pagefileMegabytes);
            figures[i].closedCleanly = run.Close() && figures[i].closedCleanly;
        }
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        figures[i].label = e2e::SjisToUtf8(e2e::ToSjis(cases[i].label));
        figures[i].boards = paths[i].size();
        figures[i].starts = kStarts;
        figures[i].startMs = bench::Median(starts[i]);
        figures[i].existenceMs = PooledMedians(cases, existence)[i];
        figures[i].startPeakWorkingSetMb = bench::Median(workingSets[i]);
        figures[i].startPeakPagefileMb = bench::Median(pagefiles[i]);
    }
    return figures;
}

// Medians of the figures taken at each reload of one case.
struct ReloadSamples {
    std::vector<double> reloads;
    std::vector<double> scans;
    std::vector<double> repaints;
    std::vector<double> catalogues;
    std::vector<double> threadLists;
};

void TakeReloadSample(const bench::StashkitRun& run, const Case& c,
                      const std::vector<std::wstring>& paths, ReloadSamples& samples) {
    samples.reloads.push_back(run.Reload());
    samples.scans.push_back(bench::ScanThreadListTimes(paths).milliseconds);
    samples.repaints.push_back(run.RepaintList());
    const bench::ReloadPhases phases = bench::MeasureReloadPhases(c.quillbyFolder);
    samples.catalogues.push_back(phases.catalogueMs);
    samples.threadLists.push_back(phases.threadListMs);
}

void FinishReloadFigures(bench::StashkitRun& run, const Case& c, const ReloadSamples& samples,
                         bench::CaseFigures& figures) {
    figures.reloadMs = bench::Median(samples.reloads);
    figures.repaintMs = bench::Median(samples.repaints);
    figures.catalogueMs = bench::Median(samples.catalogues);
    figures.threadListMs = bench::Median(samples.threadLists);
    const bench::RowMemory memory = bench::CountRowMemory(c.quillbyFolder);
    figures.rowsMb = memory.rowsMb;
    figures.rowTextMb = memory.textMb;
    figures.cataloguesMb = memory.cataloguesMb;
    figures.rowBytes = memory.rowBytes;
    figures.listedRows = run.ListedRows();
    const bench::PeakMemory peak = run.Peak();
    figures.peakWorkingSetMb = peak.workingSetMegabytes;
    figures.peakPagefileMb = peak.pagefileMegabytes;
    figures.closedCleanly = run.Close() && figures.closedCleanly;
}

// Every case's Stashkit runs at once and each reloads in turn, so that whatever the machine
// does meanwhile falls on all of them alike: a program before a change and after it are set
// side by side fairly.
void MeasureReloads(const std::vector<Case>& cases,
                    const std::vector<std::vector<std::wstring>>& paths, int repeats,
                    std::vector<bench::CaseFigures>& figures) {
    std::vector<std::unique_ptr<bench::StashkitRun>> runs;
    for (const Case& c : cases) {
        runs.push_back(std::make_unique<bench::StashkitRun>(c.programFolder));
    }
    for (const auto& run : runs) {
        run->WaitOutStartTimer();
    }
    std::vector<ReloadSamples> samples(cases.size());
    for (int i = 0; i < repeats; ++i) {
        for (std::size_t k = 0; k < cases.size(); ++k) {
            TakeReloadSample(*runs[k], cases[k], paths[k], samples[k]);
        }
    }
    std::vector<std::vector<double>> scans;
    for (const ReloadSamples& taken : samples) {
        scans.push_back(taken.scans);
    }
    const std::vector<double> floors = PooledMedians(cases, scans);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        figures[k].repeats = repeats;
        FinishReloadFigures(*runs[k], cases[k], samples[k], figures[k]);
        figures[k].scanMs = floors[k];
    }
}

bench::BackupFigures MeasureBackup(const CopyCase& c) {
    bench::BackupFigures figures;
    figures.label = e2e::SjisToUtf8(e2e::ToSjis(c.label));
    const std::vector<std::wstring> paths = bench::ThreadListPathsOf(c.quillbyFolder);
    figures.boards = paths.size();
    bench::CreateFolder(c.copyFolder);

    bench::StashkitRun run(c.programFolder);
    run.WaitOutStartTimer();
    // One run each, as a user meets it: the thread lists were just written, so both read them
    // from the cache.
    const bench::CopyResult loop = bench::CopyThreadLists(paths, c.copyFolder);
    figures.copyLoopMs = loop.milliseconds;
    figures.loopCopies = loop.copied;
    figures.megabytes = loop.megabytes;
    // The floors' own generations, beside the store: the first as the first backup makes it.
    std::vector<std::wstring> floors{c.copyFolder + L"-floor1"};
    bench::CreateFolder(floors[0]);
    figures.copyFlushLoopMs = bench::CopyAndFlushThreadLists(paths, floors[0]).milliseconds;
    figures.backupMs = run.Backup();
    figures.copiesMade = FilesIn(c.programFolder + L"\\backup\\001");
    const std::wstring store = c.programFolder + L"\\backup\\";
    figures.generationMb = bench::MegabytesOnDisk({store + L"001"});

    // A user who reads a few dozen boards between two backups. Each run's floor follows it, on
    // the same lists in the same cache; the fourth run's deletes the first generation.
    constexpr std::size_t kEveryTwentieth = 20;
    for (std::size_t pass = 0; pass < 3; ++pass) {
        figures.touchedEach = bench::TouchThreadLists(paths, pass, kEveryTwentieth);
        figures.partlyChangedMs.push_back(run.Backup());
        floors.push_back(c.copyFolder + L"-floor" + std::to_wstring(pass + 2));
        bench::CreateFolder(floors.back());
        const std::optional<std::wstring> oldest =
            pass >= 2 ? std::optional(floors[pass - 2]) : std::nullopt;
        const bench::PartlyChangedFloor floor =
            bench::PartlyChangedRunFloor(paths, floors[pass], floors.back(), oldest);
        figures.partlyChangedFloors.push_back({floor.milliseconds, floor.readCompareMs,
                                               floor.linkMs, floor.copyFlushMs, floor.deleteMs});
    }
    figures.storeMb = bench::MegabytesOnDisk({store + L"001", store + L"002", store + L"003"});
    // Backups with nothing read in between, in turns with their floor: the last floor
    // generation holds the lists as they are now.
    constexpr int kNothingNewRuns = 3;
    for (int pass = 0; pass < kNothingNewRuns; ++pass) {
        figures.nothingNewMs.push_back(run.Backup());
        const bench::ReadCompareFloor floor =
            bench::ReadAndCompareThreadLists(paths, floors.back());
        figures.readCompareLoopMs.push_back(floor.milliseconds);
        figures.loopEqual = floor.equal;
    }
    bench::TouchThreadLists(paths, 0, 1);
    {
        // From another thread of the driver's, from before the click to the completion
        // message: how long the window leaves the world waiting while every list is copied.
        // Not during the first backup: the probes' own traffic through Wine's server would
        // weigh on the figure set against the older programs, whose frozen window takes none.
        bench::WindowProbe probe(run.MainWindow());
        figures.allChangedMs = run.Backup();
        figures.allChangedWindow = probe.Stop();
    }
    figures.closedCleanly = run.Close();

    const std::wstring linkFolder = c.copyFolder + L"-links";
    bench::CreateFolder(linkFolder);
    figures.linkLoopMs = bench::LinkThreadLists(paths, linkFolder).milliseconds;
    figures.shellDeleteMs = bench::DeleteTextFilesByShell(c.copyFolder);
    return figures;
}

// Every program runs at once: each first backs up, so that the backup column reads a store
// that holds every list, then all sort in turns, each sort followed by the bare loops over the
// same lists, so that whatever the machine does meanwhile falls on all of them alike.
std::vector<bench::SortFigures> MeasureSorts(const std::vector<Case>& cases, int repeats) {
    std::vector<std::vector<std::wstring>> paths;
    std::vector<std::unique_ptr<bench::StashkitRun>> runs;
    for (const Case& c : cases) {
        paths.push_back(bench::ThreadListPathsOf(c.quillbyFolder));
        runs.push_back(std::make_unique<bench::StashkitRun>(c.programFolder));
        runs.back()->WaitOutStartTimer();
        runs.back()->Backup();
    }
    std::vector<std::vector<double>> sorts(cases.size());
    std::vector<std::vector<double>> reads(cases.size());
    std::vector<std::vector<double>> times(cases.size());
    std::vector<std::vector<double>> repaints(cases.size());
    std::vector<std::vector<double>> checks(cases.size());
    std::vector<std::vector<double>> columns(cases.size());
    std::vector<std::vector<double>> orders(cases.size());
    std::vector<bench::SortFigures> figures(cases.size());
    for (int i = 0; i < repeats; ++i) {
        for (std::size_t k = 0; k < cases.size(); ++k) {
            sorts[k].push_back(runs[k]->SortForRestore());
            const bench::ScanResult read = bench::ReadThreadLists(paths[k]);
            reads[k].push_back(read.milliseconds);
            figures[k].listsRead = read.found;
            times[k].push_back(bench::ScanThreadListTimes(paths[k]).milliseconds);
            repaints[k].push_back(runs[k]->RepaintList());
            const bench::SortPhases phases = bench::MeasureSortPhases(
                cases[k].quillbyFolder, cases[k].programFolder + L"\\backup\\001");
            checks[k].push_back(phases.damageCheckMs);
            columns[k].push_back(phases.backupColumnMs);
            orders[k].push_back(phases.orderMs);
        }
    }
    const std::vector<double> readFloors = PooledMedians(cases, reads);
    const std::vector<double> timeFloors = PooledMedians(cases, times);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        bench::SortFigures& f = figures[k];
        f.label = e2e::SjisToUtf8(e2e::ToSjis(cases[k].label));
        f.boards = paths[k].size();
        f.megabytes = bench::MegabytesOf(paths[k]);
        f.repeats = repeats;
        f.listedRows = runs[k]->ListedRows();
        f.sortMs = bench::Median(sorts[k]);
        f.readLoopMs = readFloors[k];
        f.timeLoopMs = timeFloors[k];
        f.repaintMs = bench::Median(repaints[k]);
        f.damageCheckMs = bench::Median(checks[k]);
        f.backupColumnMs = bench::Median(columns[k]);
        f.orderMs = bench::Median(orders[k]);
        f.closedCleanly = runs[k]->Close();
    }
    return figures;
}

bench::FromQuilFigures MeasureFromQuil(const CopyCase& c) {
    bench::FromQuilFigures figures;
    figures.label = e2e::SjisToUtf8(e2e::ToSjis(c.label));
    const std::vector<std::wstring> paths = bench::ThreadListPathsOf(c.quillbyFolder);
    figures.boards = paths.size();
    bench::CreateFolder(c.copyFolder);

    // The loop first, as beside the backup: both then read the thread lists from the cache.
    const bench::CopyResult loop = bench::CopyThreadLists(paths, c.copyFolder);
    figures.copyLoopMs = loop.milliseconds;
    figures.loopCopies = loop.copied;
    figures.megabytes = loop.megabytes;
    const bench::SelfEndingRun run = bench::RunUntilItEnds(c.programFolder, L"/fromquil");
    figures.windowMs = run.windowMilliseconds;
    figures.runMs = run.endMilliseconds;
    figures.exitCode = run.exitCode;
    figures.copiesMade = FilesIn(c.programFolder + L"\\backup\\001");
    return figures;
}

// "--backup", "--fromquil" or "--restore" and its four values at argv[i], advancing i past them.
std::optional<CopyCase> CopyCaseAt(int argc, wchar_t** argv, int& i, const wchar_t* option) {
    if (i + 4 >= argc || std::wstring(argv[i]) != option) {
        return std::nullopt;
    }
    CopyCase c{argv[i + 1], argv[i + 2], argv[i + 3], argv[i + 4]};
    i += 5;
    return c;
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
    // One backup case for each program measured, each in a program folder of its own.
    std::vector<CopyCase> backups;
    while (const std::optional<CopyCase> backup = CopyCaseAt(argc, argv, i, L"--backup")) {
        backups.push_back(*backup);
    }
    std::vector<Case> sortCases;
    while (i + 3 < argc && std::wstring(argv[i]) == L"--sort") {
        sortCases.push_back({argv[i + 1], argv[i + 2], argv[i + 3]});
        i += 4;
    }
    const std::optional<CopyCase> fromQuil = CopyCaseAt(argc, argv, i, L"--fromquil");
    std::optional<bench::RestoreCase> restore;
    if (const std::optional<CopyCase> c = CopyCaseAt(argc, argv, i, L"--restore")) {
        restore = bench::RestoreCase{c->label, c->programFolder, c->quillbyFolder, c->copyFolder};
    }
    std::optional<bench::HistoryCase> history;
    if (i + 5 < argc && std::wstring(argv[i]) == L"--history") {
        history =
            bench::HistoryCase{argv[i + 1], argv[i + 2], argv[i + 3], argv[i + 4], argv[i + 5]};
        i += 6;
    }
    if (repeats < 0 || (argc - i) % 3 != 0 ||
        (argc == i && backups.empty() && sortCases.empty() && !fromQuil && !restore && !history)) {
        Usage();
        return 2;
    }
    for (; i < argc; i += 3) {
        cases.push_back({argv[i], argv[i + 1], argv[i + 2]});
    }

    std::vector<bench::CaseFigures> figures;
    std::vector<bench::BackupFigures> backupFigures;
    std::vector<bench::SortFigures> sortFigures;
    std::optional<bench::FromQuilFigures> fromQuilFigures;
    std::optional<bench::RestoreFigures> restoreFigures;
    std::optional<bench::HistoryFigures> historyFigures;
    int status = 0;
    try {
        std::vector<std::vector<std::wstring>> paths;
        for (const Case& c : cases) {
            paths.push_back(bench::ThreadListPathsOf(c.quillbyFolder));
        }
        if (!cases.empty()) {
            figures = MeasureStarts(cases, paths);
        }
        if (repeats > 0 && !cases.empty()) {
            MeasureReloads(cases, paths, repeats, figures);
        }
        for (const CopyCase& backup : backups) {
            backupFigures.push_back(MeasureBackup(backup));
        }
        if (!sortCases.empty()) {
            sortFigures = MeasureSorts(sortCases, std::max(repeats, 1));
        }
        if (fromQuil) {
            fromQuilFigures = MeasureFromQuil(*fromQuil);
        }
        if (restore) {
            restoreFigures = bench::MeasureRestore(*restore);
        }
        if (history) {
            historyFigures = bench::MeasureHistory(*history, kHistoryOpenings);
        }
    } catch (const std::exception& error) {
        // The program's own errors carry Shift-JIS texts. What was measured before still
        // gets printed.
        std::fprintf(stderr, "stashkit_bench: %s\n", e2e::SjisToUtf8(error.what()).c_str());
        status = 1;
    }
    bool first = true;
    const auto separate = [&] {
        if (!first) {
            std::printf("\n");
        }
        first = false;
    };
    if (!figures.empty()) {
        separate();
        bench::PrintTable(figures);
    }
    for (const bench::BackupFigures& backup : backupFigures) {
        separate();
        bench::PrintBackupTable(backup);
    }
    if (!sortFigures.empty()) {
        separate();
        bench::PrintSortTable(sortFigures);
    }
    if (fromQuilFigures) {
        separate();
        bench::PrintFromQuilTable(*fromQuilFigures);
    }
    if (restoreFigures) {
        separate();
        bench::PrintRestoreTable(*restoreFigures);
    }
    if (historyFigures) {
        separate();
        bench::PrintHistoryTable(*historyFigures);
    }
    std::fflush(stdout);
    return status;
}
