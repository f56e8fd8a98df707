#include "tools/local_world/scripts/WithdrawCancelScript.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/WorldStore.h"

#include <optional>

namespace localworld {

void WithdrawCancelScript::Answer(const ScriptParams& params, testsupport::XmlReply* reply)
{
    const std::string email = params.Text("email");
    const std::optional<AccountRecord> account = email.empty() ? std::nullopt : m_store.FindAccount(email);
    if (!account)
        throw ScriptRefusal("no such account");
    m_store.SetWithdrawing(account->seq, false);
    reply->Int("ret", 1).Text("retmsg", "");
}

} // namespace localworld
