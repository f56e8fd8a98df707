/*
 * Asks the game server for the player's data, copies the reply into the game's managers and
 * chooses the next scene. Request() only notes a pending request while the login is not ready, and
 * SendPending() sends it later; a refused reply goes to the login's failure handling with m_retry,
 * from which ResendDue() sends again. An accepted reply passes through TakePlayerData(), where
 * small readers each take one part of the XML, and then HandOver(). The order of the readers
 * matters: some use values that an earlier one stored.
 */
#include "game/startup/StartupPlayerData.h"

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/text/GameTextLoader.h"
#include "game/foundation/ui/ActivityIndicator.h"
#include "game/stageselect/StageMapPanel.h"
#include "game/startup/CutScene.h"
#include "game/startup/SceneUpdate.h"
#include "game/startup/ServerSettingsReader.h"

#include <tinyxml.h>

#include <cstdlib>
#include <functional>

namespace {

// Anything but this value in "bySuccess", including a missing element, counts as a refusal.
constexpr int kAccepted = 1;
// An upper bound for the flag loop, not the number of worlds in play; a number without stages
// simply gets false flags.
constexpr int kWorldFlagCount = 100;
constexpr int kNormalStages = 20;
// Hard stages share the world's progress list with the normal ones, moved up by this much: the
// hard version of stage 3 is looked up as stage 23.
constexpr int kHardStageOffset = 20;
constexpr int kThreeStars = 3;
constexpr int kPetLevels = 5;
// An offset rather than an id in use: the lowest id that ReadPets() builds from it is 50.
constexpr int kFirstPetTableId = 44;
// This and the next two are scene numbers for the change-scene callback in HandOver();
// kOpeningScene is not one of them but goes into CutScene::RequestedScene.
constexpr int kCharacterSelection = 7;
constexpr int kOpeningMovie = 0;
constexpr int kLobby = 4;
constexpr int kOpeningScene = 168;
// The position is the upgrade index given to SetHeroUpgradeLevel(), so reordering the keys would
// swap the player's upgrades. The list must have at least PlayerValues::kHeroUpgradeCount entries,
// since the loop runs to that count.
constexpr const char* kHeroUpgradeKeys[] = {"byLvBase",         "byLvManaMax", "byLvManaSpeed",
                                            "byLvCooltimeUnit", "byLvLucky",   "byLvExp"};

int Int(const TiXmlElement* element, const char* name)
{
    return XmlGetChildInt(element, name);
}

// Each "data" row of the named list, in document order; nothing without the list.
void ForEachRow(const TiXmlElement* server, const char* list, const std::function<void(const TiXmlElement&)>& take)
{
    // Only the first element of this name is used, and only its direct "data" children count as
    // rows.
    const TiXmlElement* container = server->FirstChildElement(list);
    for (const TiXmlElement* row = container ? container->FirstChildElement("data") : nullptr; row;
         row = row->NextSiblingElement("data"))
        take(*row);
}

void ReadPlayerValues(const TiXmlElement* server)
{
    UserDataManager* data = Player();
    // Stored first because UpdateOwnUser() and later requests read the number back from the user
    // data.
    data->SetUserSeq(Int(server, "nSeq"));
    if (InventoryRecord* bag = data->GetInventory(0))
        bag->capacity = Int(server, "shSlotCount");
    data->SetBlue(Int(server, "nBlue"));
    data->SetLeaf(Int(server, "nLeaf"));
    data->SetExp(Int(server, "nExp"));
    data->SetDeckCount(static_cast<uint8_t>(Int(server, "byDeckCount")));
    for (int index = 0; index < PlayerValues::kHeroUpgradeCount; ++index)
        data->SetHeroUpgradeLevel(index, Int(server, kHeroUpgradeKeys[index]));
    PlayerValues* values = data->GetPlayerValues();
    values->maxMiniGamePlays = static_cast<uint8_t>(Int(server, "byMaxMiniGamePlay"));
    values->miniGamePlays = static_cast<uint8_t>(Int(server, "byUserMiniGamePlay"));
}

void UpdateOwnUser(const TiXmlElement* server)
{
    SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    // Without an own user there is nothing to update; the player's values have already been stored
    // separately.
    if (!me)
        return;
    UserDataManager* data = Player();
    const int exp = Int(server, "nExp");
    me->m_nSeq = data->GetUserSeq();
    me->m_nInfinityScore = Int(server, "nInfinityScore");
    me->m_nExp = exp;
    me->m_bCanReceiveSoul = Int(server, "byEnableRecvSoul") != 0 ? 1 : 0;
    // The level is not taken from the reply but worked out from the experience, so the two cannot
    // disagree.
    me->m_byLevel = static_cast<uint8_t>(data->LevelFromExp(exp));
}

// The server's masks complete and reward achievements silently.
void MergeAchievements(const TiXmlElement* server)
{
    UserDataManager* data = Player();
    AchievementManager* achievements = AchievementManager::GetInstance();
    // The order is load, apply, save: the saved state has to be in memory before the masks are
    // applied, and the save then keeps the result of both.
    data->LoadAchievementData();
    achievements->SetToastEnabled(false);
    // Read as 64 bits because Int() would lose the upper achievements. The cast to unsigned keeps
    // the bit pattern, so a mask whose top bit is set may arrive as a negative number.
    achievements->ApplyServerMasks(static_cast<uint64_t>(XmlGetChildInt64(server, "i64AchievementFinished")),
                                   static_cast<uint64_t>(XmlGetChildInt64(server, "i64AchievementReward")));
    data->SaveAchievementData();
    achievements->SetToastEnabled(true);
}

void ReadSoul(const TiXmlElement* server)
{
    Player()->GetPlayerValues()->soulChargeInterval = Int(server, "wSoulChargeSec");
    // The keys are matched letter for letter with the reply, so "wMySoulReaminSec" has to keep its
    // spelling; under another name the remaining time would not be found.
    Player()->SetSoul(Int(server, "wMySoul"), Int(server, "wMySoulBonus"), Int(server, "wMySoulMax"),
                      Int(server, "wMySoulReaminSec"));
}

void ReadArmy(const TiXmlElement* server)
{
    // Rows update slots in place and nothing is cleared first: a slot without a row keeps what it
    // had. A row whose index has no slot is skipped.
    ForEachRow(server, "ArmyData", [](const TiXmlElement& row) {
        const int index = Int(&row, "byArmyIndex");
        ArmySlot* army = Player()->GetArmy(index);
        if (!army)
            return;
        army->owned = 1;
        army->unitIndex = static_cast<uint8_t>(index);
        army->level = Int(&row, "byArmyLevel");
        army->equipWeapon = Int(&row, "shEquipWeapon");
        army->equipHat = Int(&row, "shEquipHat");
    });
}

void ReadSkills(const TiXmlElement* server)
{
    // Works like the army list: a row marks its slot as owned, and a slot the reply leaves out is
    // not reset.
    ForEachRow(server, "skilldata", [](const TiXmlElement& row) {
        const int index = Int(&row, "bySkillIndex");
        SkillSlot* skill = Player()->GetSkill(index);
        if (!skill)
            return;
        skill->owned = 1;
        skill->skillIndex = static_cast<uint8_t>(index);
        skill->level = Int(&row, "bySkillLevel");
        skill->count = Int(&row, "nSkillCount");
    });
}

// A pet needs a type of 1 or more and a level of 1 to 5.
void ReadPets(const TiXmlElement* server)
{
    // Cleared before the list is looked up, so a reply without "PetData" leaves the player with no
    // pets, unlike the army and skill lists.
    Player()->ClearPets();
    ForEachRow(server, "PetData", [](const TiXmlElement& row) {
        const uint8_t type = static_cast<uint8_t>(Int(&row, "byPetType"));
        const uint8_t level = static_cast<uint8_t>(Int(&row, "byPetLevel"));
        // A rejected row is logged and skipped; the rows after it are still read.
        if (type < 1 || level < 1 || level > kPetLevels) {
            VtDebug_Log("SceneUpdata::RecvHttp_PlayerDataReq PetData Error !!! : %d, %d", type, level);
            return;
        }
        PetRecord pet;
        // Each type takes five consecutive ids, one per level. Type 1 level 1 gives 5 + 1 + 44 =
        // 50, type 1 level 5 gives 54, and type 2 level 1 follows with 55. A level outside 1 to 5
        // would run into a neighbouring type's ids, hence the check above.
        pet.dataTableId = static_cast<int16_t>(type * kPetLevels + level + kFirstPetTableId);
        pet.petType = type;
        pet.petLevel = level;
        pet.characterIndex = static_cast<uint8_t>(Int(&row, "byPetCharacterIndex"));
        pet.totalExp = Int(&row, "nPetTotalExp");
        Player()->SetPet(pet);
    });
}

// The reply lists every owned item, so the owned lists start empty; an item without a
// property record is left out (the property manager logs it).
void ReadItems(const TiXmlElement* server)
{
    // As with the pets, the clearing does not depend on the list being there: no "ItemData" means
    // an empty inventory.
    Player()->ClearInventory();
    int slot = 0;
    ForEachRow(server, "ItemData", [&slot](const TiXmlElement& row) {
        ItemData item;
        const bool known = ItemPropertyManager::GetInstance()->GetIemProperty(
            &item, Int(&row, "nItemDBSeq"), Int(&row, "byItemType"), static_cast<int16_t>(Int(&row, "shItemIndex")),
            Int(&row, "byItemGrade"), static_cast<uint8_t>(Int(&row, "byOpt_1")),
            static_cast<uint8_t>(Int(&row, "byOpt_2")), static_cast<int16_t>(Int(&row, "shOpt_Value_1")),
            static_cast<int16_t>(Int(&row, "shOpt_Value_2")), static_cast<uint8_t>(Int(&row, "byUpgradeCount")),
            static_cast<int16_t>(Int(&row, "shUpgradeValue")));
        if (!known)
            return;
        // Counts only the items that were kept, so the slots have no gaps: of three rows with an
        // unknown second one, the others get slots 0 and 1.
        item.bagSlot = static_cast<int16_t>(slot++);
        Player()->AddItem(item, false);
    });
}

void ReadAwakening(const TiXmlElement* server)
{
    ForEachRow(server, "awakearmy", [](const TiXmlElement& row) {
        // Writes the awakening level alone and leaves the slot's owned mark and level as
        // ReadArmy() set them.
        if (ArmySlot* army = Player()->GetArmy(Int(&row, "armyindex")))
            army->awakeLevel = Int(&row, "awakelevel");
    });
}

void ReadSupportCooldowns(const TiXmlElement* server)
{
    // Tested here as well as in ForEachRow() so that a reply without the list also skips the save
    // below and leaves the stored cool-downs alone.
    if (!server->FirstChildElement("supportremain"))
        return;
    ForEachRow(server, "supportremain", [](const TiXmlElement& row) {
        const int64_t friendId = XmlGetChildInt64(&row, "friendemail");
        // The element holds a 64-bit number in spite of its name; 0 means there is no friend to
        // attach a cool-down to.
        if (friendId != 0)
            Player()->SetSupportCooldown(friendId, Int(&row, "remaintime"), false);
    });
    // One save after the whole list instead of one per row.
    Player()->SaveSupportCooldowns();
}

// Friends that neither the game server nor their network made members take no messages.
// A network's own friends (still unmatched: the hub's friend sync has not run yet) play
// the game and keep theirs.
void MarkRandomFriends()
{
    SocialManager* social = SocialManager::GetInstance();
    for (int index = 0; index < social->GetFriendCount(); ++index) {
        SocialUser* user = social->GetFriend(index);
        // The mark is only ever set in this loop, not removed, so a second run changes nothing for
        // friends already marked.
        if (user && user->m_nSeq == 0 && !user->m_bRandomUser && !user->m_bUnmatched)
            user->m_bRandomUser = 1;
    }
}

// Every counted stage of the world (the stage table's excluded ones left out) has three
// stars; a world without counted progress stays closed.
bool AllThreeStarred(int world, int progressOffset)
{
    StageTable* stages = StageTable::GetInstance();
    int counted = 0;
    bool open = true;
    for (int stage = 0; stage < kNormalStages; ++stage) {
        // The stage table is asked with the plain stage number for both modes; only the progress
        // lookup below adds the offset. A stage without a record is passed over like an excluded
        // one.
        const StageRecord* record = stages->FindStage(world, stage);
        if (!record || record->flag19)
            continue;
        const StageProgress* progress = Player()->FindStageInfo(world, stage + progressOffset);
        // A stage never played closes the world just as one with too few stars does.
        if (!progress) {
            open = false;
            continue;
        }
        ++counted;
        if (progress->stars < kThreeStars) {
            open = false;
            break;
        }
    }
    // The count matters for a world number whose stages are all missing or excluded: nothing sets
    // open to false there, and without this test the world would pass as perfect.
    return open && counted > 0;
}

} // namespace

