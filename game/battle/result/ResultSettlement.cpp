/*
 * Turns a finished battle into lasting player progress: stars, score, leaves, pet experience, a
 * stage reward and the stage record. There are two ways in: ApplyReply takes the figures from the
 * server's answer, while SettleLocally works them out from the battle record and queues the result
 * as pending. Both fill the shared outcome first, then grant the reward, store the stage progress
 * and end in FinishSettlement, which creates the buttons and shows either the reward box or the
 * ranking. That order matters, since the ranking and the follow-ups read what the earlier steps
 * stored. UpdateRewardPopup takes over while the reward box is open.
 */
#include "game/battle/result/ResultSettlement.h"

#include "engine/platform/device/VtAdtrace.h"
#include "engine/platform/system/VtRand.h"
#include "game/battle/result/ResultFlow.h"
#include "game/battle/result/ResultItemsPage.h"
#include "game/battle/result/ResultOutcome.h"
#include "game/battle/result/ResultPopups.h"
#include "game/battle/result/ResultScreen.h"
#include "game/battle/result/ResultSocialPage.h"
#include "game/battle/result/ResultTally.h"
#include "game/battle/result/SceneResult.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/bridges/GameCenterBridge.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/lobby/LobbyAccountNoticeFlag.h"
#include "game/popups/rewards/PopupSceneResultReward.h"
#include "port/core/CheckedSum.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

constexpr int kNoReward = -1;
constexpr int kArmyReward = 100;
constexpr int kSkillReward = 101;
constexpr int kPetReward = 102;
constexpr int kLastItemKind = 6;
constexpr int kArmyKind = 1;
constexpr int kSkillKind = 2;
constexpr int kDeckSlots = 6;
constexpr int kRewardSkillUses = 5;
constexpr int kThreeStars = 3;
constexpr int kDefenceWorld = 101;
constexpr int kLastStage = 60;
constexpr int kFriendStageStars = 0;
constexpr int kFriendStagePlayTime = 180;
// One bit for each stage, counted from 0: bits 3, 8, 13 and 18 are set.
constexpr uint32_t kAccountNoticeStages = 0x42108;
// The twenty lowest bits, one for each of the stages 0 to 19.
constexpr uint64_t kWholeWorld = 0xFFFFF;
constexpr int kLastWorldStage = 19;
constexpr int kLastAdvancingWorld = 3;
constexpr int kTutorialWorld = 0;
constexpr int kTutorialStage = 4;
constexpr int kArrowStages = 20;
constexpr int kRewardFrame = 28;
constexpr int kFriendMission = 8;
constexpr int kBossPetFirstUnit = 1000;
constexpr int kDefenceLeaderboard = 0;
constexpr int kStageLeaderboard = 1;
constexpr int kLeaderboardReport = 2;

// A value of the item property's option range for the type (1-4).
int RollOptionValue(const ItemProperty& property, int type)
{
    // The type is used as an index after subtracting 1, so a type of 0, which stands for no
    // option, must not be passed in.
    const int16_t ranges[4][2] = {{property.optionRange1Minimum, property.optionRange1Maximum},
                                  {property.optionRange2Minimum, property.optionRange2Maximum},
                                  {property.optionRange3Minimum, property.optionRange3Maximum},
                                  {property.optionRange4Minimum, property.optionRange4Maximum}};
    return ItemPropertyManager::GetInstance()->RandomRange(ranges[type - 1][0], ranges[type - 1][1]);
}

} // namespace

ResultSettlement::ResultSettlement(SceneResult& scene, ResultOutcome& outcome, ResultFlow& flow, ResultScreen& screen,
                                   ResultTally& tally, ResultItemsPage& items, ResultSocialPage& social)
    : m_scene(scene), m_outcome(outcome), m_flow(flow), m_screen(screen), m_tally(tally), m_items(items),
      m_social(social)
{
}

