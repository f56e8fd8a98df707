// A co-op reply body: deciphered and parsed by the request cipher, checked the way every
// co-op panel checks its reply, then read as the soul reply the panels share.
#include "fuzz/FuzzEnvironment.h"
#include "game/coop/CoopRequest.h"
#include "game/coop/SNGSoulInfo.h"
#include "game/foundation/requests/RequestCipher.h"

#include <tinyxml.h>

#include <climits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    if (size > INT_MAX)
        return 0;
    TiXmlDocument document;
    RequestCipher::GetInstance()->ParseXmlBody(reinterpret_cast<const char*>(data), static_cast<int>(size), &document,
                                               true);
    if (const TiXmlElement* server = CoopRequest::CheckReply(&document))
        SNGSoulInfo::Read(*server);
    return 0;
}
