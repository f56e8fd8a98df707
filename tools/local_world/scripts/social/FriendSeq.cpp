/*
 * Turns the "frndseq" parameter into an account number the script may act on, or throws.
 */
#include "tools/local_world/scripts/social/FriendSeq.h"

#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/WorldStore.h"

#include <limits>

namespace localworld {

int FriendSeq::Require(WorldStore& store, const AccountRecord& account, const ScriptParams& params, Self self)
{
    const int64_t named = params.Int("frndseq");
    // Checked before the cast, so a number too large for int cannot turn into another account's.
    if (named <= 0 || named > std::numeric_limits<int>::max())
        throw ScriptRefusal("no such friend");
    const int seq = static_cast<int>(named);
    // For the account's own number `self` alone decides; the friend list is not asked.
    const bool allowed = seq == account.seq ? self == Self::Allowed : store.IsFriend(account.seq, seq);
    if (!allowed)
        throw ScriptRefusal("no such friend");
    return seq;
}

} // namespace localworld
