#include "tests/support/sprites/BattleSprites.h"

#include "tests/support/sprites/VtFixtureWriter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace testsupport {
namespace {

struct SetLayout {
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
};

// Six rows for each id up to the tutorial pet, 140.
constexpr int kCharacterRows = 141 * 6;

const SetLayout kLayouts[] = {
    {BattleSprites::kUnitSet, "ingameui.vt", "ingameui.png", 8, 8, 20, true, false},
    {BattleSprites::kEffectSet, "effect1.vt", "effect1.png", 18, 18, 16, false, false},
    {BattleSprites::kHitEffectSet, "effect_attack.vt", "effect_attack.png", 17, 17, 12, false, false},
    {BattleSprites::kCharacterSet, "animal.vt", "animal.png", kCharacterRows, 8, BattleSprites::kCharacterSide, true,
     true},
};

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

std::vector<SheetBox> BoxesOf(const SetLayout& layout)
{
    std::vector<SheetBox> boxes;
    for (int animation = 0; animation < layout.boxes; ++animation)
        boxes.push_back(SheetBox{layout.side, layout.side, BattleSprites::Color(layout.spriteId, animation),
                                 layout.side / 2, layout.side / 2});
    return boxes;
}

int LengthOf(const BattleSprites::Lengths& lengths, int animation)
{
    auto found = lengths.find(animation);
    return found == lengths.end() ? BattleSprites::kDefaultLength : found->second;
}

constexpr int kSheetWidth = 256;
constexpr int kCharacterStep = BattleSprites::kCharacterStep;

} // namespace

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
    return BoxColor{static_cast<uint8_t>(40 + animation * 12), static_cast<uint8_t>(60 + set * 70),
                    static_cast<uint8_t>(230 - animation * 10)};
}

SpriteFixtureSet BattleSprites::Set(int spriteId, const Lengths& lengths)
{
    SpriteFixtureSet set;
    const SetLayout* layout = LayoutOf(spriteId);
    if (!layout)
        return set;
    set.images = {layout->pictureName};
    BoxSheet::Paint(BoxesOf(*layout), kSheetWidth, &set);
    for (int box = 0; box < layout->boxes; ++box)
        set.AddSymbolFrame(box);
    for (int animation = 0; animation < layout->animations; ++animation) {
        const int length = LengthOf(lengths, animation);
        const int steps = layout->stepped ? std::max(1, length / kCharacterStep) : 1;
        std::vector<int> durations(static_cast<size_t>(steps), length / steps);
        durations.back() += length % steps;
        set.AddAnimation(std::vector<int>(static_cast<size_t>(steps), animation % layout->boxes), durations,
                         layout->repeat);
    }
    return set;
}

SpriteSheet BattleSprites::Sheet(int spriteId)
{
    SpriteFixtureSet set;
    const SetLayout* layout = LayoutOf(spriteId);
    return layout ? BoxSheet::Paint(BoxesOf(*layout), kSheetWidth, &set) : SpriteSheet{};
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
