#include "port/core/DeviceInfo.h"

#include "engine/platform/device/VtDevice.h"
#include "port/core/Settings.h"

#include <gtest/gtest.h>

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
    for (const Case& c : {Case{"6.1", 6.1}, Case{"6.1.3", 6.1}, Case{"10", 10.0}, Case{"beta", 0.0}, Case{"", 0.0}}) {
        Settings::Set("system_version", c.setting);
        EXPECT_DOUBLE_EQ(c.number, DeviceInfo::SystemVersionNumber()) << c.setting;
        EXPECT_FLOAT_EQ(static_cast<float>(c.number), VtDevice_GetOSVersion()) << c.setting;
    }
}

TEST(DeviceInfo, IdiomAndSupportedOrientations)
{
    Settings::Reset();
    EXPECT_EQ(DeviceInfo::kIdiomPhone, DeviceInfo::InterfaceIdiom());
    Settings::Set("device_idiom", "1");
    EXPECT_EQ(DeviceInfo::kIdiomTablet, DeviceInfo::InterfaceIdiom());
    Settings::Set("device_idiom", "7");
    EXPECT_EQ(DeviceInfo::kIdiomPhone, DeviceInfo::InterfaceIdiom());

    EXPECT_EQ((std::vector<std::string>{"UIInterfaceOrientationLandscapeRight", "UIInterfaceOrientationLandscapeLeft"}),
              DeviceInfo::SupportedOrientations());
    struct Case {
        int orientation;
        bool supported;
    };
    for (const Case& c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{4, true}, Case{0, false}, Case{5, false}})
        EXPECT_EQ(c.supported, DeviceInfo::SupportsOrientation(c.orientation)) << c.orientation;
    Settings::Set("supported_orientations",
                  " UIInterfaceOrientationPortrait ,,UIInterfaceOrientationPortraitUpsideDown");
    EXPECT_TRUE(DeviceInfo::SupportsOrientation(1));
    EXPECT_TRUE(DeviceInfo::SupportsOrientation(2));
    EXPECT_FALSE(DeviceInfo::SupportsOrientation(3));
}

} // namespace
