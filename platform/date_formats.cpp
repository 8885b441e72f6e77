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

DisplayTextWriter::DisplayTextWriter(DateFormats& formats) : formats_(formats) {
    if (const std::optional<DisplayPictures> pictures = formats.Pictures()) {
        date_ = DatePicture::OfDate(pictures->shortDate);
        time_ = DatePicture::OfTime(pictures->longTime, pictures->morningMarker,
                                    pictures->afternoonMarker);
    }
}

std::string DisplayTextWriter::operator()(const DateTime& value) const {
    std::string text;
    if (date_) {
        date_->AppendTo(text, value);
    } else {
        text = formats_.ShortDate(value);
    }
    if (!IsMidnight(value)) {
        text += ' ';
        if (time_) {
            time_->AppendTo(text, value);
        } else {
            text += formats_.LongTime(value);
        }
    }
    return text;
}

} // namespace stashkit
