/*
 * Moves an info file's DateTime back a year. BackdateInfoFile reads the file and passes it to
 * BackdateInfoText, which splits it into lines, finds the single datetime key, backdates its value
 * and rebuilds the text. BackdateInfoFile then writes the new text back. A file that cannot be
 * read or written, or a value that is no date, raises an error; a missing or repeated key gives
 * false.
 */
#include "backup/info_file.hpp"

#include "backup/run_messages.hpp"
#include "platform/app_error.hpp"
#include "platform/date_text.hpp"
#include "platform/sjis_path.hpp"

#include <vector>

namespace stashkit {

namespace {

// A CR LF pair ends one line, not two. A last line without an ending is kept, and a trailing
// ending adds no empty line: "a\r\nb\rc" gives a, b and c, and "a\n\n" gives "a" and "".
std::vector<std::string_view> SplitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') {
            continue;
        }
        lines.push_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    if (start < bytes.size()) {
        lines.push_back(bytes.substr(start));
    }
    return lines;
}

// The text before the first "=", blanks and all; nothing when the line has none.
std::string_view KeyOf(std::string_view line) {
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : line.substr(0, equals);
}

AppError NotADateError(std::string_view value) {
    std::string text = "'";
    text += value;
    text += "' は日付または時刻ではありません";
    return AppError(text);
}

} // namespace

BackdatedInfo BackdateInfoText(std::string_view bytes, DateFormats& formats) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    std::size_t keyLine = lines.size();
    // Every matching line is counted, so a repeated key is refused rather than the first or last
    // being used.
    int keys = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (EqualsIgnoreCase(KeyOf(lines[i]), "datetime")) {
            keyLine = i;
            ++keys;
        }
    }
    if (keys != 1) {
        return {BackdatedInfo::Outcome::KeyCount, {}};
    }
    // The value starts just after the first "="; the key's own spelling and blanks are replaced by
    // "DateTime=" below.
    const std::string_view value = lines[keyLine].substr(KeyOf(lines[keyLine]).size() + 1);
    const std::optional<DateTime> date = ParseDateTimeText(value, formats);
    // A value that does not parse and a date in the year 1 both end as NotADate.
    const std::optional<DateTime> earlier = date ? OneYearEarlier(*date) : std::nullopt;
    if (!earlier) {
        return {BackdatedInfo::Outcome::NotADate, std::string(value)};
    }

    std::string text;
    text.reserve(bytes.size() + 2 * lines.size() + 8);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == keyLine) {
            text += "DateTime=";
            text += FixedDateTimeText(*earlier, formats);
        } else {
            text += lines[i];
        }
        text += "\r\n";
    }
    return {BackdatedInfo::Outcome::Backdated, std::move(text)};
}

std::optional<DateTime> OneYearEarlier(const DateTime& value) {
    if (value.Year <= 1) {
        return std::nullopt;
    }
    DateTime earlier = value;
    --earlier.Year;
    // For 29 February 2024 the year becomes 2023, whose February has 28 days, so Day becomes 28.
    const int lastDay = DaysInMonth(earlier.Year, earlier.Month);
    if (earlier.Day > lastDay) {
        earlier.Day = lastDay;
    }
    return earlier;
}

bool BackdateInfoFile(FileSystem& files, DateFormats& formats, const std::string& threadListPath) {
    const std::string infoPath = ChangeFileExt(threadListPath, ".inf");
    const ReadResult read = files.ReadFile(infoPath);
    if (read.status != ReadResult::Status::Ok) {
        throw CannotOpenError(infoPath);
    }
    const BackdatedInfo info = BackdateInfoText(read.bytes, formats);
    switch (info.outcome) {
    case BackdatedInfo::Outcome::KeyCount:
        return false;
    case BackdatedInfo::Outcome::NotADate:
        throw NotADateError(info.text);
    case BackdatedInfo::Outcome::Backdated:
        break;
    }
    if (files.ReplaceFile(infoPath, info.text) != 0) {
        throw CannotCreateError(infoPath);
    }
    return true;
}

} // namespace stashkit
