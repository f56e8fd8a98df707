/*
 * Thin forwarding calls that fill in the arguments the result pages leave alone, such as rotation
 * and offsets, and narrow positions to float for the number font. They keep no state.
 */
#include "game/battle/result/ResultDrawing.h"

#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/ui/NumberFont.h"

void ResultDrawing::Animation(SpriteDataManager* sprites, int index, double elapsed, double x, double y, double scale,
                              double alpha)
{
    if (sprites)
        sprites->DrawAnimation(index, elapsed, 0, x, y, 0, 0, 0, scale, scale, alpha, 0);
}

void ResultDrawing::Symbol(SpriteDataManager* sprites, int index, double x, double y, double alpha)
{
    if (sprites)
        sprites->DrawSymbol(index, x, y, 0, 0, 0, alpha, 0);
}

// Without a sheet the caller gets a default VtRect. The index is cut to 8 bits, so it must stay
// within 0 to 255.
VtRect ResultDrawing::SymbolRect(SpriteDataManager* sprites, int index)
{
    return sprites ? sprites->GetFrameRect(static_cast<uint8_t>(index)) : VtRect();
}

void ResultDrawing::Number(int font, int align, double x, double y, int value, int flags)
{
    NumberFont::GetInstance()->DrawNumber(font, align, static_cast<float>(x), static_cast<float>(y), value, flags);
}

// Takes no flags of its own: a text is drawn with the flags a number has by default.
void ResultDrawing::Text(int font, int align, double x, double y, const char* text)
{
    NumberFont::GetInstance()->DrawString(font, align, static_cast<float>(x), static_cast<float>(y), text,
                                          kNumberFlags);
}

SpriteDataManager* ResultDrawing::Sheet(int id)
{
    return SpriteDataManagerAtlas::GetInstance()->Get(id);
}
