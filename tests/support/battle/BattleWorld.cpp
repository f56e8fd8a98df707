/*
 * Runs the game's real scenes headless for battle tests. Prepare writes sprites, texts, tables and
 * maps into the test's folders, loads them and sets the player; StartScene then starts the host if
 * needed, closes a scene left open and switches to the one asked for. RunUntil is the single loop
 * that steps frames, and both scene switches go through it. UseSampleCampaign has to come before
 * Prepare, since m_campaignPlayer decides which tables, maps and player are used. Scene, player
 * and table state sits in singletons, so the destructor closes the scene and removes the builder.
 */
#include "tests/support/battle/BattleWorld.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "engine/scene/VantrelSceneLogo.h"
#include "engine/scene/VantrelSceneManager.h"
#include "game/battle/SceneGame.h"
#include "game/battle/result/SceneResult.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/GameTableLoader.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/startup/GameSceneFactory.h"
#include "tests/support/app/TestProgress.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/sprites/BattleSprites.h"
#include "tests/support/sprites/FixtureCache.h"
#include "tests/support/sprites/PopupSheet.h"
#include "tests/support/sprites/SpriteFixtureBundle.h"
#include "tests/support/sprites/UiSpriteFixtures.h"
#include "tests/support/tables/MapFileWriter.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/SampleCampaign.h"
#include "tests/support/tables/SampleGameData.h"
#include "tests/support/text/TextTableWriter.h"

#include <map>

