#pragma once
// A main window over an in-memory Quillby with two boards, started with the settings a case
// names, for the tests of how Quillby's end is judged and acted on.

#include "tests/support/main_window_rig.hpp"
#include "tests/support/packed_time.hpp"

#include <string>

namespace stashkit::testing {

inline const PackedTime kReference = Packed(2026, 12, 16, 20, 0, 0); // ngword.bak
inline const PackedTime kLater = Packed(2026, 12, 16, 20, 0, 2);
inline const PackedTime kEarlier = Packed(2026, 12, 16, 19, 59, 58);

inline const std::string kConfigQuestion = "Quilの正常終了/異常終了を判断できませんでした。\r\n"
                                           "「フォルダ設定→Quillbyの実行ファイル(&E)」\r\n"
                                           " が正しくない可能性があります。\r\n\r\n"
                                           "今すぐ再設定しますか?";

// What the settings file holds.
struct Options {
    std::string autoKeys = "AutoBup=0\r\nExecQuil=0\r\nConfirm=0\r\n";
    int report = 9;
    int delay = 1;
    std::string exe = kExe;
};

// A window over an in-memory Quillby with two boards; a table makes one per case.
struct HostWorld : MainWindowRig {

    HostWorld() {
        files.AddFile(kConfig + "board.2ch",
                      Line2ch("News", "s1", "news") + Line2ch("Cook", "s2", "cook"));
        files.AddFile(kConfig + "board.machi", "");
        files.AddFile(kLog + "s1\\news\\subject.txt", "news", kYesterday);
        files.AddFile(kLog + "s2\\cook\\subject.txt", "cook", kMorning);
    }

    void WriteSettings(const Options& options) {
        files.AddFile(kProgram + "Stashkit.ini",
                      "[Exe]\r\nDelay=" + std::to_string(options.delay) +
                          "\r\nFilter=all\r\nReport=" + std::to_string(options.report) +
                          "\r\n[Auto]\r\n" + options.autoKeys + "[Quil]\r\nExe=" + options.exe +
                          "\r\nLogDir=C:\\Quillby\\log\r\n");
    }
    void EndedNormally() {
        files.AddFile(kConfig + "ngword.bak", "", kReference);
        files.AddFile(kConfig + "qlb.fav", "", kLater);
    }
    void EndedAbnormally() {
        files.AddFile(kConfig + "ngword.bak", "", kReference);
        files.AddFile(kConfig + "qlb.fav", "", kReference);
    }
    void Start(const Options& options = {}) {
        WriteSettings(options);
        window.FormCreate();
        window.FormShow();
    }
    // Ticks until the timer has acted; the number of ticks it took.
    int TickUntilActed() {
        int ticks = 0;
        while (view.timerEnabled && ticks < 100) {
            window.StartupTimer();
            ++ticks;
        }
        return ticks;
    }
    bool BackedUp() { return files.FileExists(kStore + "001\\news.txt"); }
};

} // namespace stashkit::testing
