#pragma once
// "credit_mini_game.php", the reward of the credits' mini game: the score ("nBonusBlue")
// is added to the player's blue and the play counted, up to kMaxPlays plays; the reply
// carries both counts and the player's blue and leaf. A play past the last, or a score
// that is negative or past 32 bits, is refused.

#include <cstdint>

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class WorldStore;

class CreditMiniGameScript {
  public:
    static constexpr int64_t kMaxPlays = 3;

    explicit CreditMiniGameScript(WorldStore& store) : m_store(store) {}

    void Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    WorldStore& m_store;
};

} // namespace localworld