// World, stage, stars and clear count are taken from the reply, not from the outcome, so the
// progress stored below is the server's.
void ResultSettlement::ApplyReply(const TiXmlElement* server)
{
    UserDataManager* user = Player();
    const int world = XmlGetChildInt(server, "byWorldIndex");
    const int stage = XmlGetChildInt(server, "byStageIndex");
    const int stars = XmlGetChildInt(server, "byScoreStar");
    const int clearCount = XmlGetChildInt(server, "nClearCount");
    user->SetBossPetBits(XmlGetChildInt(server, "nBossPetBit"));
    // The score is the base times the stars: 1200 with 3 stars gives 3600. The rank cache, the
    // leaderboard and the ranking read it later, so it has to be set before them.
    m_outcome.stageScore = m_outcome.scoreBase * stars;
    m_scene.UpdateStageRankCache(world, stage, m_outcome.stageScore);
    user->SetSoul(XmlGetChildInt(server, "byMySoul"), XmlGetChildInt(server, "wMySoulBonus"),
                  XmlGetChildInt(server, "byMySoulMax"), XmlGetChildInt(server, "nMySoulTime"));
    m_outcome.leafAfterBonus = XmlGetChildInt(server, "nTotalLeaf");
    m_outcome.bonusLeaf = XmlGetChildInt(server, "byBonusLeaf");
    if (stars >= kThreeStars && m_outcome.bonusLeaf < 1)
        m_outcome.bonusLeafPending = true;
    m_outcome.clearCount = clearCount;
    const PetRecord* pet = user->GetSelectedPet();
    // The reply carries the pet's total experience, so the gain is the difference from the stored
    // total: 1500 against 1200 is 300. The types must match, or the totals of two different pets
    // would be compared. The negation is done in 64 bits, where it cannot overflow.
    if (pet && pet->petType == XmlGetChildInt(server, "byPetType"))
        m_tally.ApplyPetResult(port::CheckedSum::Int32(XmlGetChildInt(server, "nPetTotalExp"), -int64_t{pet->totalExp},
                                                       "pet experience gained"),
                               XmlGetChildInt(server, "byPetLevel"));
    m_outcome.stars = stars;
    // Set before the reward is handled, because FinishSettlement replaces it when a reward box
    // opens.
    m_flow.presentState = SceneResult::kToStart;

    const int rewardKind = XmlGetChildInt(server, "cR_Type");
    const int rewardIndex = XmlGetChildInt(server, "shR_Index");
    const int rewardGrade = XmlGetChildInt(server, "byR_ItemGrade");
    ItemData rewardItem;
    // Stays at no reward unless something is really granted, which is what decides later whether
    // the box opens.
    int rewardId = kNoReward;
    if (rewardKind == kPetReward) {
        if (rewardIndex >= 1) {
            PetRecord reward;
            // Table rows of the pets lie five apart: pet 1 is row 50, pet 3 is row 60.
            // GrantLocalPet writes the same formula differently.
            reward.dataTableId = static_cast<int16_t>(rewardIndex * 5 + 45);
            reward.petType = static_cast<uint8_t>(rewardIndex);
            reward.petLevel = 1;
            user->SetPet(reward);
            rewardId = kPetReward;
        }
    } else if (rewardKind >= 0 && rewardKind <= kLastItemKind) {
        ItemPropertyManager* items = ItemPropertyManager::GetInstance();
        // The property must exist before an item is built from it. If either call fails, nothing
        // is added and no reward is announced.
        if (items->FindItemProperty(rewardKind, rewardIndex) &&
            items->GetIemProperty(&rewardItem, -1, rewardKind, rewardIndex, rewardGrade,
                                  XmlGetChildInt(server, "byR_OptType_1"), XmlGetChildInt(server, "byR_OptType_2"),
                                  XmlGetChildInt(server, "shR_OptValue_1"), XmlGetChildInt(server, "shR_OptValue_2"), 0,
                                  0)) {
            user->AddIncomingItem(rewardItem);
            rewardId = rewardKind;
        }
    } else {
        // Takes the army and skill kinds; any other kind comes back as no reward.
        rewardId = GrantReward(rewardKind, rewardIndex);
    }
    UnlockArmyBits(XmlGetChildInt(server, "nArmyBit"));
    user->SetBlue(XmlGetChildInt(server, "nTotalBlue"));
    ReportLeaderboard();

    BuildRewardEntries();
    if (XmlGetChildInt(server, "byClear") != 0) {
        StageProgress progress;
        progress.world = static_cast<uint8_t>(world);
        progress.stage = static_cast<uint8_t>(stage);
        progress.playTime = XmlGetChildInt(server, "nPlayTime");
        progress.clearCount = clearCount;
        progress.stars = static_cast<uint8_t>(stars);
        // A repeated clear keeps the best of both sides: the shorter time, the higher clear count
        // and the higher stars. A stored 90 seconds with 2 stars against a new 100 seconds with 3
        // stars becomes 90 seconds with 3 stars.
        if (const StageProgress* stored = user->FindStageInfo(world, stage)) {
            progress.playTime = std::min(stored->playTime, progress.playTime);
            progress.clearCount = std::max(stored->clearCount, progress.clearCount);
            progress.stars = std::max(stored->stars, progress.stars);
        }
        user->SetStageInfo(progress);
        ApplyClearFollowUps(world, stage, clearCount);
    }
    // The item is passed on for the item kinds alone; for pets, armies and skills it was never
    // filled in.
    FinishSettlement(rewardId, rewardIndex, rewardGrade,
                     rewardId >= 0 && rewardId <= kLastItemKind ? &rewardItem : nullptr);
    CountReviewBattle();
    const int defenceProgress = XmlGetChildInt(server, "nDefenseStage");
    // A negative value changes nothing.
    if (defenceProgress >= 0)
        m_social.ApplyDefenceProgress(defenceProgress, stars);
    user->Save();
    LogStageResult();
}

