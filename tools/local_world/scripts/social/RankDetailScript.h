#pragma once
// "rank_userdetail.php", the details behind a score of the friend ranking for the player or
// a friend ("frndseq"): the furthest stage that player reached, with its stars. The world
// keeps no infinite-mode scores, so the score and its three parts are 0.

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class WorldStore;

class RankDetailScript {
  public:
    explicit RankDetailScript(WorldStore& store) : m_store(store) {}

    void Answer(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    WorldStore& m_store;
};

} // namespace localworld
