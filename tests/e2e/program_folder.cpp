#include "tests/e2e/program_folder.hpp"

#include "tests/e2e/driver/sjis_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace e2e {
namespace fs = std::filesystem;

namespace {

// The six candidate files of Quillby's config folder, each created empty by AddQuillby so that all
// of them exist and are newer than the reference file.
const char* const kCandidates[] = {"board.usr",  "board.mega", "board.shita",
                                   "handle.ini", "qlb.bak",    "qlb.fav"};

struct Board {
    const char* catalogueLine; // without the line end
    const char* folder;        // below log\, with "\" between levels
};

// One board of each line shape the catalogue reader accepts.
const Board kBoards[] = {
    {"2ch\t1\tニュース速報\t0\t0\t1\thttp:\tnews.example.net\tnewsplus\t0\t0\t-",
     "news.example.net\\newsplus"},
    {"2ch\t2\tプログラム\t0\t0\t1\thttp:\tpc.example.net\ttech\t0\t0\t-", "pc.example.net\\tech"},
    {"machi\t1\t北海道\t0\t0\t0\t0\thttp:\tmachi.example.net\tbbs\thokkaido\t0\t0\t0\t0\t0",
     "machi.example.net\\bbs\\hokkaido"},
    {"machi\t2\t東京\t0\t0\t0\thttp:\tmachi.example.net\ttokyo\t0\t0\t0\t0\t0",
     "machi.example.net\\tokyo"},
};

// Gives the heading "; kind", then every board line that starts with kind, each ended by CR LF:
// "2ch" picks the two 2ch lines and "machi" the two machi lines.
std::string ConfigLines(const char* kind) {
    std::string text = std::string("; ") + kind + "\r\n";
    for (const auto& board : kBoards) {
        if (std::string(board.catalogueLine).starts_with(kind)) {
            text += std::string(board.catalogueLine) + "\r\n";
        }
    }
    return text;
}

// Gives "Suite.Name" for the running test, or "e2e" outside any test, so each test works in a
// folder of its own.
std::string TestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "e2e";
    // Parameterised tests carry "/" in their names.
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

} // namespace

fs::path WindowsPathFromLinux(const std::string& linuxPath) {
    std::wstring path = L"Z:" + Utf8ToWide(linuxPath);
    for (auto& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return fs::path(path);
}

namespace {

// The programs of the build, or those in the folder STASHKIT_PROGRAMS names (a Linux path):
// the release as a user unpacks it.
fs::path Program(const char* built, const wchar_t* name) {
    // Read wide: the narrow environment is in the ANSI code page, the folder's name may not be.
    if (const wchar_t* folder = _wgetenv(L"STASHKIT_PROGRAMS"); folder && *folder) {
        // The same mapping as WindowsPathFromLinux, applied to the wide value, then the program's
        // fixed file name is appended.
        std::wstring path = L"Z:" + std::wstring(folder);
        std::replace(path.begin(), path.end(), L'/', L'\\');
        return fs::path(path) / name;
    }
    return WindowsPathFromLinux(built);
}

} // namespace

fs::path StashkitExe() {
    return Program(STASHKIT_EXE, L"Stashkit.exe");
}
fs::path StashoffExe() {
    return Program(STASHOFF_EXE, L"Stashoff.exe");
}
fs::path FakeQuillbyExe() {
    return WindowsPathFromLinux(FAKE_QUILLBY_EXE);
}

// Binary mode returns CR LF and Shift-JIS bytes unchanged; a file that cannot be opened throws
// with its name.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + SjisToUtf8(ToSjis(file.wstring())));
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Missing parent folders are created first, and any old content is truncated; a failed open or
// write throws.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + SjisToUtf8(ToSjis(file.wstring())));
    }
}

// Values go in verbatim, with no escaping, in the fixed key order; each section ends with an empty
// line.
std::string IniText(const IniValues& v) {
    return "[Exe]\r\nDelay=" + v.delay + "\r\nFilter=" + v.filter + "\r\nReport=" + v.report +
           "\r\n\r\n[Pos]\r\nX=" + v.x + "\r\nY=" + v.y + "\r\n\r\n[Auto]\r\nAutoBup=" + v.autoBup +
           "\r\nExecQuil=" + v.execQuil + "\r\nConfirm=" + v.confirm +
           "\r\n\r\n[Quil]\r\nExe=" + v.exe + "\r\nLogDir=" + v.logDir + "\r\n\r\n";
}

// The folder lies beside the Stashkit program, under e2e-work; anything left there by an earlier
// run of the same test is removed first.
ProgramFolder::ProgramFolder() : path_(StashkitExe().parent_path() / L"e2e-work" / TestName()) {
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ProgramFolder::~ProgramFolder() {
    // A failed test keeps its folder for inspection. Removal errors go to the error_code, so the
    // destructor does not throw.
    if (!::testing::Test::HasFailure()) {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
}

// copy_file throws if the target already exists, so each Add is called at most once per folder.
void ProgramFolder::AddStashkit() const {
    fs::copy_file(StashkitExe(), Stashkit());
}
void ProgramFolder::AddStashoff() const {
    fs::copy_file(StashoffExe(), Stashoff());
}

QuillbyFolder ProgramFolder::AddQuillby() const {
    const fs::path root = path_ / L"quillby";
    const fs::path config = root / L"config";
    fs::create_directories(config);
    fs::copy_file(FakeQuillbyExe(), root / L"Qlb.exe");

    // Quillby rewrites ngword.bak while it runs and the candidates when it ends normally.
    WriteBytes(config / L"ngword.bak", "NG\r\n");
    // Moving the reference file back an hour keeps the candidates written after it strictly later,
    // the state a normal end leaves.
    fs::last_write_time(config / L"ngword.bak",
                        fs::last_write_time(config / L"ngword.bak") - std::chrono::hours(1));
    for (const char* name : kCandidates) {
        WriteBytes(config / name, "");
    }
    WriteBytes(config / L"board.2ch", ConfigLines("2ch"));
    WriteBytes(config / L"board.machi", ConfigLines("machi"));

    // Every board gets a thread list and an info file in its own folder, levels split at "\".
    for (const auto& board : kBoards) {
        const fs::path folder = root / L"log" / ToWide(board.folder);
        WriteBytes(folder / L"subject.txt", "1700000000.dat<>テスト (1)\n");
        WriteBytes(folder / L"subject.inf", "[Info]\r\nDateTime=2024/05/01 12:00:00\r\n");
    }
    // The settings paths are returned in Shift-JIS, the form IniValues stores.
    return {root, ToSjis((root / L"Qlb.exe").wstring()), ToSjis((root / L"log").wstring())};
}

// Returning nullopt tells a missing settings file apart from an empty one.
std::optional<std::string> ProgramFolder::ReadIni() const {
    if (!fs::exists(IniPath())) {
        return std::nullopt;
    }
    return ReadBytes(IniPath());
}

} // namespace e2e
