#pragma once
// "social_soul_present_usable.php", the player's switch for soul presents from friends:
// "type" 1 lets them come, 0 stops them (any other value is refused). The reply names the
// new state; the friend list shows it and a present to a player who stopped them is
// refused.

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class WorldStore;

class SoulReceiveScript {
  public:
    explicit SoulReceiveScript(WorldStore& store) : m_store(store) {}

    void Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    WorldStore& m_store;
};

} // namespace localworld
