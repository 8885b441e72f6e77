#pragma once
// The user's short date and long time forms from the system's locale settings.

#include "platform/date_formats.hpp"

namespace stashkit {

class Win32DateFormats : public DateFormats {
public:
    std::string ShortDate(const DateTime& value) override;
    std::string LongTime(const DateTime& value) override;
    std::string DateSeparator() override;
    std::string TimeSeparator() override;
    DateOrder Order() override;
};

} // namespace stashkit
