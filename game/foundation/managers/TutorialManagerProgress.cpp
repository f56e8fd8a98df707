// Tutorial progress: "tutorial.sav" holds, for each category with steps in ascending order,
// the word of its done steps' bits, then the shown-flags word (little-endian, no header).
// A file that ends early leaves the missing categories not done and the shown flags as they
// were. The player's data can also mark steps done when it shows their goal reached.

#include "engine/platform/files/VtFile.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Turns player data and the progress file into the done flags of the steps, and writes those flags
// back. SyncAllWithProgress gathers the facts once, then tests each step against its category's
// rule and its stage's clear bit; syncing only sets flags and leaves steps already done alone.
// Saving and loading walk the script's categories in the same order, since a word's position in
// the file is the only thing that ties it to a category. The script must therefore be loaded
// before the progress is.
constexpr int kBitsPerMask = 64;
constexpr int kRareGrade = 3;
constexpr int kFriendBattleFlag = 1;
constexpr int kCoopFlag = 4;
constexpr int kThirdFlag = 8;
constexpr int kFriendGuide = 13;
constexpr int kCoopGuide = 14;

// What the player's data shows reached.
struct ProgressFacts {
    bool weaponUsed = false;
    bool achievementCompleted = false;
    bool armyLevelled = false;
    bool rareCharm = false;
    bool rareCharmEquipped = false;
    bool pets = false;
    bool lotterySpun = false;
    bool skillBought = false;
    bool heroUpgraded = false;
    int32_t flags = 0;
};

bool SomeItem(UserDataManager* data, int kind, bool (*test)(const ItemData&))
{
    for (int n = 0; n < data->GetItemCountOfKind(kind); ++n) {
        if (test(*data->GetItem(kind, n)))
            return true;
    }
    return false;
}

ProgressFacts GatherFacts()
{
    UserDataManager* data = UserDataManager::GetInstance();
    ProgressFacts facts;
    // An upgraded weapon counts even when it is no longer equipped, so taking it off does not undo
    // the fact.
    facts.weaponUsed =
        SomeItem(data, 0, [](const ItemData& item) { return item.equippedFlag || item.upgradeCount > 0; });
    facts.rareCharm = SomeItem(data, 2, [](const ItemData& item) { return item.grade == kRareGrade; });
    facts.rareCharmEquipped =
        SomeItem(data, 2, [](const ItemData& item) { return item.grade == kRareGrade && item.equippedFlag; });
    AchievementManager* achievements = AchievementManager::GetInstance();
    for (int id = 0; id < achievements->GetCount(); ++id) {
        const AchievementDefinition* achievement = achievements->GetAchievement(id);
        facts.achievementCompleted = facts.achievementCompleted || (achievement && achievement->completed);
    }
    for (int index = 0; index < UserDataManager::kArmyCount; ++index) {
        const ArmySlot* army = data->GetArmy(index);
        facts.armyLevelled = facts.armyLevelled || (army->owned && army->level > 1);
    }
    for (int skill = 0; skill < UserDataManager::kSkillCount; ++skill)
        facts.skillBought = facts.skillBought || data->GetSkillPurchaseCount(skill) > 0;
    for (int32_t level : data->GetPlayerValues()->heroUpgrades)
        facts.heroUpgraded = facts.heroUpgraded || level > 0;
    facts.pets = data->GetPetCount() > 0;
    facts.lotterySpun = data->GetLotterySpinCount() > 0;
    facts.flags = data->GetFlagBits();
    return facts;
}

// The step's index lies in first..last.
bool InIndexes(uint32_t bit, int first, int last)
{
    // A step holds a single bit, so comparing bits as numbers compares indexes: the range 0 to 3
    // accepts 1 to 8 and rejects 16, the bit of index 4. Bit 0, a step without a valid index,
    // fails.
    return bit != 0 && bit >= (1u << first) && bit <= (1u << last);
}

bool IsIndex(uint32_t bit, int index)
{
    return bit == (1u << index);
}

bool StageRecordCleared(const TutorialStep& step)
{
    // A stage without a record counts as not cleared.
    const StageProgress* progress = UserDataManager::GetInstance()->FindStageInfo(step.world, step.stage);
    return progress && progress->clearCount > 0;
}

bool StageBitCleared(const TutorialStep& step)
{
    // Shifting by a negative count or by the word's full width is undefined, so such stages are
    // rejected first. Stage 5 tests the bit of value 32.
    if (step.stage < 0 || step.stage >= kBitsPerMask)
        return false;
    return (UserDataManager::GetInstance()->GetWorldClearBits(step.world) >> step.stage) & 1u;
}

