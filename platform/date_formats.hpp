#pragma once
// The user's date and time forms, as the system's locale settings give them.

#include "platform/date_time.hpp"

#include <optional>
#include <string>

namespace stashkit {

// The order of day, month and year in the user's short date form.
enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

class DateFormats {
public:
    virtual ~DateFormats() = default;
    virtual std::string ShortDate(const DateTime& value) = 0; // the user's short date form
    virtual std::string LongTime(const DateTime& value) = 0;  // the user's long time form
    virtual std::string DateSeparator() = 0;                  // "/" in Japan
    virtual std::string TimeSeparator() = 0;                  // ":" in Japan
    virtual DateOrder Order() = 0;
    // The markers of a 12-hour time: "午前" and "午後" in Japan, "AM" and "PM" in the US.
    virtual std::string MorningMarker() = 0;
    virtual std::string AfternoonMarker() = 0;
};

// The date-time display text: the short date, then one blank and the long time unless the
// time of day is exactly 00:00:00.
std::string DisplayText(DateFormats& formats, const DateTime& value);

} // namespace stashkit