// Settles from the device's own battle record. The steps follow ApplyReply, but stars, bonus and
// item options are worked out here, and the result is queued at the end.
void ResultSettlement::SettleLocally()
{
    UserDataManager* user = Player();
    const BattleRecord* record = user->GetBattle();
    const int playTime = static_cast<int>(record->endTime);
    // Stars come first, as the score and the bonus leaf both depend on them.
    m_outcome.stars = LocalStars();
    m_outcome.stageScore = m_outcome.scoreBase * m_outcome.stars;
    m_scene.UpdateStageRankCache(m_outcome.world, m_outcome.stage, m_outcome.stageScore);
    // Has to run before the new stage progress is stored: the bonus looks for a record below three
    // stars, and this battle's own stars would hide that.
    if (m_outcome.world < ResultOutcome::kVersusWorld)
        ApplyLocalBonusLeaf();
    m_outcome.settledLocally = true;
    // Includes the bonus, so it must be computed after the bonus has been decided.
    m_outcome.leafAfterBonus = user->GetPlayerValues()->leaf + m_outcome.bonusLeaf;
    if (const PetRecord* pet = user->GetSelectedPet())
        m_tally.ApplyPetResult(record->secondGain, pet->petLevel);
    m_flow.presentState = SceneResult::kToStart;

    // With no stage record there is no reward kind, and the whole grant falls through to no
    // reward.
    const int rewardKind = m_outcome.stageRecord ? m_outcome.stageRecord->stageRewardKind : kNoReward;
    const int rewardIndex = m_outcome.stageRecord ? m_outcome.stageRecord->stageRewardId : 0;
    ItemData rewardItem;
    int rewardId = kNoReward;
    if (rewardKind == kPetReward) {
        rewardId = rewardIndex >= 1 ? GrantLocalPet(rewardIndex) : kNoReward;
    } else if (rewardKind >= 0 && rewardKind <= kLastItemKind) {
        if (BuildLocalItem(rewardKind, rewardIndex, &rewardItem)) {
            user->AddIncomingItem(rewardItem);
            rewardId = rewardKind;
        }
    } else {
        rewardId = GrantReward(rewardKind, rewardIndex);
    }
    // Uses bought in battle were counted but not paid; stored uses were taken as they went.
    const int32_t blue = user->GetPlayerValues()->blue + user->GetBattleBlue() - user->GetBlueSpentInBattle();
    // Kept from going below zero: 500 held plus 120 earned minus 700 spent would be -80 and is
    // stored as 0.
    user->SetBlue(std::max(0, blue));

    BuildRewardEntries();
    // Looked up before SetStageInfo, so it describes the stage as it was before this battle.
    const StageProgress* stored = user->FindStageInfo(m_outcome.world, m_outcome.stage);
    int pendingStars = m_outcome.stars;
    if (m_outcome.cleared) {
        StageProgress progress;
        progress.world = static_cast<uint8_t>(m_outcome.world);
        progress.stage = static_cast<uint8_t>(m_outcome.stage);
        progress.playTime = playTime;
        progress.clearCount = 1;
        progress.stars = static_cast<uint8_t>(m_outcome.stars);
        if (stored) {
            // The clear count goes up by one here, while ApplyReply takes the larger of two
            // totals. Time and stars keep their best values.
            progress.playTime = std::min(stored->playTime, playTime);
            progress.clearCount = stored->clearCount + 1;
            progress.stars = std::max<uint8_t>(stored->stars, progress.stars);
        }
        // After a clear the queued stars are the best so far, not this battle's: 3 stored and 2
        // earned queue 3. A defeat queues the battle's own stars.
        pendingStars = progress.stars;
        user->SetStageInfo(progress);
        ApplyClearFollowUps(m_outcome.world, m_outcome.stage, progress.clearCount);
    }
    FinishSettlement(rewardId, rewardIndex, rewardItem.grade,
                     rewardId >= 0 && rewardId <= kLastItemKind ? &rewardItem : nullptr);
    // Queued before the saves below, so that the pending result is part of what they write.
    QueuePendingResult(pendingStars);
    // A cleared defence stage moves the progress on by one; the reply path gets the new value from
    // the server instead.
    if (m_outcome.world == kDefenceWorld && m_outcome.cleared)
        m_social.ApplyDefenceProgress(user->GetDefenceProgress() + 1, m_outcome.stars);
    CountReviewBattle();
    user->Save();
    user->SaveDataFile();
}

