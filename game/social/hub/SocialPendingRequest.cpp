/*
 * Turns a request's finished transfer into XML in a document the caller supplies, so the element
 * handed back is valid only while that document lives.
 */
#include "game/social/hub/SocialPendingRequest.h"

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/requests/RequestCipher.h"

#include <tinyxml.h>

const TiXmlElement* SocialPendingRequest::ServerElement(TiXmlDocument* document) const
{
    // Without a transfer there is nothing to decipher; null is returned with no log line.
    if (!download)
        return nullptr;
    RequestCipher::GetInstance()->ParseXmlResponse(download, document, true);
    const TiXmlElement* server = document->FirstChildElement("server");
    if (!server)
        VtDebug_Log("PopupSocial : reply of request kind %d has no server element", tag);
    return server;
}
