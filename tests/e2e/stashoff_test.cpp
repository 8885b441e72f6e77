/*
 * Parameterised end-to-end test of Stashoff. Each case in kCases gives a settings file or none,
 * the command-line arguments, the one message Stashoff must show, the file expected afterwards and
 * whether Stashkit must start. The test writes the file, runs Stashoff in the program folder,
 * answers its OK box, and checks the exit code and the file. When the case says so, it then finds
 * and closes the Stashkit that Stashoff started. The {quil} marker is replaced by the real [Quil]
 * section in both the input and the expected text.
 */
#include "tests/e2e/program_test.hpp"

#include <optional>

namespace e2e {
namespace {

constexpr const char* kQuil = "{quil}"; // stands for the [Quil] section of the test's Quillby

struct StashoffCase {
    const char* name;
    std::optional<std::string> ini; // nothing: no settings file
    const wchar_t* arguments;
    std::string message;
    std::optional<std::string> iniAfter; // nothing: left as it was
    bool startsStashkit;
};

const std::string kSwitchedOff = "AutoBackupを解除しました.";
const std::string kAlreadyOff = "AutoBackupは、既に Off です.";
const std::string kNotFound = "ファイル、または設定項目 が見つかりません.";

// SwitchesOffInPlace runs with no arguments and shows a rewrite: the comment goes, "autobup" is
// written as AutoBup while "[auto]" keeps its case, and blank lines separate the sections. Only
// ExecStartsStashkit expects Stashkit to start.
const StashoffCase kCases[] = {
    {"SwitchesOffInPlace",
     "; mine\r\n[Exe]\r\nDelay=2\r\n[auto]\r\nautobup=1\r\nExecQuil=1\r\n{quil}", L"", kSwitchedOff,
     "[Exe]\r\nDelay=2\r\n\r\n[auto]\r\nAutoBup=0\r\nExecQuil=1\r\n\r\n{quil}", false},
    {"ExecStartsStashkit",
     "[Exe]\r\nDelay=2\r\nFilter=all\r\nReport=9\r\n\r\n[Pos]\r\nX=192\r\nY=108\r\n\r\n"
     "[Auto]\r\nAutoBup=1\r\nExecQuil=0\r\nConfirm=0\r\n\r\n{quil}",
     L"/exec", kSwitchedOff,
     "[Exe]\r\nDelay=2\r\nFilter=all\r\nReport=9\r\n\r\n[Pos]\r\nX=192\r\nY=108\r\n\r\n"
     "[Auto]\r\nAutoBup=0\r\nExecQuil=0\r\nConfirm=0\r\n\r\n{quil}",
     true},
    // The comment line shows that the file was not even rewritten.
    {"AlreadyOffLeavesTheFile", "; mine\r\n[Auto]\r\nAutoBup=0\r\n{quil}", L"/exec", kAlreadyOff,
     std::nullopt, false},
    {"KeyWithoutEqualsIsMissing", "; mine\r\n[Auto]\r\nExecQuil=1\r\nAutoBup\r\n{quil}", L"/exec",
     kNotFound, std::nullopt, false},
    {"NoSettingsFile", std::nullopt, L"/exec", kNotFound, std::nullopt, false},
};

// gtest prints a parameter through PrintTo, so failure output names the case.
void PrintTo(const StashoffCase& c, std::ostream* out) {
    *out << c.name;
}

class E2eStashoff : public ProgramTest, public ::testing::WithParamInterface<StashoffCase> {
protected:
    std::string WithQuil(std::string text) const {
        // Only the first marker is replaced, and each case holds at most one.
        const auto at = text.find(kQuil);
        if (at != std::string::npos) {
            text.replace(at, std::string(kQuil).size(),
                         "[Quil]\r\nExe=" + quillby_.exe + "\r\nLogDir=" + quillby_.logDir +
                             "\r\n\r\n");
        }
        return text;
    }
};

TEST_P(E2eStashoff, SwitchesAutoBackupOff) {
    const auto& c = GetParam();
    folder_.AddStashoff();
    if (c.ini) {
        folder_.WriteIni(WithQuil(*c.ini));
    }

    // Stashoff finds the settings file in its current folder.
    auto stashoff = Process::Start(folder_.Stashoff().wstring(), c.arguments, folder_.Folder());
    auto box = WaitForMessageBox(stashoff.Id());
    ASSERT_TRUE(box);
    EXPECT_SJIS_EQ(kStashoffTitle, box->caption);
    EXPECT_SJIS_EQ(c.message, box->text);
    EXPECT_EQ(std::vector<int>{IDOK}, box->buttons);
    ASSERT_TRUE(Answer(*box, IDOK));
    EXPECT_EQ(0u, stashoff.WaitForExit());

    // With no iniAfter the file must be as it was written, and with no ini as well the file must
    // still be absent.
    const auto expected = c.iniAfter ? std::optional(WithQuil(*c.iniAfter))
                          : c.ini    ? std::optional(WithQuil(*c.ini))
                                     : std::nullopt;
    if (expected) {
        EXPECT_SJIS_EQ(*expected, folder_.ReadIni().value_or("(no file)"));
    } else {
        EXPECT_FALSE(folder_.ReadIni()) << "Stashoff created a settings file";
    }

    if (c.startsStashkit) {
        HWND main = nullptr;
        // Stashoff started this Stashkit, so the test holds no process for it and finds it by its
        // program file lying in the test folder.
        auto stashkit = WaitForStashkitStartedIn(folder_.Path(), &main);
        ASSERT_NE(nullptr, main) << "Stashkit did not start";
        EXPECT_SJIS_EQ(kMainCaption, TextOf(main));
        EXPECT_EQ(0u, CloseMainWindow(stashkit, main));
    }
}

// The name generator uses each case's name, so the names must be unique and valid as gtest test
// names.
INSTANTIATE_TEST_SUITE_P(Cases, E2eStashoff, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
