#pragma once
// The user's short date and long time forms from the system's locale settings.

#include "platform/date_formats.hpp"

#include "platform/win32/win32_api.hpp"

namespace stashkit {

// A date and time as the system's date and time functions take it.
SYSTEMTIME ToSystemTime(const DateTime& value);

class Win32DateFormats : public DateFormats {
public:
    // The program uses the user's settings; a fixed locale lets tests see other forms.
    explicit Win32DateFormats(LCID locale = LOCALE_USER_DEFAULT) : locale_(locale) {}

    std::string ShortDate(const DateTime& value) override;
    std::string LongTime(const DateTime& value) override;
    std::string DateSeparator() override;
    std::string TimeSeparator() override;
    DateOrder Order() override;
    std::string MorningMarker() override;
    std::string AfternoonMarker() override;

private:
    LCID locale_;
};

} // namespace stashkit
