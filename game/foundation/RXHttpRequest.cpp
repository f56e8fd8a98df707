/*
 * Ties one VtHttpDownload to each request through a unique_ptr, so they are freed together.
 */
#include "game/foundation/RXHttpRequest.h"

#include "engine/platform/VtHttpDownload.h"

RXHttpRequest::RXHttpRequest(int requestId) : id(requestId), download(std::make_unique<VtHttpDownload>()) {}

RXHttpRequest::~RXHttpRequest() = default;
