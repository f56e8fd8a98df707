/*
 * Writes the game state a client uploads into the store, one kind of record after another. Lists
 * arrive as parallel parameters: a count, then one list per field, where position i in each list
 * describes the same record. Armies, skills and pets are checked in full and then handed over as a
 * whole set, while items and stage results are stored one by one. A claim that breaks a rule
 * throws ScriptRefusal, which ends the upload at that point.
 */
#include "tools/local_world/scripts/SaveDataUpload.h"

#include "tools/local_world/scripts/ResultClaims.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/WorldStore.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace localworld {

namespace {

// Slot numbers start at 0, so armies use 0 to 11 and skills 0 to 10; pet levels start at 1 and run
// to 5.
constexpr int64_t kArmySlots = 12;
constexpr int64_t kSkillSlots = 11;
constexpr int64_t kPetLevels = 5;

size_t Count(const ScriptParams& params, const char* name)
{
    const int64_t count = params.Int(name);
    // Has to precede the cast, as -1 would turn into the largest size_t value.
    if (count < 0)
        throw ScriptRefusal(std::string(name) + " is negative");
    return static_cast<size_t>(count);
}

// Distinct slot indices below `slots`.
void CheckSlots(const std::vector<int64_t>& indices, int64_t slots, const char* name)
{
    std::set<int64_t> seen;
    for (int64_t index : indices) {
        // insert reports false for an index already seen, so the list 3, 5, 3 is refused at its
        // third entry.
        if (index < 0 || index >= slots || !seen.insert(index).second)
            throw ScriptRefusal(std::string(name) + " names a slot twice or out of range");
    }
}

} // namespace

// Each part writes to the store before the next one is checked, so only a transaction around the
// whole call can undo the earlier parts when a later one is refused.
void SaveDataUpload::Apply(const AccountRecord& account, const ScriptParams& params, WorldStore& store)
{
    ApplyPlayer(account.seq, params, store);
    ApplyArmies(account.seq, params, store);
    ApplySkills(account.seq, params, store);
    ApplyPets(account.seq, params, store);
    ApplyItems(account.seq, params, store);
    ApplyResults(account.seq, params, store);
}

void SaveDataUpload::ApplyPlayer(int seq, const ScriptParams& params, WorldStore& store)
{
    // Starts from the stored record, so that fields the upload does not set, such as tutorialBits
    // and heroSex, survive the save.
    PlayerRecord player = store.LoadPlayer(seq);
    player.blue = params.Int("nBlue");
    player.leaf = params.Int("nLeaf");
    player.soul = params.Int("nSoul");
    player.soulBonus = params.Int("nSoulBonus");
    player.soulMax = params.Int("nMaxSoul");
    player.heroLevel = params.Int("nHeroLv");
    player.exp = params.Int("nExp");
    player.deckCount = params.Int("byDeckCount");
    player.slotCount = params.Int("bySlotCount");
    player.lvBase = params.Int("byLvBase");
    player.lvManaMax = params.Int("byLvManaMax");
    player.lvManaSpeed = params.Int("byLvManaSpeed");
    player.lvCooltime = params.Int("byLvCooltimeUnit");
    player.lvLucky = params.Int("byLvLucky");
    player.lvExp = params.Int("byLvExp");
    player.petType = params.Int("byPetType");
    player.miniGamePlays = params.Int("nMinigame");
    player.bossPetBits = params.Int("nBossPetBit");
    store.SavePlayer(seq, player);
}

// The loop relies on each list holding exactly count values. The slots are checked before the
// store is touched, and a count of 0 hands over an empty set.
void SaveDataUpload::ApplyArmies(int seq, const ScriptParams& params, WorldStore& store)
{
    const size_t count = Count(params, "ArmyCount");
    const std::vector<int64_t> indices = params.IntList("ArmyIndex", count);
    const std::vector<int64_t> levels = params.IntList("Lv", count);
    const std::vector<int64_t> awakeLevels = params.IntList("AwakeLv", count);
    CheckSlots(indices, kArmySlots, "ArmyIndex");
    std::vector<ArmyRecord> armies;
    for (size_t i = 0; i < count; ++i)
        armies.push_back({indices[i], levels[i], awakeLevels[i]});
    store.ReplaceArmies(seq, armies);
}

