#pragma once
// The social hub's post box and presents: "social_soul_post.php" lists the account's posts,
// "social_soul_post_recv.php" receives one post by its index, or every post for an index
// below 0, and answers with the player's new values, and "social_soul_present.php" puts a
// soul present (post type 10) from the account into another account's post box and
// answers with the sender's social points, which the world keeps at 0 (the sender's game
// takes the points as the sign that the present went out). A soul present brings one
// soul; past the maximum it becomes bonus soul. A player who switched soul presents off
// gets none.

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
struct PlayerRecord;
struct PostRecord;
class ScriptParams;
class WorldStore;

class PostBoxScripts {
  public:
    explicit PostBoxScripts(WorldStore& store) : m_store(store) {}

    void List(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void Receive(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void SendPresent(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    static void Apply(const PostRecord& post, PlayerRecord* player);

    WorldStore& m_store;
};

} // namespace localworld
