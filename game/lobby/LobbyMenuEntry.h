#pragma once
// One menu entry of the lobby's home screen: where its picture sits on the logical screen,
// the army unit it needs, and its badge (an event mark or a count in a corner).

#include <cstdint>

struct LobbyMenuEntry {
    enum Anchor { kCentre = 0, kBottomLeft = 1, kBottomRight = 2, kNone = 3 };
    // A picture value with these bits set names frame (value & kFrameIndexMask) of the
    // menu sheet, not a symbol.
    static constexpr uint32_t kFrameBits = 0xF0000000u;
    static constexpr uint32_t kFrameIndexMask = 0x0FFFFFFFu;

    bool visible = false;
    int32_t index = 0;
    int32_t anchor = kNone;
    // Top-left corner after anchoring.
    double x = 0.0, y = 0.0;
    double width = 0.0, height = 0.0;
    // The army unit that must be owned for the entry to show, or -1.
    int32_t armyUnit = -1;
    int32_t badgeCorner = 0;
    bool badgeA = false, badgeB = false, badgeC = false;
    // -1 when no count shows.
    int32_t badgeCount = -1;
    int32_t badgeStyle = 0;
    uint32_t normalPicture = 0;
    uint32_t pressedPicture = 0;

    static bool IsFrame(uint32_t picture) { return (picture & kFrameBits) == kFrameBits; }
    static uint32_t Frame(uint32_t index) { return kFrameBits | index; }
};
