#pragma once
// The fixture of the result scene's tests: the battle world with a finished battle's
// outcome written straight into the player data, the result scene opened on it and run
// frame by frame; the game server is the loopback fake, one nobody answers, or none.

#include "game/battle/result/SceneResult.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/ServerList.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/battle/BattleWorld.h"
#include "tests/support/net/GameServerFake.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

class ResultTestBed : public ::testing::Test {
  public:
    static constexpr int kLobbyScene = 4;
    static constexpr int kResultScene = 6;
    static constexpr int kTargetSeconds = 60;
    static constexpr const char* kNoServer = "http://127.0.0.1:9/gs/";
    using Pixels = testsupport::BattleWorld::Pixels;

    explicit ResultTestBed(Pixels pixels = Pixels::Unread) : m_world(pixels) {}

    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_world.Prepare(&error)) << error;
    }

  protected:
    static UserDataManager* User() { return UserDataManager::GetInstance(); }

    // A battle of (world, stage) that ended after `playTime` seconds with these counters.
    static void Outcome(int world, int stage, bool cleared, double playTime, int damage = 0, int skillDamage = 0)
    {
        User()->BeginBattle(world, stage);
        User()->AddBattleDamage(damage);
        User()->AddSkillDamage(skillDamage);
        User()->SetBattleResult(cleared ? 1 : 0, playTime);
    }

    // The fake answers the result scripts and is the listed game server.
    void UseFake()
    {
        m_fake.AnswerResult(kTargetSeconds);
        testsupport::BattleWorld::UseServer(m_fake.Server().GameBase());
    }

    // Opens the result scene on the outcome; null when it did not open.
    SceneResult* Open()
    {
        m_world.StartScene(kResultScene);
        return testsupport::BattleWorld::Result();
    }

    // Runs until the screen is interactive.
    bool RunToInteractive(int maxFrames = 300)
    {
        return m_world.RunUntil(
            [] {
                const SceneResult* result = testsupport::BattleWorld::Result();
                return result && result->GetPresentState() == SceneResult::kInteractive;
            },
            maxFrames);
    }

    // Runs until the tally has revealed every star and the buttons act.
    bool RunToButtonsReady(int maxFrames = 600)
    {
        return m_world.RunUntil(
            [] {
                const SceneResult* result = testsupport::BattleWorld::Result();
                return result && result->GetPresentState() == SceneResult::kInteractive &&
                       result->GetTallyStep() == 7 && result->AreButtonsReady();
            },
            maxFrames);
    }

    // One finger's report (0 began, 1 moved, 3 ended), then a frame.
    void Touch(int phase, double x, double y)
    {
        m_world.Host().Touch(0, phase, x, y);
        m_world.Frame();
    }

    void Tap(double x, double y)
    {
        Touch(0, x, y);
        Touch(3, x, y);
    }

    bool RunToScene(int index, int maxFrames = 600)
    {
        return m_world.RunUntil([index] { return testsupport::BattleWorld::SceneIndex() == index; }, maxFrames);
    }

    std::vector<std::string> Scripts() const
    {
        std::vector<std::string> scripts;
        for (const testsupport::FakeRequestRecord& request : m_fake.Server().Requests())
            scripts.push_back(request.script);
        return scripts;
    }

    // The open popup of that type, if any.
    static std::optional<testsupport::PopupListing> PopupOfType(int type)
    {
        for (const testsupport::PopupListing& popup : testsupport::PopupInspector::List()) {
            if (popup.type == type)
                return popup;
        }
        return std::nullopt;
    }

    testsupport::BattleWorld m_world;
    testsupport::GameServerFake m_fake;
};
