/*
 * Checks the device facts that DeviceInfo derives from settings and from the system's time zone.
 * The version, idiom and orientation tests reset the settings, change one and read the result
 * back, with the version also read through the engine's own function. The time tests turn fixed
 * moments into local times, first through the TZ variable and then through a replacement zone
 * source. Settings, TZ and that source belong to the whole process, so the time zone test puts
 * back UTC and an empty source for whatever runs next.
 */
#include "port/core/DeviceInfo.h"

#include "engine/platform/device/VtDevice.h"
#include "port/core/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>

namespace {

using port::DeviceInfo;
using port::Settings;

TEST(DeviceInfo, SystemVersionComesFromOneSettingThatTheEngineReadsToo)
{
    Settings::Reset();
    EXPECT_EQ("7.0", DeviceInfo::SystemVersion());
    struct Case {
        const char* setting;
        double number;
    };
    // The number stops at the second dot, so 6.1.3 reads as 6.1. Text without a leading number,
    // and empty text, read as 0 and do not fall back to the default 7.0.
    for (const Case& c : {Case{"6.1", 6.1}, Case{"6.1.3", 6.1}, Case{"10", 10.0}, Case{"beta", 0.0}, Case{"", 0.0}}) {
        Settings::Set("system_version", c.setting);
        EXPECT_DOUBLE_EQ(c.number, DeviceInfo::SystemVersionNumber()) << c.setting;
        // The engine gives a float, so the expected number is narrowed first; 6.1 as a double and
        // as a float are not equal.
        EXPECT_FLOAT_EQ(static_cast<float>(c.number), VtDevice_GetOSVersion()) << c.setting;
    }
}

TEST(DeviceInfo, IdiomAndSupportedOrientations)
{
    Settings::Reset();
    EXPECT_EQ(DeviceInfo::kIdiomPhone, DeviceInfo::InterfaceIdiom());
    Settings::Set("device_idiom", "1");
    EXPECT_EQ(DeviceInfo::kIdiomTablet, DeviceInfo::InterfaceIdiom());
    // A number that is neither idiom falls back to the phone, even though the tablet was set just
    // before.
    Settings::Set("device_idiom", "7");
    EXPECT_EQ(DeviceInfo::kIdiomPhone, DeviceInfo::InterfaceIdiom());

    EXPECT_EQ((std::vector<std::string>{"UIInterfaceOrientationLandscapeRight", "UIInterfaceOrientationLandscapeLeft"}),
              DeviceInfo::SupportedOrientations());
    struct Case {
        int orientation;
        bool supported;
    };
    // By default only the landscape values 3 and 4 are supported; 0 and 5 lie just outside the
    // four orientations and are refused.
    for (const Case& c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{4, true}, Case{0, false}, Case{5, false}})
        EXPECT_EQ(c.supported, DeviceInfo::SupportsOrientation(c.orientation)) << c.orientation;
    // Spaces around a name are trimmed and the empty entry between the commas is skipped. The list
    // replaces the default one, so orientation 3 is no longer supported.
    Settings::Set("supported_orientations",
                  " UIInterfaceOrientationPortrait ,,UIInterfaceOrientationPortraitUpsideDown");
    EXPECT_TRUE(DeviceInfo::SupportsOrientation(1));
    EXPECT_TRUE(DeviceInfo::SupportsOrientation(2));
    EXPECT_FALSE(DeviceInfo::SupportsOrientation(3));
}

