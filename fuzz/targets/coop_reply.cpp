// A co-op reply body: deciphered and parsed by the request cipher, checked the way every
// co-op panel checks its reply, then read as the soul reply the panels share.
#include "fuzz/FuzzEnvironment.h"
#include "game/coop/CoopRequest.h"
#include "game/coop/SNGSoulInfo.h"

#include <tinyxml.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    TiXmlDocument document;
    FuzzEnvironment::ParseReply(data, size, &document);
    if (const TiXmlElement* server = CoopRequest::CheckReply(&document))
        SNGSoulInfo::Read(*server);
    return 0;
}