namespace testsupport {

namespace {

constexpr int kDeckSlots = 3;
constexpr int kEffectLevel = 2;
constexpr int kStartScene = 1;
constexpr int kSoulChargeSeconds = 3600;
// The cap for one scene switch. StartScene may need two, closing the old scene and opening the new
// one, so up to 1200 frames.
constexpr int kSwitchFrames = 600;
constexpr int kDefenceStageType = 2;
constexpr int kInfinityWorld = 100;

// The game's own scenes, but none for the start-up scene the host opens with.
Scene* BuildScene(int index)
{
    // The null answer is what lets CloseScene work: switching to scene 1 leaves the host with no
    // game scene.
    return index == kStartScene ? nullptr : GameSceneFactory::Build(index);
}

// The battle's texts; `overrides` replaces or adds single texts.
void WriteBattleTexts(const std::string& bundle, const std::map<std::string, std::string>& overrides)
{
    std::map<std::string, std::string> texts = {
        {"use_soul_error", "Not enough souls."},
        {"server_conn_err_sceneresult", "Cannot reach the server."},
        {"game_hero_alive", "Revive the hero?"},
        {"game_hero_alive_now", "Reviving..."},
        {"revival_lulu", "You need %d leaf."},
        {"serv_msg_008", "Not enough leaf."},
        {"clear_time_over", "Target time %d:%d passed (x%d)"},
        {"cantpause", "You cannot pause here."},
        {"tip_0", "Hold the right half to walk right."},
    };
    // Applied after the defaults, so an override with the same key wins and a new key is added.
    for (const auto& text : overrides)
        texts[text.first] = text.second;
    TextTableWriter writer;
    for (const auto& text : texts)
        writer.Add(text.first, text.second);
    writer.Write(bundle, "string_en.xml");
}

} // namespace

BattleWorld::BattleWorld(Pixels pixels) : m_gl(pixels)
{
    m_host.WaitForTransfers(true);
    m_host.InjectRealTime(kRealTimeStart);
}

BattleWorld::BattleWorld(const std::string& bundle, const std::string& home) : m_roots(bundle, home)
{
    // Same host setup as the other constructor, but over folders the caller names, which lets a
    // test choose the bundle and home it runs on.
    m_host.WaitForTransfers(true);
    m_host.InjectRealTime(kRealTimeStart);
}

BattleWorld::~BattleWorld()
{
    // The scene is closed while BuildScene is still installed, because the switch to the start-up
    // scene relies on its null answer. The host outlives this object, so the builder is taken out
    // afterwards.
    CloseScene();
    RXProjectSceneMain::GetInstance()->SetSceneBuilder(nullptr);
}

void BattleWorld::CloseScene()
{
    RXProjectSceneMain* host = RXProjectSceneMain::GetInstance();
    // With no scene open there is nothing to switch away from, so a second call does nothing.
    if (!host->GetGameScene())
        return;
    RXProjectSceneMain::ChangeScene(kStartScene);
    // Waits for both conditions: the scene has to be gone and the switch finished, so that a
    // following ChangeScene starts from a settled host.
    RunUntil([host] { return !host->GetGameScene() && !host->IsSwitching(); }, kSwitchFrames);
}

std::string BattleWorld::SaveFolder() const
{
    return UserDataManager::GetInstance()->GetSaveFolderPath();
}

bool BattleWorld::Prepare(std::string* error)
{
    if (!m_gl.IsValid()) {
        *error = "no offscreen GL context";
        return false;
    }
    // Comes before the files are written, because SaveFolder takes its path from the player data.
    UserDataManager::Initialize();
    // Initialising keeps the items of an earlier world.
    UserDataManager::GetInstance()->ClearInventory();
    UserDataManager::GetInstance()->GetOptions()->languageIndex = 0;
    // The order matters: the tables are loaded from the files just written. The first step that
    // fails fills in the error and the second is then skipped.
    if (!WriteFiles(error) || !LoadTables(error))
        return false;
    GameDataTable::GetInstance()->RegisterSpriteFiles();
    TextScript::GetInstance()->Load(0);
    // AddStage copies an existing record, so the tables must be loaded by now. World 100 fits the
    // record's 8-bit field. With the sample campaign no such stage is added.
    if (!m_campaignPlayer)
        AddStage(kInfinityWorld, 0);
    SetPlayer();
    VtDebug_Enable(1);
    return true;
}

bool BattleWorld::WriteFiles(std::string* error) const
{
    const std::string bundle = m_roots.Bundle();
    // The sets are written as one cache entry, so it counts as written only if all four writers
    // succeed; the first failure stops the chain.
    const bool spritesWritten = FixtureCache::Fill(bundle, "battle-sprites", [](const std::string& folder) {
        return SpriteFixtureBundle::Write(folder) && BattleSprites::Write(folder) && PopupSheet::Write(folder) &&
               UiSpriteFixtures::Write(folder);
    });
    if (!spritesWritten) {
        *error = "the sprite sets could not be written";
        return false;
    }
    WriteBattleTexts(bundle, {});
    return WriteTables(error);
}

bool BattleWorld::WriteTables(std::string* error) const
{
    // Either the sample campaign's tables with its own maps, or the minimum tables with the same
    // battle map under each of their map names. Both go to the save folder, and the first failed
    // write ends the work with its error.
    if (m_campaignPlayer) {
        if (!SampleGameData::Tables().WriteInto(SaveFolder(), error))
            return false;
        for (const auto& [name, map] : SampleCampaign::Maps()) {
            if (!map.WriteInto(SaveFolder(), name, error))
                return false;
        }
        return true;
    }
    if (!MinimumGameData().WriteInto(SaveFolder(), error))
        return false;
    for (const std::string& name : MinimumGameData::MapNames()) {
        if (!MapFileWriter::BattleMap().WriteInto(SaveFolder(), name, error))
            return false;
    }
    return true;
}

void BattleWorld::UseSampleCampaign(int world, int stage)
{
    // Only stores the player; the files and the player data follow in Prepare, so a call after it
    // would leave tables and player unmatched.
    m_campaignPlayer = SampleCampaignPlayer::Before(world, stage);
}

void BattleWorld::OverrideText(const std::string& key, const std::string& text) const
{
    // The file is rewritten from the defaults plus this one text, so overrides do not add up: a
    // second call with another key puts the first key back to its default. The reload makes the
    // change visible to later lookups.
    WriteBattleTexts(m_roots.Bundle(), {{key, text}});
    TextScript::GetInstance()->Load(0);
}

bool BattleWorld::LoadTables(std::string* error)
{
    GameTableLoader loader;
    int result = -1;
    // A negative result means more tables are to come, so the loop goes on; 0 ends it with success
    // and a positive value with failure. Starting at -1 makes sure at least one table is asked
    // for.
    while (result < 0)
        result = loader.LoadNextTable();
    if (result != 0)
        *error = "the game tables did not load";
    return result == 0;
}

void BattleWorld::SetPlayer() const
{
    UserDataManager* user = UserDataManager::GetInstance();
    user->SetExp(0);
    if (m_campaignPlayer)
        m_campaignPlayer->Apply();
    else
        SetDefaultArmy();
    // Set after either army branch, so leaf, blue and soul have the same known values with the
    // campaign player too.
    user->SetLeaf(kLeaf);
    user->SetBlue(kBlue);
    // No soul is recharged while a battle runs.
    user->GetPlayerValues()->soulChargeInterval = kSoulChargeSeconds;
    user->SetSoul(kSoul, 0, kSoul, kSoulChargeSeconds);
    user->SetAttackGame(0, kDefenceBaseHp, kDefenceBaseHp);
    user->GetOptions()->effectLevel = kEffectLevel;
}

void BattleWorld::SetDefaultArmy()
{
    PlayerStateBuilder player;
    for (int slot = 0; slot < kDeckSlots; ++slot) {
        // The slot number serves as entry and as deck position: deck slots 0, 1 and 2 hold army
        // entries 0, 1 and 2, and the skills are laid out the same way.
        player.Army(slot, true, static_cast<uint8_t>(slot), 1, 0).ArmyDeck(slot, slot);
        player.Skill(slot, true, static_cast<uint8_t>(slot), 1).SkillDeck(slot, slot);
    }
    player.DeckCount(kDeckSlots);
}

void BattleWorld::UseServer(const std::string& gameBase)
{
    ServerList::GetInstance()->AddServer(0, gameBase.c_str(), 0);
}

StageRecord* BattleWorld::AddStage(int world, int stage, const std::string& mapName)
{
    StageTable* stages = StageTable::GetInstance();
    // Starts from a copy of world 1, stage 0, so the new stage has complete settings and differs
    // in its numbers and, if given, its map. That record must be in the table, as the pointer is
    // used unchecked.
    StageRecord record = *stages->FindStage(1, 0);
    record.world = static_cast<uint8_t>(world);
    record.stage = static_cast<uint8_t>(stage);
    if (!mapName.empty())
        record.mapName = mapName;
    stages->AddStage(&record);
    return stages->FindStage(world, stage);
}

bool BattleWorld::WriteMap(const MapFileWriter& map, const std::string& name, std::string* error) const
{
    return map.WriteInto(SaveFolder(), name, error);
}

bool BattleWorld::LoadMap(int world, int stage)
{
    // As the stage selection does: a defence-type stage is played as a defence battle.
    const StageRecord* record = StageTable::GetInstance()->FindStage(world, stage);
    // Set on each load, so the flag of an earlier defence stage does not linger. A stage without a
    // record counts as not defence, and LoadMap's own result tells the caller whether it loaded.
    UserDataManager::GetInstance()->SetDefenceStage(record && record->stageType == kDefenceStageType);
    return StageMapData::GetInstance()->LoadMap(world, stage);
}

void BattleWorld::StartHost()
{
    VantrelSceneLogo::GetInstance();
    // Installed before the first frame so the host already uses it when it opens with scene 1 and
    // gets no scene.
    RXProjectSceneMain::GetInstance()->SetSceneBuilder(&BuildScene);
    // The scene manager starts with the debug log off; the tests read it.
    VtDebug_Enable(1);
    VantrelSceneManager::GetInstance()->Scene_Set(RXProjectSceneMain::kSceneId, false, true);
    // The first frame starts the host without a scene, and it asks the publisher SDK to start.
    m_host.Frame();
    m_hostStarted = true;
}

void BattleWorld::StartScene(int index)
{
    // The host is started once for this object; later calls reuse it and just switch scenes.
    if (!m_hostStarted)
        StartHost();
    RXProjectSceneMain* host = RXProjectSceneMain::GetInstance();
    // A scene still shown from an earlier start is closed first, so the new one is built afresh.
    CloseScene();
    RXProjectSceneMain::ChangeScene(index);
    // The index alone is not enough, as the scene object must exist too. Nothing is returned, so a
    // test checks the outcome with Battle or Result, which give null when their scene is not up.
    RunUntil([host, index] { return host->GetSceneIndex() == index && host->GetGameScene(); }, kSwitchFrames);
}

bool BattleWorld::RunUntil(const std::function<bool()>& done, int maxFrames, double seconds, const char* file, int line)
{
    TestProgress::Wait wait("a condition, at most " + std::to_string(maxFrames) + " frames", file, line);
    // The condition is tested before each frame, so one that already holds costs no frame.
    for (int frame = 0; frame < maxFrames; ++frame, wait.Frame()) {
        if (done())
            return true;
        m_host.Frame(seconds);
        TestProgress::GameSceneShown();
    }
    // One last test after the final frame: with a limit of 600 the condition is checked up to 601
    // times, and a change made by frame 600 still counts.
    return done();
}

SceneGame* BattleWorld::Battle()
{
    RXProjectSceneMain* host = RXProjectSceneMain::GetInstance();
    // Null while another scene is current, so a pointer from before a scene switch should be
    // fetched again instead of kept.
    if (host->GetSceneIndex() != kBattleScene)
        return nullptr;
    return dynamic_cast<SceneGame*>(host->GetGameScene());
}

SceneResult* BattleWorld::Result()
{
    RXProjectSceneMain* host = RXProjectSceneMain::GetInstance();
    if (host->GetSceneIndex() != kResultScene)
        return nullptr;
    return dynamic_cast<SceneResult*>(host->GetGameScene());
}

int BattleWorld::SceneIndex()
{
    return RXProjectSceneMain::GetInstance()->GetSceneIndex();
}

} // namespace testsupport
