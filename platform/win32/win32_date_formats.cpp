/*
 * Formats dates and times through the Windows locale functions for a chosen LCID and returns them
 * as Shift-JIS strings. Each call first asks for the size needed, then formats into a buffer of
 * exactly that size. DateTime values go through a SYSTEMTIME. Settings the locale does not give
 * fall back to fixed separators or to year-first order.
 */
#include "platform/win32/win32_date_formats.hpp"

#include "platform/win32/encoding.hpp"

#include "platform/win32/win32_api.hpp"

namespace stashkit {

SYSTEMTIME ToSystemTime(const DateTime& value) {
    // Zero-initialised, so milliseconds and the weekday stay 0; each field is cast to WORD as it
    // stands.
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(value.Year);
    time.wMonth = static_cast<WORD>(value.Month);
    time.wDay = static_cast<WORD>(value.Day);
    time.wHour = static_cast<WORD>(value.Hour);
    time.wMinute = static_cast<WORD>(value.Minute);
    time.wSecond = static_cast<WORD>(value.Second);
    return time;
}

namespace {

// The format functions report the length they need, the terminating NUL included, when
// given no buffer; 0 means the value or the locale's form was refused.
template <typename Format> std::wstring FormattedWide(Format format) {
    const int needed = format(nullptr, 0);
    if (needed <= 0) {
        return {};
    }
    std::wstring buffer(static_cast<std::size_t>(needed), L'\0');
    const int written = format(buffer.data(), needed);
    // The written count includes the NUL: a count of 9 keeps 8 characters. A failed second call
    // leaves an empty string.
    buffer.resize(written > 0 ? static_cast<std::size_t>(written - 1) : 0);
    return buffer;
}

template <typename Format> std::string Formatted(Format format) {
    // The W functions give UTF-16; the text is converted to Shift-JIS only after formatting.
    return ToSjis(FormattedWide(format));
}

// One of the locale's settings as UTF-16; empty when the locale does not tell it.
std::wstring LocaleWide(LCID locale, LCTYPE item) {
    return FormattedWide(
        [&](LPWSTR buffer, int size) { return GetLocaleInfoW(locale, item, buffer, size); });
}

std::string LocaleText(LCID locale, LCTYPE item) {
    return ToSjis(LocaleWide(locale, item));
}

} // namespace

std::string Win32DateFormats::ShortDate(const DateTime& value) {
    const SYSTEMTIME time = ToSystemTime(value);
    return Formatted([&](LPWSTR buffer, int size) {
        return GetDateFormatW(locale_, DATE_SHORTDATE, &time, nullptr, buffer, size);
    });
}

std::string Win32DateFormats::LongTime(const DateTime& value) {
    const SYSTEMTIME time = ToSystemTime(value);
    return Formatted([&](LPWSTR buffer, int size) {
        return GetTimeFormatW(locale_, 0, &time, nullptr, buffer, size);
    });
}

std::string Win32DateFormats::DateSeparator() {
    const std::string separator = LocaleText(locale_, LOCALE_SDATE);
    // An empty answer, when the locale lacks or refuses the item, gives "/".
    return separator.empty() ? "/" : separator;
}

std::string Win32DateFormats::TimeSeparator() {
    const std::string separator = LocaleText(locale_, LOCALE_STIME);
    return separator.empty() ? ":" : separator;
}

DateOrder Win32DateFormats::Order() {
    // LOCALE_IDATE answers "0" for month-day-year and "1" for day-month-year. Any other answer,
    // including empty, is taken as year first.
    const std::string order = LocaleText(locale_, LOCALE_IDATE);
    if (order == "0") {
        return DateOrder::MonthDayYear;
    }
    if (order == "1") {
        return DateOrder::DayMonthYear;
    }
    return DateOrder::YearMonthDay;
}

std::string Win32DateFormats::MorningMarker() {
    // Unlike the separators, the markers have no fallback: an empty answer is returned as it is.
    return LocaleText(locale_, LOCALE_S1159);
}

std::string Win32DateFormats::AfternoonMarker() {
    return LocaleText(locale_, LOCALE_S2359);
}

} // namespace stashkit
