/*
 * Holds the process-wide screen state and decides where a URL goes. Orientation and status bar
 * visibility are separate atomics, and sizes and frames are worked out from them and the screen on
 * each call, so nothing needs refreshing after a change. URLs that are not http or https are kept
 * in a list behind a mutex, in the order they were asked for. Checking whether a URL can open and
 * opening it are independent: neither calls the other.
 */
#include "port/ui/views/Application.h"

#include "port/core/PlatformLog.h"
#include "port/core/Screen.h"
#include "port/core/Settings.h"
#include "port/net/UrlText.h"
#include "port/ui/DialogLayer.h"

#include <algorithm>

#include <atomic>
#include <cctype>
#include <mutex>

namespace port {
namespace ui {
namespace {

constexpr double kStatusBarThickness = 20;

std::atomic<int> g_orientation{Application::kLandscapeRight};
std::atomic<bool> g_statusBarShown{false};

struct OpenedUrls {
    std::mutex mutex;
    std::vector<std::string> otherSchemes;
};

OpenedUrls& Opened()
{
    static OpenedUrls opened;
    return opened;
}

// Takes unsigned char because std::tolower is undefined for negative values, which a plain char
// above 127 can become.
std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The scheme before the first ":", lower-cased; empty when there is none.
std::string SchemeOf(const std::string& url)
{
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return "";
    return Lowered(url.substr(0, colon));
}

// Expects a lower-cased scheme, as only the entries are lowered here. With "foo, Bar" the first
// pass reads "foo"; the next starts at 4, strips the space and compares "bar"; then start is 9,
// past the end, and the loop stops.
bool IsListedScheme(const std::string& scheme)
{
    const std::string listed = Settings::GetString("openable_url_schemes", "");
    size_t start = 0;
    while (start < listed.size()) {
        const size_t comma = std::min(listed.find(',', start), listed.size());
        std::string entry = listed.substr(start, comma - start);
        entry.erase(std::remove_if(entry.begin(), entry.end(), [](unsigned char c) { return std::isspace(c); }),
                    entry.end());
        if (!entry.empty() && Lowered(entry) == scheme)
            return true;
        start = comma + 1;
    }
    return false;
}

} // namespace

Size Application::MainScreenBounds()
{
    const double a = Screen::PointWidth();
    const double b = Screen::PointHeight();
    // Sorting the sides gives the portrait form whichever way the screen reports them: 1280 by 720
    // becomes {720, 1280}, which InterfaceSize() turns into {1280, 720} in landscape.
    return {std::min(a, b), std::max(a, b)};
}

Size Application::InterfaceSize()
{
    const Size bounds = MainScreenBounds();
    return IsLandscape(StatusBarOrientation()) ? Size{bounds.height, bounds.width} : bounds;
}

int Application::StatusBarOrientation()
{
    return g_orientation.load();
}

void Application::SetStatusBarOrientation(int orientation)
{
    g_orientation = orientation;
}

bool Application::IsStatusBarHidden()
{
    return !g_statusBarShown.load();
}

void Application::SetStatusBarShown(bool shown)
{
    g_statusBarShown = shown;
}

Rect Application::StatusBarFrame()
{
    if (IsStatusBarHidden())
        return Rect();
    const Size bounds = MainScreenBounds();
    if (IsLandscape(StatusBarOrientation()))
        return Rect::Make(0, 0, kStatusBarThickness, bounds.height);
    return Rect::Make(0, 0, bounds.width, kStatusBarThickness);
}

bool Application::CanOpenURL(const std::string& url)
{
    const std::string scheme = SchemeOf(url);
    if (scheme.empty())
        return false;
    return scheme == "http" || scheme == "https" || IsListedScheme(scheme);
}

bool Application::OpenURL(const std::string& url)
{
    const std::string scheme = UrlText::Scheme(url);
    if (scheme == "http" || scheme == "https")
        return DialogLayer::OpenURL(url);
    {
        // The inner block releases the mutex before logging, so a slow log write does not hold up
        // other callers.
        OpenedUrls& opened = Opened();
        std::lock_guard<std::mutex> lock(opened.mutex);
        opened.otherSchemes.push_back(url);
    }
    const std::string line = "Application : URL of scheme \"" + scheme + "\" not opened (no application here)";
    PlatformLog::Write(line.c_str());
    return false;
}

std::vector<std::string> Application::OtherSchemeURLs()
{
    OpenedUrls& opened = Opened();
    std::lock_guard<std::mutex> lock(opened.mutex);
    // The list is copied while the lock is held, so later calls do not change what the caller got.
    return opened.otherSchemes;
}

void Application::Reset()
{
    g_orientation = kLandscapeRight;
    g_statusBarShown = false;
    OpenedUrls& opened = Opened();
    std::lock_guard<std::mutex> lock(opened.mutex);
    opened.otherSchemes.clear();
}

} // namespace ui
} // namespace port
