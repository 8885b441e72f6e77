#pragma once
// The main window's logic wired to the fakes: a recording view, scripted boxes and dialog, an
// in-memory file system, a program at C:\Tools\Stashkit and a clock at 2026-12-17 09:05:08.

#include "app/main_window.hpp"
#include "tests/support/fake_clock.hpp"
#include "tests/support/fakes.hpp"
#include "tests/support/memory_file_system.hpp"
#include "tests/support/packed_time.hpp"

#include <string>

namespace stashkit::testing {

// Where the rig's program and its Quillby live.
inline const std::string kProgram = "C:\\Tools\\Stashkit\\";
inline const std::string kIni = kProgram + "Stashkit.ini";
inline const std::string kStore = kProgram + "backup\\";
inline const std::string kExe = "C:\\Quillby\\Qlb.exe";
inline const std::string kConfig = "C:\\Quillby\\config\\";
inline const std::string kLog = "C:\\Quillby\\log\\";

// Times of thread lists on the rig's day and the evening before.
inline const PackedTime kMorning = Packed(2026, 12, 17, 8, 30, 0);
inline const PackedTime kYesterday = Packed(2026, 12, 16, 21, 0, 0);

// A plain class, so that a test fixture can derive from it and a table can make one per case.
struct MainWindowRig {
    RecordingMainView view;
    ScriptedMessageBoxes boxes;
    MemoryFileSystem files;
    FakeProcess process;
    FakeShell shell;
    ScriptedFolderDialog dialog;
    FixedClock clock;
    FakeDateFormats dateFormats;
    BackupStore store{process.exePath};
    MainWindow window{{{view, view, view, view},
                       boxes,
                       files,
                       process,
                       shell,
                       dialog,
                       clock,
                       dateFormats,
                       store}};
};

// A line of the "2ch" catalogue: twelve Tab-separated fields with the name, server and folder
// at positions 2, 7 and 8, ended by CR LF.
inline std::string Line2ch(const std::string& name, const std::string& server,
                           const std::string& folder) {
    return "0\t1\t" + name + "\t3\t4\t5\t6\t" + server + "\t" + folder + "\t9\t10\t11\r\n";
}

} // namespace stashkit::testing
