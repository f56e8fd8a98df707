/*
 * Tests the play time before the score and throws at the first claim out of range; a missing score
 * passes.
 */
#include "tools/local_world/scripts/ResultClaims.h"

#include "tools/local_world/scripts/ScriptRefusal.h"

#include <limits>
#include <string>

namespace localworld {

void ResultClaims::Check(int64_t playTime, std::optional<int64_t> score)
{
    if (playTime < 0)
        throw ScriptRefusal("nPlayTime " + std::to_string(playTime) + " is below 0");
    // Held in 64 bits like the claim, so 2147483647 passes and 2147483648 is refused instead of
    // being shortened first.
    constexpr int64_t kLargestScore = std::numeric_limits<int32_t>::max();
    if (score && (*score < 0 || *score > kLargestScore))
        throw ScriptRefusal("nStageScore " + std::to_string(*score) + " is outside 0 to " +
                            std::to_string(kLargestScore));
}

} // namespace localworld