StartupPlayerData::StartupPlayerData(SceneUpdate& scene) : m_scene(scene) {}

void StartupPlayerData::Request()
{
    // Checked here too, so a caller may ask at any time; the request is then remembered instead of
    // lost.
    if (!SocialManager::GetInstance()->IsLoginReady()) {
        m_pending = true;
        return;
    }
    UserDataManager* data = UserDataManager::GetInstance();
    char locale[GameLogManager::kLocaleBufferSize] = {};
    GameLogManager::GetInstance()->GetLocaleId(locale);
    RequestParams params;
    params.SetInt("seq", data->GetUserSeq()).Set("language", locale);
    const std::string url = SceneUpdate::GameServerUrl("player_data_req.php");
    RXHttp::GetInstance()->RequestAfterSave(HP_PLAYER_DATA, url.c_str(), params);
}

void StartupPlayerData::SendPending()
{
    if (!m_pending || !SocialManager::GetInstance()->IsLoginReady())
        return;
    Request();
    // Cleared after Request(), which goes straight through because the login was found ready just
    // above. Until then the mark keeps the request from being forgotten.
    m_pending = false;
}

void StartupPlayerData::ResendDue(double now)
{
    if (m_retry.TakeDue(now))
        Request();
}

void StartupPlayerData::OnPlayerDataReply(RXHttpRequest* reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = SceneUpdate::ParseReply(*reply, &document);
    const char* success = XmlFindChildText(server, "bySuccess");
    if (!success || std::atoi(success) != kAccepted) {
        const char* message = XmlFindChildText(server, "szMessage");
        m_scene.m_login.OnFailure(&m_retry, "player_data_req.php", message ? message : "");
        return;
    }
    // An accepted reply ends the row of failures, so a later request begins with its full number
    // of attempts.
    m_retry.Reset();
    // The element belongs to the document on this stack frame, so the readers have to copy what
    // they need and must not keep pointers into it.
    TakePlayerData(server);
    HandOver();
}

