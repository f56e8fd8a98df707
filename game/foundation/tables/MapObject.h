#pragma once
// One object of a stage map file: a decoration, a ground piece, a base or anything the
// terrain and units read, with the unit the battle attaches to it.

#include <cstdint>
#include <vector>

class UnitBasic;

struct MapObject {
    static constexpr int kGroundPiece = 1;
    static constexpr int kDecoration = 0;

    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    int32_t category = 0;
    // 1 marks a base (in layer 3).
    int32_t baseKind = 0;
    // For bases: 0 the player's, 1 the enemy's.
    int32_t side = 0;
    int32_t spriteId = 0;
    int32_t decoration[3] = {};
    std::vector<int32_t> values;
    int32_t flagMask = 0;
    int32_t layer = 0;
    int32_t curve = 0;
    // Control points 1, 2 and the end point, relative to the position.
    int32_t offsets[3][2] = {};
    UnitBasic* unit = nullptr;

    bool HasFlag(int bit) const { return (flagMask >> bit) & 1; }
    bool IsGroundPiece() const { return category == kGroundPiece && HasFlag(0) && HasFlag(1); }
};
