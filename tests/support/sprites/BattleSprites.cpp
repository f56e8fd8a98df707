#include "tests/support/sprites/BattleSprites.h"

#include "tests/support/sprites/VtFixtureWriter.h"

#include <algorithm>

#include <cstdint>
#include <vector>

namespace testsupport {
namespace {

struct SetLayout {
    enum Kind { kPlain, kBase };

    int spriteId;
    const char* fileName;
    const char* pictureName;
    int animations;
    // Animation n shows box n mod `boxes`.
    int boxes;
    int side;
    bool repeat;
    // Animations are cut into steps of kCharacterStep; else each is one step.
    bool stepped;
    Kind kind = kPlain;
    // Animation n shows box n + firstAnimationBox (mod `boxes`).
    int firstAnimationBox = 0;
};

// Six rows for each id up to the tutorial pet, 140; the enemies' ids 12-24.
constexpr int kCharacterRows = 141 * 6;
constexpr int kRowsPerId = 6;
constexpr int kFirstEnemyId = 12, kLastEnemyId = 24;
// Looks a character's rows cycle through, the enemies' after the others'.
constexpr int kCharacterLooks = 8;

// Boxes of the base set: 40 parts, the shell, 6 effects.
constexpr int kBaseBoxes = 47;
constexpr int kBaseAnimations = 40;
constexpr int kFirstEnemyBaseAnimation = 20;
// Animations from here on play once.
constexpr int kFirstOnceBaseAnimation = 43;
constexpr int kShellWidth = 64;
constexpr int kShellHeight = 24;

// New sets go at the end: a set's colours follow its place here.
const SetLayout kLayouts[] = {
    {BattleSprites::kUnitSet, "ingameui.vt", "ingameui.png", BattleSprites::kUnitAnimations, 170, 20, true, false},
    {BattleSprites::kEffectSet, "effect1.vt", "effect1.png", 18, 18, 16, false, false},
    {BattleSprites::kHitEffectSet, "effect_attack.vt", "effect_attack.png", 17, 17, 12, false, false},
    {BattleSprites::kCharacterSet, "animal.vt", "animal.png", kCharacterRows, 2 * kCharacterLooks,
     BattleSprites::kCharacterSide, true, true},
    {BattleSprites::kBaseSet, "base1.vt", "base1.png", kBaseBoxes, kBaseBoxes, BattleSprites::kBasePartSide, true,
     false, SetLayout::kBase},
    {BattleSprites::kFirstBackgroundSet, "background0.vt", "background0.png", 8, 8, 32, true, false},
    {BattleSprites::kFirstBackgroundSet + 1, "background1.vt", "background1.png", 8, 8, 32, true, false},
    {BattleSprites::kFirstBackgroundSet + 2, "background2.vt", "background2.png", 8, 8, 32, true, false},
    {BattleSprites::kFirstBackgroundSet + 3, "background3.vt", "background3.png", 8, 8, 32, true, false},
    {BattleSprites::kPropSet, "tutorial.vt", "tutorial.png", 24, 24, 16, true, false},
    {BattleSprites::kCostumeShotSet, "costume_enemy.vt", "costume_enemy.png", 8, 24, 8, true, false},
    {BattleSprites::kArmyIconSet, "evolution_cha.vt", "evolution_cha.png", 8, 60, 20, true, false},
    {BattleSprites::kSpecialEnemySet, "animal2.vt", "animal2.png", 60, 8, BattleSprites::kCharacterSide, true, true},
    {BattleSprites::kItemEffectSet, "item.vt", "item.png", 8, 8, 12, true, false},
    {BattleSprites::kCastSet, "skilleffect.vt", "skilleffect.png", 1, 1, 40, false, false},
    {BattleSprites::kLoadingSet, "loading.vt", "loading.png", 0, 3, 16, true, false},
    {BattleSprites::kResultSet, "result_board.vt", "result_board.png", 31, 80, 8, true, false},
    {BattleSprites::kPauseSet, "pause.vt", "pause.png", 3, 19, 16, true, false, SetLayout::kPlain,
     BattleSprites::kFirstSpeedIconBox},
};

// Symbols past a set's animation boxes, in the sizes the game's drawing expects of them;
// symbols in between are tiny boxes nothing draws.
struct ExtraSymbol {
    int spriteId;
    int symbol;
    int width;
    int height;
};

const ExtraSymbol kExtraSymbols[] = {
    // The enemy base's shell.
    {BattleSprites::kBaseSet, BattleSprites::kEnemyBaseShellSymbol, kShellWidth, kShellHeight},
    // The characters' HP bars (frame, ally and enemy fills), shadows, pet mark, supporter
    // plate, large-enemy and hero bars, and the falling mark.
    {BattleSprites::kCharacterSet, 391, 44, 8},
    {BattleSprites::kCharacterSet, 392, 40, 4},
    {BattleSprites::kCharacterSet, 393, 40, 4},
    {BattleSprites::kCharacterSet, 400, 40, 6},
    {BattleSprites::kCharacterSet, 401, 40, 6},
    {BattleSprites::kCharacterSet, 404, 30, 4},
    {BattleSprites::kCharacterSet, 406, 16, 16},
    {BattleSprites::kCharacterSet, 407, 16, 16},
    {BattleSprites::kCharacterSet, 408, 16, 16},
    {BattleSprites::kCharacterSet, 409, 54, 8},
    {BattleSprites::kCharacterSet, 410, 50, 4},
    {BattleSprites::kCharacterSet, 411, 40, 4},
    {BattleSprites::kCharacterSet, 412, 44, 8},
    {BattleSprites::kCharacterSet, 413, 16, 16},
    // The army slots' ready glow, a box of its own: the sample bundle lays the switch out larger.
    {BattleSprites::kUnitSet, BattleSprites::kArmyGlowBox, 20, 20},
    // The defence bar: over its base health fill the health frame, with the base's face (healthy, hurt, critical) at
    // its right end; over its defence time fill the time frame; the wave mark and the now mark on the time fill.
    // The frames are plates above their fills, so a fill shows whole. The intro's label.
    {BattleSprites::kUnitSet, BattleSprites::kDefenceBarShift + 20, 278, 12},
    {BattleSprites::kUnitSet, BattleSprites::kDefenceBarShift + 21, 278, 8},
    {BattleSprites::kUnitSet, BattleSprites::kDefenceBarShift + 22, 40, 12},
    {BattleSprites::kUnitSet, BattleSprites::kDefenceBarShift + 23, 40, 12},
    {BattleSprites::kUnitSet, BattleSprites::kDefenceBarShift + 24, 40, 12},
    {BattleSprites::kUnitSet, BattleSprites::kDefenceBarShift + 26, 219, 12},
    {BattleSprites::kUnitSet, BattleSprites::kDefenceBarShift + 27, 219, 8},
    {BattleSprites::kUnitSet, BattleSprites::kWaveMarkBox, 4, 8},
    {BattleSprites::kUnitSet, BattleSprites::kDefenceBarShift + 29, 4, 14},
    {BattleSprites::kUnitSet, BattleSprites::kDefenceIntroBox, 120, 30},
    // The deck slots' army and skill frames and cooldown shades.
    {BattleSprites::kUnitSet, 46, BattleSprites::kDeckSlotSide, BattleSprites::kDeckSlotSide},
    {BattleSprites::kUnitSet, 47, BattleSprites::kDeckSlotSide, BattleSprites::kDeckSlotSide},
    {BattleSprites::kUnitSet, 60, BattleSprites::kDeckSlotSide, BattleSprites::kDeckSlotSide},
    {BattleSprites::kUnitSet, 61, BattleSprites::kDeckSlotSide, BattleSprites::kDeckSlotSide},
    // The status icons.
    {BattleSprites::kEffectSet, 22, 10, 10},
    {BattleSprites::kEffectSet, 23, 10, 10},
    {BattleSprites::kEffectSet, 72, 10, 10},
    {BattleSprites::kEffectSet, 101, 10, 10},
    {BattleSprites::kEffectSet, 102, 10, 10},
    // The loading bar: filled, empty, marker.
    {BattleSprites::kLoadingSet, 0, 400, 16},
    {BattleSprites::kLoadingSet, 1, 400, 16},
    // The result screen: panel, reward row, slot backgrounds and frame, exp bar, take-all.
    {BattleSprites::kResultSet, 0, 560, 250},
    {BattleSprites::kResultSet, 4, 560, 96},
    {BattleSprites::kResultSet, 5, 64, 64},
    {BattleSprites::kResultSet, 6, 64, 64},
    {BattleSprites::kResultSet, 7, 64, 64},
    {BattleSprites::kResultSet, 28, 64, 64},
    {BattleSprites::kResultSet, 63, 120, 12},
    {BattleSprites::kResultSet, 73, 48, 48},
    {BattleSprites::kResultSet, 74, 48, 48},
    // The pause menu: panel, the four buttons with their pressed looks, close (and pressed),
    // and the speed button.
    {BattleSprites::kPauseSet, 0, BattleSprites::kPausePanelWidth, BattleSprites::kPausePanelHeight},
    {BattleSprites::kPauseSet, 1, BattleSprites::kPauseButtonSide, BattleSprites::kPauseButtonSide},
    {BattleSprites::kPauseSet, 2, BattleSprites::kPauseButtonSide, BattleSprites::kPauseButtonSide},
    {BattleSprites::kPauseSet, 3, BattleSprites::kPauseButtonSide, BattleSprites::kPauseButtonSide},
    {BattleSprites::kPauseSet, 4, BattleSprites::kPauseButtonSide, BattleSprites::kPauseButtonSide},
    {BattleSprites::kPauseSet, 5, BattleSprites::kPauseButtonSide, BattleSprites::kPauseButtonSide},
    {BattleSprites::kPauseSet, 6, BattleSprites::kPauseButtonSide, BattleSprites::kPauseButtonSide},
    {BattleSprites::kPauseSet, 7, BattleSprites::kPauseButtonSide, BattleSprites::kPauseButtonSide},
    {BattleSprites::kPauseSet, 8, BattleSprites::kPauseButtonSide, BattleSprites::kPauseButtonSide},
    {BattleSprites::kPauseSet, 9, BattleSprites::kPauseCloseSide, BattleSprites::kPauseCloseSide},
    {BattleSprites::kPauseSet, 10, BattleSprites::kPauseCloseSide, BattleSprites::kPauseCloseSide},
    {BattleSprites::kPauseSet, 14, BattleSprites::kSpeedButtonWidth, BattleSprites::kSpeedButtonHeight},
};

// Animations that show another box than their own.
struct AnimationBox {
    int spriteId;
    int animation;
    int box;
};

const AnimationBox kAnimationBoxes[] = {
    {BattleSprites::kUnitSet, BattleSprites::kArmyGlowAnimation, BattleSprites::kArmyGlowBox},
    {BattleSprites::kUnitSet, BattleSprites::kDefenceIntroAnimation, BattleSprites::kDefenceIntroBox},
    {BattleSprites::kUnitSet, BattleSprites::kWaveMarkAnimation, BattleSprites::kWaveMarkBox},
};

constexpr int kTinySide = 2;

const SetLayout* LayoutOf(int spriteId)
{
    for (const SetLayout& layout : kLayouts) {
        if (layout.spriteId == spriteId)
            return &layout;
    }
    return nullptr;
}

int IndexOf(const SetLayout& layout)
{
    return static_cast<int>(&layout - kLayouts);
}

int SymbolCount(const SetLayout& layout)
{
    int count = layout.boxes;
    for (const ExtraSymbol& extra : kExtraSymbols) {
        if (extra.spriteId == layout.spriteId)
            count = std::max(count, extra.symbol + 1);
    }
    return count;
}

// The player base's shell; the enemy base's shell and parts with their point
// kEnemyBaseDrawShift right of their centre, so that the base drawn that far right of its
// body covers the body.
void LayBaseBoxes(int spriteId, std::vector<SheetBox>* boxes)
{
    (*boxes)[BattleSprites::kBaseShellSymbol] =
        SheetBox::Centred(kShellWidth, kShellHeight, BattleSprites::Color(spriteId, BattleSprites::kBaseShellSymbol));
    (*boxes)[BattleSprites::kEnemyBaseShellSymbol].hotX += BattleSprites::kEnemyBaseDrawShift;
    for (int part = kFirstEnemyBaseAnimation; part < kBaseAnimations; ++part)
        (*boxes)[static_cast<size_t>(part)].hotX += BattleSprites::kEnemyBaseDrawShift;
}

std::vector<SheetBox> BoxesOf(const SetLayout& layout)
{
    std::vector<SheetBox> boxes;
    for (int box = 0; box < SymbolCount(layout); ++box) {
        const int side = box < layout.boxes ? layout.side : kTinySide;
        boxes.push_back(SheetBox{side, side, BattleSprites::Color(layout.spriteId, box), side / 2, side / 2});
    }
    for (const ExtraSymbol& extra : kExtraSymbols) {
        if (extra.spriteId == layout.spriteId)
            boxes[static_cast<size_t>(extra.symbol)] =
                SheetBox{extra.width, extra.height, BattleSprites::Color(layout.spriteId, extra.symbol),
                         extra.width / 2, extra.height / 2};
    }
    if (layout.kind == SetLayout::kBase)
        LayBaseBoxes(layout.spriteId, &boxes);
    return boxes;
}

// Base animation a: its base's shell with part a on it.
int AddBaseFrame(int animation, SpriteFixtureSet* set)
{
    SpriteFixtureSet::Frame frame;
    SpriteFixtureSet::Layer shell;
    shell.symbol =
        animation < kFirstEnemyBaseAnimation ? BattleSprites::kBaseShellSymbol : BattleSprites::kEnemyBaseShellSymbol;
    SpriteFixtureSet::Layer part;
    part.symbol = animation;
    const VtPoint offset = BattleSprites::BasePartOffset(animation);
    part.x = static_cast<int>(offset.x);
    part.y = static_cast<int>(offset.y);
    frame.layers = {shell, part};
    set->frames.push_back(frame);
    return static_cast<int>(set->frames.size()) - 1;
}

int BoxOfAnimation(const SetLayout& layout, int animation)
{
    for (const AnimationBox& entry : kAnimationBoxes) {
        if (entry.spriteId == layout.spriteId && entry.animation == animation)
            return entry.box;
    }
    if (layout.spriteId == BattleSprites::kCharacterSet)
        return BattleSprites::CharacterBox(animation);
    return (animation + layout.firstAnimationBox) % layout.boxes;
}

int LengthOf(const BattleSprites::Lengths& lengths, int animation)
{
    auto found = lengths.find(animation);
    return found == lengths.end() ? BattleSprites::kDefaultLength : found->second;
}

constexpr int kBattleSheetWidth = 256;
constexpr int kCharacterStep = BattleSprites::kCharacterStep;

} // namespace

VtPoint BattleSprites::BasePartOffset(int animation)
{
    return VtPoint{animation % 2 ? 18.0 : -18.0, -4.0 - animation % 5};
}

int BattleSprites::AnimationCount(int spriteId)
{
    const SetLayout* layout = LayoutOf(spriteId);
    return layout ? layout->animations : 0;
}

int BattleSprites::BoxSide(int spriteId)
{
    const SetLayout* layout = LayoutOf(spriteId);
    return layout ? layout->side : 0;
}

BoxColor BattleSprites::Color(int spriteId, int animation)
{
    const SetLayout* layout = LayoutOf(spriteId);
    const int set = layout ? IndexOf(*layout) : 0;
    // Red and blue repeat every 128 boxes; green tells those boxes apart.
    return BoxColor{static_cast<uint8_t>(40 + animation * 12),
                    static_cast<uint8_t>(60 + set * 70 + animation / 128 * 40),
                    static_cast<uint8_t>(230 - animation * 10)};
}

SpriteFixtureSet BattleSprites::Set(int spriteId, const Lengths& lengths)
{
    SpriteFixtureSet set;
    const SetLayout* layout = LayoutOf(spriteId);
    if (!layout)
        return set;
    set.images = {layout->pictureName};
    BoxSheet::Paint(BoxesOf(*layout), kBattleSheetWidth, &set);
    for (int box = 0; box < SymbolCount(*layout); ++box)
        set.AddSymbolFrame(box);
    const bool base = layout->kind == SetLayout::kBase;
    for (int animation = 0; animation < layout->animations; ++animation) {
        const int length = LengthOf(lengths, animation);
        if (base) {
            const int frame = animation < kBaseAnimations ? AddBaseFrame(animation, &set) : animation;
            set.AddAnimation({frame}, {length}, animation < kFirstOnceBaseAnimation);
            continue;
        }
        const int steps = layout->stepped ? std::max(1, length / kCharacterStep) : 1;
        std::vector<int> durations(static_cast<size_t>(steps), length / steps);
        durations.back() += length % steps;
        set.AddAnimation(std::vector<int>(static_cast<size_t>(steps), BoxOfAnimation(*layout, animation)), durations,
                         layout->repeat);
    }
    return set;
}

int BattleSprites::CharacterBox(int row)
{
    const int id = row / kRowsPerId;
    const bool enemy = id >= kFirstEnemyId && id <= kLastEnemyId;
    return (enemy ? kCharacterLooks : 0) + row % kCharacterLooks;
}

SpriteSheet BattleSprites::Sheet(int spriteId)
{
    SpriteFixtureSet set;
    const SetLayout* layout = LayoutOf(spriteId);
    return layout ? BoxSheet::Paint(BoxesOf(*layout), kBattleSheetWidth, &set) : SpriteSheet{};
}

bool BattleSprites::Write(const std::string& folder, const SetLengths& lengths)
{
    bool written = true;
    for (const SetLayout& layout : kLayouts) {
        auto found = lengths.find(layout.spriteId);
        const SpriteFixtureSet set = Set(layout.spriteId, found == lengths.end() ? Lengths{} : found->second);
        written = VtFixtureWriter::Write(folder + "/" + layout.fileName, set) && written;
        written = Sheet(layout.spriteId).Write(folder + "/" + layout.pictureName) && written;
    }
    return written;
}

} // namespace testsupport
