#pragma once
// The application's screen state as the SDK's screens read it: the main screen's bounds
// in points in portrait form (width = the short side of port::Screen), the status bar
// (hidden, with a zero frame, unless the test driver shows it) and its orientation with
// the platform's values (1 portrait, 2 upside down, 3 landscape right, 4 landscape left;
// 3 at start), and which URLs can be opened. Linux gives no rotation: only the test
// driver turns the screen (Window::TurnScreen).

#include "port/ui/views/ViewTypes.h"

#include <string>
#include <vector>

namespace port {
namespace ui {

class Application {
  public:
    static constexpr int kPortrait = 1;
    static constexpr int kPortraitUpsideDown = 2;
    static constexpr int kLandscapeRight = 3;
    static constexpr int kLandscapeLeft = 4;

    static Size MainScreenBounds();
    // The bounds as the interface sees them: long side across in landscape.
    static Size InterfaceSize();
    static int StatusBarOrientation();
    static void SetStatusBarOrientation(int orientation);
    static bool IsLandscape(int orientation) { return orientation == kLandscapeRight || orientation == kLandscapeLeft; }

    static bool IsStatusBarHidden();
    // Shows a 20-point status bar (test driver) or hides it again.
    static void SetStatusBarShown(bool shown);
    // In screen coordinates: (0, 0, W, 20) in portrait, (0, 0, 20, H) in landscape, where
    // the bar's thickness is its width; zero while hidden.
    static Rect StatusBarFrame();

    // True for http and https, and for the schemes listed in the setting
    // "openable_url_schemes" (comma-separated).
    static bool CanOpenURL(const std::string& url);
    // Opens the URL outside the application: http and https go to DialogLayer::OpenURL;
    // another scheme (another application's) has nothing here to open it, so the URL is
    // only recorded and logged without its address. False when nothing was opened.
    static bool OpenURL(const std::string& url);
    // The URLs of other schemes asked to open, oldest first.
    static std::vector<std::string> OtherSchemeURLs();

    // Landscape right, status bar hidden, no URLs recorded (tests).
    static void Reset();
};

} // namespace ui
} // namespace port
