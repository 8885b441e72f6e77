/*
 * Prints the bench figures as fixed-width text tables on stdout: a left-aligned caption column,
 * then one right-aligned cell per column. PrintTable and PrintSortTable print one column per case,
 * and the backup, restore, history and /fromquil tables print a single column. Numbers are
 * formatted by Fixed and ratios by Ratio, which prints "-" when there is nothing to divide by. In
 * PrintTable a column with boards is set against the next column to its right that has no boards.
 */
#include "tests/bench/figure_table.hpp"

#include "tests/bench/stopwatch.hpp"

#include <cstdio>
#include <functional>

namespace bench {
namespace {

// printf pads a caption to 36 characters and a cell to 14 but never cuts either, so a longer text
// pushes the rest of its line to the right.
constexpr int kFirstColumn = 36;
constexpr int kColumn = 14;

// The precision is passed as an argument through "%.*f": Fixed(12.34, 1) gives "12.3".
std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A zero or negative base gives "-" instead of a division; 30 over 12 gives "2.50".
std::string Ratio(double value, double base) {
    return base > 0.0 ? Fixed(value / base, 2) : std::string("-");
}

// Cells come out in the order of `cases`, so the columns follow the order of the cases.
void PrintRow(const std::string& caption, const std::vector<CaseFigures>& cases,
              const std::function<std::string(const CaseFigures&)>& cell) {
    std::printf("%-*s", kFirstColumn, caption.c_str());
    for (const CaseFigures& figures : cases) {
        std::printf("%*s", kColumn, cell(figures).c_str());
    }
    std::printf("\n");
}

// For tables of one column.
void PrintSingleRow(const std::string& caption, const std::string& cell) {
    std::printf("%-*s%*s\n", kFirstColumn, caption.c_str(), kColumn, cell.c_str());
}

// The column a column with boards is set against: the next one without any.
const CaseFigures* BaselineOf(const std::vector<CaseFigures>& cases, std::size_t column) {
    // A column without boards is itself a baseline and has none of its own.
    if (cases[column].boards == 0) {
        return nullptr;
    }
    // Only later columns are searched. For columns A (boards), B (none), C (boards), D (none), A
    // is set against B and C against D; a column with boards after the last empty one gets no
    // baseline.
    for (std::size_t later = column + 1; later < cases.size(); ++later) {
        if (cases[later].boards == 0) {
            return &cases[later];
        }
    }
    return nullptr;
}

void PrintLiveliness(const Liveliness& window) {
    PrintSingleRow("  WM_NULL probes of its window", std::to_string(window.probes));
    PrintSingleRow("  longest unanswered (ms)", Fixed(window.longestUnansweredMs, 1));
    // kProbeWaitMs / 1000 is an integer division, so the caption shows whole seconds and any
    // remainder is dropped.
    PrintSingleRow("  probes unanswered within " + std::to_string(kProbeWaitMs / 1000) + " s",
                   std::to_string(window.probesUnanswered));
}

} // namespace

void PrintTable(const std::vector<CaseFigures>& cases) {
    if (cases.empty()) {
        return;
    }
    // The captions take the start and reload counts from the last column only.
    const CaseFigures& last = cases.back();
    // A cell that sets a column against its baseline, "-" where it has none.
    const auto against =
        [&](const std::function<std::string(const CaseFigures&, const CaseFigures&)>& cell) {
            // `cell` is captured by value because the returned lambda outlives the call that
            // received it; `cases` is captured by reference and must stay alive while the rows
            // print.
            return [&cases, cell](const CaseFigures& f) {
                // The column index comes from the pointer difference to cases[0]. This holds
                // because PrintRow passes the elements of this same vector by reference.
                const CaseFigures* base =
                    BaselineOf(cases, static_cast<std::size_t>(&f - &cases[0]));
                return base == nullptr ? std::string("-") : cell(f, *base);
            };
        };
    // Takes a pointer to a double member and prints the column's value minus its baseline's:
    // startMs 250.0 against 180.0 gives "70.0".
    const auto overEmpty = [&](double CaseFigures::*figure) {
        return against([figure](const CaseFigures& f, const CaseFigures& base) {
            return Fixed(f.*figure - base.*figure, 1);
        });
    };
    PrintRow("", cases, [](const CaseFigures& f) { return f.label; });
    PrintRow("boards in catalogue", cases,
             [](const CaseFigures& f) { return std::to_string(f.boards); });
    PrintRow("rows listed at start-up", cases,
             [](const CaseFigures& f) { return std::to_string(f.rowsAtStart); });
    PrintRow("start-up, median of " + std::to_string(last.starts) + " (ms)", cases,
             [](const CaseFigures& f) { return Fixed(f.startMs, 1); });
    PrintRow("start-up over empty catalogues (ms)", cases, overEmpty(&CaseFigures::startMs));
    PrintRow("bare existence-check loop (ms)", cases,
             [](const CaseFigures& f) { return Fixed(f.existenceMs, 1); });
    PrintRow("start-up over empty / existence loop", cases,
             against([](const CaseFigures& f, const CaseFigures& base) {
                 // Only the start-up time above the empty catalogues is divided by this column's
                 // own existence loop.
                 return Ratio(f.startMs - base.startMs, f.existenceMs);
             }));
    // Medians too, though they hardly vary.
    PrintRow("peak working set at idle (MB)", cases,
             [](const CaseFigures& f) { return Fixed(f.startPeakWorkingSetMb, 1); });
    PrintRow("  over empty catalogues (MB)", cases, overEmpty(&CaseFigures::startPeakWorkingSetMb));
    PrintRow("peak pagefile usage at idle (MB)", cases,
             [](const CaseFigures& f) { return Fixed(f.startPeakPagefileMb, 1); });
    PrintRow("  over empty catalogues (MB)", cases, overEmpty(&CaseFigures::startPeakPagefileMb));
    // With 0 reloads only the start-up rows and the closing row are printed.
    if (last.repeats > 0) {
        const std::string median = "median of " + std::to_string(last.repeats);
        PrintRow("rows listed after reload", cases,
                 [](const CaseFigures& f) { return std::to_string(f.listedRows); });
        PrintRow("reload, " + median + " (ms)", cases,
                 [](const CaseFigures& f) { return Fixed(f.reloadMs, 1); });
        PrintRow("bare time loop, " + median + " (ms)", cases,
                 [](const CaseFigures& f) { return Fixed(f.scanMs, 1); });
        PrintRow("reload / bare loop", cases, [](const CaseFigures& f) {
            // A loop over nothing takes no measurable time; a ratio to it says nothing.
            return f.boards == 0 ? std::string("-") : Ratio(f.reloadMs, f.scanMs);
        });
        PrintRow("  list repaint alone (ms)", cases,
                 [](const CaseFigures& f) { return Fixed(f.repaintMs, 1); });
        PrintRow("  this build's catalogue read (ms)", cases,
                 [](const CaseFigures& f) { return Fixed(f.catalogueMs, 1); });
        PrintRow("  this build's thread-list times (ms)", cases,
                 [](const CaseFigures& f) { return Fixed(f.threadListMs, 1); });
        PrintRow("peak working set, reloads (MB)", cases,
                 [](const CaseFigures& f) { return Fixed(f.peakWorkingSetMb, 1); });
        PrintRow("  over empty catalogues (MB)", cases, overEmpty(&CaseFigures::peakWorkingSetMb));
        PrintRow("  this build's rows' room (MB)", cases, [](const CaseFigures& f) {
            // The row's size in MB is followed by its byte count, as in "1.25 (1310720 B)".
            return Fixed(f.rowsMb, 2) + " (" + std::to_string(f.rowBytes) + " B)";
        });
        PrintRow("  this build's text beside rows (MB)", cases,
                 [](const CaseFigures& f) { return Fixed(f.rowTextMb, 2); });
        PrintRow("  catalogue files (MB)", cases,
                 [](const CaseFigures& f) { return Fixed(f.cataloguesMb, 2); });
        PrintRow("peak pagefile usage, reloads (MB)", cases,
                 [](const CaseFigures& f) { return Fixed(f.peakPagefileMb, 1); });
    }
    PrintRow("closed by WM_CLOSE", cases,
             [](const CaseFigures& f) { return std::string(f.closedCleanly ? "yes" : "no"); });
}

void PrintBackupTable(const BackupFigures& f) {
    // The single-column rows all go through PrintSingleRow; the first row puts the label where a
    // multi-column table puts its column heading.
    const auto row = PrintSingleRow;
    row("backup, one run", f.label);
    row("boards in catalogue", std::to_string(f.boards));
    row("thread lists (MB)", Fixed(f.megabytes, 1));
    row("files in backup\\001 afterwards", std::to_string(f.copiesMade));
    row("bare CopyFileW loop (ms)", Fixed(f.copyLoopMs, 1));
    row("files the bare loop copied", std::to_string(f.loopCopies));
    row("bare CreateHardLinkW loop (ms)", Fixed(f.linkLoopMs, 1));
    row("link loop / copy loop", Ratio(f.linkLoopMs, f.copyLoopMs));
    row("bare shell deletion of those copies (ms)", Fixed(f.shellDeleteMs, 1));
    row("shell deletion / copy loop", Ratio(f.shellDeleteMs, f.copyLoopMs));
    row("bare CopyFileW and flush loop (ms)", Fixed(f.copyFlushLoopMs, 1));
    row("first backup, empty store (ms)", Fixed(f.backupMs, 1));
    row("first backup / copy loop", Ratio(f.backupMs, f.copyLoopMs));
    row("first backup / copy-and-flush loop", Ratio(f.backupMs, f.copyFlushLoopMs));
    // One group per partly changed run, numbered from 2 because the first backup is run 1.
    for (std::size_t i = 0; i < f.partlyChangedMs.size(); ++i) {
        const std::string run = "backup " + std::to_string(i + 2) + ", " +
                                std::to_string(f.touchedEach) + " lists changed";
        row(run + " (ms)", Fixed(f.partlyChangedMs[i], 1));
        row(run + " / copy loop", Ratio(f.partlyChangedMs[i], f.copyLoopMs));
        // The floor rows are printed only for runs that have a recorded floor at the same index,
        // so a shorter floors vector drops them without an out-of-range read.
        if (i < f.partlyChangedFloors.size()) {
            const BackupFigures::Floor& floor = f.partlyChangedFloors[i];
            row("  its floor (ms)", Fixed(floor.ms, 1));
            row("  its floor: read and compare (ms)", Fixed(floor.readCompareMs, 1));
            row("  its floor: link (ms)", Fixed(floor.linkMs, 1));
            row("  its floor: copy and flush (ms)", Fixed(floor.copyFlushMs, 1));
            row("  its floor: shell deletion of the oldest (ms)", Fixed(floor.deleteMs, 1));
            row(run + " / its floor", Ratio(f.partlyChangedMs[i], floor.ms));
        }
    }
    // With no nothing-new runs this whole block is left out. The ratio is the median of the runs
    // over the median of the loops, not a median of ratios.
    if (!f.nothingNewMs.empty()) {
        const std::string median = "median of " + std::to_string(f.nothingNewMs.size());
        row("backup, nothing new, " + median + " (ms)", Fixed(Median(f.nothingNewMs), 1));
        row("bare read-and-compare loop, " + median + " (ms)",
            Fixed(Median(f.readCompareLoopMs), 1));
        row("lists the loop found unchanged", std::to_string(f.loopEqual));
        row("nothing new / read-and-compare loop",
            Ratio(Median(f.nothingNewMs), Median(f.readCompareLoopMs)));
    }
    row("backup, every list changed (ms)", Fixed(f.allChangedMs, 1));
    row("every list changed / copy loop", Ratio(f.allChangedMs, f.copyLoopMs));
    row("  WM_NULL probes of its window", std::to_string(f.allChangedWindow.probes));
    row("  longest unanswered (ms)", Fixed(f.allChangedWindow.longestUnansweredMs, 1));
    row("  probes unanswered within " + std::to_string(kProbeWaitMs / 1000) + " s",
        std::to_string(f.allChangedWindow.probesUnanswered));
    row("one generation on disk (MB)", Fixed(f.generationMb, 1));
    row("store on disk after those runs (MB)", Fixed(f.storeMb, 1));
    // A 300 MB store over a 100 MB generation gives "3.00".
    row("store / one generation", Ratio(f.storeMb, f.generationMb));
    row("closed by WM_CLOSE", f.closedCleanly ? "yes" : "no");
}

void PrintRestoreTable(const RestoreFigures& f) {
    const auto row = PrintSingleRow;
    row("restore of every board, one run", f.label);
    row("boards in catalogue", std::to_string(f.boards));
    row("thread lists (MB)", Fixed(f.megabytes, 1));
    row("files in backup\\001", std::to_string(f.copiesIn001));
    row("bare copy and flush of the lists (ms)", Fixed(f.keepLoopMs, 1));
    row("bare copy and flush of 001 (ms)", Fixed(f.backLoopMs, 1));
    // The two bare loops are added, and the restore is set against that sum; the next ratio also
    // adds the subject.inf loop.
    row("bare loop, both (ms)", Fixed(f.keepLoopMs + f.backLoopMs, 1));
    row("files the bare loop copied", std::to_string(f.loopCopies));
    row("restore with its keeping (ms)", Fixed(f.restoreMs, 1));
    row("restore / copy-and-flush-twice loop", Ratio(f.restoreMs, f.keepLoopMs + f.backLoopMs));
    row("same loop over subject.inf (ms)", Fixed(f.infoLoopMs, 1));
    row("restore / both loops with subject.inf",
        Ratio(f.restoreMs, f.keepLoopMs + f.backLoopMs + f.infoLoopMs));
    row("restore again, window probed (ms)", Fixed(f.probedRestoreMs, 1));
    PrintLiveliness(f.probedWindow);
    row("closed by WM_CLOSE", f.closedCleanly ? "yes" : "no");
}

void PrintHistoryTable(const HistoryFigures& f) {
    const auto row = PrintSingleRow;
    // Cells are joined with " / " and an empty cell is shown as "-": {"120", "", "98"} gives "120
    // / - / 98", and an empty vector gives an empty text.
    const auto joined = [](const std::vector<std::string>& cells) {
        std::string text;
        for (const std::string& cell : cells) {
            // A separator goes before every cell but the first, since `text` is empty only until
            // the first cell is added; that cell is never empty, because an empty one becomes "-".
            text += (text.empty() ? "" : " / ") + (cell.empty() ? std::string("-") : cell);
        }
        return text;
    };
    const std::string median = "median of " + std::to_string(f.openings);
    row("history window of one board", f.label);
    row("boards in catalogue", std::to_string(f.boards));
    row("list and copies 001-003 (MB)", Fixed(f.megabytes, 1));
    row("sizes shown (B)", joined(f.sizes));
    row("threads the live list lacks", joined(f.notInLive));
    row("window shown, " + median + " (ms)", Fixed(f.shownMs, 1));
    row("four rows filled, " + median + " (ms)", Fixed(f.filledMs, 1));
    row("bare read of the four, " + median + " (ms)", Fixed(f.readLoopMs, 1));
    // The filled time, not the shown time, is set against the bare read of the four files.
    row("history / bare read", Ratio(f.filledMs, f.readLoopMs));
    row("  this build's history read (ms)", Fixed(f.historyReadMs, 1));
    row("  its catalogue read (ms)", Fixed(f.catalogueReadMs, 1));
    row("  its store locks taken and given (ms)", Fixed(f.storeHoldMs, 1));
    row("  its four lists split into threads (ms)", Fixed(f.splitMs, 1));
    row("  its three copies compared (ms)", Fixed(f.compareMs, 1));
    row("opened again, window probed (ms)", Fixed(f.probedMs, 1));
    PrintLiveliness(f.probedWindow);
    row("closed by WM_CLOSE", f.closedCleanly ? "yes" : "no");
}

void PrintSortTable(const std::vector<SortFigures>& cases) {
    if (cases.empty()) {
        return;
    }
    // The same layout as PrintRow, but over SortFigures.
    const auto row = [&](const std::string& caption,
                         const std::function<std::string(const SortFigures&)>& cell) {
        std::printf("%-*s", kFirstColumn, caption.c_str());
        for (const SortFigures& figures : cases) {
            std::printf("%*s", kColumn, cell(figures).c_str());
        }
        std::printf("\n");
    };
    // The median caption takes its count from the first column, on the assumption that every
    // column shares it.
    const std::string median = "median of " + std::to_string(cases.front().repeats);
    row("sort for restore, filter all", [](const SortFigures& f) { return f.label; });
    row("boards in catalogue", [](const SortFigures& f) { return std::to_string(f.boards); });
    row("thread lists (MB)", [](const SortFigures& f) { return Fixed(f.megabytes, 1); });
    row("rows listed after the sorts",
        [](const SortFigures& f) { return std::to_string(f.listedRows); });
    row("sort for restore, " + median + " (ms)",
        [](const SortFigures& f) { return Fixed(f.sortMs, 1); });
    row("bare open-and-read loop, " + median + " (ms)",
        [](const SortFigures& f) { return Fixed(f.readLoopMs, 1); });
    row("lists the bare loop read whole",
        [](const SortFigures& f) { return std::to_string(f.listsRead); });
    row("sort / bare read loop",
        [](const SortFigures& f) { return Ratio(f.sortMs, f.readLoopMs); });
    row("  list repaint alone (ms)", [](const SortFigures& f) { return Fixed(f.repaintMs, 1); });
    row("  this build's damage check (ms)",
        [](const SortFigures& f) { return Fixed(f.damageCheckMs, 1); });
    row("  this build's backup column (ms)",
        [](const SortFigures& f) { return Fixed(f.backupColumnMs, 1); });
    row("  this build's newest-first order (ms)",
        [](const SortFigures& f) { return Fixed(f.orderMs, 1); });
    row("bare time loop, " + median + " (ms)",
        [](const SortFigures& f) { return Fixed(f.timeLoopMs, 1); });
    row("closed by WM_CLOSE",
        [](const SortFigures& f) { return std::string(f.closedCleanly ? "yes" : "no"); });
}

void PrintFromQuilTable(const FromQuilFigures& f) {
    const auto row = PrintSingleRow;
    row("/fromquil, one run", f.label);
    row("boards in catalogue", std::to_string(f.boards));
    row("thread lists (MB)", Fixed(f.megabytes, 1));
    row("main window shown after (ms)", Fixed(f.windowMs, 1));
    row("start, backup, close (ms)", Fixed(f.runMs, 1));
    // Only a process that ended by itself gets here.
    row("ended by itself, with exit code", std::to_string(f.exitCode));
    row("files in backup\\001 afterwards", std::to_string(f.copiesMade));
    row("bare CopyFileW loop (ms)", Fixed(f.copyLoopMs, 1));
    row("files the bare loop copied", std::to_string(f.loopCopies));
    // The whole run, from start to its own end, is set against the bare copy loop alone.
    row("/fromquil run / bare loop", Ratio(f.runMs, f.copyLoopMs));
}

} // namespace bench
