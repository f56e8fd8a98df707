/*
 * Answers questions about the device by trying sources in order and taking the first that gives an
 * answer, and reads them anew on each call. The one state kept here is the replaceable time zone
 * source, behind a mutex. Offset, description and local time all go through TimeZoneAt, so a
 * replaced source changes them together. Moments are held to a fixed calendar range before they
 * become whole seconds.
 */
#include "port/core/DeviceInfo.h"

#include "port/core/Settings.h"

#include <algorithm>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/utsname.h>
#include <unistd.h>

namespace port {
namespace {

// Cuts at the first of ":", "." or "@": "fr_FR.UTF-8" gives "fr_FR", and the list "de:en" gives
// "de". The cut comes before the comparison, so "C.UTF-8" counts as "C". Null, as getenv gives for
// an unset variable, reads as empty.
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

struct TimeZoneSourceSlot {
    std::mutex mutex;
    DeviceInfo::TimeZoneSource source;
};

TimeZoneSourceSlot& TimeZoneSlot()
{
    static TimeZoneSourceSlot slot;
    return slot;
}

// The zoneinfo name that /etc/localtime links to; empty when it is no such link.
std::string LinkedZoneName()
{
    char target[512];
    // readlink writes no terminating zero, so the path is built from the returned length. For
    // "/usr/share/zoneinfo/Asia/Seoul" the marker is found at 11 and the name starts at 20.
    const ssize_t length = readlink("/etc/localtime", target, sizeof target - 1);
    if (length <= 0)
        return "";
    const std::string path(target, static_cast<size_t>(length));
    const std::string marker = "zoneinfo/";
    const size_t found = path.rfind(marker);
    return found == std::string::npos ? "" : path.substr(found + marker.size());
}

// 0001-01-02 00:00:00 and 9999-12-30 23:59:59 UTC.
constexpr double kEarliestDate = -62135510400.0;
// Both limits stay a day inside years 1 and 9999, which leaves room for a zone's offset without
// leaving four-digit years.
constexpr double kLatestDate = 253402214399.0;

// The whole seconds of a moment held to the calendar dates.
time_t WholeSeconds(double secondsSince1970)
{
    // Not a number would pass through clamp unchanged, and casting it, or a value too large for
    // time_t, is undefined. floor makes -0.5 the second -1, where a plain cast would give 0.
    if (std::isnan(secondsSince1970))
        return 0;
    return static_cast<time_t>(std::floor(std::clamp(secondsSince1970, kEarliestDate, kLatestDate)));
}

DeviceInfo::TimeZone SystemTimeZone(double secondsSince1970)
{
    // localtime_r need not read TZ by itself, so tzset makes a changed variable count.
    tzset();
    const time_t when = WholeSeconds(secondsSince1970);
    std::tm local{};
    localtime_r(&when, &local);
    DeviceInfo::TimeZone zone;
    zone.secondsEast = local.tm_gmtoff;
    zone.abbreviation = local.tm_zone ? local.tm_zone : "";
    const char* variable = std::getenv("TZ");
    // The offset already follows TZ through localtime_r; this finds only the name. A lone ":"
    // leaves it empty and falls through to the link, then to the abbreviation.
    if (variable && *variable)
        zone.name = variable[0] == ':' ? variable + 1 : variable;
    if (zone.name.empty())
        zone.name = LinkedZoneName();
    if (zone.name.empty())
        zone.name = zone.abbreviation;
    return zone;
}

} // namespace

std::string DeviceInfo::LocaleIdentifier()
{
    std::string locale = Settings::GetString("locale", "");
    if (locale.empty())
        locale = EnvironmentLocale({"LC_ALL", "LANG"});
    return locale.empty() ? "en_US" : locale;
}

std::string DeviceInfo::PreferredLanguage()
{
    const std::string language = Settings::GetString("language", "");
    if (!language.empty())
        return language;
    const std::string locale = EnvironmentLocale({"LANGUAGE", "LC_ALL", "LANG"});
    // Keeps the part before "_", so "pt_BR" gives "pt"; without an underscore find returns npos
    // and the whole name stays. A "language" setting is returned uncut.
    return locale.empty() ? "en" : locale.substr(0, locale.find('_'));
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
    // isdigit is undefined for negative values, hence the cast to unsigned char before each test.
    if (version.empty() || !std::isdigit(static_cast<unsigned char>(version[0])))
        return 0.0;
    size_t length = 0;
    while (length < version.size() && std::isdigit(static_cast<unsigned char>(version[length])))
        ++length;
    // Takes at most one point and the digits after it: "6.1.3" stops at length 3 and "6.1" is
    // converted.
    if (length < version.size() && version[length] == '.') {
        ++length;
        while (length < version.size() && std::isdigit(static_cast<unsigned char>(version[length])))
            ++length;
    }
    return std::strtod(version.substr(0, length).c_str(), nullptr);
}

int DeviceInfo::InterfaceIdiom()
{
    // A setting other than 1 counts as phone, so callers see just these two values.
    return Settings::GetInt("device_idiom", kIdiomPhone) == kIdiomTablet ? kIdiomTablet : kIdiomPhone;
}

std::vector<std::string> DeviceInfo::SupportedOrientations()
{
    const std::string joined = Settings::GetString("supported_orientations", kDefaultOrientations);
    std::vector<std::string> names;
    size_t start = 0;
    // The bound includes the size so that the piece after a last comma is visited too; substr
    // allows that start and yields empty text, which is skipped. Without a further comma the end
    // is the size, and start then passes it and ends the loop. Order and duplicates are kept.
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

DeviceInfo::TimeZone DeviceInfo::TimeZoneAt(double secondsSince1970)
{
    TimeZoneSource source;
    {
        // Copied under the lock and called outside it, so a source may use DeviceInfo's time zone
        // functions without locking the mutex again.
        std::lock_guard<std::mutex> lock(TimeZoneSlot().mutex);
        source = TimeZoneSlot().source;
    }
    return source ? source(secondsSince1970) : SystemTimeZone(secondsSince1970);
}

long DeviceInfo::TimeZoneOffset(double secondsSince1970)
{
    return TimeZoneAt(secondsSince1970).secondsEast;
}

std::string DeviceInfo::TimeZoneDescription(double secondsSince1970)
{
    const TimeZone zone = TimeZoneAt(secondsSince1970);
    return zone.name + " (" + zone.abbreviation + ") offset " + std::to_string(zone.secondsEast);
}

std::tm DeviceInfo::LocalTime(double secondsSince1970)
{
    // Shifts the moment by the offset and splits it as UTC, because localtime_r would ignore a
    // replaced source. With 32400 seconds east, moment 0 gives 09:00 on 1 January 1970. The zone
    // fields of the result therefore describe UTC.
    const time_t wall = WholeSeconds(secondsSince1970) + TimeZoneOffset(secondsSince1970);
    std::tm parts{};
    gmtime_r(&wall, &parts);
    return parts;
}

bool DeviceInfo::IsCalendarDate(double secondsSince1970)
{
    // Both limits count as inside. Not a number fails both comparisons and gives false.
    return secondsSince1970 >= kEarliestDate && secondsSince1970 <= kLatestDate;
}

void DeviceInfo::SetTimeZoneSource(TimeZoneSource source)
{
    std::lock_guard<std::mutex> lock(TimeZoneSlot().mutex);
    TimeZoneSlot().source = std::move(source);
}

} // namespace port
