#include "game/coop/CoopRequest.h"

#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"

#include <tinyxml.h>

#include <cstring>

namespace {

constexpr int kFinished = 2;

struct ScriptId {
    const char* script;
    int id;
};

constexpr ScriptId kScriptIds[] = {
    {"coop_mysoul.php", HP_SNGMODEATTACK_SOUL_INFO},
    {"coop_attack_information.php", HP_SNGMODEATTACK_ATTACK_LIST},
    {"coop_attack_information_join_list.php", HP_SNGMODEATTACK_ATTACK_DETAIL_LIST},
    {"coop_game_reward_complete.php", HP_SNGMODEATTACK_REWARD},
    {"coop_attack_join.php", HP_SNGMODEATTACK_JOIN},
    {"withdraw.php", HP_OPTION_GAME_QUIT},
};

} // namespace

CoopRequest* CoopRequest::GetInstance()
{
    static CoopRequest* instance = new CoopRequest();
    return instance;
}

void CoopRequest::Begin(const char* baseAddress, const char* script, bool /*enciphered*/)
{
    m_script = script ? script : "";
    m_url = std::string(baseAddress ? baseAddress : "") + m_script;
    UserDataManager* player = UserDataManager::GetInstance();
    m_params = RequestParams();
    m_params.SetInt("seq", player->GetUserSeq());
    m_params.Set("email", player->GetEmail());
}

bool CoopRequest::Send()
{
    for (const ScriptId& entry : kScriptIds) {
        if (m_script == entry.script)
            return RXHttp::GetInstance()->Request(entry.id, m_url.c_str(), m_params) != nullptr;
    }
    return false;
}

std::unique_ptr<TiXmlDocument> CoopRequest::ReadReply(const RXHttpRequest& reply)
{
    if (reply.status != kFinished || !reply.download)
        return nullptr;
    auto document = std::make_unique<TiXmlDocument>();
    RequestCipher::GetInstance()->ParseXmlResponse(reply.download.get(), document.get(), true);
    if (!document->RootElement())
        return nullptr;
    return document;
}
