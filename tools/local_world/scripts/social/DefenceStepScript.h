#pragma once
// "defense_buy.php", the purchase of a skip to a defence-mode step ("step") of
// DefenceStepPrices: it charges the price and makes the step the player's defence level,
// answering ("ret" 0 is success here) with the player's defence values as the ranking
// gives them. A step at or below the player's level answers "ret" 1 with
// "cant_defence_skip", a price the player cannot pay with "serv_msg_008"; a step that is
// not offered is refused.

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class StageRules;
class WorldStore;

class DefenceStepScript {
  public:
    DefenceStepScript(WorldStore& store, const StageRules& rules) : m_store(store), m_rules(rules) {}

    void Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    WorldStore& m_store;
    const StageRules& m_rules;
};

} // namespace localworld
