/*
 * Supplies the one digit-drawing object through a lazily built static.
 */
#include "game/foundation/NumberFont.h"

NumberFont* NumberFont::GetInstance()
{
    static NumberFont* instance = new NumberFont();
    return instance;
}

