/*
 * Checks the device functions, which share module state: the launch steps hand over the screen and
 * orientation, and a logical size with a fit mode then yields the scale vector, the logical
 * rectangle and the view rectangle. That order matters, since a logical size set before the screen
 * is refused. Other tests cover orientations, the model table, UUIDs, and language and locale
 * texts, which come from settings first and from the environment otherwise.
 */
#include "engine/platform/device/VtDevice.h"

#include "port/core/Screen.h"
#include "port/core/Settings.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/utsname.h>

namespace {

// A 1136 x 640 pixel landscape screen at scale 2, set up as the launch does.
void LaunchOnWideScreen(int orientationType = 3)
{
    port::Screen::Set(568, 320, 2);
    VtDevice_SetApplication(nullptr, nullptr);
    VtDevice_SetOrientation(orientationType);
}

// The tolerance is absolute and absorbs the rounding of view rectangles to single precision, which
// at 533.33 is under 0.0001.
void ExpectRect(const VtRect& expected, const VtRect& actual, const std::string& what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-3) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-3) << what;
    EXPECT_NEAR(expected.width, actual.width, 1e-3) << what;
    EXPECT_NEAR(expected.height, actual.height, 1e-3) << what;
}

TEST(Device, StretchOfTheWideScreenExample)
{
    LaunchOnWideScreen();
    VtDevice_SetLogicalScreen(1, 800, 480);
    EXPECT_DOUBLE_EQ(2.0, VtDevice_GetScreenScale());
    // The scale is logical units per screen pixel, about 0.704 across and 0.75 down, so stretching
    // may distort the picture.
    EXPECT_DOUBLE_EQ(800.0 / 1136.0, VtDevice_GetScaleVector().x);
    EXPECT_DOUBLE_EQ(480.0 / 640.0, VtDevice_GetScaleVector().y);
    ExpectRect(VtRect::Make(0, 0, 568, 320), VtDevice_GetViewRect(), "view");
    ExpectRect(VtRect::Make(0, 0, 800, 480), VtDevice_GetScreenRect(), "logical");
    EXPECT_EQ(1, VtDevice_GetFitMode());
}

TEST(Device, LogicalScreenOverTheFitModes)
{
    struct Case {
        int mode;
        double width, height;
        int appliedMode;
        // For a letterboxed screen the origin is in screen pixels but the size in logical units;
        // the view rectangle is in points, hence half the pixel offsets at scale 2.
        VtRect logical;
        VtPoint scale;
        VtRect view;
    };
    // Traced for mode 2 with 800 x 480: the full height of 640 pixels gives a width of 640 * 800 /
    // 480 = 1066.67, so each bar is 34.67 pixels or 17.33 points wide and the scale is 480 / 640 =
    // 0.75. In mode 3 the same size takes 400 x 240 points, centred at (568 - 400) / 2 = 84 and
    // (320 - 240) / 2 = 40. Mode 0 ignores the requested size.
    const Case cases[] = {
        {0, 800, 480, 0, {0, 0, 1136, 640}, {1, 1}, {0, 0, 568, 320}},
        {1, 800, 450, 1, {0, 0, 800, 450}, {800.0 / 1136, 450.0 / 640}, {0, 0, 568, 320}},
        // Narrower than the screen: bars left and right.
        {2,
         800,
         480,
         2,
         {(1136 - 3200.0 / 3) / 2, 0, 800, 480},
         {0.75, 0.75},
         {(1136 - 3200.0 / 3) / 4, 0, 1600.0 / 3, 320}},
        // Wider than the screen: bars above and below.
        {2, 800, 300, 2, {0, 107, 800, 300}, {800.0 / 1136, 300.0 / 426}, {0, 53.5, 568, 213}},
        {3, 800, 480, 3, {0, 0, 800, 480}, {1, 1}, {84, 40, 400, 240}},
        // Too big to centre: letterboxed instead, and remembered as such.
        {3, 1200, 480, 2, {0, 92.8, 1200, 480}, {1200.0 / 1136, 480.0 / 454.4}, {0, 46.4, 568, 227.2}},
    };
    LaunchOnWideScreen();
    for (const Case& c : cases) {
        std::string what =
            "mode " + std::to_string(c.mode) + " " + std::to_string(c.width) + "x" + std::to_string(c.height);
        // The launch ran once before the loop, so each call has to replace whatever the previous
        // mode left behind.
        VtDevice_SetLogicalScreen(c.mode, c.width, c.height);
        EXPECT_EQ(c.appliedMode, VtDevice_GetFitMode()) << what;
        ExpectRect(c.logical, VtDevice_GetScreenRect(), what + " logical");
        ExpectRect(c.logical, VtDevice_GetInitialScreenRect(), what + " set-up copy");
        EXPECT_NEAR(c.scale.x, VtDevice_GetScaleVector().x, 1e-6) << what;
        EXPECT_NEAR(c.scale.y, VtDevice_GetScaleVector().y, 1e-6) << what;
        ExpectRect(c.view, VtDevice_GetViewRect(), what + " view");
    }
}

