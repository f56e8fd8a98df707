/*
 * Marks the given account as withdrawing and answers success; a repeated request sets the same
 * mark again.
 */
#include "tools/local_world/scripts/WithdrawScript.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {

void WithdrawScript::Answer(const AccountRecord& account, const ScriptParams&, testsupport::XmlReply* reply)
{
    m_store.SetWithdrawing(account.seq, true);
    reply->Int("ret", 1).Text("retmsg", "");
}

} // namespace localworld
