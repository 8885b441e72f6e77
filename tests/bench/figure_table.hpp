#pragma once
// The bench's one output: a row per figure, a column per case.

#include "tests/bench/window_probe.hpp"

#include <string>
#include <vector>

namespace bench {

struct CaseFigures {
    std::string label;
    std::size_t boards = 0; // thread-list paths in the catalogue
    int starts = 0;
    int rowsAtStart = 0;
    double startMs = 0.0;               // medians over the starts
    double startPeakWorkingSetMb = 0.0; // when the window first answers
    double startPeakPagefileMb = 0.0;
    double existenceMs = 0.0; // the bare existence-check loop, one beside each start
    int repeats = 0;          // reloads; none leaves only the start-up figures
    int listedRows = 0;       // after the reloads
    double reloadMs = 0.0;    // medians
    double scanMs = 0.0;
    double repaintMs = 0.0;   // the list drawn afresh without a reload
    double catalogueMs = 0.0; // this build's reload steps, run in the driver
    double threadListMs = 0.0;
    double peakWorkingSetMb = 0.0; // after the reloads
    double peakPagefileMb = 0.0;
    bool closedCleanly = true;
    // This build's rows of the catalogue, counted.
    double rowsMb = 0.0;
    double rowTextMb = 0.0;
    double cataloguesMb = 0.0;
    std::size_t rowBytes = 0;
};

// One backup of a large catalogue, beside a bare copy loop over the same thread lists.
struct BackupFigures {
    std::string label;
    std::size_t boards = 0;     // thread-list paths in the catalogue
    double megabytes = 0.0;     // of those thread lists
    std::size_t copiesMade = 0; // files in backup\001 afterwards
    double backupMs = 0.0;      // the first run, into an empty store: every list is new
    // The main window asked from outside again and again during that run.
    Liveliness allChangedWindow; // probed during the run after every list changed
    double copyLoopMs = 0.0;
    std::size_t loopCopies = 0;
    double copyFlushLoopMs = 0.0; // the same with a flush of each copy: the first run's floor
    double linkLoopMs = 0.0;      // a bare CreateHardLinkW loop over the same lists
    double shellDeleteMs = 0.0;   // the shell deleting the copy loop's files, as a run does 003's
    // Three runs after the first, each after 5 % of the lists changed; then one after every
    // list changed.
    std::size_t touchedEach = 0;
    std::vector<double> partlyChangedMs;
    // Each one's floor: every list read and compared, the unchanged linked, the changed copied
    // and flushed, the oldest generation deleted; with where its time went.
    struct Floor {
        double ms = 0.0;
        double readCompareMs = 0.0;
        double linkMs = 0.0;
        double copyFlushMs = 0.0;
        double deleteMs = 0.0;
    };
    std::vector<Floor> partlyChangedFloors;
    // Runs after those with no list changed, each beside the bare loop that reads every list
    // and its file of the floor's newest generation and compares them.
    std::vector<double> nothingNewMs;
    std::vector<double> readCompareLoopMs;
    std::size_t loopEqual = 0; // lists the loop found equal to their copies
    double allChangedMs = 0.0;
    double generationMb = 0.0; // backup\001 after the first run
    double storeMb = 0.0;      // 001 to 003 after the three partly changed runs, links once
    bool closedCleanly = true;
};

// One start with "/fromquil" (start, backup, close), beside a bare copy loop over the same
// thread lists.
struct FromQuilFigures {
    std::string label;
    std::size_t boards = 0;     // thread-list paths in the catalogue
    double megabytes = 0.0;     // of those thread lists
    std::size_t copiesMade = 0; // files in backup\001 afterwards
    double windowMs = 0.0;      // from CreateProcessW to the main window shown
    double runMs = 0.0;         // from CreateProcessW to the process's end
    unsigned long exitCode = 0;
    double copyLoopMs = 0.0; // one run each
    std::size_t loopCopies = 0;
};

// Sorts for restore of a catalogue whose every board has a thread list, with the age filter
// "all" and a backup of every list in the restore source, beside a bare loop that opens and
// reads every list once.
struct SortFigures {
    std::string label;
    std::size_t boards = 0; // thread-list paths in the catalogue
    double megabytes = 0.0; // of those thread lists
    int repeats = 0;
    int listedRows = 0;      // after the sorts
    double sortMs = 0.0;     // medians
    double readLoopMs = 0.0; // pooled over every case on the same lists
    double timeLoopMs = 0.0; // the bare time loop, as under the sort without the damage check
    double repaintMs = 0.0;  // the list drawn afresh without a sort
    // This build's steps run inside the driver, medians.
    double damageCheckMs = 0.0;
    double backupColumnMs = 0.0;
    double orderMs = 0.0;
    std::size_t listsRead = 0; // by the bare read loop
    bool closedCleanly = true;
};

// One restore of every board, each list changed since the backup in 001 that it comes from,
// beside a bare loop that copies and flushes the lists twice: the current ones as the restore
// keeps them for its undo, then 001's copies as it writes them back.
struct RestoreFigures {
    std::string label;
    std::size_t boards = 0;      // thread-list paths in the catalogue
    double megabytes = 0.0;      // of those thread lists when the restore starts
    std::size_t copiesIn001 = 0; // files in backup\001, the restore source
    double keepLoopMs = 0.0;     // the current lists copied and flushed
    double backLoopMs = 0.0;     // 001's copies copied and flushed
    std::size_t loopCopies = 0;  // by both halves
    double infoLoopMs = 0.0;     // the same twice over the boards' subject.inf files
    double restoreMs = 0.0;      // the click on its button to its completion message
    // Another restore after every list changed again, with the main window asked from outside
    // all along.
    double probedRestoreMs = 0.0;
    Liveliness probedWindow;
    bool closedCleanly = true;
};

// Openings of one board's history window, until its four rows show their sizes, beside a
// bare loop that reads the four files whole.
struct HistoryFigures {
    std::string label;
    std::size_t boards = 0; // thread-list paths in the catalogue
    double megabytes = 0.0; // of the four files
    int openings = 0;
    double shownMs = 0.0;               // medians: the command to the window shown,
    double filledMs = 0.0;              // and to its four rows filled
    double readLoopMs = 0.0;            // one beside each opening
    double historyReadMs = 0.0;         // this build's reading of the history, run in the driver
    double catalogueReadMs = 0.0;       // of which the catalogue read for the shared-name check,
    double storeHoldMs = 0.0;           // the store's locks taken and given back,
    double splitMs = 0.0;               // the four lists split into threads,
    double compareMs = 0.0;             // and the copies set against the live list
    std::vector<std::string> sizes;     // the size cells of the four rows, last opening
    std::vector<std::string> notInLive; // the cells of threads the live list lacks
    // One more opening with the main window asked from outside all along: the dialog's
    // thread is the main window's.
    double probedMs = 0.0;
    Liveliness probedWindow;
    bool closedCleanly = true;
};

// Each column with boards is set against the next column without any: the same program over
// empty catalogues.
void PrintTable(const std::vector<CaseFigures>& cases);
// Rows in the same columns as PrintTable's, so that both read as one table.
void PrintBackupTable(const BackupFigures& figures);
void PrintFromQuilTable(const FromQuilFigures& figures);
void PrintRestoreTable(const RestoreFigures& figures);
void PrintHistoryTable(const HistoryFigures& figures);
// Rows in the same columns as PrintTable's, a column a program.
void PrintSortTable(const std::vector<SortFigures>& cases);

} // namespace bench
