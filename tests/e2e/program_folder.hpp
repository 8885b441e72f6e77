#pragma once
// A fresh program folder per test: the programs under test copied in, a stand-in Quillby
// folder beside them, and their settings file as bytes. Kept on disk when the test failed.

#include <filesystem>
#include <optional>
#include <string>

namespace e2e {

// The built programs as Windows paths (Wine's Z: drive is the Linux root).
std::filesystem::path StashkitExe();
std::filesystem::path StashoffExe();
std::filesystem::path FakeQuillbyExe();
std::filesystem::path WindowsPathFromLinux(const std::string& linuxPath);

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// Quillby's two folders as the settings name them, in Shift-JIS.
struct QuillbyFolder {
    std::filesystem::path root;
    std::string exe;    // ...\quillby\Qlb.exe
    std::string logDir; // ...\quillby\log
};

// The ten keys in the order the program writes them; values as stored.
struct IniValues {
    std::string delay = "2";
    std::string filter = "all";
    std::string report = "9";
    std::string x = "192";
    std::string y = "108";
    std::string autoBup = "0";
    std::string execQuil = "0";
    std::string confirm = "0";
    std::string exe;
    std::string logDir;
};
// The settings file exactly as the program writes it: CR LF, an empty line after each section.
std::string IniText(const IniValues& values);

class ProgramFolder {
public:
    // An empty folder named after the running test.
    ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;
    ~ProgramFolder();

    const std::filesystem::path& Path() const { return path_; }
    std::wstring Folder() const { return path_.wstring(); }
    std::filesystem::path Stashkit() const { return path_ / L"Stashkit.exe"; }
    std::filesystem::path Stashoff() const { return path_ / L"Stashoff.exe"; }
    std::filesystem::path IniPath() const { return path_ / L"Stashkit.ini"; }
    std::filesystem::path BackupStore() const { return path_ / L"backup"; }
    // backup\001 (newest) to backup\003.
    std::filesystem::path Generation(int generation) const {
        return BackupStore() / (L"00" + std::to_wstring(generation));
    }

    void AddStashkit() const;
    void AddStashoff() const;
    // A Quillby folder that ended normally, with a few boards and their thread lists.
    QuillbyFolder AddQuillby() const;

    void WriteIni(const std::string& bytes) const { WriteBytes(IniPath(), bytes); }
    std::optional<std::string> ReadIni() const;

private:
    std::filesystem::path path_;
};

} // namespace e2e
