/*
 * Builds the texts that backup, restore and undo runs show, each from fixed Japanese wording, the
 * run's counts and folder paths, with CRLF line breaks throughout. The counting reports share one
 * private table builder under their own headline. The backup and restore texts add the folders of
 * the store that could not be removed through WithNotRemoved, which renders them with
 * NotRemovedNote. RefusalMessage picks among the refusal texts by the outcome of the store step.
 */
#include "backup/run_messages.hpp"

#include <utility>

namespace stashkit {

namespace {

// Both runs end with the same table of counts under their own headline.
std::string CountReport(const char* headline, int errors, int total) {
    // The success line is worked out as total minus errors rather than passed in: errors 2 of
    // total 10 shows 2, 8 and 10.
    std::string text = headline;
    text += "\r\n\r\nエラー ：\t";
    text += std::to_string(errors);
    text += "件\r\n成功　：\t";
    text += std::to_string(total - errors);
    text += "件\r\n------------\r\n総数 ：\t";
    text += std::to_string(total);
    text += "件";
    return text;
}

} // namespace

std::string PreparationFailureMessage(const std::string& folder) {
    std::string text = "バックアップ用フォルダの準備に失敗しました。\r\n\r\n　フォルダ ";
    text += folder;
    text += " を\r\n"
            "　表示しているウィンドウがある場合は、それを閉じた後で\r\n"
            "　（エクスプローラの場合は他のフォルダを表示させて）、\r\n"
            "\r\n"
            "再度、バックアップ作業を行ってください。";
    return text;
}

std::string NotEmptyMessage(const std::string& folder) {
    return folder + " を空にして下さい。";
}

// Only CannotDeleteTextFiles and NotEmpty have texts of their own; every other outcome, Done
// included, ends in the preparation-failure text naming `step.folder`.
std::string RefusalMessage(const StoreStepResult& step) {
    switch (step.outcome) {
    case StoreStepResult::Outcome::CannotDeleteTextFiles:
        return kCannotDeleteTextFiles;
    case StoreStepResult::Outcome::NotEmpty:
        return NotEmptyMessage(step.folder);
    case StoreStepResult::Outcome::CannotPrepare:
    case StoreStepResult::Outcome::Done:
        break;
    }
    return PreparationFailureMessage(step.folder);
}

std::string DiskFullMessage(std::uint64_t bytesShort) {
    constexpr std::uint64_t kMegabyte = std::uint64_t{1} << 20;
    // Never "0 MB": some room is missing, however little.
    const std::uint64_t megabytes = bytesShort == 0 ? 1 : (bytesShort + kMegabyte - 1) / kMegabyte;
    return "バックアップ先のディスクの空き容量が足りません。\r\nあと約 " +
           std::to_string(megabytes) + " MB の空きが必要です。";
}

std::string BackupReport(const BackupTally& tally, const std::vector<std::string>& notRemoved) {
    std::string text =
        CountReport("全てをバックアップできませんでした。", tally.errors, tally.total);
    // The first finding is set off from the table by a blank line and each later one by a single
    // break, so the findings read as one block.
    const char* separator = "\r\n\r\n";
    const auto addLine = [&](const std::string& line) {
        text += separator;
        text += line;
        separator = "\r\n";
    };
    if (tally.damaged > 0) {
        addLine("中身が空か壊れているスレッド一覧が" + std::to_string(tally.damaged) +
                "件あったため、その板は前回のバックアップを残してあります。");
    }
    if (tally.shared > 0) {
        addLine("フォルダ名が同じでバックアップファイルを共有する板が" +
                std::to_string(tally.shared) + "件あり、その板は書き戻しできません。");
    }
    if (tally.noNewGeneration) {
        addLine("バックアップフォルダ (001～003) は前回のまま残してあります。");
    }
    // The folders not removed always come last, after every finding.
    return WithNotRemoved(std::move(text), notRemoved);
}

std::string MissingSourceMessage(const std::string& sourceFolder) {
    std::string text = "書き戻し元のフォルダが見つかりません。\r\n(";
    text += sourceFolder;
    text += ")\r\n"
            "書き戻し作業を中止します。\r\n"
            "\r\n"
            "設定(T)→書き戻し元のフォルダ(S) で、別のフォルダを選択してみてください\r\n"
            "(※消失した\\003フォルダは、次のバックアップ時に自動で作成されます)";
    return text;
}

std::string RestoreReport(int errors, int total, const std::vector<std::string>& notRemoved) {
    return WithNotRemoved(CountReport("全てを書き戻しできませんでした。", errors, total),
                          notRemoved);
}

std::string NotRemovedNote(const std::vector<std::string>& folders) {
    if (folders.empty()) {
        return {};
    }
    // Each folder goes on its own line, indented with a full-width space under the heading.
    std::string text = kNotRemovedHeading;
    for (const std::string& folder : folders) {
        text += "\r\n　";
        text += folder;
    }
    return text;
}

std::string WithNotRemoved(std::string message, const std::vector<std::string>& folders) {
    // With no folders the message comes back unchanged, with no trailing blank line.
    if (!folders.empty()) {
        message += "\r\n\r\n";
        message += NotRemovedNote(folders);
    }
    return message;
}

std::string NotKeptMessage(const std::string& path) {
    return "書き戻しを取り消せるように書き戻す前のファイルを保存できませんでした。\r\n(" + path +
           ")\r\n書き戻し作業を中止します。スレッド一覧は書き換えていません。";
}

std::string UndoReport(const UndoTallyReport& tally) {
    // A list left alone is not put back: it counts with the errors, and a line says why.
    std::string text = CountReport("全ての書き戻しを取り消すことはできませんでした。",
                                   tally.failed + tally.changed + tally.infoLeft, tally.total);
    if (tally.changed > 0) {
        text += "\r\n\r\n書き戻しの後で Quillby が書き換えたスレッド一覧が" +
                std::to_string(tally.changed) + "件あったため、その板はそのまま残してあります。";
    }
    if (tally.infoLeft > 0) {
        text += "\r\n\r\n書き戻しの後で Quillby が subject.inf だけを書き換えた板が" +
                std::to_string(tally.infoLeft) +
                "件ありました。その板のスレッド一覧は元に戻し、subject.inf は Quillby "
                "が書いたまま残してあります。";
    }
    return text;
}

std::string UndoNotStartedMessage(const std::string& path) {
    return "書き戻しの取り消しを始められませんでした。\r\n(" + path +
           ")\r\nスレッド一覧は書き換えていません。";
}

std::string RestoreStoppedReport(int errors, int tried, int total) {
    // Three counts come from two differences: total 10, tried 4 and errors 1 give 3 written back,
    // 1 failed and 6 not written back.
    return "書き戻しを中止しました。\r\n\r\n書き戻した板 ：\t" + std::to_string(tried - errors) +
           "件\r\n失敗した板 ：\t" + std::to_string(errors) + "件\r\n書き戻していない板 ：\t" +
           std::to_string(total - tried) +
           "件\r\n\r\n書き戻した板は「編集」の「書き戻しを元に戻す」で元に戻せます。";
}

} // namespace stashkit
