#include "game/foundation/requests/RXHttpRequest.h"

#include "engine/platform/net/VtHttpDownload.h"

RXHttpRequest::RXHttpRequest(int requestId) : id(requestId), download(std::make_unique<VtHttpDownload>()) {}

RXHttpRequest::~RXHttpRequest() = default;
