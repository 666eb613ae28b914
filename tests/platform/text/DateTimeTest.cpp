// Day-count dates and their text forms.
#include "text/DateTime.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Treats a moment as a double: whole days from 30 December 1899, plus the fraction of the day. The
// tests build such counts from fields, take them apart, write them through patterns and read them
// back from text.
TEST(DayCount, EncodesFromTheEpoch) {
    EXPECT_EQ(text::encodeDate(1899, 12, 30), 0);
    EXPECT_EQ(text::encodeDate(1900, 1, 1), 2);
    EXPECT_EQ(text::encodeDate(2024, 2, 29), 45351);
    // An impossible date throws and doesn't roll over to 1 March.
    EXPECT_THROW(text::encodeDate(2023, 2, 29), std::invalid_argument);
    EXPECT_THROW(text::encodeTime(24, 0, 0), std::invalid_argument);
}

TEST(DayCount, DecodesDateAndTimeAlsoBeforeTheEpoch) {
    int y, m, d, h, n, s, z;
    text::decodeDate(45351.75, y, m, d);
    text::decodeTime(45351.75, h, n, s, z);
    EXPECT_EQ((std::vector<int>{y, m, d, h, n, s, z}), (std::vector<int>{2024, 2, 29, 18, 0, 0, 0}));
    // Before the epoch the fraction still counts forward from midnight: -1.25 is day -1 at 06:00.
    // Rounding down to -2 and adding 0.75 would give the wrong day and 18:00.
    text::decodeDate(-1.25, y, m, d);
    text::decodeTime(-1.25, h, n, s, z);
    EXPECT_EQ((std::vector<int>{y, m, d, h, n}), (std::vector<int>{1899, 12, 29, 6, 0}));
    EXPECT_EQ(text::fromQDateTime(text::toQDateTime(45351.5)), 45351.5);
}

TEST(DateText, PatternsOfTheOriginalPlatform) {
    // One-digit fields and 42 milliseconds make the padding visible: d gives 9, dd gives 09 and
    // zzz gives 042.
    const double t = text::encodeDate(2024, 2, 9) + text::encodeTime(7, 5, 3, 42);
    const std::pair<const char*, const char*> cases[] = {
        {"dd/mm/yyyy", "09/02/2024"},
        {"dd/mm/yyyy hh:nn:ss", "09/02/2024 07:05:03"},
        {"d/m/yy", "9/2/24"},
        {"hh:mm", "07:05"}, // m after h is minutes
        {"h'h'n", "7h5"},
        {"yyyymmdd", "20240209"},
        {"dd 'de' mmmm", "09 de fevereiro"},
        {"ddd", "sex"},
        {"hh:nn:ss.zzz", "07:05:03.042"},
    };
    for (const auto& [format, expected] : cases)
        EXPECT_EQ(text::formatDateTime(QString::fromUtf8(format), t).toStdString(), expected) << format;
    EXPECT_EQ(text::dateToStr(t), "09/02/2024");
    // At midnight the time part is left out.
    EXPECT_EQ(text::dateTimeToStr(text::encodeDate(2024, 2, 9)), "09/02/2024");
}

TEST(DateText, FollowsTheProcessShortDateFormat) {
    text::FormatSettings fs;
    fs.shortDateFormat = "yyyy/mm/dd";
    // The slash in a pattern stands for the separator set here, so dashes are written.
    fs.dateSeparator = '-';
    EXPECT_EQ(text::dateToStr(45351, fs), "2024-02-29");
}

TEST(DateText, ReadsDatesInTheShortFormatOrder) {
    double d = -1;
    ASSERT_TRUE(text::tryStrToDate("29/02/2024", d));
    EXPECT_EQ(d, 45351);
    EXPECT_FALSE(text::tryStrToDate("30/02/2024", d));
    EXPECT_FALSE(text::tryStrToDate("29-02-2024", d));
    EXPECT_FALSE(text::tryStrToDate("", d));
}

} // namespace
