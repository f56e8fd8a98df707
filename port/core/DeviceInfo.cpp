#include "port/core/DeviceInfo.h"

#include "port/core/Settings.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace port {
namespace {

std::string LocaleName(const char* value)
{
    if (!value)
        return "";
    std::string name(value, std::strcspn(value, ":.@"));
    if (name == "C" || name == "POSIX")
        return "";
    return name;
}

constexpr const char* kDefaultSystemVersion = "7.0";
constexpr const char* kDefaultOrientations = "UIInterfaceOrientationLandscapeRight,UIInterfaceOrientationLandscapeLeft";

std::string Trimmed(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return "";
    const size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

} // namespace

std::string DeviceInfo::LocaleIdentifier()
{
    std::string locale = Settings::GetString("locale", "");
    if (locale.empty())
        locale = EnvironmentLocale({"LC_ALL", "LANG"});
    return locale.empty() ? "en_US" : locale;
}

std::string DeviceInfo::Model()
{
    std::string model = Settings::GetString("device_model", "");
    if (!model.empty())
        return model;
    struct utsname name;
    return uname(&name) == 0 ? name.machine : "";
}

std::string DeviceInfo::AppShortVersion()
{
    return Settings::GetString("app_short_version", "1.0.0");
}

std::string DeviceInfo::BundleIdentifier()
{
    return Settings::GetString("bundle_identifier", "glimmerfolk");
}

std::string DeviceInfo::EnvironmentLocale(std::initializer_list<const char*> variables)
{
    for (const char* variable : variables) {
        std::string name = LocaleName(std::getenv(variable));
        if (!name.empty())
            return name;
    }
    return "";
}

std::string DeviceInfo::SystemVersion()
{
    return Settings::GetString("system_version", kDefaultSystemVersion);
}

double DeviceInfo::SystemVersionNumber()
{
    const std::string version = SystemVersion();
    if (version.empty() || !std::isdigit(static_cast<unsigned char>(version[0])))
        return 0.0;
    size_t length = 0;
    while (length < version.size() && std::isdigit(static_cast<unsigned char>(version[length])))
        ++length;
    if (length < version.size() && version[length] == '.') {
        ++length;
        while (length < version.size() && std::isdigit(static_cast<unsigned char>(version[length])))
            ++length;
    }
    return std::strtod(version.substr(0, length).c_str(), nullptr);
}

int DeviceInfo::InterfaceIdiom()
{
    return Settings::GetInt("device_idiom", kIdiomPhone) == kIdiomTablet ? kIdiomTablet : kIdiomPhone;
}

std::vector<std::string> DeviceInfo::SupportedOrientations()
{
    const std::string joined = Settings::GetString("supported_orientations", kDefaultOrientations);
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= joined.size()) {
        const size_t comma = std::min(joined.find(',', start), joined.size());
        const std::string name = Trimmed(joined.substr(start, comma - start));
        if (!name.empty())
            names.push_back(name);
        start = comma + 1;
    }
    return names;
}

bool DeviceInfo::SupportsOrientation(int orientation)
{
    const std::string name = OrientationName(orientation);
    const std::vector<std::string> names = SupportedOrientations();
    return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
}

const char* DeviceInfo::OrientationName(int orientation)
{
    switch (orientation) {
    case 1:
        return "UIInterfaceOrientationPortrait";
    case 2:
        return "UIInterfaceOrientationPortraitUpsideDown";
    case 3:
        return "UIInterfaceOrientationLandscapeRight";
    case 4:
        return "UIInterfaceOrientationLandscapeLeft";
    default:
        return "";
    }
}

} // namespace port
