/*
 * Compiles a user's date or time picture once into a list of elements, then writes any DateTime
 * through it without asking the system. Compile walks the picture byte by byte. A Shift-JIS pair,
 * a quoted run or any other non-letter becomes text, with neighbouring texts merged into one
 * element. A run of one repeated letter becomes a numeric field or a marker, chosen by FieldOf.
 * Any letter, width or quote FieldOf or Compile refuses makes the whole picture fail. OfTime
 * stores the two markers after compiling, and AppendTo reads them for a marker field.
 */
#include "platform/date_pictures.hpp"

#include "platform/sjis_path.hpp"

namespace stashkit {
namespace {

// The field a run of one letter stands for, when its text is certain. Three or more d or M
// name the day or month and g the era, in the system's own words; a year of one, three or
// five letters is written differently by different system versions.
std::optional<DatePicture::Field> FieldOf(char letter, int run, bool time) {
    using Field = DatePicture::Field;
    // One or two letters are the numeric forms, e.g. "d" writes 9 and "dd" writes 09.
    const bool shortRun = run <= 2;
    if (!time) {
        switch (letter) {
        case 'd':
            return shortRun ? std::optional(Field::Day) : std::nullopt;
        case 'M':
            return shortRun ? std::optional(Field::Month) : std::nullopt;
        case 'y':
            // Only "yy" and "yyyy" pass, writing 2004 as "04" or "2004".
            return run == 2 || run == 4 ? std::optional(Field::Year) : std::nullopt;
        default:
            return std::nullopt;
        }
    }
    // In a time picture every field, the marker included, takes one or two letters; "HHH" or "ttt"
    // fails the whole picture.
    if (!shortRun) {
        return std::nullopt;
    }
    switch (letter) {
    case 'h':
        return Field::Hour12;
    case 'H':
        return Field::Hour24;
    case 'm':
        return Field::Minute;
    case 's':
        return Field::Second;
    case 't':
        return Field::Marker;
    default:
        return std::nullopt;
    }
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Collects digits lowest first, pads with zeros up to `width` and copies them back in order. 7
// with width 2 gives "07"; 2004 with width 2 gives "2004", since width is only a minimum.
void AppendNumber(std::string& text, int value, int width) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < static_cast<int>(sizeof digits));
    for (int pad = count; pad < width; ++pad) {
        text += '0';
    }
    while (count > 0) {
        text += digits[--count];
    }
}

// The first character of a Shift-JIS text: one byte, or two after a lead byte.
std::string_view FirstCharacter(std::string_view text) {
    if (text.empty()) {
        return text;
    }
    // A lead byte that is the last byte stands alone, so the result never reaches past the text.
    const bool pair = IsSjisLeadByte(static_cast<unsigned char>(text[0])) && text.size() > 1;
    return text.substr(0, pair ? 2 : 1);
}

} // namespace

std::optional<DatePicture> DatePicture::OfDate(std::string_view picture) {
    return Compile(picture, false);
}

std::optional<DatePicture> DatePicture::OfTime(std::string_view picture,
                                               const std::string& morningMarker,
                                               const std::string& afternoonMarker) {
    std::optional<DatePicture> compiled = Compile(picture, true);
    if (compiled) {
        compiled->morning_ = morningMarker;
        compiled->afternoon_ = afternoonMarker;
    }
    return compiled;
}

std::optional<DatePicture> DatePicture::Compile(std::string_view picture, bool time) {
    DatePicture compiled;
    // Appends to the last element when it is already text, so "yyyy/MM/dd" compiles to five
    // elements: year, "/", month, "/", day.
    auto addText = [&](std::string_view text) {
        if (compiled.elements_.empty() || compiled.elements_.back().field != Field::Text) {
            compiled.elements_.push_back({Field::Text, 0, {}});
        }
        compiled.elements_.back().text += text;
    };
    std::size_t i = 0;
    while (i < picture.size()) {
        const char c = picture[i];
        if (IsSjisLeadByte(static_cast<unsigned char>(c))) {
            // Its second byte may look like a letter ("d" is 0x64) but is none.
            addText(picture.substr(i, 2));
            i += 2;
            continue;
        }
        // The quoted run is copied as text without its quotes. The picture fails on an unclosed
        // quote, an empty pair, or a quote right after the closing one.
        if (c == '\'') {
            const std::size_t close = picture.find('\'', i + 1);
            if (close == std::string_view::npos || close == i + 1 ||
                (close + 1 < picture.size() && picture[close + 1] == '\'')) {
                return std::nullopt;
            }
            addText(picture.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        if (!IsAsciiLetter(c)) {
            addText(picture.substr(i, 1));
            ++i;
            continue;
        }
        // Counts repeats of the same letter: "HH:mm" gives an hour run of 2, the text ":", then a
        // minute run of 2.
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) {
            ++run;
        }
        const std::optional<Field> field = FieldOf(c, static_cast<int>(run), time);
        if (!field) {
            return std::nullopt;
        }
        compiled.elements_.push_back({*field, static_cast<int>(run), {}});
        i += run;
    }
    return compiled;
}

void DatePicture::AppendTo(std::string& text, const DateTime& value) const {
    for (const Element& element : elements_) {
        switch (element.field) {
        case Field::Text:
            text += element.text;
            break;
        case Field::Year:
            // A two-letter year keeps its last two digits, e.g. 1999 writes "99".
            AppendNumber(text, element.width == 2 ? value.Year % 100 : value.Year, element.width);
            break;
        case Field::Month:
            AppendNumber(text, value.Month, element.width);
            break;
        case Field::Day:
            AppendNumber(text, value.Day, element.width);
            break;
        // Hour 0 writes 12, hour 13 writes 1 and hour 12 writes 12.
        case Field::Hour12:
            // 12-hour clocks have no hour 0: midnight and noon are both 12.
            AppendNumber(text, value.Hour % 12 == 0 ? 12 : value.Hour % 12, element.width);
            break;
        case Field::Hour24:
            AppendNumber(text, value.Hour, element.width);
            break;
        case Field::Minute:
            AppendNumber(text, value.Minute, element.width);
            break;
        case Field::Second:
            AppendNumber(text, value.Second, element.width);
            break;
        case Field::Marker: {
            // Hours 0 to 11 take the morning marker and 12 to 23 the afternoon one. A width of 1
            // writes one character, one Shift-JIS pair, so "午前" gives "午".
            const std::string& marker = value.Hour < 12 ? morning_ : afternoon_;
            text += element.width == 1 ? FirstCharacter(marker) : std::string_view(marker);
            break;
        }
        }
    }
}

} // namespace stashkit