// Sets TZ for the life of the object, then goes back to UTC.
class ZoneVariable {
  public:
    explicit ZoneVariable(const char* value)
    {
        setenv("TZ", value, 1);
        // The C library works from the zone it last took from TZ, so a changed variable is made to
        // count by calling tzset.
        tzset();
    }
    ~ZoneVariable()
    {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

TEST(DeviceInfo, TimeZoneComesFromTheSystemUnlessReplaced)
{
    // 2023-07-01 12:00:00 UTC and 2023-12-01 12:00:00 UTC.
    constexpr double kSummer = 1688212800.0;
    constexpr double kWinter = 1701432000.0;
    {
        // In a POSIX zone the sign is reversed: KST-9 is nine hours east of UTC, so the offset is
        // 9 * 3600 = 32400. The leading colon is not part of the name in the description.
        ZoneVariable zone(":KST-9");
        EXPECT_EQ(32400, DeviceInfo::TimeZoneOffset(kSummer));
        EXPECT_EQ("KST-9 (KST) offset 32400", DeviceInfo::TimeZoneDescription(kSummer));
        // Noon UTC plus nine hours is 21:00. The extra 0.75 seconds is dropped and not rounded up,
        // so the seconds stay 0.
        const std::tm local = DeviceInfo::LocalTime(kSummer + 0.75);
        EXPECT_EQ(21, local.tm_hour);
        EXPECT_EQ(0, local.tm_sec);
    }
    {
        // A zone with a summer time rule, so the offset depends on the moment asked about: 7200 in
        // July and 3600 in December.
        ZoneVariable zone("CET-1CEST,M3.5.0,M10.5.0/3");
        EXPECT_EQ("CET-1CEST,M3.5.0,M10.5.0/3 (CEST) offset 7200", DeviceInfo::TimeZoneDescription(kSummer));
        EXPECT_EQ("CET-1CEST,M3.5.0,M10.5.0/3 (CET) offset 3600", DeviceInfo::TimeZoneDescription(kWinter));
    }

    // While a source is set it is asked instead of the system. It switches exactly at kWinter,
    // which itself already counts as winter.
    DeviceInfo::SetTimeZoneSource([](double at) {
        return DeviceInfo::TimeZone{"America/St_Johns", at < kWinter ? "NDT" : "NST", at < kWinter ? -9000 : -12600};
    });
    EXPECT_EQ("America/St_Johns (NDT) offset -9000", DeviceInfo::TimeZoneDescription(kSummer));
    EXPECT_EQ(-12600, DeviceInfo::TimeZoneOffset(kWinter));
    const std::tm local = DeviceInfo::LocalTime(kWinter);
    // Noon UTC less 12600 seconds, or three and a half hours, is 8:30.
    EXPECT_EQ(8, local.tm_hour);
    EXPECT_EQ(30, local.tm_min);
    // Before 1970 the seconds round down and the day still follows the offset.
    const std::tm early = DeviceInfo::LocalTime(-1.5);
    // -1.5 rounds down to -2, which is 23:59:58 UTC on 31 December 1969. The source gives -9000
    // for that moment, so the local time is 21:29:58 on the same day. tm_year counts from 1900.
    EXPECT_EQ(69, early.tm_year);
    EXPECT_EQ(31, early.tm_mday);
    EXPECT_EQ(21, early.tm_hour);
    EXPECT_EQ(29, early.tm_min);
    EXPECT_EQ(58, early.tm_sec);
    // The lambda would otherwise stay in force for later tests. With it gone the system zone is
    // read again, which is UTC since the last ZoneVariable ended.
    DeviceInfo::SetTimeZoneSource({});
    EXPECT_EQ("UTC (UTC) offset 0", DeviceInfo::TimeZoneDescription(kSummer));
}

// Moments no clock gives (store files have held 1e300) read as the nearest calendar date,
// and only the calendar's own dates count as dates.
TEST(DeviceInfo, MomentsOutsideTheCalendarAreHeldToIt)
{
    // The limits leave a day free at each end, so a zone offset of less than 24 hours still gives
    // a year from 1 to 9999.
    constexpr double kFirst = -62135510400.0; // 0001-01-02 00:00:00 UTC
    constexpr double kLast = 253402214399.0;  // 9999-12-30 23:59:59 UTC
    struct Case {
        double moment;
        bool isDate;
        int year;
    };
    // One second past either limit is no date but still reads as the nearest year, as do huge
    // values and the infinities. NaN has no nearest end and reads as 1970.
    const Case cases[] = {
        {kFirst, true, 1},
        {kFirst - 1, false, 1},
        {kLast, true, 9999},
        {kLast + 1, false, 9999},
        {1e300, false, 9999},
        {-1e19, false, 1},
        {std::numeric_limits<double>::infinity(), false, 9999},
        {-std::numeric_limits<double>::infinity(), false, 1},
        {std::numeric_limits<double>::quiet_NaN(), false, 1970},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        EXPECT_EQ(c.isDate, DeviceInfo::IsCalendarDate(c.moment));
        EXPECT_EQ(c.year, DeviceInfo::LocalTime(c.moment).tm_year + 1900);
    }
}

} // namespace
