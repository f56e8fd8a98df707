#pragma once
// What the device says about itself to the engine and the SDK, from settings so that
// every reader sees one answer: the system version ("system_version", "7.0" by
// default), the interface idiom ("device_idiom": 0 phone, 1 tablet) and the supported
// interface orientations ("supported_orientations": the platform's orientation names
// joined by ","). Contract: any thread.

#include <string>
#include <vector>

namespace port {

class DeviceInfo {
  public:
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
};

} // namespace port
