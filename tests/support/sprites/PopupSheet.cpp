#include "tests/support/sprites/PopupSheet.h"

#include "tests/support/sprites/VtFixtureWriter.h"

#include <vector>

namespace testsupport {

namespace {

constexpr int kPictureWidth = 1024;
constexpr int kPictureHeight = 2048;
constexpr int kLastEntry = 180;
constexpr int kCloseFrame = 104;
constexpr int kLeafFrame = 105;
// The web page popup's frame, animation 113: bars around the page, the bottom one deep
// enough to hold the popup's close button below the page.
constexpr int kWebFrameAnimation = 113;
constexpr int kWebFrameTop = 18;
constexpr int kWebFrameBottom = 65;
constexpr int kWebFrameSide = 18;
constexpr int kWebFrameSideHeight = PopupSheet::kWebFrameHeight - kWebFrameTop - kWebFrameBottom;
constexpr int kWebFrameTopSymbol = 158;
constexpr int kWebFrameBottomSymbol = 159;
constexpr int kWebFrameSideSymbol = 160;

// One flat image of the picture and the sheet entries that show it. Its symbol comes
// next in order, or at `symbol` when one is given.
struct Piece {
    int x, y, width, height;
    PopupSheet::Colour colour;
    bool centred;
    std::vector<int> animations;
    std::vector<int> frames;
    int symbol = -1;
};

const std::vector<Piece>& Pieces()
{
    using S = PopupSheet;
    static const std::vector<Piece> pieces = {
        {0, 0, S::kFrameWidth, S::kFrameHeight, S::kFrameColour, true, {1}, {}},
        {400, 0, S::kFrameWidth, S::kTallFrameHeight, S::kTallFrameColour, true, {4}, {}},
        {800, 0, S::kButtonWidth, S::kButtonHeight, S::kMessageButtonColour, true, {11}, {}},
        {800, 40, S::kButtonWidth, S::kButtonHeight, {20, 110, 40}, true, {12}, {}},
        {800, 80, S::kButtonWidth, S::kButtonHeight, {230, 150, 30}, false, {37}, {}},
        {800, 120, S::kButtonWidth, S::kButtonHeight, {160, 100, 20}, false, {38}, {}},
        {800, 160, S::kButtonWidth, S::kButtonHeight, {90, 200, 200}, false, {19}, {}},
        {800, 200, S::kButtonWidth, S::kButtonHeight, {50, 140, 140}, false, {20}, {}},
        {900, 0, S::kCheckBoxSize, S::kCheckBoxSize, {150, 150, 150}, false, {80}, {}},
        {900, 40, S::kCheckMarkSize, S::kCheckMarkSize, {220, 30, 30}, false, {115}, {}},
        {940, 0, S::kCloseSize, S::kCloseSize, S::kCloseColour, false, {}, {kCloseFrame}},
        {940,
         40,
         S::kIconSize,
         S::kIconSize,
         {240, 220, 40},
         false,
         {},
         {171, 172, 173, 174, 175, 176, 177, 178, 179, 180}},
        // Wait indicators and the banner.
        {0, 300, S::kSpinnerSize, S::kSpinnerSize, S::kSpinnerColour, true, {49}, {}, 49},
        {40, 300, S::kNetworkPanelWidth, S::kNetworkPanelHeight, S::kNetworkPanelColour, true, {55}, {}, 55},
        {240, 300, S::kNetworkCaptionWidth, S::kNetworkCaptionHeight, S::kNetworkCaptionColour, true, {56}, {}, 56},
        {360, 300, S::kBannerWidth, S::kBannerHeight, S::kBannerColour, true, {57}, {}, 57},
        // Start screen: the progress bar (frame, fill, end) and the web-notice panel.
        {660, 300, 300, 20, {120, 120, 40}, false, {}, {}, 69},
        {660, 320, 280, 12, {230, 230, 60}, false, {}, {}, 70},
        {960, 300, 10, 20, {90, 90, 30}, false, {}, {}, 71},
        {0, 400, 360, 220, {200, 200, 230}, true, {}, {}, 109},
        {980, 320, 40, 40, {170, 30, 30}, true, {110}, {}, 110},
        {980, 300, 20, 20, {30, 170, 30}, false, {}, {}, 124},
        // Language popup: frame, caption, the button box and the four buttons, pressed one higher. The
        // popup starts its row of buttons a fifth of the screen from its left edge, 1.2 widths apart: buttons
        // this wide centre the row on the screen, and the frame holds it.
        {0, 840, 560, 170, {60, 40, 120}, true, {139}, {}, 139},
        {570, 840, 200, 30, {240, 240, 240}, true, {140}, {}, 140},
        {570, 880, S::kLanguageButtonWidth, S::kLanguageButtonHeight, {100, 100, 100}, false, {50}, {}, 133},
        {676, 880, S::kLanguageButtonWidth, S::kLanguageButtonHeight, {200, 60, 60}, false, {52}, {}, 52},
        {782, 880, S::kLanguageButtonWidth, S::kLanguageButtonHeight, {140, 40, 40}, false, {53}, {}, 53},
        {888, 880, S::kLanguageButtonWidth, S::kLanguageButtonHeight, {60, 200, 60}, false, {127}, {}, 127},
        {570, 920, S::kLanguageButtonWidth, S::kLanguageButtonHeight, {40, 140, 40}, false, {128}, {}, 128},
        {676, 920, S::kLanguageButtonWidth, S::kLanguageButtonHeight, {60, 60, 200}, false, {129}, {}, 129},
        {782, 920, S::kLanguageButtonWidth, S::kLanguageButtonHeight, {40, 40, 140}, false, {130}, {}, 130},
        {888, 920, S::kLanguageButtonWidth, S::kLanguageButtonHeight, {200, 200, 60}, false, {131}, {}, 131},
        {570, 960, S::kLanguageButtonWidth, S::kLanguageButtonHeight, {140, 140, 40}, false, {132}, {}, 132},
        // The title's notice panel, the service menu's frame and button box, a text field's backdrop.
        {0, 1024, S::kNoticeWidth, S::kNoticeHeight, S::kNoticeColour, true, {}, {79}},
        {480, 1024, S::kServiceWidth, S::kServiceHeight, S::kServiceColour, true, {3}, {}},
        {520, 1640, S::kServiceButtonWidth, S::kServiceButtonHeight, {70, 70, 180}, true, {62}, {}},
        {520, 1680, 240, 35, {180, 180, 180}, false, {6}, {}},
        // The account forms: panels, the recommendation's text frame and the form buttons.
        {0, 1400, S::kAccountPanelWidth, S::kAccountPanelHeight, S::kAccountPanelColour, true, {}, {93}},
        {300, 1400, S::kSignupPanelWidth, S::kSignupPanelHeight, S::kSignupPanelColour, true, {}, {96}},
        {600, 1400, 350, 130, {90, 60, 30}, true, {}, {86}},
        {0, 1640, S::kFormButtonWidth, S::kFormButtonHeight, S::FormButtonColour(87), true, {}, {87}},
        {260, 1640, S::kFormButtonWidth, S::kFormButtonHeight, S::FormButtonColour(88), true, {}, {88}},
        {0, 1680, S::kFormButtonWidth, S::kFormButtonHeight, S::FormButtonColour(89), true, {}, {89}},
        {260, 1680, S::kFormButtonWidth, S::kFormButtonHeight, S::FormButtonColour(90), true, {}, {90}},
        {0, 1720, S::kFormButtonWidth, S::kFormButtonHeight, S::FormButtonColour(91), true, {}, {91}},
        {260, 1720, S::kFormButtonWidth, S::kFormButtonHeight, S::FormButtonColour(92), true, {}, {92}},
        {0, 1760, S::kFormButtonWidth, S::kFormButtonHeight, S::FormButtonColour(94), true, {}, {94}},
        {260, 1760, S::kFormButtonWidth, S::kFormButtonHeight, S::FormButtonColour(95), true, {}, {95}},
        // The leaf icon of a price line.
        {800, 1700, S::kLeafSize, S::kLeafSize, S::kLeafColour, true, {}, {kLeafFrame}},
        // The result screen's stars and clear-count marks of the first worlds.
        {0, 1850, S::kStarSize, S::kStarSize, S::kSmallStarColour, true, {}, {}, 17},
        {40, 1850, S::kStarSize, S::kStarSize, S::kBonusLeafColour, true, {}, {}, 92},
        {80, 1850, S::kStarSize, S::kStarSize, S::kLargeStarColour, true, {}, {}, 94},
        {120, 1850, S::kStarSize, S::kStarSize, S::kClearMarkColour, true, {}, {}, 95},
        // The stage top-rank card's panel.
        {200, 1850, S::kTopRankPanelWidth, S::kTopRankPanelHeight, S::kTopRankPanelColour, true, {112}, {}},
        // The web page popup's frame: its top, bottom and side bars (WebFrameParts places them).
        {0, 660, S::kWebFrameWidth, kWebFrameTop, S::kWebFrameColour, false, {}, {}, kWebFrameTopSymbol},
        {0, 680, S::kWebFrameWidth, kWebFrameBottom, S::kWebFrameColour, false, {}, {}, kWebFrameBottomSymbol},
        {780, 660, kWebFrameSide, kWebFrameSideHeight, S::kWebFrameColour, false, {}, {}, kWebFrameSideSymbol},
        // The slot-purchase card: what it adds (the bag's or the deck's icon, and the label the count of slots
        // follows), the box under the price and the blue icon after it.
        {0, 760, S::kSlotIconWidth, S::kSlotIconHeight, {150, 90, 40}, true, {54}, {}, 161},
        {60, 760, S::kSlotIconWidth, S::kSlotIconHeight, {40, 90, 150}, true, {108}, {}, 162},
        {120, 760, S::kSlotLabelWidth, S::kSlotLabelHeight, {200, 170, 60}, false, {}, {107}, 163},
        {190, 760, S::kSlotLabelWidth, S::kSlotLabelHeight, {60, 170, 200}, false, {}, {106}, 164},
        {260, 760, S::kPriceBoxWidth, S::kSlotLabelHeight, {90, 50, 50}, false, {}, {109}, 165},
        {430, 760, 26, 20, {40, 120, 220}, false, {}, {110}, 166},
        // The pet purchase card's buy button, on its footer.
        {0, 810, S::kPetBuyWidth, S::kPetBuyHeight, {110, 110, 110}, true, {}, {}, 50},
        // The panel under the hero's new level.
        {560,
         1852,
         S::kLevelUpPanelWidth,
         S::kLevelUpPanelHeight,
         S::kLevelUpPanelColour,
         true,
         {88, 105},
         {},
         S::kLevelUpPanelSymbol},
        // The deck warnings' buttons to the army and skill pages, pressed one higher.
        {860, 1024, S::kButtonWidth, S::kButtonHeight, {170, 90, 40}, false, {76}, {}, 168},
        {860, 1064, S::kButtonWidth, S::kButtonHeight, {120, 60, 30}, false, {77}, {}, 169},
        {860, 1104, S::kButtonWidth, S::kButtonHeight, {40, 90, 170}, false, {78}, {}, 170},
        {860, 1144, S::kButtonWidth, S::kButtonHeight, {30, 60, 120}, false, {79}, {}, 171},
    };
    return pieces;
}

// The frame's bars as layers about its centre.
std::vector<SpriteFixtureSet::Layer> WebFrameLayers()
{
    constexpr int left = -PopupSheet::kWebFrameWidth / 2;
    constexpr int top = -PopupSheet::kWebFrameHeight / 2;
    constexpr int sidesTop = top + kWebFrameTop;
    const std::vector<SpriteFixtureSet::Layer> layers = {
        {kWebFrameTopSymbol, left, top},
        {kWebFrameBottomSymbol, left, PopupSheet::kWebFrameHeight / 2 - kWebFrameBottom},
        {kWebFrameSideSymbol, left, sidesTop},
        {kWebFrameSideSymbol, -left - kWebFrameSide, sidesTop},
    };
    return layers;
}

void Paint(SpriteSheet* picture, const Piece& piece)
{
    for (int y = piece.y; y < piece.y + piece.height; ++y) {
        for (int x = piece.x; x < piece.x + piece.width; ++x) {
            uint8_t* p = &picture->rgba[(static_cast<size_t>(y) * picture->width + x) * 4];
            p[0] = piece.colour.r;
            p[1] = piece.colour.g;
            p[2] = piece.colour.b;
            p[3] = 255;
        }
    }
}

} // namespace

SpriteFixtureSet PopupSheet::Set()
{
    SpriteFixtureSet set;
    set.images.push_back(kPictureName);
    // Frame 0 and animation 0 stay empty; every entry without a piece shows frame 0.
    set.frames.resize(kLastEntry + 1);
    set.animations.resize(kLastEntry + 1);
    for (SpriteFixtureSet::Animation& animation : set.animations)
        animation.steps.push_back(SpriteFixtureSet::Step());
    int spareFrame = 1;
    for (const Piece& piece : Pieces()) {
        SpriteFixtureSet::Symbol symbol;
        symbol.x = piece.x;
        symbol.y = piece.y;
        symbol.width = piece.width;
        symbol.height = piece.height;
        symbol.hotX = piece.centred ? piece.width / 2 : 0;
        symbol.hotY = piece.centred ? piece.height / 2 : 0;
        const int index = piece.symbol >= 0 ? piece.symbol : static_cast<int>(set.symbols.size());
        // Symbols between the numbered ones stay empty.
        if (index >= static_cast<int>(set.symbols.size()))
            set.symbols.resize(index + 1);
        set.symbols[index] = symbol;
        SpriteFixtureSet::Layer layer;
        layer.symbol = index;
        for (int frame : piece.frames)
            set.frames[frame].layers = {layer};
        if (piece.animations.empty())
            continue;
        // Animation frames take the low frame numbers, which no frame entry uses.
        set.frames[spareFrame].layers = {layer};
        for (int animation : piece.animations)
            set.animations[animation].steps[0].frame = spareFrame;
        ++spareFrame;
    }
    set.frames[spareFrame].layers = WebFrameLayers();
    set.animations[kWebFrameAnimation].steps[0].frame = spareFrame;
    return set;
}

SpriteSheet PopupSheet::Picture()
{
    SpriteSheet picture;
    picture.width = kPictureWidth;
    picture.height = kPictureHeight;
    picture.rgba.assign(static_cast<size_t>(kPictureWidth) * kPictureHeight * 4, 0);
    for (const Piece& piece : Pieces())
        Paint(&picture, piece);
    return picture;
}

bool PopupSheet::Write(const std::string& folder)
{
    const bool pictureWritten = Picture().Write(folder + "/" + kPictureName);
    return VtFixtureWriter::Write(folder + "/" + kFileName, Set()) && pictureWritten;
}

} // namespace testsupport
