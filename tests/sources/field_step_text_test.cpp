// The texts the size and date steps write, at the edges where their arithmetic
// could drift from what the C library writes: unit boundaries and rounding, leap
// years, days past a month's end, zones with half hours and daylight saving.
#include <gtest/gtest.h>

#include <time.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "sources/field_steps.h"
#include "support/scoped_time_zone.h"

namespace orvanix {
namespace {

TEST(SizeText, UnitBoundariesRoundingAndOutsizedCounts) {
    const std::pair<const char*, const char*> cases[] = {
        {"1023.994", "1023.99 B"},
        {"1023.995", "1024 B"},
        {"1048570", "1023.99 KB"},
        {"1048575", "1024 KB"},
        {"1048576", "1 MB"},
        {"1073741823", "1024 MB"},
        {"1125899906842624", "1 PB"},
        {"1152921504606846976", "1024 PB"},
        // Halves as the double holds them: 0.015 is a little under, 0.025 over.
        {"0.005", "0.01 B"},
        {"0.015", "0.01 B"},
        {"0.025", "0.03 B"},
        {"0.125", "0.12 B"},
        {"-0", "-0 B"},
        {"1e30", "888178419700125.25 PB"},
        // Past petabytes the number is cut at 47 bytes.
        {"1e300", "88817841970012527897250032467406222087943897235 PB"},
        {"1.7976931348623157e308", "15966722476277756720588689607938480179256274695 PB"},
        {"inf", "inf PB"},
        {"nan", "nan B"},
        {"-nan", "-nan B"},
    };
    for (const auto& [bytes, shown] : cases) EXPECT_EQ(sizeFromBytes(bytes), shown) << bytes;
    EXPECT_EQ(sizeFromText("1023.995 MiB"), "1024 MB");
    EXPECT_EQ(sizeFromText("999.999 GB"), "1000 GB");
    EXPECT_EQ(sizeFromText("1e300 PB"), "inf PB");
}

// What "%.2f" writes, as sizes were first shown.
std::string printedSize(double value) {
    constexpr const char* kUnits[] = {"B", "KB", "MB", "GB", "TB", "PB"};
    std::size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(kUnits)) {
        value /= 1024;
        ++unit;
    }
    std::array<char, 48> shown{};
    std::snprintf(shown.data(), shown.size(), "%.2f", value);
    std::string number(shown.data());
    while (number.back() == '0') number.pop_back();
    if (number.back() == '.') number.pop_back();
    return number + " " + kUnits[unit];
}

// Sizes whose hundredths fall on or beside a half, where rounding could go either
// way, in bytes and in gigabytes.
TEST(SizeText, RoundsHalvesAsPrintfDoes) {
    for (int k = 0; k < 102400; k += 3) {
        const double tie = (k + 0.5) / 100;
        for (const double value : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 2000.0),
                                   tie * 1024 * 1024 * 1024}) {
            std::array<char, 64> text{};
            const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
            const std::string bytes(text.data(), written.ptr);
            ASSERT_EQ(sizeFromBytes(bytes), printedSize(value)) << bytes;
        }
    }
}

struct DateCase {
    const char* zone;
    const char* when;
    const char* format;
    const char* shown;
};

