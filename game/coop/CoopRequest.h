#pragma once
// Builds the co-op requests to the game server: a script on a server address, "seq" and
// "email" first, then the fields appended one by one, sent through RXHttp under the
// script's request id. Every co-op screen sends enciphered; the plain form comes with the
// screens that use it.

#include "game/foundation/requests/RequestParams.h"

#include <memory>
#include <string>

class TiXmlDocument;
struct RXHttpRequest;

class CoopRequest {
public:
    // Created on first use, never destroyed.
    static CoopRequest* GetInstance();

    // Starts a request for `script` on `baseAddress` with the player's "seq" and "email".
    void Begin(const char* baseAddress, const char* script, bool enciphered);
    void SetGameIdx(int gameIndex) { m_params.SetInt("gameidx", gameIndex); }
    void SetWorld(int world) { m_params.SetInt("world", world); }
    void SetStage(int stage) { m_params.SetInt("stage", stage); }
    // Sends under the script's request id; false for a script without one or while offline.
    bool Send();
    // The reply document of a finished transfer; null for a failed one.
    static std::unique_ptr<TiXmlDocument> ReadReply(const RXHttpRequest& reply);

    const std::string& GetUrl() const { return m_url; }
    const RequestParams& GetParams() const { return m_params; }

private:
    CoopRequest() = default;

    std::string m_url;
    std::string m_script;
    RequestParams m_params;
};
