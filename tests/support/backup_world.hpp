#pragma once
// A started main window over an in-memory Quillby with three boards and a store, for the tests
// of the runs and of what holds the window modal while they work.

#include "app/command.hpp"
#include "tests/support/main_window_rig.hpp"
#include "tests/support/packed_time.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stashkit::testing {

inline constexpr SystemError kAccessDenied = 5;

// A window over an in-memory Quillby and store; a table makes one per case.
struct BackupWorld : MainWindowRig {

    void Start(const std::string& catalogue, int report = 9, const std::string& machi = "") {
        files.AddFile(kProgram + "Stashkit.ini",
                      "[Quil]\r\nExe=C:\\Quillby\\Qlb.exe\r\nLogDir=C:\\Quillby\\log\r\n"
                      "[Exe]\r\nFilter=all\r\nReport=" +
                          std::to_string(report) + "\r\n");
        files.AddFile(kConfig + "board.machi", machi);
        files.AddFile(kConfig + "ngword.bak", ""); // no candidate is later: "err"
        files.AddFile(kConfig + "board.2ch", catalogue);
        window.FormCreate();
        window.FormShow();
        ASSERT_TRUE(boxes.shown.empty()) << boxes.Texts()[0];
    }
    void ThreadList(const std::string& board, const std::string& bytes, PackedTime time) {
        files.AddFile(kLog + board + "\\subject.txt", bytes, time);
    }
    // Three boards with thread lists, on two servers; a machi board lies two folders deep.
    void StartWithBoards(int report = 9) {
        ThreadList("s1\\news", "news s1", kMorning);
        ThreadList("s2\\sports", "sports s2", kYesterday);
        ThreadList("s1\\abc\\def", "abc", kYesterday);
        Start(Line2ch("News", "s1", "news") + Line2ch("Sports", "s2", "sports"), report,
              "machi\t1\tDeep\t0\t0\t0\t0\thttp:\ts1\tabc\tdef\t0\t0\t0\t0\t0\r\n");
    }
    void ClickButton(Command command) {
        boxes.onShow = [this](const ShownBox&) {
            seenWhileBoxOpen.push_back({view.buttonEnabled[MainButton::Backup],
                                        view.buttonEnabled[MainButton::Restore], view.busy});
        };
        window.OnCommand(command);
    }
    void ExpectButtonReady(MainButton button) {
        EXPECT_TRUE(view.buttonEnabled.at(button));
        EXPECT_EQ(view.focusedButton, button);
        EXPECT_FALSE(view.busy);
    }

    struct ButtonsSeen {
        bool backupEnabled;
        bool restoreEnabled;
        bool busy;
    };
    std::vector<ButtonsSeen> seenWhileBoxOpen;
};

} // namespace stashkit::testing
