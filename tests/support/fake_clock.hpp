#pragma once
// A clock that shows the time it is told, and the date and time forms of a Japanese Windows
// with its default settings (short date yyyy/MM/dd, long time H:mm:ss).

#include "platform/clock.hpp"
#include "platform/date_formats.hpp"

#include <cstdio>
#include <optional>
#include <ostream>

namespace stashkit {

// Lets GoogleTest show a date and time in its failure messages.
inline void PrintTo(const DateTime& value, std::ostream* out) {
    *out << value.Year << '-' << value.Month << '-' << value.Day << ' ' << value.Hour << ':'
         << value.Minute << ':' << value.Second;
}

} // namespace stashkit

namespace stashkit::testing {

class FixedClock : public Clock {
public:
    DateTime now{2026, 12, 17, 9, 5, 8};

    DateTime Now() override { return now; }
};

class FakeDateFormats : public DateFormats {
public:
    std::string ShortDate(const DateTime& value) override {
        char text[32];
        std::snprintf(text, sizeof text, "%04d/%02d/%02d", value.Year, value.Month, value.Day);
        return text;
    }
    std::string LongTime(const DateTime& value) override {
        char text[32];
        std::snprintf(text, sizeof text, "%d:%02d:%02d", value.Hour, value.Minute, value.Second);
        return text;
    }
    std::string DateSeparator() override { return dateSeparator; }
    std::string TimeSeparator() override { return timeSeparator; }
    DateOrder Order() override { return order; }
    std::string MorningMarker() override { return morningMarker; }
    std::string AfternoonMarker() override { return afternoonMarker; }
    // Only the reading and writing of date texts follow these; the two forms above stay.
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    DateOrder order = DateOrder::YearMonthDay;
    std::string morningMarker = "午前";
    std::string afternoonMarker = "午後";
};

} // namespace stashkit::testing
