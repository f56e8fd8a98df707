/*
 * Builds a request, sends it by one of two routes and turns the reply into XML. Begin sets the
 * address, the player's parameters and the route, AddField adds to them, and Send starts the
 * transfer. The enciphered route goes through RXHttp and is polled by the id of its script; the
 * plain route owns a download that reports through OnPlainStatus. The shared instance holds one
 * request at a time, so a reply should be read before the next request is sent.
 */
#include "game/coop/CoopRequest.h"

#include "engine/platform/net/VtHttpDownload.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "port/core/Settings.h"

#include <tinyxml.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kFinished = 2;
constexpr int kFailed = 3;
constexpr int kTimedOut = 5;
constexpr int kDefaultPlainTimeoutSeconds = 20;

// The ".php" ending takes part in the match, so "coop_attack_information.php" is not found in an
// address ending in "coop_attack_information_join_list.php".
struct ScriptId {
    const char* script;
    int id;
};

// Searched in this order; the first script the address contains gives the id.
constexpr ScriptId kScriptIds[] = {
    {"coop_attack_information.php", HP_SNGMODEATTACK_ATTACK_LIST},
    {"coop_attack_information_join_list.php", HP_SNGMODEATTACK_ATTACK_DETAIL_LIST},
    {"coop_mysoul.php", HP_SNGMODEATTACK_SOUL_INFO},
    {"coop_game_reward_complete.php", HP_SNGMODEATTACK_REWARD},
    {"coop_attack_join.php", HP_SNGMODEATTACK_JOIN},
    {"withdraw.php", HP_OPTION_GAME_QUIT},
    {"coop_manage_friends_delete.php", HP_SNGMODE_FRIENDS_DELETE},
    {"coop_manage_friends_accept.php", HP_SNGMODE_FRIENDS_ACCEPT},
    {"coop_manage_facebook_friends_soul_present.php", HP_SNGMODE_FRIENDS_SOUL_PRESENT},
    {"coop_search_bynickname.php", HP_SNGMODE_SEARCH_NICKNAME},
    {"coop_search_invite_facebookfriends.php", HP_SNGMODE_SEARCH_INVITE},
    {"coop_search_registry_friends.php", HP_SNGMODE_SEARCH_REGISTRY},
    {"coop_search_recommand_friends.php", HP_SNGMODE_SEARCH_RECOMMEND},
};

int PlainTimeoutSeconds()
{
    return static_cast<int>(port::Settings::GetInt("coop_request_timeout_seconds", kDefaultPlainTimeoutSeconds));
}

// "name=value&name=value" as the pairs read, nothing escaped.
std::string UnencodedText(const RequestParams& params)
{
    // The separator is added only once there is text: a=1 and then b=2 give "a=1&b=2".
    std::string text;
    for (const RequestParams::Pair& pair : params.Pairs())
        text += (text.empty() ? "" : "&") + pair.first + "=" + pair.second;
    return text;
}

bool IsDecimalNumber(const char* text, long* value)
{
    // strtol leaves `end` at the start when it reads no digits, so "abc" and "" are refused.
    // Trailing text is allowed: "12abc" gives 12.
    char* end = nullptr;
    *value = std::strtol(text, &end, 10);
    return end != text;
}

} // namespace

CoopRequest* CoopRequest::GetInstance()
{
    static CoopRequest* instance = new CoopRequest();
    return instance;
}

// Assigning a fresh object resets the ids, flags, parameters and transfers together, so a new
// member needs no line here as long as it has an initial value.
void CoopRequest::Clear()
{
    *this = CoopRequest();
}

void CoopRequest::Begin(const char* baseAddress, const char* script, bool enciphered)
{
    m_url = std::string(baseAddress ? baseAddress : "") + (script ? script : "");
    m_params = RequestParams::ForPlayer();
    // This text is a readable copy for the enciphered route; SendEnciphered passes m_params, not
    // the text.
    if (enciphered)
        m_paramText = UnencodedText(m_params);
    m_enciphered = enciphered;
}

