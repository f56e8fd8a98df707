#pragma once
// Facts about this device that the engine and the publisher SDK report to servers.
// Each comes from a setting when one is set, else from the machine. Any thread.

#include <initializer_list>
#include <string>

namespace port {

class DeviceInfo {
  public:
    // Language and region joined by "_" ("fr_FR"): setting "locale", else LC_ALL, else
    // LANG (without ".charset" and "@modifier"; "C" and "POSIX" do not count), else "en_US".
    static std::string LocaleIdentifier();
    // Setting "device_model", else the machine name of uname ("x86_64").
    static std::string Model();
    // Setting "system_version", else the kernel release of uname ("6.1.0-18-amd64").
    static std::string SystemVersion();
    // Setting "app_short_version", default "1.0.0".
    static std::string AppShortVersion();
    // Setting "bundle_identifier", default "glimmerfolk".
    static std::string BundleIdentifier();
    // The first of the locale variables that names a locale, without ".charset" and
    // "@modifier"; "C" and "POSIX" do not count. Empty when none does.
    static std::string EnvironmentLocale(std::initializer_list<const char*> variables);
};

} // namespace port
