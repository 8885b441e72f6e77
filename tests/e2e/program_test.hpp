#pragma once
// Base of the end-to-end tests: a fresh program folder and the program started from it.

#include "tests/e2e/driver/process.hpp"
#include "tests/e2e/program_folder.hpp"
#include "tests/e2e/sjis_expect.hpp"
#include "tests/e2e/stashkit_windows.hpp"

#include <gtest/gtest.h>

#include <windows.h>

namespace e2e {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) {
            GTEST_SKIP() << "needs an X display (DISPLAY); scripts/test starts one";
        }
        folder_.AddStashkit();
        quillby_ = folder_.AddQuillby();
    }

    // The settings as the program writes them, pointing at the test's Quillby folder.
    IniValues Ini(std::string delay = "2") const {
        IniValues values;
        values.delay = std::move(delay);
        values.exe = quillby_.exe;
        values.logDir = quillby_.logDir;
        return values;
    }

    Process StartStashkit(const std::wstring& arguments = L"") const {
        return Process::Start(folder_.Stashkit().wstring(), arguments, folder_.Folder());
    }

    ProgramFolder folder_;
    QuillbyFolder quillby_;
};

} // namespace e2e
