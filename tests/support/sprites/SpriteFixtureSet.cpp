/*
 * Appends frames and animations to the set's lists and hands back their indexes, which later
 * entries use as references. Nothing is checked against the other lists, so an index must name an
 * entry that exists by the time the set is used.
 */
#include "tests/support/sprites/SpriteFixtureSet.h"

namespace testsupport {

int SpriteFixtureSet::AddSymbolFrame(int symbol)
{
    Frame frame;
    Layer layer;
    layer.symbol = symbol;
    frame.layers.push_back(layer);
    frames.push_back(frame);
    return static_cast<int>(frames.size()) - 1;
}

int SpriteFixtureSet::AddAnimation(const std::vector<int>& frameIndexes, const std::vector<int>& durations, bool repeat)
{
    Animation animation;
    animation.repeat = repeat;
    for (size_t i = 0; i < frameIndexes.size(); ++i) {
        Step step;
        step.frame = frameIndexes[i];
        // Durations may be fewer than frames; the steps left over take 100, and surplus durations
        // are ignored.
        step.duration = i < durations.size() ? durations[i] : 100;
        animation.steps.push_back(step);
    }
    animations.push_back(animation);
    return static_cast<int>(animations.size()) - 1;
}

void SpriteFixtureSet::AddSymbolAnimations(const std::vector<int>& lengths, bool repeat)
{
    // The frame is added first, as its index goes into the animation. `lengths` must be at least
    // as long as `symbols`, since it is read without a check.
    for (size_t i = 0; i < symbols.size(); ++i)
        AddAnimation({AddSymbolFrame(static_cast<int>(i))}, {lengths[i]}, repeat);
}

} // namespace testsupport