int ResultSettlement::DefenceStars()
{
    const BattleRecord* record = Player()->GetBattle();
    const float ratio = static_cast<float>(record->defenceHp) / static_cast<float>(record->defenceMaxHp);
    // Stars follow the share of hit points left: 800 of 1000 gives 3, 500 gives 2 and 200 gives 1.
    return ratio >= 0.7f && ratio <= 1.0f ? 3 : ratio >= 0.3f && ratio < 0.7f ? 2 : 1;
}

int ResultSettlement::LocalStars() const
{
    if (Player()->IsDefenceBattle())
        return DefenceStars();
    // A missing stage record makes the target 0, which no play time can beat, so the result is one
    // star.
    const double target = m_outcome.stageRecord ? m_outcome.stageRecord->threeStarTime : 0;
    const double playTime = Player()->GetBattle()->endTime;
    if (playTime < target)
        return 3;
    // Up to a fifth over the target still earns two stars. With a target of 100 seconds, 99 gives
    // 3, 110 gives 2 and 130 gives 1.
    return playTime < target * 1.2 ? 2 : 1;
}

void ResultSettlement::ApplyLocalBonusLeaf()
{
    const StageProgress* stored = Player()->FindStageInfo(m_outcome.world, m_outcome.stage);
    // A defeat earns no bonus, however quick it was.
    const bool firstThreeStars =
        m_outcome.cleared && m_outcome.stars == kThreeStars && (!stored || stored->stars < kThreeStars);
    // The leaf is paid once for a stage: as soon as three stars are stored, later three-star
    // clears find them and skip this.
    if (firstThreeStars) {
        m_outcome.bonusLeafPending = true;
        m_outcome.bonusLeaf = 1;
        if (m_outcome.withFriends)
            m_outcome.clearCount = stored ? stored->clearCount + 1 : 1;
    } else if (m_outcome.withFriends) {
        m_outcome.clearCount = stored ? stored->clearCount + 1 : m_outcome.clearCount + 1;
    }
}

