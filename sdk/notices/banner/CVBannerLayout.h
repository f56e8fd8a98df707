#pragma once
// The arithmetic of the cross-promotion banner's layout: image sizes by banner type, the
// tab's place and the frames around it by tab position, the slid-out origin, the exit
// button's corner and the skin's image names. Pure functions on view points; any thread.

#include "port/ui/views/ViewTypes.h"

#include <optional>
#include <string>

class CVBannerLayout {
  public:
    // Partial banners are this high; their width is the screen's less kPartialMargin.
    static constexpr double kPartialHeight = 105;
    static constexpr int kPartialMargin = 30;
    // Full-screen banners leave this much of each side of the screen.
    static constexpr int kFullMargin = 40;
    // Inset of the banner image inside its background frame.
    static constexpr double kImageInset = 5;
    // An exit button without a tab size to copy takes this side.
    static constexpr double kExitSide = 30;

    // Where the tab, the background frame and the image go inside the view.
    struct TabPlacement {
        port::ui::Point tabOrigin;
        std::optional<port::ui::Rect> background;
        port::ui::Rect image;
    };

    static bool IsPartial(int bannerType) { return bannerType == 0 || bannerType == 1; }
    static bool IsFullScreen(int bannerType) { return bannerType == 2 || bannerType == 3; }

    // The image size of the banner type on a screen of the bounds (each side truncated to
    // whole points first); absent for an unknown type.
    static std::optional<port::ui::Size> ImageSize(int bannerType, const port::ui::Size& screen);
    // For a banner of `banner` size and a tab of `tab` size at `padding` points from the
    // corner; absent for a position outside 0-9.
    static std::optional<TabPlacement> Place(int position, const port::ui::Size& banner, const port::ui::Size& tab,
                                             double padding);
    // The view's origin when only its tab shows, from its shown origin and size; absent
    // for a position outside 0-9. `allowance` moves it down (a shown status bar).
    static std::optional<port::ui::Point> SlidOutOrigin(int position, const port::ui::Point& shown,
                                                        const port::ui::Size& size, const port::ui::Size& tab,
                                                        double allowance);
    // The exit button's frame in a banner of `banner` size for the corner 0-3 (top left,
    // bottom left, top right, bottom right); absent for another corner.
    static std::optional<port::ui::Rect> ExitFrame(int corner, const port::ui::Size& banner,
                                                   const port::ui::Size& button);

    // The image folder of the skin 0 or 1; absent for another skin.
    static std::optional<std::string> SkinPrefix(int skin);
    // The tab's image name for the position, while slid in or out.
    static std::string TabImageName(int position, bool slidIn);
    // The background frame's image name for the position ("" where the prefix alone is used).
    static std::string BackgroundImageName(int position);
};
