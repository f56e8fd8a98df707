/*
 * Creates the one shared instance on the first call to Instance.
 */
#include "game/units/StateReady.h"

StateReady* StateReady::Instance()
{
    static StateReady instance;
    return &instance;
}
