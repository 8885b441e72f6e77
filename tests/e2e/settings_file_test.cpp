/*
 * End-to-end tests of how Stashkit reads and rewrites its settings file. The first starts the
 * program on a hand-written file and checks what a close writes back. The second gives a Delay
 * outside its range and checks that the reset is written and announced before the main window
 * appears. Both use the ProgramTest fixture's folder_, which holds the ini file, and quillby_,
 * whose exe and log folder fill the [Quil] section.
 */
#include "tests/e2e/program_test.hpp"

namespace e2e {
namespace {

using E2eSettingsFile = ProgramTest;

TEST_F(E2eSettingsFile, CloseRewritesAllKeysAndKeepsLinesItDoesNotKnow) {
    // The input mixes lines the writer drops with lines it keeps. The line before any section, the
    // comment and the blank lines vanish, and lowercase "delay" comes back as "Delay" while
    // "[exe]" keeps its case. The unknown key Extra and the unknown section [Foo] stay in place,
    // and LogDir loses its trailing backslash.
    folder_.WriteIni(std::string("orphan=1\r\n"
                                 "; a comment\r\n"
                                 "\r\n"
                                 "[exe]\r\n"
                                 "delay=3\r\n"
                                 "Extra=keep me\r\n"
                                 "Filter=6h\r\n"
                                 "Report=5\r\n"
                                 "[Foo]\r\n"
                                 "Bar=baz\r\n"
                                 "\r\n"
                                 "[Pos]\r\n"
                                 "X=150\r\n"
                                 "Y=120\r\n"
                                 "[Auto]\r\n"
                                 "AutoBup=0\r\n"
                                 "ExecQuil=1\r\n"
                                 "Confirm=1\r\n"
                                 "[Quil]\r\n"
                                 "Exe=") +
                     quillby_.exe + "\r\nLogDir=" + quillby_.logDir + "\\\r\n");
    auto stashkit = StartStashkit();
    HWND main = WaitForMainWindow(stashkit.Id());
    ASSERT_NE(nullptr, main);
    EXPECT_SJIS_EQ(kMainCaption, TextOf(main));

    // The file is read only after the process has exited with code 0, so the comparison sees the
    // program's final write.
    EXPECT_EQ(0u, CloseMainWindow(stashkit, main));
    // Every section in the result ends with one blank line, the last one included, so sections are
    // separated the same way whatever the input had.
    EXPECT_SJIS_EQ(std::string("[exe]\r\n"
                               "Delay=3\r\n"
                               "Extra=keep me\r\n"
                               "Filter=6h\r\n"
                               "Report=5\r\n"
                               "\r\n"
                               "[Foo]\r\n"
                               "Bar=baz\r\n"
                               "\r\n"
                               "[Pos]\r\n"
                               "X=150\r\n"
                               "Y=120\r\n"
                               "\r\n"
                               "[Auto]\r\n"
                               "AutoBup=0\r\n"
                               "ExecQuil=1\r\n"
                               "Confirm=1\r\n"
                               "\r\n"
                               "[Quil]\r\n"
                               "Exe=") +
                       quillby_.exe + "\r\nLogDir=" + quillby_.logDir + "\r\n\r\n",
                   folder_.ReadIni().value_or("(no file)"));
}

TEST_F(E2eSettingsFile, DelayOutOfRangeIsResetAndWrittenBeforeTheWindowShows) {
    // Delay 0 lies below the range 1 to 9 that the message names. The program replaces it with 2,
    // so `ini` is the same file with Delay=2.
    folder_.WriteIni(IniText(Ini("0")));
    const auto ini = Ini("2");

    auto stashkit = StartStashkit();
    auto box = WaitForMessageBox(stashkit.Id());
    ASSERT_TRUE(box);
    EXPECT_SJIS_EQ(kAppTitle, box->caption);
    EXPECT_SJIS_EQ(
        "設定ファイル(Stashkit.ini)内の \"[Exe]-Delay\" の値を 2 にリセットしました。\r\n"
        "[Exe]-Delay の値は、 1 から 9 までの間に設定して下さい。",
        box->text);
    // The file already holds the reset value while the box is still open, so the write comes
    // before the user answers.
    EXPECT_SJIS_EQ(IniText(ini), folder_.ReadIni().value_or("(no file)"));
    // A zero wait looks for the main window once; finding none shows that the box came first.
    EXPECT_TRUE(!WaitForMainWindow(stashkit.Id(), 0))
        << "the main window showed before the reset message";
    ASSERT_TRUE(Answer(*box, IDOK));

    HWND main = WaitForMainWindow(stashkit.Id());
    ASSERT_NE(nullptr, main);
    EXPECT_EQ(0u, CloseMainWindow(stashkit, main));
    // The close writes the same text back, so the reset value survives a full run.
    EXPECT_SJIS_EQ(IniText(ini), folder_.ReadIni().value_or("(no file)"));
}

} // namespace
} // namespace e2e
