#pragma once
// One game-server request in flight or answered: the client's record of its id, transfer
// and last status. Owned by RXHttp's request list; a screen reads a taken record for
// three seconds of game time.

#include <memory>

class TiXmlDocument;
class TiXmlElement;
class VtHttpDownload;

struct RXHttpRequest {
    explicit RXHttpRequest(int requestId);
    ~RXHttpRequest();
    RXHttpRequest(const RXHttpRequest&) = delete;
    RXHttpRequest& operator=(const RXHttpRequest&) = delete;

    // The status of a transfer that delivered its whole body.
    static constexpr int kFinished = 2;

    // Deciphers a finished transfer's body into `document` and returns its "server"
    // element; null for a transfer that did not finish or a reply without one.
    const TiXmlElement* ServerElement(TiXmlDocument* document) const;

    // Set when a poll handed the record to a screen.
    bool taken = false;
    // Set when the transfer ended (statuses 2 to 5).
    bool done = false;
    int id = 0;
    // Game-clock seconds after which a taken record may be deleted.
    double keepUntil = 0.0;
    std::unique_ptr<VtHttpDownload> download;
    // The last engine status: 0 response accepted, 1 data, 2 finished, 3 failed,
    // 4 cancelled, 5 timed out.
    int status = 0;
};
