#include "game/coop/CoopRequest.h"

CoopRequest* CoopRequest::GetInstance()
{
    static CoopRequest* instance = new CoopRequest();
    return instance;
}