// Handles the two kinds that live in fixed slots of the player data. Items and pets are dealt with
// by the callers.
int ResultSettlement::GrantReward(int kind, int index)
{
    if (kind == kArmyReward)
        return GrantArmy(index);
    if (kind == kSkillReward)
        return GrantSkill(index);
    return kNoReward;
}

int ResultSettlement::GrantArmy(int index)
{
    ArmySlot* army = Player()->GetArmy(index);
    if (!army)
        return kNoReward;
    // The new mark is dropped first, so an army already owned ends up unmarked and brings no
    // reward; one just won gets it back below.
    army->isNew = 0;
    if (army->owned)
        return kNoReward;
    army->owned = 1;
    army->isNew = 1;
    army->level = 1;
    // Gives the new army a free place in the deck if there is one; the reward counts even if there
    // is not.
    m_scene.AssignDeckSlot(kArmyKind, index);
    return kArmyReward;
}

int ResultSettlement::GrantSkill(int index)
{
    SkillSlot* skill = Player()->GetSkill(index);
    if (!skill)
        return kNoReward;
    // Works as for armies: an owned skill loses its new mark and gets no extra uses.
    skill->isNew = 0;
    if (skill->owned)
        return kNoReward;
    skill->owned = 1;
    skill->isNew = 1;
    skill->level = 1;
    // A new skill starts with five uses; any earlier count is overwritten.
    skill->count = kRewardSkillUses;
    m_scene.AssignDeckSlot(kSkillKind, index);
    return kSkillReward;
}

// The pet is tied to a boss in the stage's waves. The first boss wave found decides: its bit tells
// whether the pet was already won, and a stage without a boss gives none.
int ResultSettlement::GrantLocalPet(int index)
{
    UserDataManager* user = Player();
    StageTable* stages = StageTable::GetInstance();
    const int waves = stages->CountStageWaves(m_outcome.world, m_outcome.stage);
    for (int n = 0; n < waves; ++n) {
        const StageWaveRecord* wave = stages->GetStageWave(m_outcome.world, m_outcome.stage, n);
        // Boss characters are numbered from 1000 on; missing waves and ordinary enemies are passed
        // over.
        if (!wave || wave->enemyCharacter < kBossPetFirstUnit)
            continue;
        const int bit = wave->enemyCharacter - kBossPetFirstUnit;
        // Character 1004 uses bit 4. Bits from 31 on are refused, which keeps the shifts inside a
        // signed 32-bit value and off its sign bit.
        if (bit >= 31 || (user->GetBossPetBits() >> bit) & 1)
            return kNoReward;
        PetRecord reward;
        reward.dataTableId = static_cast<int16_t>((index - 1) * 5 + 50);
        reward.petType = static_cast<uint8_t>(index);
        reward.petLevel = 1;
        user->SetPet(reward);
        // Marks the boss as done, so a second win over it finds the bit set and grants no pet.
        user->SetBossPetBits(user->GetBossPetBits() | (1 << bit));
        return kPetReward;
    }
    return kNoReward;
}

bool ResultSettlement::BuildLocalItem(int kind, int index, ItemData* item) const
{
    ItemPropertyManager* items = ItemPropertyManager::GetInstance();
    const ItemProperty* property = items->FindItemProperty(kind, index);
    if (!property)
        return false;
    // The grade is rolled for the stage played, and the options below depend on it: grade 2 gets
    // the first option, grade 3 gets both, and other grades get none.
    const int grade = items->RollStageDropGrade(m_outcome.world, m_outcome.stage);
    int option1Type = 0;
    int option1Value = 0;
    int option2Type = 0;
    int option2Value = 0;
    if (grade == 3) {
        // A remainder of 0 or 1 plus 3 picks type 3 or 4. The second option is rolled before the
        // first, so swapping the blocks would change which random numbers each one gets.
        option2Type = VtRand_Next() % 2 + 3;
        option2Value = RollOptionValue(*property, option2Type);
    }
    if (grade == 2 || grade == 3) {
        option1Type = 1;
        option1Value = RollOptionValue(*property, option1Type);
    }
    return items->GetIemProperty(item, -1, kind, index, grade, option1Type, option2Type, option1Value, option2Value, 0,
                                 0);
}

