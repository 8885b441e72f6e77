#include "platform/date_text.hpp"

#include "platform/sjis_path.hpp"

#include <array>
#include <cstdio>

namespace stashkit {

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // A run of up to `maxDigits` decimal digits; the count read goes to `digits`.
    std::optional<int> Number(int maxDigits, int* digits = nullptr) {
        int value = 0;
        int count = 0;
        while (count < maxDigits && pos_ < text_.size() && text_[pos_] >= '0' &&
               text_[pos_] <= '9') {
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
            ++count;
        }
        if (digits != nullptr) {
            *digits = count;
        }
        if (count == 0 || (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')) {
            return std::nullopt;
        }
        return value;
    }

    bool Literal(std::string_view expected) {
        if (expected.empty() || text_.substr(pos_, expected.size()) != expected) {
            return false;
        }
        pos_ += expected.size();
        return true;
    }

    // Skips blanks; true when at least one was there.
    bool Blanks() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] == ' ') {
            ++pos_;
        }
        return pos_ != start;
    }

    // A word such as "PM" in any letter case.
    bool Word(std::string_view expected) {
        if (expected.empty() || !EqualsIgnoreCase(text_.substr(pos_, expected.size()), expected)) {
            return false;
        }
        pos_ += expected.size();
        return true;
    }

    bool AtEnd() const { return pos_ == text_.size(); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

enum class HalfDay { Morning, Afternoon };

std::optional<HalfDay> ReadHalfDay(Reader& reader, DateFormats& formats) {
    if (reader.Word(formats.MorningMarker())) {
        return HalfDay::Morning;
    }
    if (reader.Word(formats.AfternoonMarker())) {
        return HalfDay::Afternoon;
    }
    return std::nullopt;
}

// 12 AM is midnight and 12 PM noon; a 12-hour clock has no hour 0 or 13.
std::optional<int> DayHour(int hour, std::optional<HalfDay> half) {
    if (!half) {
        return hour;
    }
    if (hour < 1 || hour > 12) {
        return std::nullopt;
    }
    return hour % 12 + (*half == HalfDay::Afternoon ? 12 : 0);
}

int FullYear(int year, int digits) {
    if (digits > 2) {
        return year;
    }
    return year < 30 ? 2000 + year : 1900 + year;
}

// Where the year, month and day stand among a date's three fields, by DateOrder.
struct FieldPlaces {
    std::size_t year;
    std::size_t month;
    std::size_t day;
};
constexpr std::array<FieldPlaces, 3> kFieldPlaces{{
    {2, 0, 1}, // MonthDayYear
    {2, 1, 0}, // DayMonthYear
    {0, 1, 2}, // YearMonthDay
}};
static_assert(static_cast<int>(DateOrder::MonthDayYear) == 0 &&
              static_cast<int>(DateOrder::DayMonthYear) == 1 &&
              static_cast<int>(DateOrder::YearMonthDay) == 2);

// The three fields of the date, in the user's order and with the user's separator.
std::optional<DateTime> ReadDate(Reader& reader, DateFormats& formats) {
    const std::string separator = formats.DateSeparator();
    std::array<int, 3> fields{};
    std::array<int, 3> digits{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0 && !reader.Literal(separator)) {
            return std::nullopt;
        }
        const std::optional<int> number = reader.Number(4, &digits[i]);
        if (!number) {
            return std::nullopt;
        }
        fields[i] = *number;
    }
    // A first field of more than two digits is a year, whatever the user's order: the form
    // that FixedDateTimeText writes must read back on every system.
    const DateOrder order = digits[0] > 2 ? DateOrder::YearMonthDay : formats.Order();
    const FieldPlaces& at = kFieldPlaces[static_cast<std::size_t>(order)];
    DateTime value;
    value.Year = FullYear(fields[at.year], digits[at.year]);
    value.Month = fields[at.month];
    value.Day = fields[at.day];
    return value;
}

// Hours and minutes, with or without seconds, with the locale's morning or afternoon marker
// before or after them, up to the end of the text.
bool ReadTime(Reader& reader, DateFormats& formats, DateTime& value) {
    const std::string separator = formats.TimeSeparator();
    std::optional<HalfDay> half = ReadHalfDay(reader, formats);
    if (half) {
        reader.Blanks();
    }
    const std::optional<int> hour = reader.Number(2);
    if (!hour || !reader.Literal(separator)) {
        return false;
    }
    const std::optional<int> minute = reader.Number(2);
    if (!minute) {
        return false;
    }
    value.Minute = *minute;
    if (reader.Literal(separator)) {
        const std::optional<int> second = reader.Number(2);
        if (!second) {
            return false;
        }
        value.Second = *second;
    }
    reader.Blanks();
    if (!half) {
        half = ReadHalfDay(reader, formats);
        reader.Blanks();
    }
    const std::optional<int> dayHour = DayHour(*hour, half);
    if (!dayHour) {
        return false;
    }
    value.Hour = *dayHour;
    return reader.AtEnd();
}

} // namespace

std::optional<DateTime> ParseDateTimeText(std::string_view text, DateFormats& formats) {
    Reader reader(text);
    reader.Blanks();
    std::optional<DateTime> value = ReadDate(reader, formats);
    if (!value) {
        return std::nullopt;
    }
    const bool blank = reader.Blanks();
    if (!reader.AtEnd() && (!blank || !ReadTime(reader, formats, *value))) {
        return std::nullopt;
    }
    if (!IsValidDateTime(*value)) {
        return std::nullopt;
    }
    return value;
}

std::string FixedDateTimeText(const DateTime& value, DateFormats& formats) {
    const std::string dateSeparator = formats.DateSeparator();
    const std::string timeSeparator = formats.TimeSeparator();
    char year[8];
    char twoDigits[5][4];
    std::snprintf(year, sizeof year, "%04d", value.Year);
    const int parts[] = {value.Month, value.Day, value.Hour, value.Minute, value.Second};
    for (std::size_t i = 0; i < 5; ++i) {
        std::snprintf(twoDigits[i], sizeof twoDigits[i], "%02d", parts[i]);
    }
    std::string text = year;
    text += dateSeparator;
    text += twoDigits[0];
    text += dateSeparator;
    text += twoDigits[1];
    text += ' ';
    text += twoDigits[2];
    text += timeSeparator;
    text += twoDigits[3];
    text += timeSeparator;
    text += twoDigits[4];
    return text;
}

} // namespace stashkit
