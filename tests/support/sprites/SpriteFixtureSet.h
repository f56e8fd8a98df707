#pragma once
// A sprite set as the fixture writers see it: plain lists that index each other the way
// the file layouts do. Tests fill one, then encode it as ".vt" or ".qlm".

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct SpriteFixtureSet {
    struct Symbol {
        int image = 0;
        int x = 0, y = 0, width = 0, height = 0;
        int hotX = 0, hotY = 0;
        // 0 draws additively.
        int useAlpha = 1;
    };
    struct Layer {
        // Negative: an empty layer.
        int symbol = 0;
        int x = 0, y = 0;
        int rotation = 0;
        int alphaPercent = 100;
        int scaleTenths = 10;
        int flipLeftRight = 0, flipTopBottom = 0;
        int kind = 0, part = 0, type = 0, slot = 0;
    };
    struct Frame {
        std::vector<Layer> layers;
    };
    struct Step {
        int frame = 0;
        int x = 0, y = 0;
        int rotation = 0;
        int alpha = 100;
        int duration = 100;
        int flipLeftRight = 0, flipTopBottom = 0;
    };
    struct Animation {
        bool repeat = true;
        bool reverse = false;
        std::vector<Step> steps;
    };
    struct CostumePart {
        int id = 0;
        // Per type, the symbol index of each slot (negative: empty).
        std::vector<std::vector<int>> types;
    };

    std::vector<std::string> images;
    std::vector<Symbol> symbols;
    std::vector<CostumePart> costumeParts;
    std::vector<Frame> frames;
    std::vector<Animation> animations;

    // Appends a one-layer frame showing `symbol` at the origin and returns its index.
    int AddSymbolFrame(int symbol);
    // Appends an animation of one step per frame index, with these durations.
    int AddAnimation(const std::vector<int>& frameIndexes, const std::vector<int>& durations, bool repeat);
    // For each symbol in order, a frame showing it and a one-step animation of that frame;
    // `lengths` holds one duration per symbol.
    void AddSymbolAnimations(const std::vector<int>& lengths, bool repeat);
};

} // namespace testsupport