// Reads the bits from the lowest up and gives the player at most one army for each call. With bits
// 0, 1 and 3 set and army 0 owned, army 1 is unlocked and army 3 is not reached.
void ResultSettlement::UnlockArmyBits(int32_t bits)
{
    UserDataManager* user = Player();
    for (int i = 0; i < UserDataManager::kArmyCount; ++i) {
        if (!((bits >> i) & 1))
            continue;
        // Set for owned armies too, so it ends as the army just unlocked or, when none is, as the
        // one for the highest set bit.
        m_unlockedArmyRecord = GameDataTable::GetInstance()->FindCharacter(i);
        ArmySlot* army = user->GetArmy(i);
        if (army && !army->owned) {
            army->owned = 1;
            break;
        }
    }
}

// Puts a newly won army or skill into the lowest free deck slot. Armies and skills are marked
// separately, so slot 0 can hold one of each.
void ResultSettlement::AssignDeckSlot(int kind, int index)
{
    UserDataManager* user = Player();
    const int deckSize = user->GetPlayerValues()->deckCount;
    bool used[kDeckSlots] = {};
    // Entries not owned, or whose position lies outside the six slots, take no place. The range
    // test also keeps the write inside the array.
    auto mark = [&used](uint8_t owned, int8_t position) {
        if (owned && position >= 0 && position < kDeckSlots)
            used[position] = true;
    };
    if (kind == kArmyKind) {
        for (int i = 0; i < UserDataManager::kArmyCount; ++i)
            mark(user->GetArmy(i)->owned, user->GetArmy(i)->deckPosition);
    } else {
        for (int i = 0; i < UserDataManager::kSkillCount; ++i)
            mark(user->GetSkill(i)->owned, user->GetSkill(i)->deckPosition);
    }
    // Bounded by the player's deck size as well as by the array. With slots 0 and 2 taken and a
    // size of 4, slot 1 is chosen; when all are taken the position stays as it was.
    for (int slot = 0; slot < deckSize && slot < kDeckSlots; ++slot) {
        if (used[slot])
            continue;
        if (kind == kArmyKind)
            user->GetArmy(index)->deckPosition = static_cast<int8_t>(slot);
        else
            user->GetSkill(index)->deckPosition = static_cast<int8_t>(slot);
        return;
    }
}

// Runs what a clear sets off beyond its own record. Both callers store the stage progress first
// and pass the updated clear count, which tells a first clear from a repeat.
void ResultSettlement::ApplyClearFollowUps(int world, int stage, int clearCount)
{
    UserDataManager* user = Player();
    StageTable* stages = StageTable::GetInstance();
    // Opens the unbroken run of flagged stages right after this one; the first missing or
    // unflagged stage ends it. If 5 and 6 are flagged and 7 is not, clearing 4 opens 5 and 6.
    for (int s = stage + 1; s < kLastStage; ++s) {
        const StageRecord* next = stages->FindStage(world, s);
        if (!next || !next->flag19)
            break;
        StageProgress unlocked;
        unlocked.world = static_cast<uint8_t>(world);
        unlocked.stage = static_cast<uint8_t>(s);
        unlocked.stars = kFriendStageStars;
        unlocked.playTime = kFriendStagePlayTime;
        user->SetStageInfo(unlocked);
    }
    // The range test comes before the shift, since shifting a 32-bit value by 32 or more is
    // undefined.
    if (user->GetLoginType() == 1 && clearCount == 1 && stage >= 0 && stage < 32 &&
        ((kAccountNoticeStages >> stage) & 1))
        LobbyAccountNoticeFlag = 1;
    // Moves the player on when stage 19 is cleared for the first time and all twenty stages are
    // done. From world 2 the last played place becomes world 3, stage 0; world 3 itself does not
    // advance, nor does the last world in the table.
    if ((user->GetWorldClearBits(world) & kWholeWorld) == kWholeWorld && clearCount <= 1 && stage == kLastWorldStage &&
        world < kLastAdvancingWorld && world + 1 < stages->GetWorldCount()) {
        UserOptions* options = user->GetOptions();
        options->lastPlayed[0] = world + 1;
        options->lastPlayed[1] = 0;
        options->worldMapFlag = 1;
    }
    // A first clear reports the end of the tutorial; repeats do not.
    if (world == kTutorialWorld && stage == kTutorialStage && clearCount <= 1)
        VtAdtrace::GetInstance()->ReportAction("tutorial_finish", "true");
    GameDataTable::GetInstance()->LoadSlotTable(true);
    if (m_outcome.withFriends)
        OnedayMissionProcess::GetInstance()->AddProgress(kFriendMission, -1, 1);
}

