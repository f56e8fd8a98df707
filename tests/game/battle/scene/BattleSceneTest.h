#pragma once
// The fixture of the battle scene's tests: a prepared battle world, stages added as copies
// of the walkover stage, and the battle started on a stage with the game server chosen
// (by default one that cannot be reached; empty for an empty server list).

#include "game/battle/SceneGame.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/battle/BattleWorld.h"
#include "tests/support/tables/MapFileWriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

class BattleSceneTest : public ::testing::Test {
  public:
    static constexpr int kLobbyScene = 4;
    static constexpr int kResultScene = 6;
    // Enough frames for the loading, the soul payment and the marker's last walk.
    static constexpr int kStartFrames = 300;
    static constexpr const char* kNoServer = "http://127.0.0.1:9/gs/";
    using Pixels = testsupport::BattleWorld::Pixels;

    explicit BattleSceneTest(Pixels pixels = Pixels::Unread) : m_world(pixels) {}

    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_world.Prepare(&error)) << error;
    }

    // A copy of the walkover stage under a new key (see BattleWorld::AddStage).
    static StageRecord* AddStage(int world, int stage, const std::string& mapName = std::string())
    {
        return testsupport::BattleWorld::AddStage(world, stage, mapName);
    }

    // Writes a map file into the save folder.
    void WriteMap(const testsupport::MapFileWriter& map, const std::string& name) const
    {
        std::string error;
        ASSERT_TRUE(m_world.WriteMap(map, name, &error)) << error;
    }

  protected:
    // Lists the chosen game server and starts the battle of the loaded map.
    void StartBattle()
    {
        if (!m_server.empty())
            testsupport::BattleWorld::UseServer(m_server);
        m_world.Start();
    }

    // Starts the battle of a stage; the scene has not updated yet.
    SceneGame* StartStage(int world, int stage)
    {
        EXPECT_TRUE(testsupport::BattleWorld::LoadMap(world, stage));
        StartBattle();
        return testsupport::BattleWorld::Battle();
    }

    // Starts the stage and runs until the battle plays; null when it did not.
    SceneGame* PlayStage(int world, int stage)
    {
        if (!StartStage(world, stage))
            return nullptr;
        m_world.RunUntil(
            [] {
                const SceneGame* battle = testsupport::BattleWorld::Battle();
                return battle && battle->GetState() == SceneGame::kPlaying;
            },
            kStartFrames);
        SceneGame* battle = testsupport::BattleWorld::Battle();
        return battle && battle->GetState() == SceneGame::kPlaying ? battle : nullptr;
    }

    // Runs until the intro has ended; false when it did not within the frames given.
    bool RunToFighting(int maxFrames = 600)
    {
        return m_world.RunUntil(
            [] {
                const SceneGame* battle = testsupport::BattleWorld::Battle();
                return battle && battle->GetBattlePhase() >= SceneGame::kFighting;
            },
            maxFrames);
    }

    bool RunToScene(int index, int maxFrames, double frameSeconds = testsupport::HostDriver::kFrameSeconds)
    {
        return m_world.RunUntil([index] { return testsupport::BattleWorld::SceneIndex() == index; }, maxFrames,
                                frameSeconds);
    }

    // The open popup showing this text, if any.
    static std::optional<testsupport::PopupListing> PopupWithText(const std::string& text)
    {
        for (const testsupport::PopupListing& popup : testsupport::PopupInspector::List()) {
            if (popup.text == text)
                return popup;
        }
        return std::nullopt;
    }

    testsupport::BattleWorld m_world;
    std::string m_server = kNoServer;
};
