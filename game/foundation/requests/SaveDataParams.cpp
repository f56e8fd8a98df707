/*
 * Gathers the player's local state into the parameters of a save upload. Build names the player
 * and then runs the Append steps on one parameter set, so the order of the calls is the order of
 * the parameters. Records are sent as parallel lists: a count goes first, and entry n of each list
 * in a group describes the same record. The item and battle-result lists come from RXHttp's
 * helpers, which walk the pending records once for each field.
 */
#include "game/foundation/requests/SaveDataParams.h"

#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RequestParams.h"

#include <vector>

namespace {

using Values = std::vector<int>;

// A parameter name and the record field it carries.
template <typename Record> struct NamedField {
    // Both tables fill this with string literals, so the pointer stays valid; the lambdas beside
    // it capture nothing and therefore convert to a plain function pointer.
    const char* name;
    int (*value)(const Record&);
};

} // namespace

bool SaveDataParams::Build(RequestParams* params)
{
    // The user is looked up before anything is written, so `params` is untouched when false is
    // returned. SaveDataAndRequest then sends the held request without an upload.
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    if (!me)
        return false;
    params->SetInt("seq", UserDataManager::GetInstance()->GetUserSeq());
    // The address comes from the social user here, whereas RequestParams::ForPlayer takes it from
    // the player data.
    params->Set("email", me->m_szId);
    AppendValues(params);
    AppendSlots(params);
    AppendPets(params);
    AppendItemFields(params);
    AppendResultFields(params);
    return true;
}

void SaveDataParams::AppendValues(RequestParams* params)
{
    UserDataManager* player = UserDataManager::GetInstance();
    const PlayerValues& values = *player->GetPlayerValues();
    params->SetInt("nBlue", values.blue)
        .SetInt("nLeaf", values.leaf)
        .SetInt("nSoul", values.soul)
        .SetInt("nSoulBonus", values.bonusSoul)
        .SetInt("nMaxSoul", values.maxSoul)
        .SetInt("nHeroLv", values.level)
        .SetInt("nExp", values.exp)
        .SetInt("byDeckCount", values.deckCount);
    // Only the first inventory page gives the slot count, and without that page 0 is sent.
    const InventoryRecord* page = player->GetInventory(0);
    params->SetInt("bySlotCount", page ? page->capacity : 0);
    // The order must match heroUpgrades, as name i is paired with value i. The array is sized by
    // the constant: too many names do not compile, but too few leave null entries, which Set would
    // store under the empty name.
    const char* upgradeNames[PlayerValues::kHeroUpgradeCount] = {"byLvBase",         "byLvManaMax", "byLvManaSpeed",
                                                                 "byLvCooltimeUnit", "byLvLucky",   "byLvExp"};
    for (int i = 0; i < PlayerValues::kHeroUpgradeCount; ++i)
        params->SetInt(upgradeNames[i], values.heroUpgrades[i]);
    params->SetInt("byPetType", player->GetSelectedPetType())
        .SetInt("nMinigame", values.miniGamePlays)
        .SetInt("nBossPetBit", player->GetBossPetBits());
}

void SaveDataParams::AppendSlots(RequestParams* params)
{
    UserDataManager* player = UserDataManager::GetInstance();
    Values armyIndexes, levels, awakeLevels;
    for (int i = 0; i < UserDataManager::kArmyCount; ++i) {
        const ArmySlot& slot = *player->GetArmy(i);
        // Slots not owned are left out, so a list position is not a slot number. With only slots 0
        // and 3 owned, each list has two entries, ArmyCount is 2, and ArmyIndex tells which units
        // they are.
        if (!slot.owned)
            continue;
        armyIndexes.push_back(slot.unitIndex);
        levels.push_back(slot.level);
        awakeLevels.push_back(slot.awakeLevel);
    }
    // One count serves all three lists because each owned slot adds one entry to each of them.
    params->SetInt("ArmyCount", static_cast<int>(armyIndexes.size()))
        .SetIntList("ArmyIndex", armyIndexes)
        .SetIntList("Lv", levels)
        .SetIntList("AwakeLv", awakeLevels);
    // Skills follow the same pattern in lists of their own, whose length is independent of the
    // army lists.
    Values skillIndexes, counts;
    for (int i = 0; i < UserDataManager::kSkillCount; ++i) {
        const SkillSlot& slot = *player->GetSkill(i);
        if (!slot.owned)
            continue;
        skillIndexes.push_back(slot.skillIndex);
        counts.push_back(slot.count);
    }
    params->SetInt("skillcount", static_cast<int>(skillIndexes.size()))
        .SetIntList("SkillIndex", skillIndexes)
        .SetIntList("IsSkillCount", counts);
}