void StartupPlayerData::TakePlayerData(const TiXmlElement* server)
{
    UserDataManager* data = Player();
    const ServerSettingsReader settings(server, false);
    // Has to run before UpdateOwnUser(), which copies the user number stored here.
    ReadPlayerValues(server);
    UpdateOwnUser(server);
    settings.ReadServiceLinks();
    SocialManager::GetInstance()->SetPostCount(Int(server, "wSoulPost"));
    // HandOver() looks for a sex of -1 to send a new player to the character selection; a missing
    // element reads as 0 and does not lead there.
    data->SetHeroSex(Int(server, "shHeroSex"));
    data->SetInviteCount(Int(server, "nInviteCount"));
    MergeAchievements(server);
    ReadSoul(server);
    ReadArmy(server);
    ReadSkills(server);
    ReadPets(server);
    ReadItems(server);
    data->SetLastItemDbSeq(Int(server, "lastitemdbseq"));
    settings.ReadPricesAndNotice();
    settings.ReadDefenceAndEventSwitches();
    ReadAwakening(server);
    ReadSupportCooldowns(server);
    settings.ReadEventGoods();
    ReadStageProgress(server);
    // Works on the stored stage progress, so it has to follow ReadStageProgress().
    UpdateWorldPerfectFlags();
    GameDataTable::GetInstance()->LoadSlotTable(true);
    settings.ReadStoreSettings();
    TutorialManager* tutorial = TutorialManager::GetInstance();
    // Bits already held locally win; the server's are taken only when there are none, for example
    // after a new installation.
    if (tutorial->GetTutorialBits() == 0)
        tutorial->SetShownFlags(static_cast<uint32_t>(Int(server, "tutorialbit")));
    data->SetBossPetBits(Int(server, "bosspetbit"));
    // Selects the current type again because ReadPets() has cleared and refilled the pets since it
    // was last selected.
    data->SelectPet(data->GetSelectedPetType());
    m_scene.CloseIndicator();
    m_scene.LoadDeckInfo();
    AchievementManager* achievements = AchievementManager::GetInstance();
    // Toasts are off during the check, so achievements that the fetched data already fulfils are
    // not announced here; they must be switched on again afterwards.
    achievements->SetToastEnabled(false);
    achievements->CheckAllTypes();
    achievements->SetToastEnabled(true);
    GameTextLoader().LoadLanguageXml(data->GetOptions()->languageIndex);
    m_scene.StartNoticeCheck();
    MarkRandomFriends();
    SceneUpdate::ScheduleLocalPush();
    GameLogManager::GetInstance()->LogLogin();
}

