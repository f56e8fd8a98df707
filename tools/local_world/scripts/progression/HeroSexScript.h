#pragma once
// The character selection's "herosex_select.php": stores the hero's gender the player chose
// ("sextype", 0 or 1) and answers it back, which the game takes as the player's character
// type. Another value refuses the request, and the refusal carries no "sextype".

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class WorldStore;

class HeroSexScript {
  public:
    static constexpr int kGenders = 2;

    explicit HeroSexScript(WorldStore& store) : m_store(store) {}

    void Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    WorldStore& m_store;
};

} // namespace localworld
