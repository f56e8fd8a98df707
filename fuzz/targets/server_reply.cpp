// A game-server reply body: deciphered and parsed by the request cipher, then read field by
// field the way reply handlers read the "server" element.
#include "fuzz/FuzzEnvironment.h"
#include "game/foundation/requests/RequestCipher.h"

#include <tinyxml.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    TiXmlDocument document;
    FuzzEnvironment::ParseReply(data, size, &document);
    const TiXmlElement* server = document.FirstChildElement("server");
    for (const TiXmlElement* field = server ? server->FirstChildElement() : nullptr; field;
         field = field->NextSiblingElement()) {
        XmlGetChildInt(server, field->Value());
        XmlGetChildInt64(server, field->Value());
        XmlGetChildText(server, field->Value());
    }
    return 0;
}
