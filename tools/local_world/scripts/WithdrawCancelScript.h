#pragma once
// "withdrawcancel.php", sent from the start-up scene with "seq" -1 and the account's
// e-mail: the account's withdrawal, if it asked for one, is cancelled and the cancel
// succeeds ("ret" 1); an e-mail the world does not have is refused.

namespace testsupport {
class XmlReply;
}

namespace localworld {

class ScriptParams;
class WorldStore;

class WithdrawCancelScript {
  public:
    explicit WithdrawCancelScript(WorldStore& store) : m_store(store) {}

    void Answer(const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    WorldStore& m_store;
};

} // namespace localworld
