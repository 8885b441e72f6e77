// The date-text reader: whatever it accepts is a valid date and time, and every date and time
// it writes reads back as itself, in every order and with any separators.

#include "platform/date_text.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/support/fake_clock.hpp"

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace stashkit;
    FuzzedDataProvider input(data, size);
    testing::FakeDateFormats formats;
    formats.order = input.PickValueInArray(
        {DateOrder::YearMonthDay, DateOrder::MonthDayYear, DateOrder::DayMonthYear});
    formats.dateSeparator = input.PickValueInArray({"/", ".", "-", "年"});
    formats.timeSeparator = input.PickValueInArray({":", ".", "時"});
    formats.morningMarker = input.PickValueInArray({"午前", "AM", ""});
    formats.afternoonMarker = input.PickValueInArray({"午後", "PM", ""});

    DateTime written;
    // Day may reach 31 in any month. IsValidDateTime filters out impossible dates such as 31
    // April, so the round trip runs only on real dates.
    written.Year = input.ConsumeIntegralInRange(1, 9999);
    written.Month = input.ConsumeIntegralInRange(1, 12);
    written.Day = input.ConsumeIntegralInRange(1, 31);
    written.Hour = input.ConsumeIntegralInRange(0, 23);
    written.Minute = input.ConsumeIntegralInRange(0, 59);
    written.Second = input.ConsumeIntegralInRange(0, 59);
    // "." is the only separator offered for both date and time. When it is drawn for both, the
    // round trip is skipped.
    if (IsValidDateTime(written) && formats.dateSeparator != formats.timeSeparator) {
        const std::string text = FixedDateTimeText(written, formats);
        // The text is written in the drawn order and with the drawn separators and markers, and it
        // must parse back to the same six fields.
        const std::optional<DateTime> read = ParseDateTimeText(text, formats);
        FUZZ_CHECK(read.has_value());
        FUZZ_CHECK(read->Year == written.Year && read->Month == written.Month &&
                   read->Day == written.Day && read->Hour == written.Hour &&
                   read->Minute == written.Minute && read->Second == written.Second);
    }

    // The rest of the input is free text. Any date the reader accepts from it must be valid,
    // whether or not the text matches what the writer would produce.
    const std::string text = input.ConsumeRemainingBytesAsString();
    if (const std::optional<DateTime> read = ParseDateTimeText(text, formats)) {
        FUZZ_CHECK(IsValidDateTime(*read));
    }
    return 0;
}