TEST(Device, ViewRectanglePassesThroughSinglePrecision)
{
    LaunchOnWideScreen();
    VtDevice_SetLogicalScreen(2, 800, 480);
    // Compared exactly: 1600 / 3 has no exact float form, so a view width kept in double precision
    // would fail here.
    EXPECT_EQ(static_cast<double>(static_cast<float>(1600.0 / 3)), VtDevice_GetViewRect().width);
}

TEST(Device, DeviceRectangleIsMeasuredUpright)
{
    // Type 0 is portrait, so the 1136 x 640 screen is measured with its sides swapped, and the
    // scales below divide by 640 across and 1136 down.
    LaunchOnWideScreen(0);
    ExpectRect(VtRect::Make(0, 0, 640, 1136), VtDevice_GetDeviceRect(), "portrait");
    VtDevice_SetLogicalScreen(1, 480, 800);
    EXPECT_DOUBLE_EQ(480.0 / 640, VtDevice_GetScaleVector().x);
    EXPECT_DOUBLE_EQ(800.0 / 1136, VtDevice_GetScaleVector().y);

    for (int landscape : {2, 3}) {
        VtDevice_SetOrientation(landscape);
        ExpectRect(VtRect::Make(0, 0, 1136, 640), VtDevice_GetDeviceRect(), "landscape");
    }
}

TEST(Device, OrientationFamilies)
{
    struct Case {
        int type;
        bool portraitUp, portraitDown, landscapeRight, landscapeLeft; // interface values 1..4
    };
    const Case cases[] = {
        {0, true, true, false, false}, {1, true, true, false, false},   {2, false, false, true, true},
        {3, false, false, true, true}, {4, false, false, false, false},
    };
    port::Screen::Set(568, 320, 2);
    for (const Case& c : cases) {
        VtDevice_SetOrientation(c.type);
        EXPECT_EQ(c.portraitUp, VtDevice_IsOrientationSupported(1)) << c.type;
        EXPECT_EQ(c.portraitDown, VtDevice_IsOrientationSupported(2)) << c.type;
        EXPECT_EQ(c.landscapeRight, VtDevice_IsOrientationSupported(3)) << c.type;
        EXPECT_EQ(c.landscapeLeft, VtDevice_IsOrientationSupported(4)) << c.type;
        EXPECT_FALSE(VtDevice_IsOrientationSupported(5)) << c.type;
    }
}

