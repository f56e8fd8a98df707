#include "port/core/DeviceInfo.h"

#include "port/core/Settings.h"

#include <sys/utsname.h>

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

std::string DeviceInfo::SystemVersion()
{
    std::string version = Settings::GetString("system_version", "");
    if (!version.empty())
        return version;
    struct utsname name;
    return uname(&name) == 0 ? name.release : "";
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

} // namespace port
