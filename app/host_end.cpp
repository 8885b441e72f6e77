/*
 * Judges how Quillby's last run ended by comparing last-write dates in its config folder, maps
 * each judgement to a status text, mark and colour, and recognises the switch Quillby starts
 * Stashkit with. DateOf turns a file's write time into serial seconds, or nothing when no date can
 * be unpacked. CompareEndFiles reads the reference file's date once, then each candidate's in list
 * order.
 */
#include "app/host_end.hpp"

#include "platform/date_time.hpp"
#include "platform/sjis_path.hpp"

#include <array>
#include <optional>

namespace stashkit {

namespace {

// In the order they are looked at; the first later one decides.
constexpr std::array<const char*, 8> kCandidateFiles{
    "board.usr", "board.machi", "board.mega", "board.shita",
    "board.2ch", "handle.ini",  "qlb.bak",    "qlb.fav",
};

std::optional<std::int64_t> DateOf(FileSystem& files, const std::string& path) {
    // A time that UnpackTime cannot turn into a date gives no date.
    const std::optional<DateTime> date = UnpackTime(files.LastWriteTime(path));
    if (!date) {
        return std::nullopt;
    }
    return SerialSeconds(*date);
}

} // namespace

const char* const kConfigFolderQuestion = "Quilの正常終了/異常終了を判断できませんでした。\r\n"
                                          "「フォルダ設定→Quillbyの実行ファイル(&E)」\r\n"
                                          " が正しくない可能性があります。\r\n"
                                          "\r\n"
                                          "今すぐ再設定しますか?";

const char* const kNoReferenceFileMessage =
    "Quillbyの正常終了/異常終了を判別できませんでした。\r\n"
    "Quillby 内で\r\n"
    "  「NGワード機能 <ツール(T)→NGワード設定(N)...>」\r\n"
    "が使われていない可能性があります。\r\n"
    "\r\n"
    "本プログラム は、Quillby の状態を判別するために\r\n"
    "  <Quillbyのインストールフォルダ>\\config\\ngword.bak\r\n"
    "を使用します。　お手数ですが、\r\n"
    "\r\n"
    "１．Quillby の “NGワード” に何か一つ、登録して\r\n"
    "２．適当なスレッドを一つ表示させた後で\r\n"
    "３．Quillby を終了させてから、\r\n"
    "４．本プログラム を起動しなおして下さい。";

HostEndMark MarkOf(HostEnd end) {
    switch (end) {
    case HostEnd::Normal:
        return {"ok", "○", MarkColor::Lime};
    case HostEnd::Abnormal:
        return {"err", "×", MarkColor::Red};
    case HostEnd::StartedByHost:
        return {"ql", "→", MarkColor::Yellow};
    case HostEnd::Undecided:
        break;
    }
    // Undecided, and any value the switch does not name, shows the question mark in the window
    // text colour.
    return {"?", "？", MarkColor::WindowText};
}

std::string HostConfigFolder(const std::string& hostExePath) {
    std::string folder = ExtractFilePath(hostExePath);
    folder += "config";
    return folder;
}

HostEnd CompareEndFiles(FileSystem& files, const std::string& configFolder) {
    const std::optional<std::int64_t> reference =
        DateOf(files, JoinPath(configFolder, kReferenceFileName));
    for (const char* name : kCandidateFiles) {
        const std::optional<std::int64_t> candidate = DateOf(files, JoinPath(configFolder, name));
        // A candidate with no date is skipped. One with a date wins against a dateless reference,
        // otherwise only if strictly later: with reference 1000, a candidate at 1000 does not
        // count but one at 1001 ends the loop as Normal.
        if (candidate && (!reference || *candidate > *reference)) {
            return HostEnd::Normal;
        }
    }
    return HostEnd::Abnormal;
}

bool StartedByHostSwitch(const std::vector<std::string>& arguments) {
    // An empty list is false, and only the first argument is looked at.
    return !arguments.empty() && ToLowerAscii(arguments.front()) == "/fromquil";
}

} // namespace stashkit
