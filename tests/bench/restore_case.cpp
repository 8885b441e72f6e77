#include "tests/bench/restore_case.hpp"

#include "tests/bench/backup_floors.hpp"
#include "tests/bench/bench_folders.hpp"
#include "tests/bench/stashkit_run.hpp"
#include "tests/bench/thread_list_scan.hpp"
#include "tests/bench/window_probe.hpp"
#include "tests/e2e/driver/sjis_text.hpp"

#include <vector>

namespace bench {

RestoreFigures MeasureRestore(const RestoreCase& c) {
    RestoreFigures figures;
    figures.label = e2e::SjisToUtf8(e2e::ToSjis(c.label));
    const std::vector<std::wstring> paths = ThreadListPathsOf(c.quillbyFolder);
    figures.boards = paths.size();

    StashkitRun run(c.programFolder);
    run.WaitOutStartTimer();
    run.Backup();
    const std::vector<std::wstring> copies = TextFilesIn(c.programFolder + L"\\backup\\001");
    figures.copiesIn001 = copies.size();
    // Quillby has read every board since: each list differs from its copy, so the restore
    // keeps and replaces every one of them.
    TouchThreadLists(paths, 0, 1);
    figures.megabytes = MegabytesOf(paths);
    run.TickEveryRow();

    // The floor first, as beside the backup: both then find the lists and copies in the cache.
    // Each half into a fresh folder, as the restore keeps into a fresh undo folder and writes
    // over the lists.
    const std::wstring& keep = c.copyFolder;
    const std::wstring back = c.copyFolder + L"-back";
    CreateFolder(keep);
    CreateFolder(back);
    const CopyResult kept = CopyAndFlushThreadLists(paths, keep);
    const CopyResult written = CopyAndFlushThreadLists(copies, back);
    figures.keepLoopMs = kept.milliseconds;
    figures.backLoopMs = written.milliseconds;
    figures.loopCopies = kept.copied + written.copied;
    // The restore keeps and rewrites each board's info file too, each write flushed: the same
    // loop over those small files shows what that adds to the floor.
    std::vector<std::wstring> infos;
    for (const std::wstring& path : paths) {
        infos.push_back(path.substr(0, path.find_last_of(L'\\')) + L"\\subject.inf");
    }
    CreateFolder(c.copyFolder + L"-info-keep");
    CreateFolder(c.copyFolder + L"-info-back");
    figures.infoLoopMs = CopyAndFlushThreadLists(infos, c.copyFolder + L"-info-keep").milliseconds +
                         CopyAndFlushThreadLists(infos, c.copyFolder + L"-info-back").milliseconds;
    figures.restoreMs = run.Restore();

    // Again, with a thread of the driver's asking the window all along. Apart from the timed
    // run, so that the probes' traffic does not weigh on its ratio.
    TouchThreadLists(paths, 0, 1);
    run.TickEveryRow();
    {
        WindowProbe probe(run.MainWindow());
        figures.probedRestoreMs = run.Restore();
        figures.probedWindow = probe.Stop();
    }
    figures.closedCleanly = run.Close();
    return figures;
}

} // namespace bench
