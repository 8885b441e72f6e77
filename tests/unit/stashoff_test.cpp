/*
 * Runs RunStashoff against an in-memory file system, scripted message boxes, a fake shell and a
 * fake process, then checks the rewritten ini, the message shown, the exit code and whether
 * Stashkit was launched. StashoffRun builds the fakes, optionally seeds the ini, sets the
 * arguments and the current folder, and does the whole run in its constructor, so each instance is
 * one finished run whose fakes are inspected afterwards. Tests that need fault settings on the
 * files build the same fakes by hand, because those settings must be in place before RunStashoff
 * is called.
 */
#include "stashoff/stashoff.hpp"

#include "tests/support/fakes.hpp"
#include "tests/support/memory_file_system.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

using namespace stashkit::testing;

constexpr const char* kIni = "Stashkit.ini";
const std::string kDone = "AutoBackupを解除しました.";
const std::string kAlreadyOff = "AutoBackupは、既に Off です.";
const std::string kNotFound = "ファイル、または設定項目 が見つかりません.";

struct StashoffRun {
    MemoryFileSystem files;
    ScriptedMessageBoxes boxes;
    FakeShell shell;
    FakeProcess process;
    int exitCode = -1;

    // A null ini leaves the folder without Stashkit.ini, which the not-found case depends on.
    StashoffRun(const char* ini, std::vector<std::string> args = {}) {
        if (ini != nullptr) {
            files.AddFile(kIni, ini);
        }
        process.arguments = std::move(args);
        // The launch test expects the program path to be this folder followed by Stashkit.Exe.
        process.currentFolder = "C:\\Tools\\Stashkit";
        exitCode = RunStashoff(files, boxes, shell, process);
    }
};

TEST(Stashoff, SwitchesAutoBackupOffInPlace) {
    // Any value other than zero is switched off, including an empty value, a non-number or another
    // number. Section and key match regardless of letter case, and the key is written back as
    // AutoBup. The leading comment and blank line are dropped, and a blank line follows each
    // section.
    for (const char* value : {"1", "", "abc", "2"}) {
        StashoffRun run((std::string("; c\r\n\r\n[auto]\r\nX=1\r\nautobup=") + value +
                         "\r\nY=2\r\n[Exe]\r\nDelay=3\r\n")
                            .c_str());
        SCOPED_TRACE(value);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.boxes.Texts(), std::vector<std::string>{kDone});
        EXPECT_EQ(run.boxes.shown[0].caption, "Stashoff for Stashkit");
        EXPECT_EQ(run.boxes.shown[0].icon, MsgIcon::None);
        EXPECT_EQ(run.files.Bytes(kIni),
                  "[auto]\r\nX=1\r\nAutoBup=0\r\nY=2\r\n\r\n[Exe]\r\nDelay=3\r\n\r\n");
        EXPECT_TRUE(run.shell.calls.empty());
    }
}

// Only the first argument counts, and only when it is exactly /exec in that case; a later /exec,
// /EXEC or -exec launches nothing.
TEST(Stashoff, StartsStashkitOnlyForExactlyExecAsFirstArgument) {
    const struct {
        std::vector<std::string> args;
        bool starts;
    } cases[] = {
        {{"/exec"}, true},  {{"/exec", "more"}, true}, {{"/EXEC"}, false},
        {{"-exec"}, false}, {{"x", "/exec"}, false},   {{}, false},
    };
    for (const auto& c : cases) {
        StashoffRun run("[Auto]\r\nAutoBup=1\r\n", c.args);
        // ASSERT ends the case before calls[0] is read when no launch was recorded.
        ASSERT_EQ(run.shell.calls.size(), c.starts ? 1U : 0U);
        if (c.starts) {
            const ShellCall& call = run.shell.calls[0];
            EXPECT_EQ(call.verb, "open");
            EXPECT_EQ(call.file, "C:\\Tools\\Stashkit\\Stashkit.Exe");
            EXPECT_EQ(call.parameters, "");
            EXPECT_EQ(call.folder, "");
            EXPECT_EQ(call.show, 1);
        }
    }
}

// A value of 0, also written as $0, reports already off. A missing file, a key in another section,
// a key with no '=' or a differently named key reports not found. None of these writes the file or
// launches Stashkit, even with /exec.
TEST(Stashoff, LeavesTheFileAloneWhenThereIsNothingToSwitch) {
    const struct {
        const char* ini;
        std::string message;
    } cases[] = {
        {"[Auto]\r\nAutoBup=0\r\n", kAlreadyOff},
        {"[Auto]\r\nAutoBup=$0\r\n", kAlreadyOff},
        {nullptr, kNotFound},
        {"[Exe]\r\nAutoBup=1\r\n", kNotFound},
        {"[Auto]\r\nAutoBup\r\n", kNotFound},
        {"[Auto]\r\nAutoBackup=1\r\n", kNotFound},
    };
    for (const auto& c : cases) {
        StashoffRun run(c.ini, {"/exec"});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.boxes.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(run.files.WriteCount(kIni), 0);
        EXPECT_TRUE(run.shell.calls.empty());
    }
}

// A write the file system refuses shows the failure message but still exits with 0, keeps the old
// bytes and skips the launch.
TEST(Stashoff, FailedWriteIsReportedAndStartsNothing) {
    MemoryFileSystem files;
    ScriptedMessageBoxes boxes;
    FakeShell shell;
    FakeProcess process;
    process.arguments = {"/exec"};
    files.AddFile(kIni, "[Auto]\r\nAutoBup=1\r\n");
    files.unwritable.insert(kIni);
    EXPECT_EQ(RunStashoff(files, boxes, shell, process), 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"AutoBackupの解除に失敗しました."});
    EXPECT_EQ(files.Bytes(kIni), "[Auto]\r\nAutoBup=1\r\n");
    EXPECT_TRUE(shell.calls.empty());
}

// A file that cannot be opened and a file whose contents differ between reads both end in the same
// open error, with an error icon, exit code 1 and nothing written.
TEST(Stashoff, UnreadableFileEndsWithAnErrorAndExitCodeOne) {
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held by another program" : "written during each read");
        MemoryFileSystem files;
        ScriptedMessageBoxes boxes;
        FakeShell shell;
        FakeProcess process;
        files.AddFile(kIni, "[Auto]\r\nAutoBup=1\r\n");
        if (held) {
            files.unreadable.insert(kIni);
        } else {
            files.changesWhileRead[kIni] = {"[Auto]\r\n", "[Auto]\r\nAutoBup=1\r\n"};
        }
        EXPECT_EQ(RunStashoff(files, boxes, shell, process), 1);
        ASSERT_EQ(boxes.shown.size(), 1U);
        EXPECT_EQ(boxes.shown[0].text, "ファイル Stashkit.ini は開けません.");
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
        EXPECT_EQ(files.WriteCount(kIni), 0);
    }
}

} // namespace
} // namespace stashkit
