#pragma once
// The social hub's game friends, each account its own list: "friends_request.php" pages
// through the friends with an account number above "frndseqstart", "friends_sync.php"
// drops the friends shown (ShownEmail) as one of the names "delfriendlist" joins with "."
// and adds the accounts whose e-mails "addfriendlist" names (unknown names and the account
// itself are passed over), answering with the friends it added. Every friend comes with
// its game record: the name it shows by, experience, pet and army levels, and whether it
// takes soul presents.

#include <string>
#include <vector>

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class WorldStore;

class FriendScripts {
  public:
    // Friends per page, and the additions the game may send in one sync.
    static constexpr int kPageSize = 20;

    explicit FriendScripts(WorldStore& store) : m_store(store) {}

    void Page(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void Sync(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    // The friend's record as `viewer` sees it.
    void AddRecord(const AccountRecord& friendAccount, const AccountRecord& viewer, testsupport::XmlReply* reply);
    static std::vector<std::string> Names(const std::string& joined);

    WorldStore& m_store;
};

} // namespace localworld