void SaveDataParams::AppendPets(RequestParams* params)
{
    UserDataManager* player = UserDataManager::GetInstance();
    Values types, levels, exps;
    // The first null from GetPetAt ends the walk, so pets must be stored without gaps to be all
    // included.
    for (int i = 0; const PetRecord* pet = player->GetPetAt(i); ++i) {
        types.push_back(pet->petType);
        levels.push_back(pet->petLevel);
        exps.push_back(pet->totalExp);
    }
    // Without pets the count is 0 and the three lists are still sent, as empty text.
    params->SetInt("PetCount", static_cast<int>(types.size()))
        .SetIntList("PetType", types)
        .SetIntList("PetLevel", levels)
        .SetIntList("PetExp", exps);
}

// One list per item field over the pending items, after their count.
void SaveDataParams::AppendItemFields(RequestParams* params)
{
    UserDataManager* player = UserDataManager::GetInstance();
    // The sum runs over the same kinds as AppendItemField, so it equals the length of each item
    // list: kinds holding 2, 0 and 3 pending items give 5.
    int count = 0;
    for (int kind = 0; kind < UserDataManager::kItemKinds; ++kind)
        count += player->GetPendingItemCountOfKind(kind);
    params->SetInt("ItemCount", count);
    // The casts give the lambdas the int return type that the table's function pointer requires;
    // without it a lambda returning another type would not convert.
    const NamedField<ItemData> fields[] = {
        {"ItemDBSeq", [](const ItemData& item) { return item.databaseSequenceNumber; }},
        {"ItemType", [](const ItemData& item) { return item.kind; }},
        {"ItemIndex", [](const ItemData& item) { return static_cast<int>(item.itemIndex); }},
        {"ItemGrade", [](const ItemData& item) { return item.grade; }},
        {"UpgradeCount", [](const ItemData& item) { return item.upgradeCount; }},
        {"UpgradeValue", [](const ItemData& item) { return item.upgradeValue; }},
        {"Opt_1", [](const ItemData& item) { return static_cast<int>(item.option1Type); }},
        {"Opt_2", [](const ItemData& item) { return static_cast<int>(item.option2Type); }},
        {"Opt_Value_1", [](const ItemData& item) { return static_cast<int>(item.option1Value); }},
        {"Opt_Value_2", [](const ItemData& item) { return static_cast<int>(item.option2Value); }},
    };
    // Each field walks the pending items anew, so the items must not change between rounds or the
    // lists would no longer line up. Two items of grades 3 and 5 give "ItemGrade" the text "3.5".
    for (const auto& field : fields)
        RXHttp::AppendItemField(params, field.name, field.value);
}

void SaveDataParams::AppendResultFields(RequestParams* params)
{
    UserDataManager* player = UserDataManager::GetInstance();
    const int count = player->GetPendingBattleResultCount();
    params->SetInt("ResultCount", count);
    // With no results only the count is sent and the list names are left out, unlike the items,
    // whose empty lists are sent.
    if (count < 1)
        return;
    const NamedField<BattleResultRecord> fields[] = {
        {"byClear", [](const BattleResultRecord& r) { return static_cast<int>(r.resultCode); }},
        {"byWorldIndex", [](const BattleResultRecord& r) { return static_cast<int>(r.world); }},
        {"byStageIndex", [](const BattleResultRecord& r) { return static_cast<int>(r.stage); }},
        {"byScoreStar", [](const BattleResultRecord& r) { return static_cast<int>(r.stars); }},
        {"nGetExp", [](const BattleResultRecord& r) { return r.expGained; }},
        {"nGetBlue", [](const BattleResultRecord& r) { return r.blueGained; }},
        {"nPlayTime", [](const BattleResultRecord& r) { return r.playTime; }},
        {"nStageScore", [](const BattleResultRecord& r) { return r.stageScore; }},
        {"nScoreAttack", [](const BattleResultRecord& r) { return r.attackScore; }},
        {"nScoreSkill", [](const BattleResultRecord& r) { return r.skillScore; }},
        {"nScoreTime", [](const BattleResultRecord& r) { return r.timeScore; }},
    };
    // Results go out in the order of the pending list for every field: two battles with 3 and 1
    // stars give "byScoreStar" the text "3.1", and the first entry of each other list belongs to
    // the first battle.
    for (const auto& field : fields)
        RXHttp::AppendResultField(params, field.name, field.value);
}
