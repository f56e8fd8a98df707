#pragma once
// What the device says about itself to the engine and the publisher SDK. Each fact comes
// from a setting when one is set, else from the machine or a default, so every reader sees
// one answer: the system version ("system_version", "7.0" by default), the interface idiom
// ("device_idiom": 0 phone, 1 tablet), the supported interface orientations
// ("supported_orientations": the platform's orientation names joined by ","), the locale,
// model, short version and bundle identifier. The time zone is the system's (localtime_r
// under TZ) unless a test replaces its source, as it replaces Clock's. Any thread.

#include <ctime>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace port {

class DeviceInfo {
  public:
    // Language and region joined by "_" ("fr_FR"): setting "locale", else LC_ALL, else
    // LANG (without ".charset" and "@modifier"; "C" and "POSIX" do not count), else "en_US".
    static std::string LocaleIdentifier();
    // The device's preferred language ("fr"): setting "language", else the language of the
    // first of LANGUAGE, LC_ALL and LANG that names a locale, else "en".
    static std::string PreferredLanguage();
    // Setting "device_model", else the machine name of uname ("x86_64").
    static std::string Model();
    // Setting "app_short_version", default "1.0.0".
    static std::string AppShortVersion();
    // Setting "bundle_identifier", default "glimmerfolk".
    static std::string BundleIdentifier();
    // The first of the locale variables that names a locale, without ".charset" and
    // "@modifier"; "C" and "POSIX" do not count. Empty when none does.
    static std::string EnvironmentLocale(std::initializer_list<const char*> variables);

    static constexpr int kIdiomPhone = 0;
    static constexpr int kIdiomTablet = 1;

    static std::string SystemVersion();
    // The leading "major.minor" of the version as a number ("6.1.3" -> 6.1); 0 when the
    // text does not start with a digit.
    static double SystemVersionNumber();
    static int InterfaceIdiom();
    static std::vector<std::string> SupportedOrientations();
    // Orientation values 1 portrait, 2 upside down, 3 landscape right, 4 landscape left.
    static bool SupportsOrientation(int orientation);
    // The platform's name of an orientation value; empty for other values.
    static const char* OrientationName(int orientation);

    // The device's time zone at a moment.
    struct TimeZone {
        // "Asia/Seoul": TZ without a leading ":", else the zoneinfo name /etc/localtime
        // links to, else the abbreviation.
        std::string name;
        std::string abbreviation;
        long secondsEast = 0;
    };
    using TimeZoneSource = std::function<TimeZone(double secondsSince1970)>;

    static TimeZone TimeZoneAt(double secondsSince1970);
    static long TimeZoneOffset(double secondsSince1970);
    // The platform's form: "<name> (<abbreviation>) offset <seconds east>".
    static std::string TimeZoneDescription(double secondsSince1970);
    // The wall-clock date and time in the device's time zone (seconds truncated toward
    // minus infinity). A moment that is not a calendar date is taken as the nearest one
    // (not a number: 1970).
    static std::tm LocalTime(double secondsSince1970);
    // Whether the moment lies from 0001-01-02 to 9999-12-30 (UTC), the dates every time
    // zone shows with a four-digit year.
    static bool IsCalendarDate(double secondsSince1970);
    // An empty function restores the system's time zone.
    static void SetTimeZoneSource(TimeZoneSource source);
};

} // namespace port
