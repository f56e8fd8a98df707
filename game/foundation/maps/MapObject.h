#pragma once
// One record of a stage map file: a sprite object (backdrop, decoration) or a line shape
// (ground piece, water, extra wall), as scenery or as a game object (bases, terrain
// units, props), with the unit the battle attaches to it.

#include <cstdint>
#include <vector>

class UnitBasic;

struct MapObject {
    // Shapes.
    static constexpr int kSpriteShape = 0;
    static constexpr int kLineShape = 1;
    // Categories.
    static constexpr int kScenery = 0;
    static constexpr int kGameObject = 1;
    // Tags: a ground piece carries both ground tags; kGroundSpanTag marks its x range.
    static constexpr int kGroundTag = 0;
    static constexpr int kGroundLineTag = 1;
    static constexpr int kGroundSpanTag = 2;
    static constexpr int kWaterTag = 3;

    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    int32_t shape = 0;
    int32_t category = 0;
    // Kind of game object; for bases 0 the player's, 1 the enemy's.
    int32_t subtype = 0;
    // Sprite objects: the sprite set, the symbol shown, a value kept unused, and a
    // non-zero flip that mirrors the object's unit.
    int32_t sheet = 0;
    int32_t symbol = 0;
    int32_t spare = 0;
    int32_t flip = 0;
    // Game objects: value 0 the animation (or symbol), value 1 an angle in degrees.
    std::vector<int32_t> values;
    // Bit t for each tag t of 0-31.
    int32_t tags = 0;
    int32_t layer = 0;
    int32_t curve = 0;
    // Control points 1, 2 and the end point, relative to the position.
    int32_t offsets[3][2] = {};
    UnitBasic* unit = nullptr;

    bool HasTag(int bit) const { return (tags >> bit) & 1; }
    bool IsGroundPiece() const { return shape == kLineShape && HasTag(kGroundTag) && HasTag(kGroundLineTag); }
};