TEST(Device, BadSizesAndModesAreLoggedNotApplied)
{
    testsupport::LogCapture log;
    VtDevice_SetLogicalScreen(1, 800, 480); // no screen handed over yet
    EXPECT_EQ(0.0, VtDevice_GetScaleVector().x);
    EXPECT_TRUE(log.Contains("VtDevice : SetLogicalScreen needs positive sizes"));

    LaunchOnWideScreen();
    VtDevice_SetLogicalScreen(1, 0, 480);
    // Still zero, since the launch sets no scale and a width of 0 is refused.
    EXPECT_EQ(0.0, VtDevice_GetScaleVector().x);

    VtDevice_SetLogicalScreen(7, 800, 480);
    EXPECT_TRUE(log.Contains("VtDevice : unknown fit mode 7"));
    // An unknown mode with valid sizes ends up as mode 1, so the view still covers the whole
    // screen.
    EXPECT_EQ(1, VtDevice_GetFitMode());
    ExpectRect(VtRect::Make(0, 0, 568, 320), VtDevice_GetViewRect(), "stretched");
}

TEST(Device, ViewportIsStoredAsGiven)
{
    VtDevice_SetViewport(VtRect::Make(0, 0, 1136, 640));
    ExpectRect(VtRect::Make(0, 0, 1136, 640), VtDevice_GetViewport(), "viewport");
}