void SaveDataUpload::ApplyPets(int seq, const ScriptParams& params, WorldStore& store)
{
    const size_t count = Count(params, "PetCount");
    const std::vector<int64_t> types = params.IntList("PetType", count);
    const std::vector<int64_t> levels = params.IntList("PetLevel", count);
    const std::vector<int64_t> exps = params.IntList("PetExp", count);
    std::set<int64_t> seen;
    std::vector<PetRecord> pets;
    for (size_t i = 0; i < count; ++i) {
        // Pet types have a lower bound but no upper one here, so CheckSlots does not fit. The type
        // is recorded as seen within the condition itself, and a repeated type or a level of 0 or
        // 6 refuses the upload before ReplacePets.
        if (types[i] < 1 || !seen.insert(types[i]).second || levels[i] < 1 || levels[i] > kPetLevels)
            throw ScriptRefusal("PetType names a pet twice or PetLevel is out of range");
        pets.push_back({types[i], levels[i], exps[i]});
    }
    store.ReplacePets(seq, pets);
}

void SaveDataUpload::ApplySkills(int seq, const ScriptParams& params, WorldStore& store)
{
    const size_t count = Count(params, "skillcount");
    const std::vector<int64_t> indices = params.IntList("SkillIndex", count);
    const std::vector<int64_t> counts = params.IntList("IsSkillCount", count);
    CheckSlots(indices, kSkillSlots, "SkillIndex");
    // The upload brings counts but no levels, so the stored levels have to be read before
    // ReplaceSkills puts the new set in place. With skill 2 stored at level 4, an upload of skills
    // 2 and 6 keeps level 4 for 2 and gives the unknown 6 level 1.
    std::map<int64_t, int64_t> storedLevels;
    for (const SkillRecord& skill : store.Skills(seq))
        storedLevels[skill.index] = skill.level;
    std::vector<SkillRecord> skills;
    for (size_t i = 0; i < count; ++i) {
        auto stored = storedLevels.find(indices[i]);
        skills.push_back({indices[i], stored != storedLevels.end() ? stored->second : 1, counts[i]});
    }
    store.ReplaceSkills(seq, skills);
}

void SaveDataUpload::ApplyItems(int seq, const ScriptParams& params, WorldStore& store)
{
    const size_t count = Count(params, "ItemCount");
    // The order matters: the loop below picks the lists by position, from 0 for ItemType to 8 for
    // Opt_Value_2. A field added or moved here needs the same change there.
    const char* fields[] = {"ItemType", "ItemIndex", "ItemGrade",   "UpgradeCount", "UpgradeValue",
                            "Opt_1",    "Opt_2",     "Opt_Value_1", "Opt_Value_2"};
    std::vector<std::vector<int64_t>> lists;
    for (const char* field : fields)
        lists.push_back(params.IntList(field, count));
    for (size_t i = 0; i < count; ++i) {
        // The leading 0 precedes the nine uploaded values because the upload carries no database
        // number for an item.
        store.AddItem(seq, {0, lists[0][i], lists[1][i], lists[2][i], lists[3][i], lists[4][i], lists[5][i],
                            lists[6][i], lists[7][i], lists[8][i]});
    }
}

void SaveDataUpload::ApplyResults(int seq, const ScriptParams& params, WorldStore& store)
{
    const size_t count = Count(params, "ResultCount");
    // Returns before the lists are read, so an upload without results need not carry their
    // parameters.
    if (count == 0)
        return;
    const std::vector<int64_t> clears = params.IntList("byClear", count);
    const std::vector<int64_t> worlds = params.IntList("byWorldIndex", count);
    const std::vector<int64_t> stages = params.IntList("byStageIndex", count);
    const std::vector<int64_t> stars = params.IntList("byScoreStar", count);
    const std::vector<int64_t> playTimes = params.IntList("nPlayTime", count);
    // The count is above 0 here, so an empty list can only mean that the request carried no
    // scores.
    const std::vector<int64_t> scores =
        params.Has("nStageScore") ? params.IntList("nStageScore", count) : std::vector<int64_t>();
    // A pass of its own over all results, before any is recorded: a bad claim in the third keeps
    // the first two from being stored as well. Results that were not cleared are checked too.
    for (size_t i = 0; i < count; ++i)
        ResultClaims::Check(playTimes[i], scores.empty() ? std::nullopt : std::optional<int64_t>(scores[i]));
    for (size_t i = 0; i < count; ++i) {
        // Only a byClear of 1 stores anything. Its score is recorded separately, and only when the
        // request carried scores.
        if (clears[i] == 1)
            store.RecordClear(seq, worlds[i], stages[i], stars[i], playTimes[i]);
        if (clears[i] == 1 && !scores.empty())
            store.RecordStageScore(seq, worlds[i], stages[i], scores[i]);
    }
}

} // namespace localworld
