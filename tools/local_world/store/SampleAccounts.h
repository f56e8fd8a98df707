#pragma once
// The accounts the world makes from its sample content. A player's account, made at its
// first log-in, starts with the hero chosen, army units 0 and 1 and skill 0 at level 1,
// 1,000 blue, 100 leaf, a full soul of 10 and no stage cleared, so start-up hands over to
// the opening and the first lesson. With the world's first account comes the sample
// friend, made just after it: the two are on each other's friend list, and the friend
// starts the same but has cleared every stage of the sample campaign's worlds in
// three-star time and has opened a co-op attack, at full health, on each co-op stage of the
// tables for its friends to join. The hub's friend sync drops it from the player's list on
// the first visit, as no network friend of the player has its e-mail. Once the sample friend
// is there, every new player's post box starts with a soul present from it.
// Logging in with the sample friend's e-mail before it exists makes it, alone.

#include "tools/local_world/store/WorldRecords.h"

#include <string>
#include <vector>

namespace localworld {

class WorldStore;

class SampleAccounts {
  public:
    static constexpr const char* kFriendEmail = "sample-friend";
    static constexpr const char* kFriendNickname = "Pip";
    static constexpr int64_t kFriendBossHealth = 10000;

    explicit SampleAccounts(WorldStore& store) : m_store(store) {}

    // Runs inside the store's transaction.
    AccountRecord CreatePlayer(const std::string& email, const std::string& nickname);

  private:
    AccountRecord CreateFriend();
    void OpenCoopAttacks(int owner);
    AccountRecord Create(const std::string& email, const std::string& nickname, const std::vector<StageRecord>& stages);

    WorldStore& m_store;
};

} // namespace localworld
