#pragma once
// "appreview.php", the reward for reviewing the game: kRewardLeaf leaf, once per account,
// with "serv_msg_009" (the game's message of a review reward) and the player's new leaf
// and blue. A second review is refused.

#include <cstdint>

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class WorldStore;

class AppReviewScript {
  public:
    static constexpr int64_t kRewardLeaf = 10;

    explicit AppReviewScript(WorldStore& store) : m_store(store) {}

    void Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    WorldStore& m_store;
};

} // namespace localworld