bool RuleHolds(int category, const TutorialStep& step, const ProgressFacts& facts)
{
    const uint32_t bit = step.bit;
    // Some rules leave steps out: a levelled army finishes category 4 except indexes 1, 2 and 10,
    // and a bought skill finishes category 9 except 0, 1 and 11. Categories without a case return
    // false, and SyncAllWithProgress then relies on their stage bits alone.
    switch (category) {
    case 2:
        return facts.weaponUsed;
    case 3:
        return facts.achievementCompleted;
    case 4:
        return facts.armyLevelled && !IsIndex(bit, 1) && !IsIndex(bit, 2) && !IsIndex(bit, 10);
    case 5:
        return ((facts.rareCharm || facts.pets) && InIndexes(bit, 0, 1)) || (facts.lotterySpun && IsIndex(bit, 2));
    case 6:
    case 7:
        return facts.rareCharm || facts.pets;
    case 8:
        return facts.rareCharmEquipped;
    case 9:
        return facts.skillBought && !IsIndex(bit, 0) && !IsIndex(bit, 1) && !IsIndex(bit, 11);
    case 10:
        return facts.lotterySpun;
    case 11:
        return facts.heroUpgraded;
    case 12:
        return (facts.flags & kFriendBattleFlag) != 0;
    case 13:
        return (facts.flags & kCoopFlag) != 0;
    case 14:
        return (facts.flags & kThirdFlag) != 0 || StageRecordCleared(step);
    case TutorialManager::kProgressGuide:
        // The index ranges overlap: the step of index 4 is outside the used weapon's 0 to 3, but a
        // completed achievement or a lottery spin marks it.
        return (facts.weaponUsed && InIndexes(bit, 0, 3)) || (facts.achievementCompleted && InIndexes(bit, 0, 4)) ||
               ((facts.rareCharmEquipped || facts.pets) && IsIndex(bit, 8)) ||
               (facts.lotterySpun && InIndexes(bit, 0, 15));
    default:
        return false;
    }
}

} // namespace

void TutorialManager::SyncAllWithProgress()
{
    const ProgressFacts facts = GatherFacts();
    for (int category = 0; category < kCategoryCount; ++category) {
        if (const StepList* steps = Steps(category)) {
            for (const auto& step : *steps) {
                if (RuleHolds(category, *step, facts) || StageBitCleared(*step))
                    step->done = true;
            }
        }
    }
    Save();
}

void TutorialManager::SyncCategoryWithProgress(int category)
{
    const StepList* steps = Steps(category);
    if (!steps)
        return;
    for (const auto& step : *steps) {
        // Categories 13 and 14 go by the stage record's clear count, the others by the world's
        // clear bits.
        const bool byRecord = category == kFriendGuide || category == kCoopGuide;
        if (byRecord ? StageRecordCleared(*step) : StageBitCleared(*step))
            step->done = true;
    }
}

void TutorialManager::SaveProgress()
{
    if (IsAllFinished())
        return;
    if (m_saveFolder.empty()) {
        VtDebug_Log("TutorialManager : no save folder, %s not written", kProgressFile);
        return;
    }
    std::vector<uint32_t> words;
    // Empty categories take no word, and LoadProgress skips the same ones. Giving steps to an
    // empty category in the script shifts the meaning of the later words in a file saved before.
    for (const auto& entry : m_script.GetCategories()) {
        if (!entry.second.empty())
            words.push_back(DoneMask(entry.first));
    }
    words.push_back(m_shownFlags);
    if (VtFile::GetInstance()->File_Save(m_saveFolder.c_str(), kProgressFile, words.data(),
                                         static_cast<long>(words.size() * sizeof(uint32_t))) != VtFile::kDone)
        VtDebug_Log("TutorialManager : %s could not be written", kProgressFile);
}

// Read with stdio so that a file that exists but cannot be read is told from an empty one.
void TutorialManager::LoadProgress()
{
    const std::string path = m_saveFolder + "/" + kProgressFile;
    std::vector<uint8_t> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    bool readable = file != nullptr;
    uint8_t chunk[256];
    while (readable) {
        const size_t count = std::fread(chunk, 1, sizeof chunk, file);
        bytes.insert(bytes.end(), chunk, chunk + count);
        // A short read means end of file or an error, and ferror tells which. A file of exactly
        // 256 bytes needs a second read, which returns 0. After an error the function returns
        // before any step is touched.
        if (count < sizeof chunk) {
            readable = !std::ferror(file);
            break;
        }
    }
    if (file)
        std::fclose(file);
    if (!readable) {
        VtDebug_Log("TutorialManager : %s could not be read", kProgressFile);
        return;
    }
    size_t next = 0;
    auto takeWord = [&](uint32_t* word) {
        // next never passes the size, so the subtraction cannot wrap. A failed take does not
        // advance, so later ones fail too: a 10-byte file yields two words and its last two bytes
        // are ignored.
        if (bytes.size() - next < sizeof(uint32_t))
            return false;
        std::memcpy(word, bytes.data() + next, sizeof(uint32_t));
        next += sizeof(uint32_t);
        return true;
    };
    for (const auto& entry : m_script.GetCategories()) {
        if (entry.second.empty())
            continue;
        uint32_t done = 0;
        // The result can be ignored because done stays 0 when the file has ended, which clears the
        // category's steps.
        takeWord(&done);
        for (const auto& step : entry.second)
            step->done = (step->bit & done) != 0;
    }
    uint32_t shown = 0;
    if (takeWord(&shown))
        m_shownFlags = shown;
}
