#pragma once
// One outstanding game-server request of the social hub. The transfer belongs to RXHttp;
// the record only names it, so a reply is matched to the request that asked for it.

#include <cstdint>

class TiXmlDocument;
class TiXmlElement;
class VtHttpDownload;

struct SocialPendingRequest {
    static constexpr int kLongestTargetName = 40;

    // The kind of request; carried over when the request is resent.
    int32_t tag = 0;
    // The friend's nickname the request concerns; empty for none.
    char targetName[kLongestTargetName + 4] = {};
    // The friend's id (m_llId); 0 for none. Survives the row that raised the request.
    int64_t friendId = 0;
    VtHttpDownload* download = nullptr; // not owned

    // Deciphers the finished transfer into `document` and returns its "server" element;
    // null (with a log line) for a reply without one. Only while the reply is being handled.
    const TiXmlElement* ServerElement(TiXmlDocument* document) const;
};
