/*
 * Keeps the one instance in a function-local static, initialised once even under racing first
 * calls.
 */
#include "game/foundation/RXHttp.h"

RXHttp* RXHttp::GetInstance()
{
    static RXHttp* instance = new RXHttp();
    return instance;
}

