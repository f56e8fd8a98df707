#pragma once
// What the stage selection scene tests stand on: the world-map test bed (two worlds with a
// record for every stage and grid maps), fresh stage ranks, the stage information and deck
// screen sprites, the texts of the scene's messages, a player with soul to spare and the
// scene itself, built with a callback that records the scene changes it asks for. A frame
// runs the popups and the scene and draws both, as the game-scene host does.

#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/lobby/menu/MainMenu.h"
#include "game/popups/events/Event_LeadSecondWorld.h"
#include "game/stageselect/DeckPanel.h"
#include "game/stageselect/SceneStageSelect.h"
#include "game/stageselect/StageInformation.h"
#include "game/stageselect/StageMapPanel.h"
#include "tests/support/app/testbeds/StageMapTestBed.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/player/StageRankFileWriter.h"
#include "tests/support/sprites/BattleSprites.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/SocialCardSpriteFixtures.h"
#include "tests/support/tables/MapFileWriter.h"
#include "tests/support/text/TextTableWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace stageselect {

using testsupport::LobbyTestEnvironment;
using testsupport::StageMapTestBed;

constexpr int kWorlds = 2;
// Frames that see a 0.25 s transition through, and a 0.5 s layer fade.
constexpr int kTransitionFrames = 18;
constexpr int kFadeFrames = 32;

inline std::vector<int>& SceneChanges()
{
    static std::vector<int> changes;
    return changes;
}

inline void RecordSceneChange(int index, Scene*)
{
    SceneChanges().push_back(index);
}

inline VtPoint CentreOf(const VtRect& rect)
{
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

class StageSelectSceneTestBed : public ::testing::Test {
  protected:
    using Pixels = StageMapTestBed::Pixels;

    explicit StageSelectSceneTestBed(Pixels pixels = Pixels::Unread) : bed(kWorlds, pixels) {}

    void SetUp() override
    {
        SceneChanges().clear();
        ASSERT_TRUE(testsupport::LobbySpriteFixtures::WriteScreenSets(Env().Bundle()));
        bed.WriteGridMaps(kWorlds);
        for (int world = 0; world < kWorlds; ++world)
            testsupport::StageRankFileWriter().SavedTime(Env().Now()).Write(Player()->GetSaveFolderPath(), world);
        Event_LeadSecondWorld::SetEnabled(false);
        ASSERT_TRUE(testsupport::BattleSprites::Write(Env().Bundle()));
        ASSERT_TRUE(testsupport::SocialCardSpriteFixtures::Write(Env().Bundle()));
        testsupport::TextTableWriter()
            .Add("serv_msg_101", "The server did not answer.")
            .Add("deck_select_skill", "A new skill is not in your deck.")
            .Add("deck_select_army", "A new army is not in your deck.")
            .Add("not_enough_soul", "Not enough soul.")
            .Add("data_load_fail", "The data could not be loaded.")
            .Add("sng_attack_over", "The attack is over.")
            .Write(Env().Bundle(), "string_en.xml");
        TextScript::GetInstance()->Load(0);
        Player()->GetPlayerValues()->soul = 50;
        // Stages 0-2 cleared, so stages 0-3 can be picked.
        testsupport::PlayerStateBuilder().ClearMask(0, 0x7);
    }
    void TearDown() override { scene.reset(); }

    LobbyTestEnvironment& Env() { return bed.Env(); }
    static StageRecord* Stage(int world, int stage) { return StageMapTestBed::Stage(world, stage); }
    // The stage's battle map, so a start can load it.
    void WriteBattleMap(int world, int stage)
    {
        const std::string name = "battle_" + std::to_string(world) + "_" + std::to_string(stage);
        Stage(world, stage)->mapName = name;
        std::string error;
        ASSERT_TRUE(testsupport::MapFileWriter::StandardMap().WriteInto(Player()->GetSaveFolderPath(), name, &error))
            << error;
    }
    void Open()
    {
        scene = std::make_unique<SceneStageSelect>(1, &RecordSceneChange, 0);
        scene->OnEnter();
        Frames(30);
    }
    void Frame() { Env().Frame(*scene); }
    void Frames(int count) { Env().Frames(*scene, count); }
    void Tap(VtPoint at) { Env().Tap(*scene, at); }
    // A stage marker of the current world (grid slot = stage number).
    void TapStage(int stage)
    {
        const VtPoint marker = StageMapTestBed::GridPoint(stage);
        Tap(VtPoint::Make(marker.x + 50, marker.y + 40));
    }
    void ChooseStage(int stage)
    {
        TapStage(stage);
        Frames(kTransitionFrames);
    }
    void Confirm()
    {
        ASSERT_NE(nullptr, scene->GetStageInformation());
        Tap(CentreOf(scene->GetStageInformation()->GetMenu()->GetButton(MainMenu::kStageInfoButton)->GetRect()));
        Frames(kTransitionFrames);
    }
    void TapDeckMenu(int id)
    {
        ASSERT_NE(nullptr, scene->GetDeckPanel());
        Tap(CentreOf(scene->GetDeckPanel()->GetMenu()->GetButton(id)->GetRect()));
    }
    // The back button of the panel shown (the stage information and the deck share the corner).
    void TapBack()
    {
        Tap(VtPoint::Make(35, 35));
        Frames(kTransitionFrames);
    }

    StageMapTestBed bed;
    std::unique_ptr<SceneStageSelect> scene;
};

} // namespace stageselect
