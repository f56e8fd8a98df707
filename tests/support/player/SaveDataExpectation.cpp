/*
 * Rebuilds the parameter map a save upload should carry from the live player record and compares
 * it with the parameters a test decoded. Expected reads the single values itself, then passes the
 * same map to four helpers that add the army and skill slots, the pets, the items waiting for
 * upload and the battle results. Each helper turns its records into parallel dot-joined lists
 * beside a count. ExpectSaveData checks the two maps in both directions and collects the
 * differences into one failure message.
 */
#include "tests/support/player/SaveDataExpectation.h"

#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "tests/support/net/XmlReply.h"

#include <sstream>
#include <vector>

namespace testsupport {
namespace {

// The values in order with a dot between neighbours and none at the ends: 3, 5 and 12 give
// "3.5.12", a single 7 gives "7", and no values give an empty string.
std::string Joined(const std::vector<long long>& values)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i)
        text += (i ? "." : "") + std::to_string(values[i]);
    return text;
}

// Slots that are not owned are left out altogether, so the lists hold no gaps and a position in
// them is not a slot number. If only slots 0 and 4 are owned, ArmyCount is 2 and the second entry
// of ArmyIndex, Lv and AwakeLv comes from slot 4.
void AddSlots(UserDataManager* player, std::map<std::string, std::string>* out)
{
    std::vector<long long> armyIndex, level, awake, skillIndex, skillCount;
    for (int i = 0; i < 12; ++i) {
        const ArmySlot* slot = player->GetArmy(i);
        if (slot->owned) {
            armyIndex.push_back(slot->unitIndex);
            level.push_back(slot->level);
            awake.push_back(slot->awakeLevel);
        }
    }
    // Skills fill their own pair of lists. Both are pushed under the same owned check, so entry n
    // of SkillIndex and entry n of IsSkillCount describe one skill.
    for (int i = 0; i < 11; ++i) {
        const SkillSlot* slot = player->GetSkill(i);
        if (slot->owned) {
            skillIndex.push_back(slot->skillIndex);
            skillCount.push_back(slot->count);
        }
    }
    (*out)["ArmyCount"] = std::to_string(armyIndex.size());
    (*out)["ArmyIndex"] = Joined(armyIndex);
    (*out)["Lv"] = Joined(level);
    (*out)["AwakeLv"] = Joined(awake);
    (*out)["skillcount"] = std::to_string(skillIndex.size());
    (*out)["SkillIndex"] = Joined(skillIndex);
    (*out)["IsSkillCount"] = Joined(skillCount);
}

// One entry per pet in the order the record keeps them, the same in all three lists. Without pets
// the count is "0" and the three lists are still expected, as empty strings.
void AddPets(UserDataManager* player, std::map<std::string, std::string>* out)
{
    std::vector<long long> type, level, exp;
    for (int i = 0; i < player->GetPetCount(); ++i) {
        const PetRecord* pet = player->GetPetAt(i);
        type.push_back(pet->petType);
        level.push_back(pet->petLevel);
        exp.push_back(pet->totalExp);
    }
    (*out)["PetCount"] = std::to_string(type.size());
    (*out)["PetType"] = Joined(type);
    (*out)["PetLevel"] = Joined(level);
    (*out)["PetExp"] = Joined(exp);
}

void AddItems(UserDataManager* player, std::map<std::string, std::string>* out)
{
    // One list per field, not per item: lists[f] collects field f of every item, so the ten lists
    // stay equally long and the first one's size serves as the item count.
    std::vector<std::vector<long long>> lists(10);
    // Items come out grouped by kind, 0 to 6, and within a kind in their pending order. The
    // comparison is on the joined text, so an upload listing the same items in another order would
    // differ.
    for (int kind = 0; kind < 7; ++kind) {
        for (int n = 0; n < player->GetPendingItemCountOfKind(kind); ++n) {
            const ItemData& item = *player->GetPendingItem(kind, n);
            const long long fields[10] = {
                item.databaseSequenceNumber, item.kind,        item.itemIndex,   item.grade,        item.upgradeCount,
                item.upgradeValue,           item.option1Type, item.option2Type, item.option1Value, item.option2Value};
            for (int f = 0; f < 10; ++f)
                lists[f].push_back(fields[f]);
        }
    }
    // Name f belongs to fields[f] above; the two arrays must be kept in the same order, or values
    // would be expected under the wrong key.
    const char* names[10] = {"ItemDBSeq",    "ItemType", "ItemIndex", "ItemGrade",   "UpgradeCount",
                             "UpgradeValue", "Opt_1",    "Opt_2",     "Opt_Value_1", "Opt_Value_2"};
    (*out)["ItemCount"] = std::to_string(lists[0].size());
    for (int f = 0; f < 10; ++f)
        (*out)[names[f]] = Joined(lists[f]);
}

