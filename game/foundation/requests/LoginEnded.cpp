/*
 * Recognises an ended log-in by an exact match of the message key; a missing message is no match.
 */
#include "game/foundation/requests/LoginEnded.h"

#include "game/foundation/requests/RequestCipher.h"

#include <cstring>

bool LoginEnded::Says(const TiXmlElement* server)
{
    const char* message = XmlFindChildText(server, "szMessage");
    return message && std::strcmp(message, kMessage) == 0;
}
