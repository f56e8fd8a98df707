/*
 * Reads "friendsseq" and narrows it to an account number; whether such an account exists is left
 * to the caller.
 */
#include "tools/local_world/scripts/coop/CoopPlayerSeq.h"

#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/WorldRecords.h"

#include <limits>

namespace localworld {

int CoopPlayerSeq::Require(const AccountRecord& account, const ScriptParams& params)
{
    const int64_t named = params.Int("friendsseq");
    // Checked in 64 bits, as the cast below could turn a larger number into another account's.
    if (named <= 0 || named > std::numeric_limits<int>::max() || named == account.seq)
        throw ScriptRefusal("no other player");
    return static_cast<int>(named);
}

} // namespace localworld
