/*
 * Holds the shared indicator in a function-local static, initialised just once.
 */
#include "game/foundation/ActivityIndicator.h"

ActivityIndicator* ActivityIndicator::GetInstance()
{
    static ActivityIndicator* instance = new ActivityIndicator();
    return instance;
}

