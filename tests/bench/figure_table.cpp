#include "tests/bench/figure_table.hpp"

#include <cstdio>
#include <functional>

namespace bench {
namespace {

constexpr int kFirstColumn = 36;
constexpr int kColumn = 14;

std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void PrintRow(const std::string& caption, const std::vector<CaseFigures>& cases,
              const std::function<std::string(const CaseFigures&)>& cell) {
    std::printf("%-*s", kFirstColumn, caption.c_str());
    for (const CaseFigures& figures : cases) {
        std::printf("%*s", kColumn, cell(figures).c_str());
    }
    std::printf("\n");
}

} // namespace

void PrintTable(const std::vector<CaseFigures>& cases) {
    if (cases.empty()) {
        return;
    }
    const std::string median = "median of " + std::to_string(cases.front().repeats);
    PrintRow("", cases, [](const CaseFigures& f) { return f.label; });
    PrintRow("boards in catalogue", cases,
             [](const CaseFigures& f) { return std::to_string(f.boards); });
    PrintRow("rows listed after reload", cases,
             [](const CaseFigures& f) { return std::to_string(f.listedRows); });
    PrintRow("start-up to idle window (ms)", cases,
             [](const CaseFigures& f) { return Fixed(f.startMs, 1); });
    PrintRow("reload, " + median + " (ms)", cases,
             [](const CaseFigures& f) { return Fixed(f.reloadMs, 1); });
    PrintRow("bare time loop, " + median + " (ms)", cases,
             [](const CaseFigures& f) { return Fixed(f.scanMs, 1); });
    PrintRow("reload / bare loop", cases, [](const CaseFigures& f) {
        // A loop over nothing takes no measurable time; a ratio to it says nothing.
        return f.boards == 0 || f.scanMs <= 0.0 ? std::string("-")
                                                : Fixed(f.reloadMs / f.scanMs, 2);
    });
    PrintRow("peak working set (MB)", cases,
             [](const CaseFigures& f) { return Fixed(f.peakWorkingSetMb, 1); });
    PrintRow("peak pagefile usage (MB)", cases,
             [](const CaseFigures& f) { return Fixed(f.peakPagefileMb, 1); });
    if (cases.size() > 1 && cases.back().peakWorkingSetMb > 0.0) {
        // Each column against the last one, the baseline.
        PrintRow("peak working set / last column", cases, [&](const CaseFigures& f) {
            return Fixed(f.peakWorkingSetMb / cases.back().peakWorkingSetMb, 2);
        });
    }
    PrintRow("closed by WM_CLOSE", cases,
             [](const CaseFigures& f) { return std::string(f.closedCleanly ? "yes" : "no"); });
}

void PrintBackupTable(const BackupFigures& f) {
    const auto row = [&](const std::string& caption, const std::string& cell) {
        std::printf("%-*s%*s\n", kFirstColumn, caption.c_str(), kColumn, cell.c_str());
    };
    row("backup, one run", f.label);
    row("boards in catalogue", std::to_string(f.boards));
    row("thread lists (MB)", Fixed(f.megabytes, 1));
    row("files in backup\\001 afterwards", std::to_string(f.copiesMade));
    row("backup: click to its message (ms)", Fixed(f.backupMs, 1));
    row("bare CopyFileW loop (ms)", Fixed(f.copyLoopMs, 1));
    row("files the bare loop copied", std::to_string(f.loopCopies));
    row("backup / bare loop",
        f.copyLoopMs <= 0.0 ? std::string("-") : Fixed(f.backupMs / f.copyLoopMs, 2));
    row("closed by WM_CLOSE", f.closedCleanly ? "yes" : "no");
}

} // namespace bench