void AddResults(UserDataManager* player, std::map<std::string, std::string>* out)
{
    const int count = player->GetPendingBattleResultCount();
    (*out)["ResultCount"] = std::to_string(count);
    // With no results, only ResultCount is put in the map. The eleven list keys stay out of it, so
    // an upload that sends them empty is reported as unexpected, unlike the item and pet lists,
    // which are expected even when empty.
    if (count == 0)
        return;
    std::vector<std::vector<long long>> lists(11);
    for (int n = 0; n < count; ++n) {
        const BattleResultRecord& r = *player->GetPendingBattleResult(n);
        const long long fields[11] = {r.resultCode,  r.world,      r.stage,    r.stars,
                                      r.expGained,   r.blueGained, r.playTime, r.stageScore,
                                      r.attackScore, r.skillScore, r.timeScore};
        for (int f = 0; f < 11; ++f)
            lists[f].push_back(fields[f]);
    }
    // Matches fields[] above by position, as for the items.
    const char* names[11] = {"byClear",   "byWorldIndex", "byStageIndex", "byScoreStar", "nGetExp",   "nGetBlue",
                             "nPlayTime", "nStageScore",  "nScoreAttack", "nScoreSkill", "nScoreTime"};
    for (int f = 0; f < 11; ++f)
        (*out)[names[f]] = Joined(lists[f]);
}

} // namespace

XmlReply SaveDataExpectation::SaveDataReply(int bySuccessUser)
{
    return XmlReply().Int("bySuccessUser", bySuccessUser);
}

std::string SaveDataExpectation::ReplyWithoutServer()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><client><bySuccessUser>1</bySuccessUser></client>";
}

// Reads the player record at the moment of the call, so a test has to compare before anything
// changes the values that were uploaded.
std::map<std::string, std::string> SaveDataExpectation::Expected(const std::string& ownId)
{
    UserDataManager* player = UserDataManager::GetInstance();
    const PlayerValues& v = *player->GetPlayerValues();
    // May be null when there is no such page; bySlotCount is then expected as "0".
    const InventoryRecord* page = player->GetInventory(0);
    std::map<std::string, std::string> out = {
        {"seq", std::to_string(player->GetUserSeq())},
        {"email", ownId},
        {"nBlue", std::to_string(v.blue)},
        {"nLeaf", std::to_string(v.leaf)},
        {"nSoul", std::to_string(v.soul)},
        {"nSoulBonus", std::to_string(v.bonusSoul)},
        {"nMaxSoul", std::to_string(v.maxSoul)},
        {"nHeroLv", std::to_string(v.level)},
        {"nExp", std::to_string(v.exp)},
        {"byDeckCount", std::to_string(v.deckCount)},
        {"bySlotCount", std::to_string(page ? page->capacity : 0)},
        {"byLvBase", std::to_string(v.heroUpgrades[0])},
        {"byLvManaMax", std::to_string(v.heroUpgrades[1])},
        {"byLvManaSpeed", std::to_string(v.heroUpgrades[2])},
        {"byLvCooltimeUnit", std::to_string(v.heroUpgrades[3])},
        {"byLvLucky", std::to_string(v.heroUpgrades[4])},
        {"byLvExp", std::to_string(v.heroUpgrades[5])},
        {"byPetType", std::to_string(player->GetSelectedPetType())},
        {"nMinigame", std::to_string(v.miniGamePlays)},
        {"nBossPetBit", std::to_string(player->GetBossPetBits())},
        {"language", std::to_string(player->GetOptions()->languageIndex)},
    };
    AddSlots(player, &out);
    AddPets(player, &out);
    AddItems(player, &out);
    AddResults(player, &out);
    return out;
}

testing::AssertionResult SaveDataExpectation::ExpectSaveData(const std::map<std::string, std::string>& params,
                                                             const std::string& ownId)
{
    const std::map<std::string, std::string> expected = Expected(ownId);
    std::ostringstream differences;
    // First pass, over the expected keys: each is either absent or compared as exact text, so "07"
    // does not match "7". Nothing stops at the first difference; one failure lists them all.
    for (const auto& [key, value] : expected) {
        auto found = params.find(key);
        if (found == params.end())
            differences << "\n  missing " << key << " (expected \"" << value << "\")";
        else if (found->second != value)
            differences << "\n  " << key << ": \"" << found->second << "\", expected \"" << value << "\"";
    }
    // Second pass, the other way round: a key the expected map does not know is a difference too,
    // so an added upload parameter fails until Expected names it.
    for (const auto& [key, value] : params)
        if (!expected.count(key))
            differences << "\n  unexpected " << key << "=\"" << value << "\"";
    if (differences.str().empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "save_data.php parameters differ:" << differences.str();
}

} // namespace testsupport
