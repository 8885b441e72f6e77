#pragma once
// A board's info file "subject.inf" beside its restored thread list. Its DateTime is moved
// back a year so that Quillby reads the restored list afresh instead of trusting its cache.

#include "platform/date_formats.hpp"
#include "platform/file_system.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace stashkit {

struct BackdatedInfo {
    enum class Outcome {
        Backdated, // `text` is the new file
        KeyCount,  // not exactly one DateTime key
        NotADate,  // `text` is the key's value, which is no date and time
    };
    Outcome outcome = Outcome::Backdated;
    std::string text;
};

// The info file's lines (ended by CR LF, a lone CR or a lone LF) with the one line whose key
// is "datetime" in any case rewritten as "DateTime=" and its date a year earlier; every line
// is ended by CR LF.
BackdatedInfo BackdateInfoText(std::string_view bytes, DateFormats& formats);

// The same month and day a year earlier, the time kept; 29 February becomes the 28th.
// Nothing before the year 1.
std::optional<DateTime> OneYearEarlier(const DateTime& value);

// Rewrites the info file of the thread list at `threadListPath`. False when the key is not
// there exactly once; an info file that cannot be read or written, or a value that is no date,
// raises its error.
bool BackdateInfoFile(FileSystem& files, DateFormats& formats, const std::string& threadListPath);

} // namespace stashkit
