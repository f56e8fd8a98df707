/*
 * Cancels a withdrawal in two steps that both resolve the request's withdrawal token. Braked runs
 * first and decides whether the client's address may try; Answer then matches the token's owner
 * with the named account and clears the withdrawing mark.
 */
#include "tools/local_world/scripts/WithdrawCancelScript.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/WorldStore.h"

#include <optional>

namespace localworld {

std::string WithdrawCancelScript::Braked(const ScriptParams& params)
{
    bool running = false;
    m_store.InTransaction([&] { running = m_withdrawals.AccountOf(params.WithdrawalToken()).has_value(); });
    // A running token skips Admit, so its request is not counted against the address. Admit is
    // called after the lookup's transaction has ended.
    return running ? std::string() : m_brake.Admit(params.Address());
}

void WithdrawCancelScript::Answer(const ScriptParams& params, testsupport::XmlReply* reply)
{
    const std::optional<int> owner = m_withdrawals.AccountOf(params.WithdrawalToken());
    if (!owner)
        throw ScriptRefusal(params.WithdrawalToken().empty() ? "no withdrawal cookie"
                                                             : "the withdrawal cookie has ended or was never given");
    // One reason whether the named account exists or not, so that a cookie of one's own does not
    // tell which ids are taken.
    const std::string email = params.Text("email");
    // An empty e-mail is not looked up and ends in the same refusal as an unknown one.
    const std::optional<AccountRecord> account = email.empty() ? std::nullopt : m_store.FindAccount(email);
    if (!account || account->seq != *owner)
        throw ScriptRefusal("the withdrawal cookie is not that account's");
    m_store.SetWithdrawing(account->seq, false);
    reply->Int("ret", 1).Text("retmsg", "");
}

} // namespace localworld
