/*
 * Creates the record together with its own transfer object and reads a finished transfer's reply
 * as XML.
 */
#include "game/foundation/requests/RXHttpRequest.h"

#include "engine/platform/net/VtHttpDownload.h"
#include "game/foundation/requests/RequestCipher.h"

#include <tinyxml.h>

RXHttpRequest::RXHttpRequest(int requestId) : id(requestId), download(std::make_unique<VtHttpDownload>()) {}

RXHttpRequest::~RXHttpRequest() = default;

const TiXmlElement* RXHttpRequest::ServerElement(TiXmlDocument* document) const
{
    if (status != kFinished)
        return nullptr;
    RequestCipher::GetInstance()->ParseXmlResponse(download.get(), document, true);
    // The element belongs to `document`, which must outlive the use of the pointer.
    return document->FirstChildElement("server");
}
