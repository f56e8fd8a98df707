#pragma once
// "withdraw.php", the player's request to withdraw the account: the world records it and
// answers "ret" 1. Until the withdrawal is cancelled ("withdrawcancel.php"), the account's
// log-in is answered with "bySuccess" 2, the question whether to cancel it.

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class WorldStore;

class WithdrawScript {
  public:
    explicit WithdrawScript(WorldStore& store) : m_store(store) {}

    void Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    WorldStore& m_store;
};

} // namespace localworld
