/*
 * Reuses the inherited knock-down unchanged, with its own push and delay.
 */
#include "game/units/states/reactions/StatePetNuckDown.h"

StatePetNuckDown* StatePetNuckDown::Instance()
{
    static StatePetNuckDown instance;
    return &instance;
}

StatePetNuckDown::StatePetNuckDown() : StateNuckDown(5.5f, -5.5f, 0.55) {}
