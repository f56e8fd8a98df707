#pragma once
// Builds the co-op requests to the game server: a script on a server address, "seq" and
// "email" first, then the fields appended one by one. Enciphered requests go through
// RXHttp under the script's request id; a plain request is a GET on the builder's own
// transfer with the fields in its address. The fields are kept as pairs, so a text value
// holding "&", "=" or "?" stays one value when the pairs are sent. A plain request fails
// when no reply header came within the setting "coop_request_timeout_seconds" (20 s).

#include "game/foundation/requests/RequestParams.h"

#include <memory>
#include <string>

class TiXmlDocument;
class TiXmlElement;
class VtHttpDownload;
struct RXHttpRequest;

class CoopRequest {
  public:
    // Created on first use, never destroyed.
    static CoopRequest* GetInstance();

    // Starts a request for `script` on `baseAddress` (null reads as empty) with the player's
    // "seq" and "email".
    void Begin(const char* baseAddress, const char* script, bool enciphered);
    void SetWorld(int world) { AddField("world", std::to_string(world)); }
    void SetStage(int stage) { AddField("stage", std::to_string(stage)); }
    void SetGameIdx(int gameIndex) { AddField("gameidx", std::to_string(gameIndex)); }
    void SetReqIdx(int requestIndex) { AddField("reqidx", std::to_string(requestIndex)); }
    void SetFriendsSeq(int friendSeq) { AddField("friendsseq", std::to_string(friendSeq)); }
    void SetNickname(const char* nickname) { AddField("nickname", nickname ? nickname : ""); }
    void SetFbId(const char* facebookId) { AddField("fbid", facebookId ? facebookId : ""); }

    // The request address; in plain mode with its query, every value percent-encoded.
    std::string GetUrl() const { return m_enciphered ? m_url : m_url + m_params.ToQuery(); }
    // "seq=..&email=..&name=value.." as text; send GetParamPairs instead.
    std::string GetParams() const { return m_paramText; }
    const RequestParams& GetParamPairs() const { return m_params; }

    // Enciphered: sends under the script's request id; a script without one is not sent and
    // the current transfer stays. Plain: starts the builder's own transfer. False when
    // nothing was started.
    bool Send();
    // True when the reply of the request Send last sent has ended; it is then taken. Other
    // requests' replies stay for their screens.
    bool PollReply();
    // The current transfer's body as a document (it may carry a parse error); null without
    // a transfer or body.
    std::unique_ptr<TiXmlDocument> ReadReply();
    // The reply document of a taken record; null for a transfer that did not finish.
    static std::unique_ptr<TiXmlDocument> ReadReply(const RXHttpRequest& reply);
    // The "server" element of a reply whose "ret" is a non-zero number, else null. The
    // document stays the caller's.
    static const TiXmlElement* CheckReply(const TiXmlDocument* document);

    // Forgets the request and its reply, dropping the plain transfer: as before the first use.
    void Clear();

    VtHttpDownload* GetCurrentTransfer() const { return m_transfer; }
    bool IsReplyReady() const { return m_replyReady; }
    bool HasFailed() const { return m_failed; }

  private:
    CoopRequest() = default;
    CoopRequest& operator=(CoopRequest&&) = default;

    void AddField(const char* name, const std::string& value);
    bool SendEnciphered();
    bool SendPlain();
    static void OnPlainStatus(void* caller, int status);

    std::string m_url;
    std::string m_paramText;
    RequestParams m_params;
    bool m_enciphered = true;
    bool m_replyReady = false;
    VtHttpDownload* m_transfer = nullptr;
    std::unique_ptr<VtHttpDownload> m_plainTransfer;
    bool m_failed = false;
    int m_sentId = -1;
};
