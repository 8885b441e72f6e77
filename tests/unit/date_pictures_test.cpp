/*
 * Tests DatePicture, which turns a date or time picture string into something that appends a
 * DateTime as text, and DisplayTextWriter, which writes display text using a DateFormats source.
 * OfDate and OfTime return nullopt for pictures they do not handle. The writer then falls back on
 * the system's text for that part. Fake formats let the tests compare the writer with DisplayText
 * and show which path each part took.
 */
#include "platform/date_formats.hpp"
#include "platform/date_pictures.hpp"
#include "tests/support/fake_clock.hpp"

#include <gtest/gtest.h>

namespace stashkit {
namespace {

// Needs a picture to be present; every caller asserts this before calling.
std::string Applied(const std::optional<DatePicture>& picture, const DateTime& value) {
    std::string text;
    picture->AppendTo(text, value);
    return text;
}

TEST(DatePictureTest, WritesTheNumericDateFields) {
    const struct {
        const char* picture;
        DateTime value;
        const char* text;
    } cases[] = {
        {"yyyy/MM/dd", {2026, 2, 7}, "2026/02/07"},
        {"yyyy/M/d", {2026, 2, 7}, "2026/2/7"},
        {"yy/MM/dd", {2009, 12, 27}, "09/12/27"},
        {"dd.MM.yyyy", {1980, 1, 1}, "01.01.1980"},
        {"M/d/yyyy", {2107, 12, 31}, "12/31/2107"},
        // Quoted text stands as it is, letters and all; Japanese text needs no quotes, even
        // where its second byte looks like a letter ("Ｅ" is 82 64, "d").
        {"yyyy'year'M'month'", {2026, 2, 7}, "2026year2month"},
        {"yyyy年M月d日", {2026, 2, 7}, "2026年2月7日"},
        {"Ｅyyyy", {2026, 2, 7}, "Ｅ2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        const std::optional<DatePicture> picture = DatePicture::OfDate(c.picture);
        ASSERT_TRUE(picture);
        EXPECT_EQ(Applied(picture, c.value), c.text);
    }
}

// "tt" writes the morning or afternoon string passed to OfTime, and "t" writes only its first
// character. The h forms show hour 0 as 12, and noon takes the afternoon string.
TEST(DatePictureTest, WritesTwelveAndTwentyFourHourTimes) {
    const struct {
        const char* picture;
        DateTime value;
        const char* text;
    } cases[] = {
        {"H:mm:ss", {2026, 2, 7, 9, 5, 8}, "9:05:08"},
        {"HH:mm:ss", {2026, 2, 7, 9, 5, 8}, "09:05:08"},
        {"H:m:s", {2026, 2, 7, 23, 5, 8}, "23:5:8"},
        {"tt h:mm:ss", {2026, 2, 7, 0, 0, 2}, "午前 12:00:02"},
        {"tt h:mm:ss", {2026, 2, 7, 11, 59, 58}, "午前 11:59:58"},
        {"tt h:mm:ss", {2026, 2, 7, 12, 0, 0}, "午後 12:00:00"},
        {"hh:mm:ss tt", {2026, 2, 7, 13, 5, 8}, "01:05:08 午後"},
        {"h:mm:ss t", {2026, 2, 7, 13, 5, 8}, "1:05:08 午"},
        {"H'時'mm'分'ss'秒'", {2026, 2, 7, 9, 5, 8}, "9時05分08秒"},
        {"H 'h' mm", {2026, 2, 7, 9, 5, 8}, "9 h 05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        const std::optional<DatePicture> picture = DatePicture::OfTime(c.picture, "午前", "午後");
        ASSERT_TRUE(picture);
        EXPECT_EQ(Applied(picture, c.value), c.text);
    }
}

// Rejected date pictures include names (ddd, MMM, MMMM), eras (gg), unusual year or day lengths, a
// time field, and unbalanced or empty quotes. Rejected time pictures include over-long fields, a
// date field and an empty quote.
TEST(DatePictureTest, LeavesNamesErasAndUnusualFieldsToTheSystem) {
    for (const char* picture :
         {"dddd, MMMM d, yyyy", "ddd yyyy/MM/dd", "yyyy/MMM/dd", "gg y/M/d", "yyy/MM/dd", "y/M/d",
          "yyyyy/MM/dd", "yyyy/MM/dd h:mm", "yyyy''MM", "yyyy'MM", "yyyy/MM/ddd"}) {
        SCOPED_TRACE(picture);
        EXPECT_FALSE(DatePicture::OfDate(picture));
    }
    for (const char* picture : {"HHH:mm:ss", "H:mmm:ss", "ttt H:mm", "H:mm:ss d", "H''mm"}) {
        SCOPED_TRACE(picture);
        EXPECT_FALSE(DatePicture::OfTime(picture, "AM", "PM"));
    }
}

// A fake whose pictures are not the ones its texts follow shows which way each text came.
class ForeignPictureFormats : public testing::FakeDateFormats {
public:
    // The pictures it gives are the test's own fields, not the ones the fake's texts follow, so
    // any output in their form must have come from the pictures.
    std::optional<DisplayPictures> Pictures() override {
        return DisplayPictures{shortDate, longTime, "AM", "PM"};
    }
    std::string shortDate;
    std::string longTime;
};

TEST(DisplayTextWriterTest, GivesTheTextsOfDisplayText) {
    testing::FakeDateFormats formats;
    // With pictures offered and with none, the writer matches DisplayText at midnight, on an odd
    // second and at an ordinary time.
    for (const bool pictures : {true, false}) {
        formats.tellsPictures = pictures;
        const DisplayTextWriter displayText(formats);
        for (const DateTime& value :
             {DateTime{1980, 1, 1, 0, 0, 0}, DateTime{2026, 12, 17, 0, 0, 2},
              DateTime{2026, 12, 17, 9, 5, 8}}) {
            EXPECT_EQ(displayText(value), DisplayText(formats, value));
        }
    }
}

TEST(DisplayTextWriterTest, AsksTheSystemForAFormItCannotApply) {
    ForeignPictureFormats formats;
    formats.shortDate = "dd.MM.yy";
    formats.longTime = "dddd"; // no time picture: the system's long time is asked for
    const DisplayTextWriter displayText(formats);
    // "dd.MM.yy" is applied to the date. "dddd" is rejected, so the time comes from the system's
    // long-time text. At midnight the time is left out.
    EXPECT_EQ(displayText({2026, 12, 17, 9, 5, 8}), "17.12.26 9:05:08");
    EXPECT_EQ(displayText({2026, 12, 17, 0, 0, 0}), "17.12.26");

    formats.shortDate = "MMMM";
    formats.longTime = "tt hh:mm";
    const DisplayTextWriter other(formats);
    // "MMMM" is rejected, so the date comes from the system. "tt hh:mm" is applied using the PM
    // string from Pictures, so 13:05 becomes "PM 01:05".
    EXPECT_EQ(other({2026, 12, 17, 13, 5, 8}), "2026/12/17 PM 01:05");
}

} // namespace
} // namespace stashkit
