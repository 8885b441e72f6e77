#pragma once
// Dates and times written as text in the user's date and time form, both ways.

#include "platform/date_formats.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace stashkit {

// Reads a date in the user's order and with the user's separators, optionally followed by
// blanks and a time of hours and minutes, with or without seconds, e.g. "2004/02/29 10:00:00",
// "2004/2/29 9:05" or "2004/02/29". The time may be a 12-hour one with the locale's morning
// or afternoon marker before or after it ("2004/02/29 午後 1:05:00", "2/29/2004 1:05 PM").
// Blanks around the whole are ignored; a year of one or two digits lies between 1930 and
// 2029. Nothing when the text is no valid date and time.
std::optional<DateTime> ParseDateTimeText(std::string_view text, DateFormats& formats);

// "yyyy/mm/dd hh:nn:ss" with the user's date and time separators, hours 00 to 23.
std::string FixedDateTimeText(const DateTime& value, DateFormats& formats);

} // namespace stashkit
