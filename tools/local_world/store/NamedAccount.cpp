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
    if (seq <= 0 || seq > std::numeric_limits<int>::max())
        throw ScriptRefusal("no such account");
    std::optional<AccountRecord> account = m_store.FindAccount(static_cast<int>(seq));
    if (!account || !Proves(params, proof, *account))
        throw ScriptRefusal("no such account");
    return *account;
}

bool NamedAccount::Proves(const ScriptParams& params, Proof proof, const AccountRecord& account) const
{
    if (params.Has("email") && params.Text("email") != account.email)
        return false;
    return proof == Proof::Email ? params.Has("email") : m_sessions.IsOpen(account);
}

} // namespace localworld
