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
    // Animations 11/12, 37/38 and 19/20; hot spot at the top left, as for every smaller image.
    static constexpr int kButtonWidth = 100;
    static constexpr int kButtonHeight = 40;
    // Animation 80 (check box) and 115 (check mark).
    static constexpr int kCheckBoxSize = 30;
    static constexpr int kCheckMarkSize = 10;
    // Frame 104.
    static constexpr int kCloseSize = 40;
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
    static constexpr int kLanguageButtonWidth = 80;
    static constexpr int kLanguageButtonHeight = 40;

    struct Colour {
        uint8_t r, g, b;
    };
    static constexpr Colour kFrameColour{40, 90, 200};
    static constexpr Colour kTallFrameColour{30, 60, 140};
    static constexpr Colour kMessageButtonColour{40, 170, 60};
    static constexpr Colour kCloseColour{200, 40, 160};
    static constexpr Colour kSpinnerColour{250, 120, 0};
    static constexpr Colour kNetworkPanelColour{0, 150, 150};
    static constexpr Colour kNetworkCaptionColour{150, 0, 150};
    // Dark, so that the banner's white text stands out.
    static constexpr Colour kBannerColour{20, 20, 20};

    static SpriteFixtureSet Set();
    static SpriteSheet Picture();
    // Writes both files into `folder` (a bundle root or a save folder's "vt/").
    static bool Write(const std::string& folder);
};

} // namespace testsupport
