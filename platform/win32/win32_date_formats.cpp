#include "platform/win32/win32_date_formats.hpp"

#include "platform/win32/encoding.hpp"

#include "platform/win32/win32_api.hpp"

namespace stashkit {
namespace {

SYSTEMTIME ToSystemTime(const DateTime& value) {
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(value.Year);
    time.wMonth = static_cast<WORD>(value.Month);
    time.wDay = static_cast<WORD>(value.Day);
    time.wHour = static_cast<WORD>(value.Hour);
    time.wMinute = static_cast<WORD>(value.Minute);
    time.wSecond = static_cast<WORD>(value.Second);
    return time;
}

// The format functions report the length they need, the terminating NUL included, when
// given no buffer; 0 means the value or the locale's form was refused.
template <typename Format> std::string Formatted(Format format) {
    const int needed = format(nullptr, 0);
    if (needed <= 0) {
        return {};
    }
    std::wstring buffer(static_cast<std::size_t>(needed), L'\0');
    const int written = format(buffer.data(), needed);
    buffer.resize(written > 0 ? static_cast<std::size_t>(written - 1) : 0);
    return ToSjis(buffer);
}

} // namespace

std::string Win32DateFormats::ShortDate(const DateTime& value) {
    const SYSTEMTIME time = ToSystemTime(value);
    return Formatted([&](LPWSTR buffer, int size) {
        return GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, buffer, size);
    });
}

std::string Win32DateFormats::LongTime(const DateTime& value) {
    const SYSTEMTIME time = ToSystemTime(value);
    return Formatted([&](LPWSTR buffer, int size) {
        return GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, buffer, size);
    });
}

// TODO(adapter): read from the locale.
std::string Win32DateFormats::DateSeparator() {
    return "/";
}

std::string Win32DateFormats::TimeSeparator() {
    return ":";
}

DateOrder Win32DateFormats::Order() {
    return DateOrder::YearMonthDay;
}

} // namespace stashkit
