/*
 * Implements RunStashoff. It reads the settings file from the current folder, checks the AutoBup
 * key of the Auto section, writes that key as false and replaces the file. A message box tells the
 * user each outcome. Only after a successful switch-off can /exec start Stashkit.
 */
#include "stashoff/stashoff.hpp"

#include "platform/app_error.hpp"
#include "platform/sjis_path.hpp"
#include "settings/ini_image.hpp"

namespace stashkit {

namespace {

// Relative on purpose: Stashoff edits the settings of the Stashkit in its current folder.
constexpr const char* kSettingsFile = "Stashkit.ini";
constexpr const char* kStashkitFile = "Stashkit.Exe";

void Say(MessageBoxes& boxes, const char* text) {
    boxes.Show(text, kStashoffCaption, MsgButtons::Ok, MsgIcon::None);
}

IniImage ReadSettings(FileSystem& files) {
    ReadResult read = files.ReadFile(kSettingsFile);
    // A missing file counts as empty settings and so reaches the not-found message; any other
    // failed read throws.
    if (read.status != ReadResult::Status::Ok && read.status != ReadResult::Status::Missing) {
        throw CannotOpenError(kSettingsFile);
    }
    return IniImage::Parse(read.bytes);
}

} // namespace

int RunStashoff(FileSystem& files, MessageBoxes& boxes, Shell& shell, Process& process) {
    IniImage image;
    try {
        image = ReadSettings(files);
    } catch (const AppError& error) {
        boxes.Show(ErrorReportText(error.what()), kStashoffCaption, MsgButtons::Ok, MsgIcon::Error);
        return 1;
    }

    // An absent key stops here, before the bool read, which would treat it as on by default.
    if (!image.ReadString("Auto", "AutoBup")) {
        Say(boxes, "ファイル、または設定項目 が見つかりません.");
        return 0;
    }
    if (!image.ReadBool("Auto", "AutoBup", true)) {
        Say(boxes, "AutoBackupは、既に Off です.");
        return 0;
    }
    image.WriteBool("Auto", "AutoBup", false);
    // A nonzero result from ReplaceFile counts as failure and skips /exec.
    if (files.ReplaceFile(kSettingsFile, image.Serialize()) != 0) {
        Say(boxes, "AutoBackupの解除に失敗しました.");
        return 0;
    }
    Say(boxes, "AutoBackupを解除しました.");

    const auto arguments = process.Arguments();
    // Only the first argument is checked for /exec.
    if (!arguments.empty() && arguments.front() == "/exec") {
        // The full path keeps the shell from finding some other Stashkit on the search path.
        shell.Open("open", JoinPath(process.CurrentFolder(), kStashkitFile), "", "", kShowNormal);
    }
    return 0;
}

} // namespace stashkit
