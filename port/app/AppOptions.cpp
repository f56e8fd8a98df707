/*
 * Turns the command line into an AppOptions. Parse walks the arguments, ParseValue sends each
 * value to the parser for its type, and failures end in Fail, which logs them. The work is done on
 * a local copy that reaches the caller only on success. Defaults that depend on the kind of run
 * are filled in after the loop, because --offscreen may come after the other options.
 */
#include "port/app/AppOptions.h"

#include "port/core/PlatformLog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace port {
namespace {

constexpr int kMaxSide = 16384;
constexpr double kMaxScale = 8.0;
// Offscreen runs default to the logical screen itself, one pixel per unit.
constexpr int kOffscreenWidth = 800;
constexpr int kOffscreenHeight = 480;
// A window shows the phone's screen at two pixels per point.
constexpr double kWindowScale = 2.0;

// Returns false in every case, so that callers can write "parsed || Fail(...)" or return it
// directly.
bool Fail(const char* what, const char* argument)
{
    std::string line = std::string("AppOptions : ") + what + " [" + (argument ? argument : "") + "]";
    PlatformLog::Write(line.c_str());
    return false;
}

bool ParseCount(const char* text, long long* out)
{
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    // errno catches overflow, end == text a text without digits, and *end trailing characters such
    // as in "10s". Negative counts are refused, so the -1 for an endless run is only ever the
    // default.
    if (errno != 0 || end == text || *end != '\0' || value < 0)
        return false;
    *out = value;
    return true;
}

bool ParseScale(const char* text, double* out)
{
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    // The range test is written as a negation so that "nan", which strtod accepts, fails it too.
    if (errno != 0 || end == text || *end != '\0' || !(value >= 1.0 && value <= kMaxScale))
        return false;
    *out = value;
    return true;
}

// For "1136x640" the first strtol stops at the x with 1136, and the second reads 640 from the
// character after it. A number too large for long needs no errno check: strtol returns the largest
// long, which exceeds kMaxSide.
bool ParseSize(const char* text, int* width, int* height)
{
    char* end = nullptr;
    long w = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X'))
        return false;
    const char* rest = end + 1;
    long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool ParseValue(AppOptions& o, const char* name, const char* value)
{
    if (!std::strcmp(name, "--window"))
        return ParseSize(value, &o.width, &o.height) || Fail("bad window size", value);
    if (!std::strcmp(name, "--frames"))
        return ParseCount(value, &o.frames) || Fail("bad frame count", value);
    if (!std::strcmp(name, "--scale"))
        return ParseScale(value, &o.scale) || Fail("bad scale", value);
    if (!std::strcmp(name, "--screenshot"))
        o.screenshot = value;
    else if (!std::strcmp(name, "--bundle"))
        o.bundle = value;
    else if (!std::strcmp(name, "--home"))
        o.home = value;
    else
        return Fail("unknown option", name);
    return true;
}

} // namespace

bool AppOptions::Parse(int argc, const char* const* argv, AppOptions* out)
{
    AppOptions parsed;
    bool sizeGiven = false;
    bool scaleGiven = false;
    for (int i = 1; i < argc; ++i) {
        const char* name = argv[i];
        if (!std::strcmp(name, "--offscreen")) {
            parsed.offscreen = true;
            continue;
        }
        // Options other than --offscreen take the next argument as their value, even if it begins
        // with dashes.
        if (i + 1 >= argc)
            return Fail("missing value", name);
        // Remembered separately, because a value that was given can equal the default: "--scale 1"
        // on a window must stay 1 and not become kWindowScale.
        sizeGiven = sizeGiven || !std::strcmp(name, "--window");
        scaleGiven = scaleGiven || !std::strcmp(name, "--scale");
        if (!ParseValue(parsed, name, argv[++i]))
            return false;
    }
    if (parsed.offscreen && !sizeGiven) {
        parsed.width = kOffscreenWidth;
        parsed.height = kOffscreenHeight;
    }
    // Only the scale changes here, not the pixel size: a window of 800x480 without --scale shows
    // 400x240 points.
    if (!parsed.offscreen && !scaleGiven)
        parsed.scale = kWindowScale;
    *out = parsed;
    return true;
}

} // namespace port