TEST(DateText, CalendarEdgesAcrossZones) {
    constexpr const char* kEastern = "EST5EDT,M3.2.0,M11.1.0";
    const DateCase cases[] = {
        {"CST-8", "Thu, 29 Feb 2024 23:30:00 +0000", "%Y-%m-%d %H:%M:%S", "2024-03-01 07:30:00"},
        {"NPT-5:45", "Thu, 29 Feb 2024 23:30:00 +0000", "%Y-%m-%d %H:%M:%S", "2024-03-01 05:15:00"},
        {kEastern, "Thu, 29 Feb 2024 23:30:00 +0000", "%Y-%m-%d %H:%M:%S", "2024-02-29 18:30:00"},
        {"CST-8", "Fri, 31 Dec 1999 16:00:00 +0000", "%Y-%m-%d %H:%M", "2000-01-01 00:00"},
        {kEastern, "Sun, 31 Dec 2000 20:00:00 -0500", "%Y-%m-%d %H:%M", "2000-12-31 20:00"},
        {"CST-8", "Sun, 31 Dec 2000 20:00:00 -0500", "%Y-%m-%d %H:%M", "2001-01-01 09:00"},
        {"NPT-5:45", "2023-06-10T14:23:45+05:45", "%Y-%m-%d %H:%M", "2023-06-10 14:23"},
        {"CST-8", "2023-06-10T14:23:45+0545", "%Y-%m-%d %H:%M", "2023-06-10 16:38"},
        // Days and clock fields past their end carry on, as timegm carries them.
        {"CST-8", "29 Feb 2023 12:00:00 +0000", "%Y-%m-%d", "2023-03-01"},
        {"CST-8", "31 Apr 2023 12:00:00 GMT", "%Y-%m-%d", "2023-05-01"},
        {kEastern, "2023-02-30T10:00:00Z", "%Y-%m-%d %H:%M", "2023-03-02 05:00"},
        {"CST-8", "2023-06-10T99:99:99Z", "%Y-%m-%d %H:%M:%S", "2023-06-14 12:40:39"},
        // Without a zone the fields are shown as read, however far out.
        {"CST-8", "2023-02-30 10:00:00", "%Y-%m-%d %H:%M", "2023-02-30 10:00"},
        {"CST-8", "2023-06-10 99:99:99", "%Y-%m-%d %H:%M:%S", "2023-06-10 99:99:99"},
        // Century years: 1900 and 2100 have no 29 February, 2000 has.
        {"UTC0", "1900-02-28T20:00:00+00:00", "%d.%m.%Y", "28.02.1900"},
        {"CST-8", "1900-02-28T20:00:00Z", "%d.%m.%Y", "01.03.1900"},
        {"CST-8", "2100-02-28T20:00:00Z", "%d.%m.%Y", "01.03.2100"},
        {"CST-8", "2000-02-28T20:00:00Z", "%d.%m.%Y", "29.02.2000"},
        // Years are written without padding, before year 1 too.
        {"CST-8", "0999-03-01T00:00:00Z", "%Y/%m/%d", "999/03/01"},
        {"CST-8", "0000-01-01T00:00:00Z", "%Y-%m-%d %H:%M", "0-01-01 08:00"},
        {kEastern, "0000-01-01T00:00:00Z", "%Y-%m-%d %H:%M", "-1-12-31 19:00"},
        {"CST-8", "9999-12-31T23:59:59-12:00", "%Y-%m-%d %H:%M", "10000-01-01 19:59"},
        {"CST-8", "1969-12-31T23:59:59Z", "%Y-%m-%d %H:%M:%S", "1970-01-01 07:59:59"},
        {"CST-8", "99999999999", "%Y-%m-%d %H:%M", "5138-11-16 17:46"},
        // What is not a time stays as it was.
        {"CST-8", "2023-06-10T14:23:45 +08", "%Y-%m-%d", "2023-06-10T14:23:45 +08"},
        {"CST-8", "Sat, 32 Jun 2020 18:26:55 +0000", "%Y-%m-%d", "Sat, 32 Jun 2020 18:26:55 +0000"},
    };
    test::ScopedTimeZone zone("UTC0");
    for (const DateCase& c : cases) {
        zone.use(c.zone);
        EXPECT_EQ(dateText(c.when, c.format), c.shown) << c.zone << " " << c.when;
    }
}

TEST(DateText, FormatsOfMoreThanNumbers) {
    const test::ScopedTimeZone zone("CST-8");
    const std::pair<std::string, const char*> cases[] = {
        {"%Y年%m月%d日", "2023年06月10日"},
        {"%%Y %Y", "%Y 2023"},
        {"%y-%b-%e", "23-Jun-10"},
        {"%A %j", "Saturday 161"},
        {"100%", "100%"},
        {"%-d/%-m", "10/6"},
        // A text of 128 bytes or more is no date: the value stays as given.
        {"%Y" + std::string(124, 'x'), "2023-06-10T14:23:45Z"},
        {"%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y",
         "2023-06-10T14:23:45Z"},
    };
    for (const auto& [format, shown] : cases) {
        EXPECT_EQ(dateText("2023-06-10T14:23:45Z", format), shown) << format;
    }
    EXPECT_EQ(dateText("2023-06-10T14:23:45Z", "%Y" + std::string(123, 'x')),
              "2023" + std::string(123, 'x'));
}

std::string libcText(const char* format, const tm& fields) {
    std::array<char, 128> text{};
    return std::string(text.data(), strftime(text.data(), text.size(), format, &fields));
}

// Times every few hours through two years around 2000 and the leap year 2024, each
// written in UTC and with a zone of its own, against what the C library makes of
// the same instant.
TEST(DateText, AgreesWithTheCLibraryThroughTheYears) {
    constexpr const char* kZones[] = {"CST-8", "EST5EDT,M3.2.0,M11.1.0", "NPT-5:45", "UTC0"};
    constexpr time_t kSpans[][2] = {{946080000, 978307200 + 86400 * 40},
                                    {1704067200 - 86400 * 3, 1735689600 + 86400 * 3}};
    constexpr time_t kStep = 7 * 3600 + 13 * 60 + 17;
    constexpr int kOffset = -(3 * 3600 + 30 * 60);
    test::ScopedTimeZone zone("UTC0");
    for (const char* name : kZones) {
        zone.use(name);
        for (const auto& span : kSpans) {
            for (time_t when = span[0]; when < span[1]; when += kStep) {
                tm local{};
                tm utc{};
                tm shifted{};
                const time_t shiftedWhen = when + kOffset;
                ASSERT_TRUE(localtime_r(&when, &local) && gmtime_r(&when, &utc) &&
                            gmtime_r(&shiftedWhen, &shifted));
                const std::string expected = libcText("%Y-%m-%d %H:%M:%S", local);
                const std::string iso = libcText("%Y-%m-%dT%H:%M:%SZ", utc);
                const std::string rfc822 = libcText("%a, %d %b %Y %H:%M:%S -0330", shifted);
                ASSERT_EQ(dateText(iso, "%Y-%m-%d %H:%M:%S"), expected) << name << " " << iso;
                ASSERT_EQ(dateText(rfc822, "%Y-%m-%d %H:%M:%S"), expected) << name << " " << rfc822;
            }
        }
    }
}

}  // namespace
}  // namespace orvanix