TEST(Device, ModelTable)
{
    struct Case {
        const char* model;
        int type;
    };
    // Matches are whole and case-sensitive: a trailing space, a lower-case p, a missing minor
    // number, an unlisted model or null gives 12.
    const Case cases[] = {
        {"iPhone1,1", 0},  {"iPhone1,2", 1},  {"iPhone2,1", 2}, {"iPhone3,1", 3}, {"iPhone3,3", 3},  {"iPhone4,1", 4},
        {"iPhone5,1", 14}, {"iPhone5,2", 14}, {"iPod1,1", 5},   {"iPod2,1", 6},   {"iPod3,1", 7},    {"iPod4,1", 8},
        {"iPod5,1", 15},   {"iPad1,1", 9},    {"iPad2,1", 10},  {"iPad2,4", 10},  {"iPad2,5", 16},   {"iPad2,7", 16},
        {"iPad3,1", 13},   {"iPad3,3", 13},   {"i386", 11},     {"x86_64", 11},   {"iPhone3,2", 12}, {"iPad3,4", 12},
        {"x86_64 ", 12},   {"iphone1,1", 12}, {"iPhone1", 12},  {"aarch64", 12},  {"", 12},          {nullptr, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.type, VtDevice_GetDeviceTypeForModel(c.model)) << (c.model ? c.model : "(null)");
}

TEST(Device, InitializeReadsThisMachine)
{
    // Before initialisation the type reads 0, the same number the table gives iPhone1,1, so 0
    // alone does not prove that the machine was read.
    EXPECT_EQ(0, VtDevice_GetDeviceType());
    VtDevice_Initialize();
    struct utsname name;
    ASSERT_EQ(0, uname(&name));
    bool simulatorLike = std::strcmp(name.machine, "x86_64") == 0 || std::strcmp(name.machine, "i386") == 0;
    EXPECT_EQ(simulatorLike ? 11 : 12, VtDevice_GetDeviceType());
    EXPECT_GT(VtDevice_GetOSVersion(), 0.0f);
}

// The standard upper-case text form of a random (version 4, RFC 4122 variant) UUID.
bool IsVersionFourUUID(const std::string& text)
{
    // In the pattern h stands for an upper-case hex digit and v for one of 8, 9, A or B; the 4 and
    // the hyphens must match as they are.
    const std::string pattern = "hhhhhhhh-hhhh-4hhh-vhhh-hhhhhhhhhhhh";
    if (text.size() != pattern.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool hex = std::strchr("0123456789ABCDEF", c) != nullptr && c != '\0';
        bool ok = pattern[i] == 'h' ? hex : pattern[i] == 'v' ? std::strchr("89AB", c) != nullptr : c == pattern[i];
        if (!ok)
            return false;
    }
    return true;
}

TEST(Device, UUIDsAreFreshVersionFourTexts)
{
    char* a = VtDevice_CreateUUID();
    char* b = VtDevice_CreateUUID();
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_TRUE(IsVersionFourUUID(a)) << a;
    EXPECT_TRUE(IsVersionFourUUID(b)) << b;
    EXPECT_STRNE(a, b);
    // The caller owns each text and releases it with free, not delete.
    std::free(a);
    std::free(b);
}

// A null argument removes the variable, while an empty string sets it to empty; the cases below
// need both.
void SetLocaleEnvironment(const char* language, const char* all, const char* lang)
{
    for (auto [name, value] : {std::pair{"LANGUAGE", language}, {"LC_ALL", all}, {"LANG", lang}}) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
}

TEST(Device, LanguageAndLocaleFromTheEnvironment)
{
    struct Case {
        const char* language;
        const char* all;
        const char* lang;
        const char* expectedLanguage;
        const char* expectedLocale;
    };
    // LANGUAGE affects just the language, so fr_FR:en gives fr while the locale comes from LANG as
    // de_DE. LC_ALL goes before LANG, empty values count as unset, a suffix such as .UTF-8@euro is
    // dropped, and C with POSIX, or nothing at all, falls back to en and en_US.
    const Case cases[] = {
        {"fr_FR:en", nullptr, "de_DE.UTF-8", "fr", "de_DE"}, {nullptr, "tr_TR.UTF-8", "de_DE.UTF-8", "tr", "tr_TR"},
        {"", "", "it_IT.UTF-8@euro", "it", "it_IT"},         {nullptr, "C", "POSIX", "en", "en_US"},
        {nullptr, nullptr, nullptr, "en", "en_US"},          {nullptr, nullptr, "de", "de", "de"},
    };
    for (const Case& c : cases) {
        SetLocaleEnvironment(c.language, c.all, c.lang);
        char buffer[16];
        VtDevice_GetPreferredLanguage(buffer, sizeof buffer);
        EXPECT_STREQ(c.expectedLanguage, buffer) << c.expectedLocale;
        VtDevice_GetLocaleIdentifier(buffer, sizeof buffer);
        EXPECT_STREQ(c.expectedLocale, buffer) << c.expectedLanguage;
    }
}

TEST(Device, SettingsOverrideTheEnvironment)
{
    // A German environment makes sure that the Korean results can only come from the settings.
    SetLocaleEnvironment(nullptr, nullptr, "de_DE.UTF-8");
    port::Settings::Set("language", "ko");
    port::Settings::Set("locale", "ko_KR");
    char buffer[16];
    VtDevice_GetPreferredLanguage(buffer, sizeof buffer);
    EXPECT_STREQ("ko", buffer);
    VtDevice_GetLocaleIdentifier(buffer, sizeof buffer);
    EXPECT_STREQ("ko_KR", buffer);
}

TEST(Device, LanguageAndLocaleAreCutToTheBuffer)
{
    port::Settings::Set("locale", "de_DE_with_a_very_long_variant");
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    // The size includes the terminator: 6 leaves room for five characters, and the byte at index 6
    // must stay untouched.
    VtDevice_GetLocaleIdentifier(buffer, 6);
    EXPECT_STREQ("de_DE", buffer);
    EXPECT_EQ('#', buffer[6]);
    VtDevice_GetLocaleIdentifier(buffer, sizeof buffer);
    EXPECT_STREQ("de_DE_with_a_ve", buffer);
    VtDevice_GetLocaleIdentifier(buffer, 1);
    EXPECT_STREQ("", buffer);
    VtDevice_GetLocaleIdentifier(nullptr, 16); // nothing to write into: no crash
}

TEST(Device, BuildConstants)
{
    EXPECT_EQ(0, VtDevice_GetBuildVariant());
    EXPECT_EQ(30, VtDevice_GetMarketCode());
    EXPECT_EQ(nullptr, VtDevice_GetDeviceName());
    port::Settings::Set("bundle_identifier", "org.example.test");
    EXPECT_STREQ("org.example.test", VtDevice_GetBundleIdentifier());
}

} // namespace
