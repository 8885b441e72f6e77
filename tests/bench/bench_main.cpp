// stashkit_bench: starts Stashkit once per case and times its board-list reload from outside,
// beside a bare loop over the same thread lists, then reads the process's peak memory. With
// --backup it also times one backup run beside a bare copy loop over the same thread lists.
//
// stashkit_bench [--repeat N] [--backup LABEL PROGRAM_FOLDER QUILLBY_FOLDER COPY_FOLDER]
//                [LABEL PROGRAM_FOLDER QUILLBY_FOLDER]...
//
// PROGRAM_FOLDER holds Stashkit.exe and a Stashkit.ini that names QUILLBY_FOLDER; for the
// backup it has no backup store yet and its settings ask for the completion message
// (Report=9). COPY_FOLDER does not exist yet: the bare loop copies into it.

#include "tests/bench/figure_table.hpp"
#include "tests/bench/stashkit_run.hpp"
#include "tests/bench/stopwatch.hpp"
#include "tests/bench/thread_list_scan.hpp"
#include "tests/e2e/driver/sjis_text.hpp"

#include <cstdio>
#include <exception>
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

struct BackupCase {
    std::wstring label;
    std::wstring programFolder;
    std::wstring quillbyFolder;
    std::wstring copyFolder;
};

void Usage() {
    std::fprintf(stderr, "usage: stashkit_bench [--repeat N]"
                         " [--backup LABEL PROGRAM_FOLDER QUILLBY_FOLDER COPY_FOLDER]"
                         " [LABEL PROGRAM_FOLDER QUILLBY_FOLDER]...\n");
}

std::size_t FilesIn(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*.txt").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return 0;
    }
    std::size_t count = 0;
    do {
        count += (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ? 1 : 0;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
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

bench::BackupFigures MeasureBackup(const BackupCase& c) {
    bench::BackupFigures figures;
    figures.label = e2e::SjisToUtf8(e2e::ToSjis(c.label));
    const std::vector<std::wstring> paths = bench::ThreadListPathsOf(c.quillbyFolder);
    figures.boards = paths.size();
    if (!CreateDirectoryW(c.copyFolder.c_str(), nullptr)) {
        throw std::runtime_error("cannot create " + e2e::ToSjis(c.copyFolder));
    }

    bench::StashkitRun run(c.programFolder);
    run.WaitOutStartTimer();
    // One run each, as a user meets it: the thread lists were just written, so both read them
    // from the cache.
    const bench::CopyResult loop = bench::CopyThreadLists(paths, c.copyFolder);
    figures.copyLoopMs = loop.milliseconds;
    figures.loopCopies = loop.copied;
    figures.megabytes = loop.megabytes;
    figures.backupMs = run.Backup();
    figures.copiesMade = FilesIn(c.programFolder + L"\\backup\\001");
    figures.closedCleanly = run.Close();
    return figures;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    int repeats = kDefaultRepeats;
    std::optional<BackupCase> backup;
    std::vector<Case> cases;
    int i = 1;
    if (i + 1 < argc && std::wstring(argv[i]) == L"--repeat") {
        repeats = _wtoi(argv[i + 1]);
        i += 2;
    }
    if (i + 4 < argc && std::wstring(argv[i]) == L"--backup") {
        backup = BackupCase{argv[i + 1], argv[i + 2], argv[i + 3], argv[i + 4]};
        i += 5;
    }
    if (repeats < 1 || (argc - i) % 3 != 0 || (argc == i && !backup)) {
        Usage();
        return 2;
    }
    for (; i < argc; i += 3) {
        cases.push_back({argv[i], argv[i + 1], argv[i + 2]});
    }

    std::vector<bench::CaseFigures> figures;
    std::optional<bench::BackupFigures> backupFigures;
    try {
        for (const Case& c : cases) {
            figures.push_back(Measure(c, repeats));
        }
        if (backup) {
            backupFigures = MeasureBackup(*backup);
        }
    } catch (const std::exception& error) {
        // The program's own errors carry Shift-JIS texts.
        std::fprintf(stderr, "stashkit_bench: %s\n", e2e::SjisToUtf8(error.what()).c_str());
        return 1;
    }
    bench::PrintTable(figures);
    if (backupFigures) {
        if (!figures.empty()) {
            std::printf("\n");
        }
        bench::PrintBackupTable(*backupFigures);
    }
    std::fflush(stdout);
    return 0;
}
