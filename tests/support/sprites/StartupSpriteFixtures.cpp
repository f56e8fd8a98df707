/*
 * Describes six sprite sets as lists of flat boxes and hands them to BoxSheet. BoxOf picks the
 * helper for a set, and StartupBoxes asks it for Count boxes in index order. Set, Sheet and Write
 * all start from that one list and the same sheet width, so the set in memory, its picture and the
 * written files describe the same boxes.
 */
#include "tests/support/sprites/StartupSpriteFixtures.h"

#include <vector>

namespace testsupport {
namespace {

constexpr int kStartupSmallSide = 4;
// The sets Write puts out. An id known to Count, BoxOf and FileName but left out here is never
// written.
constexpr int kStartupSets[] = {StartupSpriteFixtures::kBannerSet,  StartupSpriteFixtures::kStorySet,
                                StartupSpriteFixtures::kOpeningSet, StartupSpriteFixtures::kEndingSet,
                                StartupSpriteFixtures::kLetterSet,  StartupSpriteFixtures::kArmyFrameSet};

using Box = StartupSpriteFixtures::Box;

// Red and blue take their base from the set id, and the index moves red and green. Box 5 of set
// 176 gives 40 + 112 + 5 = 157, 60 + 15 = 75 and 200 - 16 = 184. Green passes 255 from index 66 on
// and wraps in the cast.
BoxColor StartupShade(int spriteId, int index)
{
    return BoxColor{static_cast<uint8_t>(40 + (spriteId * 37) % 160 + index % 50), static_cast<uint8_t>(60 + index * 3),
                    static_cast<uint8_t>(200 - (spriteId * 11) % 120)};
}

Box Centred(int width, int height, BoxColor color)
{
    return Box{width, height, width / 2, height / 2, color};
}

Box BannerBox(int index)
{
    const BoxColor color = StartupShade(StartupSpriteFixtures::kBannerSet, index);
    switch (index) {
    case StartupSpriteFixtures::kBanner:
        // Hot spot y 0 with x at half the width makes the banner hang down from the point it is
        // drawn at.
        return Box{600, 90, 300, 0, BoxColor{30, 30, 110}};
    case 5:
        return Centred(60, 60, color);
    case 8:
    case 9:
        return Centred(40, 40, color);
    default:
        return Centred(kStartupSmallSide, kStartupSmallSide, color);
    }
}

Box StoryBox(int index)
{
    // Ten times the index sets neighbours 30 apart in green instead of 3: portraits 0 to 3 get 60,
    // 90, 120 and 150.
    const BoxColor color = StartupShade(StartupSpriteFixtures::kStorySet, index * 10);
    if (index == StartupSpriteFixtures::kStoryPanel)
        return Box{760, 100, 380, 100, BoxColor{70, 50, 30}};
    if (index < 4)
        return Box{160, 240, 0, 240, color};
    return Centred(kStartupSmallSide, kStartupSmallSide, color);
}

Box MovieBox(int spriteId, int index)
{
    // Red tells the two movies apart and green the box, from 40 up to 215 at index 5.
    return Centred(200, 120,
                   BoxColor{static_cast<uint8_t>(spriteId == StartupSpriteFixtures::kOpeningSet ? 220 : 60),
                            static_cast<uint8_t>(40 + index * 35), 90});
}

// Glyphs of the large font 24 x 32, of the small one 16 x 20.
Box LetterBox(int index)
{
    const bool large = index < StartupSpriteFixtures::kSmallGlyph;
    // The place within the font, so index 34 is small glyph 4. Both fonts give it the same green,
    // 20 + 28 = 48; red and blue tell the fonts apart.
    const int glyph = index % 30;
    const BoxColor color{static_cast<uint8_t>(large ? 230 : 120), static_cast<uint8_t>(20 + glyph * 7),
                         static_cast<uint8_t>(large ? 40 : 200)};
    return large ? Centred(24, 32, color) : Centred(16, 20, color);
}

Box ArmyFrameBox(int index)
{
    return Centred(100, 100, BoxColor{static_cast<uint8_t>(30 + index * 15), 160, 60});
}

std::vector<SheetBox> StartupBoxes(int spriteId)
{
    std::vector<SheetBox> boxes;
    for (int index = 0; index < StartupSpriteFixtures::Count(spriteId); ++index) {
        const Box box = StartupSpriteFixtures::BoxOf(spriteId, index);
        // SheetBox takes the colour before the hot spot, while Box has it last, so the fields are
        // named one by one.
        boxes.push_back(SheetBox{box.width, box.height, box.color, box.hotX, box.hotY});
    }
    return boxes;
}

std::string StartupPictureOf(int spriteId)
{
    const std::string name = StartupSpriteFixtures::FileName(spriteId);
    // Swaps the three characters of ".vt" for ".png": "photo.vt" becomes "photo.png".
    return name.substr(0, name.size() - 3) + ".png";
}

} // namespace

int StartupSpriteFixtures::Count(int spriteId)
{
    switch (spriteId) {
    case kBannerSet:
        return 20;
    case kStorySet:
        return 22;
    case kOpeningSet:
    case kEndingSet:
        return 6;
    case kLetterSet:
        return 60;
    case kArmyFrameSet:
        return 12;
    default:
        return 0;
    }
}

StartupSpriteFixtures::Box StartupSpriteFixtures::BoxOf(int spriteId, int index)
{
    switch (spriteId) {
    case kBannerSet:
        return BannerBox(index);
    case kStorySet:
        return StoryBox(index);
    case kOpeningSet:
    case kEndingSet:
        return MovieBox(spriteId, index);
    case kLetterSet:
        return LetterBox(index);
    // Takes the army frames and also ids without a fixture. StartupBoxes doesn't get here for
    // those, since their Count is 0.
    default:
        return ArmyFrameBox(index);
    }
}

const char* StartupSpriteFixtures::FileName(int spriteId)
{
    switch (spriteId) {
    case kBannerSet:
        return "achievement.vt";
    case kStorySet:
        return "story_cha.vt";
    case kOpeningSet:
        return "opening.vt";
    case kEndingSet:
        return "ending.vt";
    case kLetterSet:
        return "credittext.vt";
    case kArmyFrameSet:
        return "photo.vt";
    default:
        return "";
    }
}

SpriteFixtureSet StartupSpriteFixtures::Set(int spriteId)
{
    return BoxSheet::AnimatedSet(StartupBoxes(spriteId), BoxSheet::kSheetWidth, StartupPictureOf(spriteId), 500);
}

SpriteSheet StartupSpriteFixtures::Sheet(int spriteId)
{
    return BoxSheet::Sheet(StartupBoxes(spriteId), BoxSheet::kSheetWidth);
}

bool StartupSpriteFixtures::Write(const std::string& folder)
{
    bool written = true;
    // The write stands before "&& written", so after a failure the remaining sets are still
    // written and the result stays false.
    for (int spriteId : kStartupSets)
        written = BoxSheet::Write(folder, FileName(spriteId), StartupPictureOf(spriteId), StartupBoxes(spriteId),
                                  BoxSheet::kSheetWidth, 500) &&
                  written;
    return written;
}

} // namespace testsupport
