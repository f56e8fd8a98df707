#pragma once
// The achievements screen's "achievement_reward.php": pays the reward of one achievement
// ("achievmentid") that the game reports completed in its 64-bit mask ("bitmask", bit n for
// achievement n) and whose reward the account has not taken yet, in the blue or leaf the
// sample tables give. The request names the account by its e-mail ("useremail"). An unknown
// achievement, one not reported completed or one already rewarded refuses the request with
// "ret" 0.

#include <cstdint>

namespace testsupport {
class XmlReply;
}

namespace localworld {

class ScriptParams;
class WorldStore;
struct AccountRecord;

class AchievementRewardScript {
  public:
    explicit AchievementRewardScript(WorldStore& store) : m_store(store) {}

    void Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    // The mask's bits; throws ScriptRefusal when it is no unsigned decimal of 64 bits.
    static uint64_t CompletedMask(const ScriptParams& params);

    WorldStore& m_store;
};

} // namespace localworld
