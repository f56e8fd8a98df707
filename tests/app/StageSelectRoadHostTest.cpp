// The whole program's main road: from the home screen's adventure entry into stage
// selection, a stage picked, confirmed and started, and the battle scene it leads to.

#include "engine/scene/RXProjectSceneMain.h"
#include "game/battle/SceneGame.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/lobby/SceneLobby.h"
#include "game/lobby/menu/MainMenu.h"
#include "game/stageselect/DeckPanel.h"
#include "game/stageselect/SceneStageSelect.h"
#include "game/stageselect/StageInformation.h"
#include "tests/app/SettleFrames.h"
#include "tests/support/app/SceneHostHarness.h"
#include "tests/support/app/SceneIndex.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/app/testbeds/StageMapTestBed.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/player/StageRankFileWriter.h"
#include "tests/support/sprites/BattleSprites.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/StageSelectSpriteFixtures.h"
#include "tests/support/tables/MapFileWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Used for the stage selection pictures as well as the map and rank files, so both cover the same
// worlds, 0 and 1.
constexpr int kWorlds = 2;
// The home screen's adventure entry: the screen's centre plus (107, -201) and half its picture.
constexpr double kAdventureX = 400 + 107;
// With kAdventureX this gives the picture's top-left corner, (507, 39); the test adds half the
// picture's size to tap its centre.
constexpr double kAdventureY = 240 - 201;

RXProjectSceneMain* Host()
{
    return RXProjectSceneMain::GetInstance();
}

SceneStageSelect* HostStageSelect()
{
    // Null whenever the current scene is something else, so the test can also use it to tell
    // whether stage selection is still open.
    return dynamic_cast<SceneStageSelect*>(Host()->GetGameScene());
}

void TapCentre(testsupport::SceneHostHarness& harness, const VtRect& rect)
{
    // Takes the rectangle as screen coordinates: x 100 with width 40 is tapped at 120. The frames
    // afterwards let the tap take effect before the caller checks the new mode.
    harness.TapAcrossFrames(rect.x + rect.width / 2, rect.y + rect.height / 2);
    harness.Frames(kSettleFrames);
}

void WriteStageSelectFiles(const std::string& saveFolder)
{
    std::string error;
    for (int world = 0; world < kWorlds; ++world) {
        ASSERT_TRUE(testsupport::MapFileWriter::WorldMap().WriteInto(
            saveFolder, testsupport::MapFileWriter::WorldMapName(world), &error))
            << error;
        // Fresh stage ranks: the map asks no server.
        testsupport::StageRankFileWriter()
            .SavedTime(TimeManager::GetInstance()->GetWallClock())
            .Write(saveFolder, world);
    }
    // One battle map is enough, because the test picks only stage 0 of world 0.
    ASSERT_TRUE(testsupport::MapFileWriter::BattleMap().WriteInto(saveFolder, "stage_0_0", &error)) << error;
}

TEST(StageSelectRoad, HostGoesFromTheLobbyThroughStageSelectionIntoABattle)
{
    testsupport::SceneHostHarness harness;
    testsupport::LobbyTestEnvironment::PrepareGameFiles(harness.Bundle());
    ASSERT_TRUE(testsupport::LobbySpriteFixtures::WriteScreenSets(harness.Bundle()));
    ASSERT_TRUE(testsupport::StageSelectSpriteFixtures::Write(harness.Bundle(), kWorlds));
    ASSERT_TRUE(testsupport::BattleSprites::Write(harness.Bundle()));
    testsupport::PlayerStateBuilder().Values();
    UserDataManager* player = UserDataManager::GetInstance();
    // Set after the builder has filled in the player's values, so the builder cannot overwrite it.
    player->GetPlayerValues()->soul = 30;
    // Works together with the rank files, which are stamped with the current time: ranks that were
    // just saved stay within this interval for the whole test.
    player->SetStageRankRefresh(3600);

    harness.Start(RXProjectSceneMain::kSceneId);
    harness.Frame();
    // The files have to be in the save folder before the adventure entry is tapped, since stage
    // selection reads its maps and ranks from there.
    WriteStageSelectFiles(player->GetSaveFolderPath());
    RXProjectSceneMain::ChangeScene(kLobbyScene);
    harness.Frames(kSettleFrames);
    ASSERT_NE(nullptr, dynamic_cast<SceneLobby*>(Host()->GetGameScene()));

    harness.TapAcrossFrames(kAdventureX + testsupport::LobbySpriteFixtures::SymbolWidth(0) / 2.0,
                            kAdventureY + testsupport::LobbySpriteFixtures::SymbolHeight(0) / 2.0);
    harness.Frames(kSettleFrames);
    ASSERT_EQ(kStageSelectScene, Host()->GetSceneIndex());
    // Kept to check later that picking a stage leaves the same scene object in place.
    SceneStageSelect* stageSelect = HostStageSelect();
    ASSERT_NE(nullptr, stageSelect);

    // The marker of stage 0; the offset of (50, 40) moves the tap from its grid point onto the
    // marker itself.
    const VtPoint marker = testsupport::StageMapTestBed::GridPoint(0);
    harness.TapAcrossFrames(marker.x + 50, marker.y + 40);
    harness.Frames(kSettleFrames);
    // Checked before the pointer is used again, because a scene change would have left it pointing
    // at a scene that is no longer current.
    ASSERT_EQ(stageSelect, HostStageSelect());
    ASSERT_EQ(SceneStageSelect::StageInfo, stageSelect->GetMode());
    TapCentre(harness, stageSelect->GetStageInformation()->GetMenu()->GetButton(MainMenu::kStageInfoButton)->GetRect());
    ASSERT_EQ(SceneStageSelect::Deck, stageSelect->GetMode());
    // The last use of stageSelect: this tap leads out of stage selection, so the checks below ask
    // the host and the map data instead.
    TapCentre(harness, stageSelect->GetDeckPanel()->GetMenu()->GetButton(MainMenu::kStartButton)->GetRect());

    EXPECT_EQ(kBattleScene, Host()->GetSceneIndex());
    EXPECT_NE(nullptr, dynamic_cast<SceneGame*>(Host()->GetGameScene()));
    // World 0 and stage 0 match both the tapped marker and the stage_0_0 map written earlier.
    EXPECT_EQ(0, StageMapData::GetInstance()->GetWorld());
    EXPECT_EQ(0, StageMapData::GetInstance()->GetStage());
}

} // namespace