void ResultSettlement::BuildRewardEntries()
{
    m_tally.CreateStarUnit();
    // Without the sheet the slot width passed on is 0.
    m_items.BuildEntries(m_screen.uiSprites ? m_screen.uiSprites->GetFrameRect(kRewardFrame).width : 0.0);
}

void ResultSettlement::CreateResultButtons()
{
    m_screen.nextButton = std::make_unique<ButtonObject>();
    m_screen.nextButton->Create(0, 0, 0, 0);
    const bool defence = Player()->IsDefenceBattle();
    // Defence battles offer a retry after a defeat, while ordinary stages offer one whatever the
    // outcome, unless friends took part.
    if (defence ? !m_outcome.cleared : !m_outcome.withFriends) {
        m_screen.retryButton = std::make_unique<ButtonObject>();
        m_screen.retryButton->Create(0, 0, 0, 0);
    }
    m_screen.takeAllButton = std::make_unique<ButtonObject>();
    m_screen.takeAllButton->Create(0, 0, 0, 0, false);
}

// Last part of both ways of settling. With no reward it goes straight to the ranking; otherwise
// the reward box comes first and the ranking waits until UpdateRewardPopup sees it closed.
void ResultSettlement::FinishSettlement(int rewardId, int rewardIndex, int rewardGrade, const ItemData* rewardItem)
{
    UserDataManager* user = Player();
    m_scene.CreateResultButtons();
    // The arrow needs an incoming item to point the player to, so a tutorial-world stage that
    // brought none does not show it.
    if (m_outcome.world == kTutorialWorld && m_outcome.stage < kArrowStages && user->FindIncomingItem(0))
        m_screen.tutorialArrowSprites = SpriteDataManagerAtlas::GetInstance()->Get(kSheetTutorial);
    if (!m_outcome.cleared)
        user->IncreaseDefeatCount();
    // Set before the ranking is recorded, because ResultRankUpLayer::Record writes its own step
    // when it takes the screen and that must remain.
    m_flow.step = 6;
    if (rewardId == kNoReward) {
        if (!user->IsDefenceBattle())
            m_scene.RecordRankUp();
        return;
    }
    m_flow.presentState = SceneResult::kRewardShown;
    SoundManager::GetInstance()->PlaySound(kSoundReward);
    PopupManager* popups = PopupManager::GetInstance();
    // A box left from an earlier call is closed before its handle is overwritten, or it could no
    // longer be reached.
    popups->ClosePopup(m_rewardPopup);
    m_rewardPopup = popups->OpenPopup(kPopupSceneResultReward, ResultPopups::kFrame, "");
    popups->AddButton(m_rewardPopup, ResultPopups::kCloseButton);
    // The item pointer leads to a local variable of the caller, so it is valid just until the
    // settlement returns; it is null for rewards that are not items.
    if (auto* reward = popups->FindPopupAs<PopupSceneResultReward>(m_rewardPopup, kPopupSceneResultReward))
        reward->SetReward(rewardId, rewardIndex, rewardGrade, rewardItem);
}