void CoopRequest::AddField(const char* name, const std::string& value)
{
    // The parameters and the text must be changed together to stay in step. The text only grows,
    // so a name added twice appears in it twice.
    m_params.Set(name, value.c_str());
    if (m_enciphered)
        m_paramText += std::string("&") + name + "=" + value;
}

bool CoopRequest::Send()
{
    return m_enciphered ? SendEnciphered() : SendPlain();
}

bool CoopRequest::SendEnciphered()
{
    for (const ScriptId& entry : kScriptIds) {
        if (m_url.find(entry.script) == std::string::npos)
            continue;
        // The id is kept because PollReply asks for the response by it. An address that contains
        // no listed script sends nothing and returns false.
        m_sentId = entry.id;
        m_transfer = RXHttp::GetInstance()->Request(entry.id, m_url.c_str(), m_params);
        return m_transfer != nullptr;
    }
    return false;
}

bool CoopRequest::SendPlain()
{
    // The download is created once and reused, with its callback bound to this object. m_transfer
    // only borrows it.
    if (!m_plainTransfer) {
        m_plainTransfer = std::make_unique<VtHttpDownload>();
        m_plainTransfer->UserCallback_Set(&CoopRequest::OnPlainStatus, this);
    }
    m_transfer = m_plainTransfer.get();
    // The flags are cleared before the start, so a status reported from Download_Start onwards is
    // not wiped.
    m_replyReady = false;
    m_failed = false;
    m_transfer->URL_Set(GetUrl().c_str());
    m_transfer->TimeoutInterval_Set(PlainTimeoutSeconds());
    m_transfer->Download_Start();
    // True means only that the download was started; a later failure shows in m_failed.
    return true;
}

void CoopRequest::OnPlainStatus(void* caller, int status)
{
    CoopRequest* self = static_cast<CoopRequest*>(caller);
    if (status == kFinished) {
        self->m_replyReady = true;
    } else if (status == kFailed || status == kTimedOut) {
        // A failed or timed-out download is cancelled before the failure is flagged. Statuses
        // other than these and the finished one change nothing.
        self->m_plainTransfer->Download_Cancel();
        self->m_failed = true;
    }
}

bool CoopRequest::PollReply()
{
    // A negative id means that no enciphered request has been sent yet, so there is nothing to ask
    // for.
    if (m_sentId < 0)
        return false;
    return RXHttp::GetInstance()->TakeResponseById(m_sentId) != nullptr;
}

std::unique_ptr<TiXmlDocument> CoopRequest::ReadReply()
{
    // A transfer without data gives null, which CheckReply accepts and treats as a failure. A
    // document with a parse error is still returned, and CheckReply refuses it.
    if (!m_transfer || !m_transfer->Buffer_Get() || m_transfer->Buffer_GetTotalBytes() < 1)
        return nullptr;
    auto document = std::make_unique<TiXmlDocument>();
    RequestCipher::GetInstance()->ParseXmlResponse(m_transfer, document.get(), true);
    m_replyReady = false;
    return document;
}

std::unique_ptr<TiXmlDocument> CoopRequest::ReadReply(const RXHttpRequest& reply)
{
    if (reply.status != kFinished || !reply.download)
        return nullptr;
    auto document = std::make_unique<TiXmlDocument>();
    RequestCipher::GetInstance()->ParseXmlResponse(reply.download.get(), document.get(), true);
    // Stricter than the other overload: a reply that yields no root element is null here. It works
    // from the given reply alone and leaves the members untouched.
    if (!document->RootElement())
        return nullptr;
    return document;
}

const TiXmlElement* CoopRequest::CheckReply(const TiXmlDocument* document)
{
    if (!document || document->Error())
        return nullptr;
    const TiXmlElement* server = document->FirstChildElement("server");
    const TiXmlElement* ret = server ? server->FirstChildElement("ret") : nullptr;
    if (!ret || !ret->GetText())
        return nullptr;
    long value = 0;
    // A "ret" of "1" passes, and so does "-3"; "0" and "abc" are refused.
    if (!IsDecimalNumber(ret->GetText(), &value) || value == 0)
        return nullptr;
    // The element belongs to the document, so the caller must keep the document alive while using
    // it.
    return server;
}