void StartupPlayerData::HandOver()
{
    UserDataManager* data = Player();
    const Scene::ChangeSceneCallback changeScene = m_scene.GetChangeSceneCallback();
    int next = kLobby;
    // The cases are tried in order: a player without a character goes to the selection even when
    // no stage is cleared, and the opening movie comes only when world 0 has no clear bits.
    if (data->GetPlayerValues()->heroSex == -1) {
        next = kCharacterSelection;
    } else if (data->GetWorldClearBits(0) == 0) {
        // Set before the scene change so that the movie scene finds it when it starts.
        CutScene::RequestedScene = kOpeningScene;
        next = kOpeningMovie;
    } else {
        ActivityIndicator::GetInstance()->Show();
    }
    // Without a callback no scene change happens, though the choices above have already taken
    // effect.
    if (changeScene)
        changeScene(next, &m_scene);
}

void StartupPlayerData::ReadStageProgress(const TiXmlElement* server)
{
    ForEachRow(server, "stageinfo", [](const TiXmlElement& row) {
        StageProgress progress;
        progress.world = static_cast<uint8_t>(Int(&row, "worldindex"));
        progress.stage = static_cast<uint8_t>(Int(&row, "stageindex"));
        progress.stars = static_cast<uint8_t>(Int(&row, "scorestar"));
        progress.playTime = Int(&row, "playtime");
        progress.clearCount = Int(&row, "clearcount");
        // Entries are written one by one over the stored progress; stages that the reply does not
        // list are left as they were.
        Player()->SetStageInfo(progress);
    });
}

void StartupPlayerData::UpdateWorldPerfectFlags()
{
    UserDataManager* data = Player();
    for (int world = 0; world < kWorldFlagCount; ++world) {
        // The first flag looks at stages 0 to 19 of the progress, the second at 20 to 39. Both are
        // written for each world, so a flag that no longer holds is taken back.
        data->SetWorldFlag(world, AllThreeStarred(world, 0));
        data->SetSecondWorldFlag(world, AllThreeStarred(world, kHardStageOffset));
    }
    // Comes after the loop, when all the flags have their new values.
    StageMapPanel::ReleaseWorldModeTable();
}