// Does nothing until the box's close button is clicked, so it can be called on every frame.
void ResultSettlement::UpdateRewardPopup()
{
    PopupManager* popups = PopupManager::GetInstance();
    if (m_rewardPopup == -1 || !popups->IsButtonClicked(m_rewardPopup, ResultPopups::kCloseButton))
        return;
    popups->ClosePopup(m_rewardPopup);
    m_rewardPopup = -1;
    m_flow.presentState = SceneResult::kToStart;
    // Comes after the present state is reset, because a rise in the ranking sets its own state and
    // would otherwise be overwritten.
    m_scene.RecordRankUp();
}

void ResultSettlement::CountReviewBattle()
{
    UserDataManager* user = Player();
    if (user->GetServiceInfo()->reviewUrl.empty())
        return;
    // A negative counter is treated as 0, so the count starts again at 1: both -1 and 0 become 1,
    // and 4 becomes 5.
    user->SetReviewCounter(std::max(0, user->GetReviewCounter()) + 1);
}

void ResultSettlement::ReportLeaderboard() const
{
    GameCenterBridge* gameCenter = GameCenterBridge::GetInstance();
    if (!gameCenter->IsLogin())
        return;
    // Needs the stage score, which ApplyReply sets beforehand. Defence battles report to a
    // leaderboard of their own.
    gameCenter->Report(kLeaderboardReport, Player()->IsDefenceBattle() ? kDefenceLeaderboard : kStageLeaderboard,
                       m_outcome.stageScore);
}

void ResultSettlement::LogStageResult() const
{
    UserDataManager* user = Player();
    const BattleRecord* record = user->GetBattle();
    const PetRecord* pet = user->GetSelectedPet();
    const int16_t* uses = user->GetUsageMirror();
    int counts[UserDataManager::kUsageCounterCount];
    // Copied one by one because the counters are 16 bits wide and the log takes ints.
    for (int i = 0; i < UserDataManager::kUsageCounterCount; ++i)
        counts[i] = uses[i];
    int support[2] = {};
    for (int slot = 0; slot < 2; ++slot) {
        const SocialUser* chosen = SocialManager::GetInstance()->GetSelectedFriend(slot);
        // An empty slot or a placeholder counts as no support; a real friend counts as 1.
        support[slot] = chosen && chosen->m_byPlaceholder == 0 ? 1 : 0;
    }
    GameLogManager::GetInstance()->LogStageResult(
        m_outcome.world, m_outcome.stage, m_outcome.cleared ? 1 : 0, user->GetBattleBlue(), record->exp,
        static_cast<int>(record->endTime), pet ? pet->petType : -1, m_outcome.scoreAttack, m_outcome.scoreSkill,
        m_outcome.scoreTime, m_outcome.stars, m_outcome.stars * m_outcome.scoreBase, counts, support[0], support[1],
        m_outcome.bonusLeaf);
}

// Stores the battle as a pending result. The stars are passed in because after a clear they are
// the best ones, while the scores, experience and play time are this battle's own.
void ResultSettlement::QueuePendingResult(int stars)
{
    UserDataManager* user = Player();
    const BattleRecord* record = user->GetBattle();
    BattleResultRecord result;
    result.resultCode = m_outcome.cleared ? 1 : 0;
    result.world = static_cast<uint8_t>(m_outcome.world);
    result.stage = static_cast<uint8_t>(m_outcome.stage);
    result.stars = static_cast<uint8_t>(stars);
    result.expGained = record->exp;
    result.blueGained = user->GetBattleBlue();
    // The cast drops the fraction: 95.8 seconds is queued as 95.
    result.playTime = static_cast<int32_t>(record->endTime);
    result.stageScore = m_outcome.stageScore;
    result.attackScore = m_outcome.scoreAttack;
    result.skillScore = m_outcome.scoreSkill;
    result.timeScore = m_outcome.scoreTime;
    user->AddPendingBattleResult(result);
}
