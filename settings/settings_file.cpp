/*
 * Reads and writes the settings file through an IniImage read afresh from disk for each call, so
 * lines the program does not own survive every save. Create writes the creation values, then lets
 * the folder dialog fill the two Quillby paths; Load reads every key with a fallback and repairs
 * an out-of-range delay; Save writes all ten keys from memory. ReadImage treats a missing file as
 * empty and throws when the file cannot be read.
 */
#include "settings/settings_file.hpp"

#include "platform/app_error.hpp"
#include "platform/sjis_path.hpp"
#include "settings/ini_image.hpp"

#include <utility>

namespace stashkit {

namespace {

constexpr const char* kWriteFailed = "Iniファイル作成に失敗しました.";
constexpr const char* kLoadFailed = "設定ファイルの読み込みに失敗しました.";
constexpr const char* kDelayReset =
    "設定ファイル(Stashkit.ini)内の \"[Exe]-Delay\" の値を 2 にリセットしました。\r\n"
    "[Exe]-Delay の値は、 1 から 9 までの間に設定して下さい。";

// Written by the first start; the paths are deliberately lower case there.
constexpr const char* kCreatedExePath = "c:\\program files\\quillby\\qlb.exe";
constexpr const char* kCreatedLogDir = "c:\\program files\\quillby\\log";

constexpr int kDefaultDelay = 2;
constexpr const char* kDefaultFilter = "3h";
constexpr int kDefaultReport = 9;
constexpr const char* kDefaultExePath = "C:\\Program Files\\Quillby\\Qlb.exe";
constexpr const char* kDefaultLogDir = "C:\\Program Files\\Quillby\\log";

// The ten keys in the order the file holds them.
void WriteAllKeys(IniImage& image, const Settings& s, WindowPos pos) {
    // On an empty image the sections appear in the order they are first written: Exe, Pos, Auto,
    // Quil.
    image.WriteInteger("Exe", "Delay", s.StartDelay);
    image.WriteString("Exe", "Filter", AgeFilterText(s.AgeFilter));
    image.WriteInteger("Exe", "Report", ReportLevelToNumber(s.Report));
    image.WriteInteger("Pos", "X", pos.X);
    image.WriteInteger("Pos", "Y", pos.Y);
    image.WriteBool("Auto", "AutoBup", s.AutoBackup);
    image.WriteBool("Auto", "ExecQuil", s.LaunchHost);
    image.WriteBool("Auto", "Confirm", s.ConfirmExit);
    image.WriteString("Quil", "Exe", s.HostExePath);
    image.WriteString("Quil", "LogDir", s.HostLogDir);
}

} // namespace

std::string SettingsFilePath(const std::string& exePath) {
    return ChangeFileExt(exePath, ".ini");
}

SettingsFile::SettingsFile(FileSystem& files, MessageBoxes& boxes, std::string path)
    : files_(files), boxes_(boxes), path_(std::move(path)) {}

bool SettingsFile::Missing() {
    return !files_.FileExists(path_);
}

IniImage SettingsFile::ReadImage() {
    ReadResult read = files_.ReadFile(path_);
    // Missing gives an empty image, so Create and Save can write a file that does not exist yet;
    // an unreadable or changing file throws before anything is written over it.
    switch (read.status) {
    case ReadResult::Status::Ok:
        return IniImage::Parse(read.bytes);
    case ReadResult::Status::Missing:
        return IniImage{};
    case ReadResult::Status::CannotOpen:
    case ReadResult::Status::Changing:
        break;
    }
    throw CannotOpenError(path_);
}

void SettingsFile::Create(Settings& settings, FolderDialogLauncher& dialog) {
    ShowPlainMessage(boxes_, "始めに､フォルダ設定を行ってください.");

    IniImage image = ReadImage();
    // The creation values differ from both Settings' built-in values and Load's fallbacks: filter
    // All, report ReportAlways, lower-case paths and the default window position. They go only to
    // the file; `settings` is left to the dialog.
    Settings created;
    created.StartDelay = 2;
    created.AgeFilter = AgeFilterValue::All;
    created.Report = ReportLevel::ReportAlways;
    created.HostExePath = kCreatedExePath;
    created.HostLogDir = kCreatedLogDir;
    WriteAllKeys(image, created, WindowPos{});
    if (files_.ReplaceFile(path_, image.Serialize()) != 0) {
        ShowPlainMessage(boxes_, kWriteFailed);
        throw CannotCreateError(path_);
    }

    // After OK only the two paths are rewritten, the log folder first losing a trailing backslash
    // as Load also does; on cancel the file keeps the creation values.
    if (dialog.ShowFolderDialog(settings, /*firstStart=*/true)) {
        settings.HostLogDir = ExcludeTrailingBackslash(settings.HostLogDir);
        image.WriteString("Quil", "Exe", settings.HostExePath);
        image.WriteString("Quil", "LogDir", settings.HostLogDir);
        if (files_.ReplaceFile(path_, image.Serialize()) != 0) {
            throw CannotCreateError(path_);
        }
    }
}

LoadOutcome SettingsFile::Load(Settings& settings) {
    IniImage image = ReadImage();
    LoadOutcome outcome;

    settings.StartDelay = image.ReadInteger("Exe", "Delay", kDefaultDelay);
    // Delay must be 1 to 9; "Delay=12" or "Delay=0" becomes 2 and is written back before any other
    // key is read.
    if (settings.StartDelay <= 0 || settings.StartDelay >= 10) {
        settings.StartDelay = kDefaultDelay;
        image.WriteInteger("Exe", "Delay", kDefaultDelay);
        if (files_.ReplaceFile(path_, image.Serialize()) != 0) {
            // When the repair cannot be saved, the remaining keys are skipped: `settings` keeps
            // its earlier values, and complete stays false with no position.
            ShowPlainMessage(boxes_, kLoadFailed);
            return outcome;
        }
        ShowPlainMessage(boxes_, kDelayReset);
    }

    // A missing Filter reads as "3h", that is Hours3, and any unknown text as All; a missing
    // Report reads as 9, that is ReportAlways.
    settings.AgeFilter =
        AgeFilterFromText(image.ReadString("Exe", "Filter").value_or(kDefaultFilter));
    settings.Report = ReportLevelFromNumber(image.ReadInteger("Exe", "Report", kDefaultReport));
    const WindowPos defaults;
    outcome.position = WindowPos{image.ReadInteger("Pos", "X", defaults.X),
                                 image.ReadInteger("Pos", "Y", defaults.Y)};
    settings.AutoBackup = image.ReadBool("Auto", "AutoBup", false);
    settings.LaunchHost = image.ReadBool("Auto", "ExecQuil", false);
    settings.ConfirmExit = image.ReadBool("Auto", "Confirm", false);
    // A path that ends in half a character would swallow the "\" joined after it.
    settings.HostExePath =
        WithoutUnpairedLeadByte(image.ReadString("Quil", "Exe").value_or(kDefaultExePath));
    settings.HostLogDir = ExcludeTrailingBackslash(
        WithoutUnpairedLeadByte(image.ReadString("Quil", "LogDir").value_or(kDefaultLogDir)));
    outcome.complete = true;
    return outcome;
}

void SettingsFile::Save(const Settings& settings, WindowPos position) {
    IniImage image = ReadImage();
    WriteAllKeys(image, settings, position);
    if (files_.ReplaceFile(path_, image.Serialize()) != 0) {
        ShowPlainMessage(boxes_, kWriteFailed);
    }
}

} // namespace stashkit
