/*
 * Prepares the world map's data and runs a StageMapPanel that the test owns and passes in. The
 * constructor fills the bundle, loads the texts, registers the loopback server, sets the player
 * and builds the stage table. Tests then shape the case with Progress, FinishWorld and the map
 * writers, and drive the panel through Frame, Touch and Tap. The stage table and the progress live
 * in singletons, which is why the methods that change them are static.
 */
#include "tests/support/app/testbeds/StageMapTestBed.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/scene/VantrelSceneManager.h"
#include "game/foundation/player/StageProgress.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/stageselect/StageMapPanel.h"
#include "port/core/Settings.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/sprites/FixtureCache.h"
#include "tests/support/sprites/StageSelectSpriteFixtures.h"
#include "tests/support/tables/MapFileWriter.h"
#include "tests/support/text/TextTableWriter.h"

#include <gtest/gtest.h>

namespace testsupport {
namespace {

constexpr int kStageNumbers = 60;
// Stages 0 to 19 are the normal ones, matching the 20 low bits set in kNormalStagesMask (0xFFFFF).
// Change the two together.
constexpr int kNormalStages = 20;

} // namespace

StageMapTestBed::StageMapTestBed(int worlds, Pixels pixels) : m_env(pixels)
{
    // The scene manager switches the debug log off when it starts; the tests read the log.
    VantrelSceneManager::GetInstance();
    VtDebug_Enable(1);
    // The world count is part of the cache key because the sprites written depend on it: three
    // worlds use "stage-select-sprites-3", four worlds a separate entry. Without it a bed could
    // get sprites made for another count.
    EXPECT_TRUE(FixtureCache::Fill(
        m_env.Bundle(), "stage-select-sprites-" + std::to_string(worlds),
        [worlds](const std::string& folder) { return StageSelectSpriteFixtures::Write(folder, worlds); }));
    TextTableWriter()
        .Add("serv_msg_101", "The server did not answer.")
        .Add("hardmode_open", "Hard mode of world %d is open!")
        .Add("chaosmode_open", "Chaos mode of world %d is open!")
        .Add("hardmode_explain", "Clear every stage with three stars to open hard mode.")
        .Add("chaosmode_explain", "Clear every hard stage with three stars to open chaos mode.")
        .Write(m_env.Bundle(), "string_en.xml");
    // Loaded after the write, since the texts are read from the file just put into the bundle.
    TextScript::GetInstance()->Load(0);
    port::Settings::Set("http_header_timeout", "1");
    ServerList::GetInstance()->AddServer(0, m_server.GameBase().c_str(), 0);
    UserDataManager* player = UserDataManager::GetInstance();
    player->SetUserSeq(kUserSeq);
    player->SetEmail(kEmail);
    player->SetStageRankRefresh(kRefreshSeconds);
    SetWorlds(worlds);
}

void StageMapTestBed::SetWorlds(int worlds)
{
    StageTable* table = StageTable::GetInstance();
    // Clearing first drops the stages of an earlier test or an earlier call. Three worlds then
    // give 3 x 60 = 180 records. Look records up again through Stage after this call instead of
    // keeping old pointers.
    table->Clear();
    for (int world = 0; world < worlds; ++world) {
        for (int stage = 0; stage < kStageNumbers; ++stage) {
            StageRecord record;
            record.world = static_cast<uint8_t>(world);
            // World and stage are stored in 8 bits, so values must stay within 0 to 255; the 60
            // stage numbers fit easily.
            record.stage = static_cast<uint8_t>(stage);
            table->AddStage(&record);
        }
    }
    // The world count is set separately from the records and has to agree with the loop above.
    table->SetWorldCount(worlds);
}

StageRecord* StageMapTestBed::Stage(int world, int stage)
{
    return StageTable::GetInstance()->FindStage(world, stage);
}

void StageMapTestBed::Progress(int world, int stage, int stars, int clearCount)
{
    // The fields not set here keep the defaults of StageProgress. The record goes to the player
    // data, not to the stage table, so SetWorlds does not undo it.
    StageProgress progress;
    progress.world = static_cast<uint8_t>(world);
    progress.stage = static_cast<uint8_t>(stage);
    progress.stars = static_cast<uint8_t>(stars);
    progress.clearCount = clearCount;
    UserDataManager::GetInstance()->SetStageInfo(progress);
}

void StageMapTestBed::FinishWorld(int world)
{
    // Covers stages 0 to 19 with three stars and one clear each; stages 20 to 59 are left as they
    // were.
    for (int stage = 0; stage < kNormalStages; ++stage)
        Progress(world, stage, 3, 1);
}

VtPoint StageMapTestBed::GridPoint(int slot)
{
    return VtPoint::Make(MapFileWriter::WorldMarkerX(slot), MapFileWriter::WorldMarkerY(slot));
}

MapFileWriter StageMapTestBed::GridMap()
{
    return MapFileWriter::WorldMap();
}

void StageMapTestBed::WriteWorldMap(int world, const MapFileWriter& map) const
{
    std::string error;
    // The writer's own message is added to the test failure, so a map that could not be written
    // shows its cause.
    EXPECT_TRUE(map.WriteInto(m_env.SaveFolder(), MapFileWriter::WorldMapName(world), &error)) << error;
}

void StageMapTestBed::WriteGridMaps(int worlds) const
{
    for (int world = 0; world < worlds; ++world)
        WriteWorldMap(world, GridMap());
}

void StageMapTestBed::Frame(StageMapPanel& panel)
{
    // The clock is stepped before the updates, so popups and panel both work with the new time,
    // and drawing comes last to show the state they reached.
    m_env.Tick();
    PopupManager::GetInstance()->Update();
    panel.Update();
    Draw(panel);
}

void StageMapTestBed::Frames(StageMapPanel& panel, int count)
{
    for (int i = 0; i < count; ++i)
        Frame(panel);
}

bool StageMapTestBed::FramesUntil(StageMapPanel& panel, const std::function<bool()>& done)
{
    return ReplyPump::Until(done, [this, &panel] { Frame(panel); });
}

void StageMapTestBed::Draw(StageMapPanel& panel)
{
    Vtgraphic_Clear(1.0, 1.0, 1.0);
    // Popups are drawn after the panel and its back button so that they lie on top of them.
    panel.Draw();
    panel.DrawBackButton();
    PopupManager::GetInstance()->Draw();
}

void StageMapTestBed::Touch(StageMapPanel& panel, int phase, VtPoint at)
{
    // The environment must get the event first: panel.Touch receives neither phase nor point. An
    // event taken by a popup stops here and does not reach the panel beneath.
    if (!m_env.Touch(phase, at))
        panel.Touch();
}

void StageMapTestBed::Tap(StageMapPanel& panel, VtPoint at)
{
    Touch(panel, LobbyTestEnvironment::kBegan, at);
    // The frame between the two touches lets the panel update while the finger is down; the second
    // frame lets it act on the release.
    Frame(panel);
    Touch(panel, LobbyTestEnvironment::kEnded, at);
    Frame(panel);
}

std::vector<FakeRequestRecord> StageMapTestBed::RequestsOf(const std::string& script) const
{
    std::vector<FakeRequestRecord> found;
    for (const FakeRequestRecord& record : m_server.Requests()) {
        if (record.script == script)
            found.push_back(record);
    }
    return found;
}

} // namespace testsupport
