#pragma once
// The drawing calls the result screen's pages share: sheet animations and symbols that
// skip a sheet not loaded, and the number font's numbers and texts.

#include "engine/platform/system/VtRect.h"

class SpriteDataManager;

struct ResultDrawing {
    static constexpr int kNumberFlags = 512;
    static constexpr int kLeft = 0;
    static constexpr int kRight = 1;
    static constexpr int kCentre = 2;

    static void Animation(SpriteDataManager* sprites, int index, double elapsed, double x, double y, double scale = 1.0,
                          double alpha = 1.0);
    static void Symbol(SpriteDataManager* sprites, int index, double x, double y, double alpha = 1.0);
    static VtRect SymbolRect(SpriteDataManager* sprites, int index);
    static void Number(int font, int align, double x, double y, int value, int flags = kNumberFlags);
    static void Text(int font, int align, double x, double y, const char* text);
    static SpriteDataManager* Sheet(int id);
};
