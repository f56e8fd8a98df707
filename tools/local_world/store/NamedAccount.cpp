#include "tools/local_world/store/NamedAccount.h"

#include "tools/local_world/publisher/LoginSessions.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/WorldStore.h"

#include <limits>

namespace localworld {

AccountRecord NamedAccount::Require(const ScriptParams& params, Proof proof) const
{
    const int64_t seq = params.Int("seq");
    std::optional<AccountRecord> account;
    if (seq > 0 && seq <= std::numeric_limits<int>::max())
        account = m_store.FindAccount(static_cast<int>(seq));
    if (!account)
        throw ScriptRefusal("no account has that seq");
    RequireProof(params, proof, *account);
    return *account;
}

void NamedAccount::RequireProof(const ScriptParams& params, Proof proof, const AccountRecord& account) const
{
    if (params.Has("email") && params.Text("email") != account.email)
        throw ScriptRefusal("the e-mail is not the account's");
    if (proof == Proof::Email && !params.Has("email"))
        throw ScriptRefusal("no e-mail");
    if (proof == Proof::LogIn && !m_sessions.IsOpen(account))
        throw ScriptRefusal("the account has not logged in since the world started");
}

} // namespace localworld
