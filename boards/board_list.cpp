/*
 * Filters, dates, sorts and ticks board rows by the last-write time of each board's thread list.
 * ThreadListTimes asks the file system for that time and gives kNoFile when the row yields no
 * thread-list path. The drop and read functions test or store it in ListTime. ApplyAgeFilter and
 * SortNewestFirst use only the stored ListTime, so a read must come before them.
 */
#include "boards/board_list.hpp"

#include "boards/thread_list_path.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace stashkit {

namespace {

// The times of the thread lists of many rows, one path buffer for them all.
class ThreadListTimes {
public:
    // Keeps a reference to logDir, so the string must outlive the object; path_ is rewritten for
    // each row instead of being built anew.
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

// Seconds of the row's thread-list time, or nothing when it has none.
std::optional<std::int64_t> ListSeconds(const BoardRow& row) {
    const std::optional<DateTime> time = UnpackTime(row.ListTime.value_or(kNoFile));
    if (!time) {
        return std::nullopt;
    }
    return SerialSeconds(*time);
}

// A packed time read unsigned orders as the time itself; a row without one sorts below all.
std::int64_t NewestFirstKey(const BoardRow& row) {
    const PackedTime packed = row.ListTime.value_or(kNoFile);
    return UnpackTime(packed) ? std::int64_t{static_cast<std::uint32_t>(packed)} : -1;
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
        row.ListTime = timeOf(row);
    }
}

void DropAndReadThreadListTimes(BoardRows& rows, FileSystem& files, const std::string& hostLogDir) {
    ThreadListTimes timeOf(files, hostLogDir);
    // remove_if calls the predicate once per row, so each row's time is stored as it is tested,
    // and the rows that stay keep it when they are moved into place.
    EraseRows(rows, [&](BoardRow& row) {
        row.ListTime = timeOf(row);
        return row.ListTime == kNoFile;
    });
}

void ApplyAgeFilter(BoardRows& rows, int spanMinutes, const DateTime& now) {
    if (spanMinutes == 0) {
        return;
    }
    // The product is taken in 64 bits. With spanMinutes 30, limit is now minus 1800 seconds: a
    // list written 29 minutes ago stays, while one written 31 minutes ago goes, as does a row
    // without a time.
    const std::int64_t limit = SerialSeconds(now) - std::int64_t{spanMinutes} * 60;
    EraseRows(rows, [&](const BoardRow& row) {
        const std::optional<std::int64_t> seconds = ListSeconds(row);
        return !seconds || *seconds < limit;
    });
}

void SortNewestFirst(BoardRows& rows) {
    struct Keyed {
        std::int64_t key;
        BoardRow row;
    };
    // Each key is computed once per row instead of in every comparison; the stable sort keeps rows
    // of equal time in their earlier order, and the rows are moved back into the same vector.
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (BoardRow& row : rows) {
        const std::int64_t key = NewestFirstKey(row);
        keyed.push_back({key, std::move(row)});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key > b.key; });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = std::move(keyed[i].row);
    }
}

void DateMissingThreadListsAtEpoch(BoardRows& rows) {
    for (BoardRow& row : rows) {
        // Only rows whose time is kNoFile change; a row with no stored time keeps its empty
        // optional.
        if (row.ListTime == kNoFile) {
            row.ListTime = kEpoch;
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
