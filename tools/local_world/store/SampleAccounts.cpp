/*
 * Creates accounts with their starting values and sets up the sample friend around them.
 * CreatePlayer decides which accounts are made, and both kinds go through Create, so they share
 * one set of starting values and differ in name and cleared stages.
 */
#include "tools/local_world/store/SampleAccounts.h"

#include "tests/support/tables/SampleCampaign.h"
#include "tests/support/tables/SampleGameData.h"
#include "tests/support/tables/StageFileRow.h"
#include "tools/local_world/store/WorldStore.h"

#include <optional>
#include <string>

namespace localworld {

AccountRecord SampleAccounts::CreatePlayer(const std::string& email, const std::string& nickname)
{
    if (email == kFriendEmail)
        return CreateFriend();
    // Asked before Create, since afterwards the store has an account in any case.
    const bool first = !m_store.HasAccounts();
    const AccountRecord player = Create(email, nickname, {});
    if (first) {
        const AccountRecord sampleFriend = CreateFriend();
        m_store.AddFriend(player.seq, sampleFriend.seq);
        m_store.AddFriend(sampleFriend.seq, player.seq);
    }
    // Looked up again rather than taken from the block above, so later players get the present
    // too. If the friend's own log-in came first, the next player is not the first account: it
    // gets the present but no friend link.
    if (const std::optional<AccountRecord> sampleFriend = m_store.FindAccount(std::string(kFriendEmail)))
        m_store.AddPost(player.seq, {0, sampleFriend->seq, PostRecord::kSoulPresent, sampleFriend->nickname});
    return player;
}

// Every stage of the sample campaign's worlds cleared once, one second under its three-star time.
AccountRecord SampleAccounts::CreateFriend()
{
    // A row with a three-star time of 60 is recorded as three stars in 59 seconds.
    std::vector<StageRecord> stages;
    for (const testsupport::StageFileRow& row : testsupport::SampleCampaign::CampaignStageRows())
        stages.push_back({row.world, row.stage, 3, row.threeStarTime - 1, 1});
    const AccountRecord sampleFriend = Create(kFriendEmail, kFriendNickname, stages);
    OpenCoopAttacks(sampleFriend.seq);
    return sampleFriend;
}

void SampleAccounts::OpenCoopAttacks(int owner)
{
    for (const testsupport::StageFileRow& row : testsupport::SampleGameData::StageRows()) {
        if (row.flag19 == 0)
            continue;
        // The attack is added first because its index is needed to enter the owner as its member.
        const int64_t gameIndex =
            m_store.AddCoopAttack({0, owner, row.world, row.stage, kFriendBossHealth, kFriendBossHealth});
        m_store.PutCoopMember(gameIndex, {owner, 0, false});
    }
}

AccountRecord SampleAccounts::Create(const std::string& email, const std::string& nickname,
                                     const std::vector<StageRecord>& stages)
{
    PlayerRecord player;
    player.blue = 1000;
    player.leaf = 100;
    player.soul = 10;
    player.soulMax = 10;
    player.deckCount = 3;
    player.slotCount = 20;
    player.heroSex = 0;
    const std::vector<ArmyRecord> armies = {{0, 1, 0}, {1, 1, 0}};
    const std::vector<SkillRecord> skills = {{0, 1, 5}};
    return m_store.CreateAccount(email, nickname, player, armies, skills, stages);
}

} // namespace localworld
