#include "tests/support/sprites/BattleSprites.h"

#include "tests/support/sprites/VtFixtureWriter.h"

#include <cstdint>
#include <vector>

namespace testsupport {
namespace {

struct SetLayout {
    int spriteId;
    const char* fileName;
    const char* pictureName;
    int animations;
    int side;
    bool repeat;
};

const SetLayout kLayouts[] = {
    {BattleSprites::kUnitSet, "ingameui.vt", "ingameui.png", 8, 20, true},
    {BattleSprites::kEffectSet, "effect1.vt", "effect1.png", 17, 16, false},
    {BattleSprites::kHitEffectSet, "effect_attack.vt", "effect_attack.png", 17, 12, false},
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
    for (int animation = 0; animation < layout.animations; ++animation)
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
    std::vector<int> durations;
    for (int animation = 0; animation < layout->animations; ++animation)
        durations.push_back(LengthOf(lengths, animation));
    set.AddSymbolAnimations(durations, layout->repeat);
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
