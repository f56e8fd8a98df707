/*
 * Computes where the parts of a banner go and which images they use, from plain numbers and
 * without touching a view. Tab positions fall into four groups, bottom 0 to 2, top 3 to 5, left 6
 * and 7, right 8 and 9, and the placing, sliding and naming functions all branch on these groups,
 * so they must be changed together. Unknown numbers give an absent result, except for the image
 * names, which fall back to a default.
 */
#include "sdk/notices/banner/CVBannerLayout.h"

using port::ui::Point;
using port::ui::Rect;
using port::ui::Size;

namespace {

// Tab positions by the edge the banner comes from.
bool FromBottom(int position)
{
    return position >= 0 && position <= 2;
}

bool FromTop(int position)
{
    return position >= 3 && position <= 5;
}

bool TabOnLeft(int position)
{
    return position == 6 || position == 7;
}

bool TabOnRight(int position)
{
    return position == 8 || position == 9;
}

// The tab's x along a top or bottom edge: at the left corner, the right corner or centred.
double AlongEdge(int slot, double width, double tabWidth, double padding)
{
    // Slot 2 is the centred one. With a width of 360, a tab of 60 and a padding of 5 the slots
    // give 5, 295 and 150; the padding has no part in centring.
    switch (slot) {
    case 0:
        return padding;
    case 1:
        return width - tabWidth - padding;
    default:
        return width / 2 - tabWidth / 2;
    }
}

// The tab's y along a side: near the top corner for the first position, else the bottom.
double AlongSide(bool first, double height, double tabHeight, double padding)
{
    return first ? padding : height - tabHeight - padding;
}

} // namespace

// Types 1 and 3 swap the sides. A 390 by 844 screen gives 360 by 105 for type 0, 814 by 105 for
// type 1, 350 by 804 for type 2 and 804 by 350 for type 3.
std::optional<Size> CVBannerLayout::ImageSize(int bannerType, const Size& screen)
{
    const int width = static_cast<int>(screen.width);
    const int height = static_cast<int>(screen.height);
    switch (bannerType) {
    case 0:
        return Size{static_cast<double>(width - kPartialMargin), kPartialHeight};
    case 1:
        return Size{static_cast<double>(height - kPartialMargin), kPartialHeight};
    case 2:
        return Size{static_cast<double>(width - kFullMargin), static_cast<double>(height - kFullMargin)};
    case 3:
        return Size{static_cast<double>(height - kFullMargin), static_cast<double>(width - kFullMargin)};
    default:
        return std::nullopt;
    }
}

std::optional<CVBannerLayout::TabPlacement> CVBannerLayout::Place(int position, const Size& banner, const Size& tab,
                                                                  double padding)
{
    const double w = banner.width;
    const double h = banner.height;
    TabPlacement placement;
    // The tab sits on top of the background. With a 360 by 105 banner and a 60 by 30 tab the
    // background is at y 30 and the image at (5, 35), sized 350 by 100, so both end at 135 with no
    // inset at the bottom edge.
    if (FromBottom(position)) {
        placement.tabOrigin = {AlongEdge(position, w, tab.width, padding), 0};
        placement.background = Rect::Make(0, tab.height, w, h);
        placement.image = Rect::Make(kImageInset, tab.height + kImageInset, w - 2 * kImageInset, h - kImageInset);
    } else if (FromTop(position)) {
        // Subtracting 3 maps positions 3 to 5 onto the slots 0 to 2. The tab hangs below the
        // background, and the image inset lies on the tab's side instead of at the screen edge.
        placement.tabOrigin = {AlongEdge(position - 3, w, tab.width, padding), h};
        placement.background = Rect::Make(0, 0, w, h);
        placement.image = Rect::Make(kImageInset, 0, w - 2 * kImageInset, h - kImageInset);
    } else if (TabOnLeft(position)) {
        placement.tabOrigin = {0, AlongSide(position == 6, h, tab.height, padding)};
        // Side banners have no background frame; the image only makes room for the tab's width.
        placement.image = Rect::Make(tab.width, 0, w, h);
    } else if (TabOnRight(position)) {
        placement.tabOrigin = {w, AlongSide(position == 8, h, tab.height, padding)};
        placement.image = Rect::Make(0, 0, w, h);
    } else {
        return std::nullopt;
    }
    return placement;
}

// The size includes the tab, so moving by the size less the tab leaves just the tab in the area
// shown before. From y 694 with a height of 135 and a tab of 30 a bottom banner goes to 799, plus
// the allowance.
std::optional<Point> CVBannerLayout::SlidOutOrigin(int position, const Point& shown, const Size& size, const Size& tab,
                                                   double allowance)
{
    Point origin = shown;
    if (FromBottom(position))
        origin.y = shown.y + size.height - tab.height;
    else if (FromTop(position))
        origin.y = shown.y - size.height + tab.height;
    else if (TabOnLeft(position))
        origin.x = shown.x + size.width - tab.width;
    else if (TabOnRight(position))
        origin.x = shown.x - size.width + tab.width;
    else
        return std::nullopt;
    // Added for side positions too: the shown frame carries the same allowance, so a side banner
    // slides without changing its y.
    origin.y += allowance;
    return origin;
}

std::optional<Rect> CVBannerLayout::ExitFrame(int corner, const Size& banner, const Size& button)
{
    const double left = 0;
    // The right and bottom corners are measured back from the far edge: a 30 point button on a 350
    // wide banner starts at x 320.
    const double right = banner.width - button.width;
    const double top = 0;
    const double bottom = banner.height - button.height;
    switch (corner) {
    case 0:
        return Rect::Make(left, top, button.width, button.height);
    case 1:
        return Rect::Make(left, bottom, button.width, button.height);
    case 2:
        return Rect::Make(right, top, button.width, button.height);
    case 3:
        return Rect::Make(right, bottom, button.width, button.height);
    default:
        return std::nullopt;
    }
}

// The prefix ends inside the file name, so an image name is appended without a separator.
std::optional<std::string> CVBannerLayout::SkinPrefix(int skin)
{
    switch (skin) {
    case 0:
        return std::string("BannerResource.bundle/images/b_");
    case 1:
        return std::string("BannerResource.bundle/images/w_");
    default:
        return std::nullopt;
    }
}

// The left tab has one image for both states; for the others position 4 gives
// bookmark_down_show.png while slid in and bookmark_down.png while slid out.
std::string CVBannerLayout::TabImageName(int position, bool slidIn)
{
    if (TabOnLeft(position))
        return "bookmark_left.png";
    const char* base = "bookmark_up";
    if (FromTop(position))
        base = "bookmark_down";
    else if (TabOnRight(position))
        base = "bookmark_right";
    return std::string(base) + (slidIn ? "_show.png" : ".png");
}

std::string CVBannerLayout::BackgroundImageName(int position)
{
    if (FromBottom(position))
        return "banner_bg_bottom.png";
    if (FromTop(position))
        return "banner_bg_top.png";
    return "";
}
