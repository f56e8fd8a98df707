#pragma once
// The deck screen's level ups, each paid at the sample tables' price: "level_up_army.php"
// raises an owned army unit ("byArmyIndex") by one level below its cap (the base cap plus
// the levels its awakenings added), for its level-up price times its level in blue, more
// by the surcharge rate above the base cap; "level_up_base.php" raises one of the six hero
// upgrades ("byTypeIDX") below its row's maximum, for the row's base price plus its price
// per level times the level, in blue or leaf as the row says; "level_up_skill.php" raises
// an owned skill ("bySkillIndex") below level 255 for the skill record's level-up price in
// blue. A unit or skill the account does not own, a level at its maximum or a price the
// account cannot pay refuses the request.

#include <cstdint>

namespace testsupport {
class XmlReply;
struct CharacterFileRow;
} // namespace testsupport

namespace localworld {

struct AccountRecord;
class ScriptParams;
class WorldStore;

class LevelUpScripts {
  public:
    // A skill's level is one byte.
    static constexpr int64_t kMaximumSkillLevel = 255;

    explicit LevelUpScripts(WorldStore& store) : m_store(store) {}

    void Army(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void Base(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void Skill(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

    // The blue an army unit of `row` at `level` pays for its next level.
    static int64_t ArmyPrice(const testsupport::CharacterFileRow& row, int64_t level);

  private:
    WorldStore& m_store;
};

} // namespace localworld
