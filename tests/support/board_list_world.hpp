#pragma once
// A main window over an in-memory Quillby whose boards have thread lists of different ages.

#include "tests/support/main_window_rig.hpp"
#include "tests/support/packed_time.hpp"

#include <gtest/gtest.h>

#include <string>

namespace stashkit::testing {

inline const PackedTime kEarly = Packed(2026, 12, 17, 6, 0, 0);
inline const PackedTime kLastWeek = Packed(2026, 12, 10, 12, 0, 0);

struct BoardListWorld : ::testing::Test, MainWindowRig {

    BoardListWorld() {
        files.AddFile(kIni, "[Quil]\r\nExe=C:\\Quillby\\Qlb.exe\r\nLogDir=C:\\Quillby\\log\r\n"
                            "[Exe]\r\nFilter=all\r\n");
        files.AddFile(kConfig + "board.machi", "");
        files.AddFile(kConfig + "ngword.bak", ""); // no candidate is later: "err"
    }

    void Catalogue(const std::string& lines) { files.AddFile(kConfig + "board.2ch", lines); }
    void ThreadList(const std::string& server, const std::string& folder, PackedTime time) {
        files.AddFile(kLog + server + "\\" + folder + "\\subject.txt", "list", time);
    }
    void Start() {
        window.FormCreate();
        window.FormShow();
    }
    // Three boards with thread lists of different ages, and one without.
    void StartWithFourBoards() {
        Catalogue(Line2ch("old", "s1", "old") + Line2ch("none", "s1", "none") +
                  Line2ch("morning", "s2", "morning") + Line2ch("early", "s1", "early"));
        ThreadList("s1", "old", kLastWeek);
        ThreadList("s2", "morning", kMorning);
        ThreadList("s1", "early", kEarly);
        Start();
    }
};

} // namespace stashkit::testing
