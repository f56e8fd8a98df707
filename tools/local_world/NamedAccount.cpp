/*
 * Finds the stored account a request names, and gives the same refusal whether the number, the
 * record or the email is at fault.
 */
#include "tools/local_world/NamedAccount.h"

#include "tools/local_world/ScriptParams.h"
#include "tools/local_world/ScriptRefusal.h"
#include "tools/local_world/WorldStore.h"

#include <limits>

namespace localworld {

AccountRecord NamedAccount::Require(const ScriptParams& params, WorldStore& store)
{
    const int64_t seq = params.Int("seq");
    // Checked at 64 bits before the cast: 4294967297 would otherwise typically narrow to 1.
    if (seq <= 0 || seq > std::numeric_limits<int>::max())
        throw ScriptRefusal("no such account");
    std::optional<AccountRecord> account = store.FindAccount(static_cast<int>(seq));
    if (!account || (params.Has("email") && params.Text("email") != account->email))
        throw ScriptRefusal("no such account");
    return *account;
}

} // namespace localworld
