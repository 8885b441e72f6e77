#pragma once
// The user's short date and long time pictures ("yyyy/MM/dd", "H:mm:ss", "tt h:mm:ss" ...)
// applied in the program. Asking the system for every one of thousands of rows costs more
// than reading its files' times; the pictures are read once and give the same texts.

#include "platform/date_time.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stashkit {

// The locale's pictures and time markers, as Shift-JIS texts.
struct DisplayPictures {
    std::string shortDate;
    std::string longTime;
    std::string morningMarker;   // "午前" in Japan
    std::string afternoonMarker; // "午後" in Japan
};

class DatePicture {
public:
    // Nothing when the picture holds anything whose text the program does not know for
    // certain to be the system's: names of days, months or eras, unusual field widths, letters
    // outside quotes, doubled or unclosed quotes. The system then writes those texts itself.
    static std::optional<DatePicture> OfDate(std::string_view picture);
    static std::optional<DatePicture> OfTime(std::string_view picture,
                                             const std::string& morningMarker,
                                             const std::string& afternoonMarker);

    void AppendTo(std::string& text, const DateTime& value) const;

    enum class Field { Text, Year, Month, Day, Hour12, Hour24, Minute, Second, Marker };

private:
    struct Element {
        Field field;
        int width; // the digits at least; for a marker 1 for its first character, 2 for all
        std::string text;
    };
    static std::optional<DatePicture> Compile(std::string_view picture, bool time);

    std::vector<Element> elements_;
    std::string morning_;
    std::string afternoon_;
};

} // namespace stashkit
