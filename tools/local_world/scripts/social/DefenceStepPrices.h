#pragma once
// The defence-mode steps a player can skip to, with their prices: the world's own list,
// which "defense_rank.php" offers as "stepbuydata" and "defense_buy.php" charges. A step
// with a leaf price costs leaf only, any other its blue price, as the game shows them.

#include <cstdint>

namespace testsupport {
class XmlReply;
}

namespace localworld {

class DefenceStepPrices {
  public:
    struct Step {
        int64_t step = 0;
        int64_t blue = 0;
        int64_t leaf = 0;
    };

    static void AddTo(testsupport::XmlReply* reply);
    // Null for a step that is not offered.
    static const Step* Find(int64_t step);
};

} // namespace localworld
