#include "tools/local_world/scripts/WithdrawCancelScript.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {

void WithdrawCancelScript::Answer(const ScriptParams& params, testsupport::XmlReply* reply)
{
    const std::string email = params.Text("email");
    if (email.empty() || !m_store.FindAccount(email))
        throw ScriptRefusal("no such account");
    reply->Int("ret", 1).Text("retmsg", "");
}

} // namespace localworld
