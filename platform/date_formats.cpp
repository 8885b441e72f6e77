/*
 * Joins the short date with a blank and the long time, leaving the time out at exactly midnight.
 */
#include "platform/date_formats.hpp"

namespace stashkit {

std::string DisplayText(DateFormats& formats, const DateTime& value) {
    std::string text = formats.ShortDate(value);
    if (!IsMidnight(value)) {
        text += ' ';
        text += formats.LongTime(value);
    }
    return text;
}

} // namespace stashkit
