#pragma once
// "lastweekrank.php", last week's ranking of the player and the player's friends: the
// player's currencies and soul, the current ranking week, and a "lastrank" row for every
// friend. The world keeps no weekly scores, so everyone scored 0 and no reward was won
// ("ret" 0).

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class WorldStore;

class LastWeekRankScript {
  public:
    explicit LastWeekRankScript(WorldStore& store) : m_store(store) {}

    void Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    WorldStore& m_store;
};

} // namespace localworld
