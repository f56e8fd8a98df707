#pragma once
// The popup sheet "ui2.vt" (sprite id 158) with its picture "popup_sheet.png": flat, distinct
// colours at fixed sizes, so layout tests know every image size and pixel tests can tell
// frame, buttons and background apart. Entries without an image are empty. It also holds
// what the start screen, the wait indicators, the banner and the language popup draw.

#include "tests/support/sprites/SpriteFixtureSet.h"
#include "tests/support/sprites/SpriteSheet.h"

#include <cstdint>
#include <string>

namespace testsupport {

class PopupSheet {
  public:
    static constexpr const char* kFileName = "ui2.vt";
    static constexpr const char* kPictureName = "popup_sheet.png";

    // Animation 1, hot spot at its centre; animation 4, the tall frame, likewise.
    static constexpr int kFrameWidth = 400;
    static constexpr int kFrameHeight = 240;
    static constexpr int kTallFrameHeight = 300;
    // Animations 37/38, 19/20 and the deck warnings' 76/77 and 78/79; hot spot at the top left, as
    // for every smaller image but the message buttons 11/12, which are centred.
    static constexpr int kButtonWidth = 100;
    static constexpr int kButtonHeight = 40;
    // Animation 80 (check box) and 115 (check mark).
    static constexpr int kCheckBoxSize = 30;
    static constexpr int kCheckMarkSize = 10;
    // Frame 104.
    static constexpr int kCloseSize = 40;
    // Frame 105, the leaf icon, centred.
    static constexpr int kLeafSize = 32;
    // Symbols 17 (small star), 92 (bonus leaf), 94 (large star) and 95 (clear mark), centred:
    // what the result screen draws in its star slots for the first worlds.
    static constexpr int kStarSize = 30;
    // Frames 171-180.
    static constexpr int kIconSize = 20;
    // Animation and symbol 49 (the spinner), 55 (the network panel), 56 (its caption) and
    // 57 (the banner frame), all centred on their hot spot.
    static constexpr int kSpinnerSize = 40;
    static constexpr int kNetworkPanelWidth = 200;
    static constexpr int kNetworkPanelHeight = 80;
    static constexpr int kNetworkCaptionWidth = 120;
    static constexpr int kNetworkCaptionHeight = 20;
    static constexpr int kBannerWidth = 300;
    static constexpr int kBannerHeight = 50;
    // Animation 50 (the language button box) and the language buttons 52, 127, 129, 131
    // (pressed: one higher).
    static constexpr int kLanguageButtonWidth = 106;
    static constexpr int kLanguageButtonHeight = 40;

    // Frame 79, the title's notice panel, and animation 3, the service menu's frame (the slot
    // purchase card's too, short enough that the card's close button, 10 above it, stays below the
    // currency bar on a 450-high screen); animation 62, the service buttons' box; all centred.
    // Animation 6, a text field's backdrop.
    static constexpr int kNoticeWidth = 480;
    static constexpr int kNoticeHeight = 360;
    static constexpr int kServiceWidth = 340;
    static constexpr int kServiceHeight = 340;
    static constexpr int kServiceButtonWidth = 200;
    static constexpr int kServiceButtonHeight = 40;
    // The account forms, centred: frames 93 (log-in panel), 96 (sign-up backdrop), 86 (the
    // recommendation's text frame) and the form buttons 87-92, 94 and 95 (pressed: one higher).
    static constexpr int kAccountPanelWidth = 300;
    static constexpr int kAccountPanelHeight = 200;
    static constexpr int kSignupPanelWidth = 300;
    static constexpr int kSignupPanelHeight = 220;
    static constexpr int kFormButtonWidth = 260;
    static constexpr int kFormButtonHeight = 40;

    // Animation 112, the stage top-rank card's panel, centred.
    static constexpr int kTopRankPanelWidth = 320;
    static constexpr int kTopRankPanelHeight = 180;
    // Animation 113, the web page popup's frame around the page, centred; animation 110, its
    // close button (frame 104's picture, centred).
    static constexpr int kWebFrameWidth = 760;
    static constexpr int kWebFrameHeight = 400;

    // The slot-purchase card: animations 54 and 108 (the bag's and the deck's icons, centred),
    // frames 107 and 106 (the labels before the count of slots added), 109 (the price box) and
    // 110 (the blue icon after the price), each from its top left corner.
    static constexpr int kSlotIconWidth = 50;
    static constexpr int kSlotIconHeight = 40;
    static constexpr int kSlotLabelWidth = 60;
    static constexpr int kSlotLabelHeight = 30;
    static constexpr int kPriceBoxWidth = 160;
    // Symbol 50, the pet purchase card's buy button, centred (animation 50 shows another
    // symbol, the language button box).
    static constexpr int kPetBuyWidth = 160;
    static constexpr int kPetBuyHeight = 30;
    // Animations 88 and 105, the panel under the hero's new level (after a maximum-soul gain too),
    // symbol 167, centred.
    static constexpr int kLevelUpPanelSymbol = 167;
    static constexpr int kLevelUpPanelWidth = 300;
    static constexpr int kLevelUpPanelHeight = 190;

    struct Colour {
        uint8_t r, g, b;
    };
    static constexpr Colour kNoticeColour{230, 230, 200};
    static constexpr Colour kServiceColour{120, 60, 60};
    static constexpr Colour kAccountPanelColour{60, 120, 60};
    static constexpr Colour kSignupPanelColour{60, 60, 120};
    // Distinct for each form button frame.
    static constexpr Colour FormButtonColour(int frame)
    {
        return Colour{static_cast<uint8_t>(frame * 37 % 256), static_cast<uint8_t>(frame * 71 % 256),
                      static_cast<uint8_t>(frame * 113 % 256)};
    }
    static constexpr Colour kFrameColour{40, 90, 200};
    static constexpr Colour kTallFrameColour{30, 60, 140};
    static constexpr Colour kMessageButtonColour{40, 170, 60};
    static constexpr Colour kCloseColour{200, 40, 160};
    static constexpr Colour kLeafColour{30, 200, 120};
    static constexpr Colour kSpinnerColour{250, 120, 0};
    static constexpr Colour kNetworkPanelColour{0, 150, 150};
    static constexpr Colour kNetworkCaptionColour{150, 0, 150};
    static constexpr Colour kSmallStarColour{250, 210, 0};
    static constexpr Colour kBonusLeafColour{90, 250, 250};
    static constexpr Colour kLargeStarColour{250, 90, 20};
    static constexpr Colour kClearMarkColour{120, 20, 250};
    static constexpr Colour kTopRankPanelColour{250, 235, 180};
    static constexpr Colour kWebFrameColour{70, 50, 110};
    static constexpr Colour kLevelUpPanelColour{60, 110, 170};
    // Dark, so that the banner's white text stands out.
    static constexpr Colour kBannerColour{20, 20, 20};

    static SpriteFixtureSet Set();
    static SpriteSheet Picture();
    // Writes both files into `folder` (a bundle root or a save folder's "vt/").
    static bool Write(const std::string& folder);
};

} // namespace testsupport
