#pragma once
// "coop_mysoul.php", the player's soul for the co-op panels: the soul, its bonus, the
// maximum and the seconds to the next charge (the game's charge interval; the world charges
// none itself, so the panels ask again only that often).

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class WorldStore;

class CoopSoulScript {
  public:
    explicit CoopSoulScript(WorldStore& store) : m_store(store) {}

    void Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    WorldStore& m_store;
};

} // namespace localworld
