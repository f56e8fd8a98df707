/*
 * Merges the banner's frames and the achievement screen's frames into one sheet, saved under the
 * banner set's file name. Both sets share the same frame numbers, so each index gets one box,
 * chosen by BoxAt.
 */
#include "tools/gen_sample_bundle/AchievementSheet.h"

#include "tests/support/sprites/BoxSheet.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/StartupSpriteFixtures.h"

#include <algorithm>

#include <vector>

namespace {

using testsupport::LobbySpriteFixtures;
using testsupport::SheetBox;
using testsupport::StartupSpriteFixtures;

constexpr int kSheetWidth = 1024;
// The banner's placeholders and the screen's unused frames are no larger than this.
constexpr int kPlaceholderSide = 4;

bool IsPlaceholder(int width, int height)
{
    return width <= kPlaceholderSide && height <= kPlaceholderSide;
}

SheetBox BoxAt(int index)
{
    const int banner = StartupSpriteFixtures::kBannerSet;
    // An index past the banner set gets an empty box, which counts as a placeholder and lets the
    // screen's frame take its place.
    const StartupSpriteFixtures::Box own = index < StartupSpriteFixtures::Count(banner)
                                               ? StartupSpriteFixtures::BoxOf(banner, index)
                                               : StartupSpriteFixtures::Box{0, 0, 0, 0, {}};
    // A real banner frame wins; the screen's frame is used only where the banner has a placeholder
    // and the screen does not. A 4 by 4 box is a placeholder, a 5 by 2 box is not.
    if (index < LobbySpriteFixtures::kAchievementFrames && IsPlaceholder(own.width, own.height)) {
        const LobbySpriteFixtures::Box screen = LobbySpriteFixtures::AchievementFrame(index);
        if (!IsPlaceholder(screen.width, screen.height))
            return SheetBox{screen.width, screen.height, LobbySpriteFixtures::AchievementColor(index),
                            screen.width / 2 - screen.centreX, screen.height / 2 - screen.centreY};
    }
    return SheetBox{own.width, own.height, own.color, own.hotX, own.hotY};
}

} // namespace

bool AchievementSheet::Write(const std::string& folder)
{
    // The longer set decides the count, so neither loses its last frames.
    const int count = std::max(StartupSpriteFixtures::Count(StartupSpriteFixtures::kBannerSet),
                               LobbySpriteFixtures::kAchievementFrames);
    std::vector<SheetBox> boxes;
    for (int index = 0; index < count; ++index)
        boxes.push_back(BoxAt(index));
    const std::string file = StartupSpriteFixtures::FileName(StartupSpriteFixtures::kBannerSet);
    return testsupport::BoxSheet::Write(folder, file, testsupport::BoxSheet::PictureFor(file), boxes, kSheetWidth, 500);
}
