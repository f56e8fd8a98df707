#include "tests/support/sprites/PopupSheet.h"

#include "tests/support/sprites/VtFixtureWriter.h"

#include <fstream>
#include <vector>

namespace testsupport {

namespace {

constexpr int kPictureWidth = 1024;
constexpr int kPictureHeight = 512;
constexpr int kLastEntry = 180;
constexpr int kCloseFrame = 104;

// One flat image of the picture and the sheet entries that show it.
struct Piece {
    int x, y, width, height;
    PopupSheet::Colour colour;
    bool centred;
    std::vector<int> animations;
    std::vector<int> frames;
};

const std::vector<Piece>& Pieces()
{
    using S = PopupSheet;
    static const std::vector<Piece> pieces = {
        {0, 0, S::kFrameWidth, S::kFrameHeight, S::kFrameColour, true, {1}, {}},
        {400, 0, S::kFrameWidth, S::kTallFrameHeight, S::kTallFrameColour, true, {4}, {}},
        {800, 0, S::kButtonWidth, S::kButtonHeight, S::kMessageButtonColour, false, {11}, {}},
        {800, 40, S::kButtonWidth, S::kButtonHeight, {20, 110, 40}, false, {12}, {}},
        {800, 80, S::kButtonWidth, S::kButtonHeight, {230, 150, 30}, false, {37}, {}},
        {800, 120, S::kButtonWidth, S::kButtonHeight, {160, 100, 20}, false, {38}, {}},
        {800, 160, S::kButtonWidth, S::kButtonHeight, {90, 200, 200}, false, {19}, {}},
        {800, 200, S::kButtonWidth, S::kButtonHeight, {50, 140, 140}, false, {20}, {}},
        {900, 0, S::kCheckBoxSize, S::kCheckBoxSize, {150, 150, 150}, false, {80}, {}},
        {900, 40, S::kCheckMarkSize, S::kCheckMarkSize, {220, 30, 30}, false, {115}, {}},
        {940, 0, S::kCloseSize, S::kCloseSize, S::kCloseColour, false, {}, {kCloseFrame}},
        {940, 40, S::kIconSize, S::kIconSize, {240, 220, 40}, false, {}, {171, 172, 173, 174, 175, 176, 177, 178, 179, 180}},
    };
    return pieces;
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

bool WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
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
        set.symbols.push_back(symbol);
        SpriteFixtureSet::Layer layer;
        layer.symbol = static_cast<int>(set.symbols.size()) - 1;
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
    return WriteBytes(folder + "/" + kFileName, VtFixtureWriter::Encode(Set())) && pictureWritten;
}

} // namespace testsupport
