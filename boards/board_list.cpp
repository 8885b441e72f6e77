#include "boards/board_list.hpp"

#include "boards/thread_list_path.hpp"
#include "platform/app_error.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace stashkit {

namespace {

// 1980-01-01 00:00:00, the first time a packed date can hold.
constexpr PackedTime kEpoch = 2162688;

// The times of the thread lists of many rows, one path buffer for them all.
class ThreadListTimes {
public:
    ThreadListTimes(FileSystem& files, const std::string& logDir)
        : files_(files), logDir_(logDir) {}

    PackedTime operator()(const BoardRow& row) {
        return WriteThreadListPath(row, logDir_, path_) ? files_.LastWriteTime(path_) : kNoFile;
    }

private:
    FileSystem& files_;
    const std::string& logDir_;
    std::string path_;
};

PackedTime ParseListTime(const std::string& text) {
    PackedTime value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end) {
        throw AppError("'" + text + "' は整数ではありません");
    }
    return value;
}

// Seconds of the row's thread-list time, or nothing when it has none.
std::optional<std::int64_t> ListSeconds(const BoardRow& row) {
    const std::optional<DateTime> time = UnpackTime(ParseListTime(row.ListTime));
    if (!time) {
        return std::nullopt;
    }
    return SerialSeconds(*time);
}

template <class Predicate> void EraseRows(BoardRows& rows, Predicate&& doomed) {
    rows.erase(std::remove_if(rows.begin(), rows.end(), doomed), rows.end());
}

} // namespace

void DropBoardsWithoutThreadList(BoardRows& rows, FileSystem& files,
                                 const std::string& hostLogDir) {
    ThreadListTimes timeOf(files, hostLogDir);
    // The same test as the reload's: a file whose time no packed date can hold counts as no
    // thread list there, so it must here too.
    EraseRows(rows, [&](const BoardRow& row) { return timeOf(row) == kNoFile; });
}

void ReadThreadListTimes(BoardRows& rows, FileSystem& files, const std::string& hostLogDir) {
    ThreadListTimes timeOf(files, hostLogDir);
    for (BoardRow& row : rows) {
        row.ListTime = std::to_string(timeOf(row));
    }
}

void DropAndReadThreadListTimes(BoardRows& rows, FileSystem& files, const std::string& hostLogDir) {
    ThreadListTimes timeOf(files, hostLogDir);
    EraseRows(rows, [&](BoardRow& row) {
        const PackedTime time = timeOf(row);
        row.ListTime = std::to_string(time);
        return time == kNoFile;
    });
}

void ApplyAgeFilter(BoardRows& rows, int spanMinutes, const DateTime& now) {
    if (spanMinutes == 0) {
        return;
    }
    const std::int64_t limit = SerialSeconds(now) - std::int64_t{spanMinutes} * 60;
    EraseRows(rows, [&](const BoardRow& row) {
        const std::optional<std::int64_t> seconds = ListSeconds(row);
        return !seconds || *seconds < limit;
    });
}

void SortNewestFirst(BoardRows& rows) {
    struct Keyed {
        std::optional<std::int64_t> seconds;
        BoardRow row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (BoardRow& row : rows) {
        std::optional<std::int64_t> seconds = ListSeconds(row);
        keyed.push_back({seconds, std::move(row)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.seconds.value_or(-1) > b.seconds.value_or(-1);
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = std::move(keyed[i].row);
    }
}

void ShowTimesAsText(BoardRows& rows, DateFormats& formats) {
    const DisplayTextWriter displayText(formats);
    for (BoardRow& row : rows) {
        const PackedTime packed = ParseListTime(row.ListTime);
        if (packed == kNoFile) {
            // The thread list went away after the list was filled; that is no error.
            row.ListTime = kNotFound;
            continue;
        }
        const std::optional<DateTime> time = UnpackTime(packed);
        if (!time) {
            throw AppError("日付に変換できない値が渡されました");
        }
        row.ListTime = displayText(*time);
    }
}

void DateMissingThreadListsAtEpoch(BoardRows& rows) {
    const std::string noFile = std::to_string(kNoFile);
    for (BoardRow& row : rows) {
        if (row.ListTime == noFile) {
            row.ListTime = std::to_string(kEpoch);
        }
    }
}

void ShowFaceForEpoch(BoardRows& rows, const std::string& face) {
    for (BoardRow& row : rows) {
        // The midnight date text of 1980-01-01 in the short date forms yyyy/MM/dd and yy/MM/dd.
        if (row.ListTime == "1980/01/01" || row.ListTime == "80/01/01") {
            row.ListTime = face;
        }
    }
}

void CheckSelectedRows(BoardRows& rows) {
    for (BoardRow& row : rows) {
        if (row.Selected) {
            row.Checked = true;
        }
    }
}

void UncheckSelectedRows(BoardRows& rows) {
    for (BoardRow& row : rows) {
        if (row.Selected) {
            row.Checked = false;
        }
    }
}

void UncheckAllRows(BoardRows& rows) {
    for (BoardRow& row : rows) {
        row.Checked = false;
    }
}

std::string BoardCountText(const BoardRows& rows) {
    std::string text = "板数： ";
    text += std::to_string(rows.size());
    return text;
}

std::string BoardCountHint(const BoardRows& rows) {
    std::string hint = "/";
    hint += std::to_string(rows.size());
    return hint;
}

} // namespace stashkit
