#pragma once
// A request kept to be sent later: the one asked for while offline, or the one held back
// behind a save upload. The parameters are the sender's, without the language.

#include "game/foundation/requests/RequestParams.h"

#include <string>

struct RXHttpDeferredRequest {
    int id = -1;
    std::string url;
    RequestParams params;
};
