/*
 * Writes an account's stored state and the server's settings into one reply. Add loads the player
 * and social records, writes their single values and the settings, then passes the account number,
 * the store and the reply to the list builders. Each builder reads its own kind of record and
 * turns every record into one row of text fields, in the order the store returns them. The
 * builders share nothing but the store and the reply.
 */
#include "tools/local_world/scripts/PlayerDataReply.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/publisher/PublisherPages.h"
#include "tools/local_world/scripts/CreditMiniGameScript.h"
#include "tools/local_world/scripts/progression/DeckOpenPrices.h"
#include "tools/local_world/scripts/shops/BagExpansionPrices.h"
#include "tools/local_world/scripts/shops/CurrencyProducts.h"
#include "tools/local_world/store/LoginSessions.h"
#include "tools/local_world/store/SoulClock.h"
#include "tools/local_world/store/WorldStore.h"

#include <algorithm>

#include <string>
#include <vector>

namespace localworld {

namespace {

using testsupport::XmlReply;

} // namespace

void PlayerDataReply::Add(const AccountRecord& account, WorldStore& store, const std::string& noticeUrl,
                          XmlReply* reply)
{
    // A copy loaded once, so that the currencies, levels and soul values of one reply come from
    // the same reading.
    const PlayerRecord player = store.LoadPlayer(account.seq);
    const SocialRecord social = store.Social(account.seq);
    reply->Int("bySuccess", 1).Text("szMessage", "").Int("nSeq", account.seq);
    reply->Int("shSlotCount", player.slotCount).Int("nBlue", player.blue).Int("nLeaf", player.leaf);
    reply->Int("nExp", player.exp).Int("byDeckCount", player.deckCount);
    reply->Int("byLvBase", player.lvBase).Int("byLvManaMax", player.lvManaMax);
    reply->Int("byLvManaSpeed", player.lvManaSpeed).Int("byLvCooltimeUnit", player.lvCooltime);
    reply->Int("byLvLucky", player.lvLucky).Int("byLvExp", player.lvExp);
    // The pet character index is a fixed 0, as are the infinity score below and the character
    // index of each row in AddPets; none of them is read from the store.
    reply->Int("cPetCharacterIndex", 0).Int("byMaxMiniGamePlay", CreditMiniGameScript::kMaxPlays);
    reply->Int("byUserMiniGamePlay", player.miniGamePlays)
        .Int("nInfinityScore", 0)
        .Int("byEnableRecvSoul", social.soulReceivable);
    reply->Text("szReviewURL", "").Text("szUpdateURL", "");
    // Only the number of posts goes out here, not their contents, although the store is asked for
    // the posts themselves.
    reply->Int("wSoulPost", static_cast<int64_t>(store.Posts(account.seq).size()));
    reply->Int("shHeroSex", player.heroSex).Int("nInviteCount", social.invites);
    const AchievementRecord achievements = store.Achievements(account.seq);
    // Both bit sets go out as stored, neither reduced by the other: completed 7 with rewarded 3 is
    // sent as 7 and 3.
    reply->Int("i64AchievementFinished", achievements.completedBits);
    reply->Int("i64AchievementReward", achievements.rewardedBits);
    reply->Int("wMySoul", player.soul).Int("wMySoulBonus", player.soulBonus).Int("wMySoulMax", player.soulMax);
    // Worked out from the soul values of the copy loaded above and the present time, so it has to
    // follow LoadPlayer. The full charge period comes from the same SoulClock, which keeps the
    // countdown and the period sent beside it on one rule.
    const int64_t nextCharge = SoulClock(store).SecondsToNextCharge(account.seq, player, LoginSessions::Now());
    reply->Int("wMySoulReaminSec", nextCharge).Int("wSoulChargeSec", SoulClock::kChargeSeconds);
    BagExpansionPrices::AddTo(reply);
    DeckOpenPrices::AddTo(reply);
    // The index is a constant of the publisher pages while the address comes from the caller, so
    // this class needs no knowledge of where the pages are served.
    reply->Int("nNoticeIDX", PublisherPages::kNoticeIndex).Text("szNoticeURL", noticeUrl);
    // Pet combining on, so the home screen shows the pet collection's entry; the world refuses
    // every combination, as its sample collection offers none.
    reply->Int("petcombineenable", 1);
    // Hard mode up to world 0, the only world with hard stages; the sample has no chaos stages,
    // and 255 says there is no such mode, so none opens onto a map of empty stages.
    reply->Int("hellworldenabled", 0).Int("chaosworldenabled", 255);
    CurrencyProducts::AddStoreCatalogue(reply);
    AddArmies(account.seq, store, reply);
    AddSkills(account.seq, store, reply);
    AddPets(account.seq, store, reply);
    AddItems(account.seq, store, reply);
    AddStages(account.seq, store, reply);
    // A save data upload overwrites bossPetBits but keeps tutorialBits, as
    // SaveDataUpload::ApplyPlayer does not set the latter.
    reply->Int("tutorialbit", player.tutorialBits).Int("bosspetbit", player.bossPetBits);
}

// Fills two lists in one pass, so that both name the same units in the same order. The deck index
// is not stored: it is the unit's position in what the store returns, so units 4 and 7, in that
// order, get deck indices 0 and 1. A change in the store's order would therefore move units in the
// deck.
void PlayerDataReply::AddArmies(int seq, WorldStore& store, XmlReply* reply)
{
    std::vector<XmlReply::Fields> rows;
    std::vector<XmlReply::Fields> awakened;
    int deckIndex = 0;
    for (const ArmyRecord& army : store.Armies(seq)) {
        rows.push_back({{"byArmyIndex", std::to_string(army.index)},
                        {"byArmyLevel", std::to_string(army.level)},
                        {"byDeckIndex", std::to_string(deckIndex++)},
                        {"shEquipWeapon", "-1"},
                        {"shEquipHat", "-1"}});
        // Every unit gets a row here, also one whose awake level is 0; the level is not part of
        // the unit's row in the first list.
        awakened.push_back(
            {{"armyindex", std::to_string(army.index)}, {"awakelevel", std::to_string(army.awakeLevel)}});
    }
    reply->Rows("ArmyData", "data", rows).Rows("awakearmy", "data", awakened);
}

// As with the armies, the deck index counts rows and is independent of the skill's own index:
// skill 5 returned first has deck index 0. The count comes from the record, not from the number of
// rows.
void PlayerDataReply::AddSkills(int seq, WorldStore& store, XmlReply* reply)
{
    std::vector<XmlReply::Fields> rows;
    int deckIndex = 0;
    for (const SkillRecord& skill : store.Skills(seq)) {
        rows.push_back({{"bySkillIndex", std::to_string(skill.index)},
                        {"bySkillLevel", std::to_string(skill.level)},
                        {"byDeckIndex", std::to_string(deckIndex++)},
                        {"nSkillCount", std::to_string(skill.count)}});
    }
    reply->Rows("skilldata", "data", rows);
}

// Unlike armies and skills, a pet is sent without a deck index, so the order of these rows carries
// no number of its own.
void PlayerDataReply::AddPets(int seq, WorldStore& store, XmlReply* reply)
{
    std::vector<XmlReply::Fields> rows;
    for (const PetRecord& pet : store.Pets(seq)) {
        rows.push_back({{"byPetType", std::to_string(pet.type)},
                        {"byPetLevel", std::to_string(pet.level)},
                        {"byPetCharacterIndex", "0"},
                        {"nPetTotalExp", std::to_string(pet.exp)}});
    }
    reply->Rows("PetData", "data", rows);
}

void PlayerDataReply::AddItems(int seq, WorldStore& store, XmlReply* reply)
{
    std::vector<XmlReply::Fields> rows;
    // Starts at 0, which is what an account without items reports.
    int64_t lastDbSeq = 0;
    for (const ItemRecord& item : store.Items(seq)) {
        rows.push_back({{"nItemDBSeq", std::to_string(item.dbSeq)},
                        {"byItemType", std::to_string(item.type)},
                        {"shItemIndex", std::to_string(item.index)},
                        {"byItemGrade", std::to_string(item.grade)},
                        {"byUpgradeCount", std::to_string(item.upgradeCount)},
                        {"shUpgradeValue", std::to_string(item.upgradeValue)},
                        {"byOpt_1", std::to_string(item.option1)},
                        {"byOpt_2", std::to_string(item.option2)},
                        {"shOpt_Value_1", std::to_string(item.optionValue1)},
                        {"shOpt_Value_2", std::to_string(item.optionValue2)}});
        // Takes the highest number rather than that of the last row, so the result does not depend
        // on the store's order: items 12, 30 and 21 give 30.
        lastDbSeq = std::max(lastDbSeq, item.dbSeq);
    }
    reply->Rows("ItemData", "data", rows).Int("lastitemdbseq", lastDbSeq);
}

// A row is identified by world and stage together, as the stage number alone does not say which
// world it belongs to. Without stage records the list is still added, with no rows.
void PlayerDataReply::AddStages(int seq, WorldStore& store, XmlReply* reply)
{
    std::vector<XmlReply::Fields> rows;
    for (const StageRecord& stage : store.Stages(seq)) {
        rows.push_back({{"worldindex", std::to_string(stage.world)},
                        {"stageindex", std::to_string(stage.stage)},
                        {"scorestar", std::to_string(stage.stars)},
                        {"playtime", std::to_string(stage.playTime)},
                        {"clearcount", std::to_string(stage.clearCount)}});
    }
    reply->Rows("stageinfo", "data", rows);
}

} // namespace localworld
