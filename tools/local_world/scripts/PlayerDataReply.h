#pragma once
// The reply elements of "player_data_req.php": the account's stored state (currencies,
// experience, hero upgrades, soul, owned army units, skills and pets, items and stage
// records, the seconds to its next soul charge, the posts waiting in its post box) and the server settings the client
// reads with them: the bag expansion prices, the store catalogue, the service notice (the world's notice board), the
// rest at their neutral values.

#include <string>

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class WorldStore;

class PlayerDataReply {
  public:
    // `noticeUrl` is the service notice's address.
    static void Add(const AccountRecord& account, WorldStore& store, const std::string& noticeUrl,
                    testsupport::XmlReply* reply);

  private:
    static void AddArmies(int seq, WorldStore& store, testsupport::XmlReply* reply);
    static void AddSkills(int seq, WorldStore& store, testsupport::XmlReply* reply);
    static void AddPets(int seq, WorldStore& store, testsupport::XmlReply* reply);
    static void AddItems(int seq, WorldStore& store, testsupport::XmlReply* reply);
    static void AddStages(int seq, WorldStore& store, testsupport::XmlReply* reply);
};

} // namespace localworld
