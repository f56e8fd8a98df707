#pragma once
// A stage battle in the real game-scene host, frame by frame: a fresh bundle and home (the
// sample sprite sets, the battle sets, the popup sheet, a text table with the battle's
// texts, the minimum game tables with the infinity stage (100, 0) on the walkover's map and a
// battle map for every stage), the publisher's services the game-scene host starts the SDK
// against, the offscreen GL
// context, the player (level 1, soul 5/5, leaf 10, blue 100, army 0-2 and skills 0-2 in the
// deck, effect level 2, a defence-base record of 1000/1000) and the host driver, which
// waits between frames for the game-server transfers. Shared by the battle tests, the
// battle simulator and the battle benchmark; no GoogleTest here.

#include "tests/support/app/HostDriver.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/player/SampleCampaignPlayer.h"
#include "tests/support/render/GlTestContext.h"
#include "tests/support/sdk/PublisherServiceScope.h"

#include <functional>
#include <optional>
#include <string>

class SceneGame;
class SceneResult;
class StageRecord;

namespace testsupport {

class MapFileWriter;

class BattleWorld {
  public:
    static constexpr int kBattleScene = 3;
    static constexpr int kResultScene = 6;
    static constexpr int kPlayerLevel = 1;
    static constexpr int kSoul = 5;
    static constexpr int kLeaf = 10;
    static constexpr int kBlue = 100;
    static constexpr int kDefenceBaseHp = 1000;

    // The real clock starts here (2023-11-14 22:13:20 UTC) and moves with the frames.
    static constexpr double kRealTimeStart = 1700000000.0;

    using Pixels = GlTestContext::Pixels;

    // In fresh temporary folders.
    explicit BattleWorld(Pixels pixels = Pixels::Read);
    // In the given bundle and home folders, which are kept.
    BattleWorld(const std::string& bundle, const std::string& home);
    ~BattleWorld();
    BattleWorld(const BattleWorld&) = delete;
    BattleWorld& operator=(const BattleWorld&) = delete;

    // Before Prepare: the sample campaign's tables and battle maps instead of the minimum
    // tables', and the player the campaign has made of a new one by that stage
    // (SampleCampaignPlayer) instead of the one above.
    void UseSampleCampaign(int world, int stage);
    // Writes the files, sets the player and loads the tables; false (with the reason) on failure.
    bool Prepare(std::string* error);
    // The game-server list: one address ("http://127.0.0.1:<port>/gs/" form, as the fakes give).
    static void UseServer(const std::string& gameBase);
    // Rewrites the text table with this text in place of the battle's own and reloads it.
    void OverrideText(const std::string& key, const std::string& text) const;
    // A stage record copied from the walkover stage (1, 0) under a new key; its map is that
    // stage's map unless a map file name is given.
    static StageRecord* AddStage(int world, int stage, const std::string& mapName = std::string());
    // Writes a map file into the save folder; false (with the reason) on failure.
    bool WriteMap(const MapFileWriter& map, const std::string& name, std::string* error) const;
    // Reads the stage's map file as the battle map, a defence-type stage as a defence battle;
    // false when it fails.
    static bool LoadMap(int world, int stage);
    // Starts the game-scene host without a game scene; it asks the publisher SDK to start on
    // the main thread (the SDK's start empties the cookie store). StartScene does it when it
    // has not been done.
    void StartHost();
    // Starts the host and switches it to the battle scene.
    void Start() { StartScene(kBattleScene); }
    // Starts the host and switches it to a game scene (the result scene takes its outcome
    // from the player data as it is).
    void StartScene(int index);
    // Closes the game scene shown (its destructor runs), leaving the host without one.
    void CloseScene();
    void Frame() { m_host.Frame(); }
    void Frames(int count, double seconds = HostDriver::kFrameSeconds) { m_host.Frames(count, seconds); }
    // Frames of `seconds` until `done` holds (asked before each frame), at most `maxFrames`.
    // The wait is named by the caller's line (see TestProgress).
    bool RunUntil(const std::function<bool()>& done, int maxFrames, double seconds = HostDriver::kFrameSeconds,
                  const char* file = __builtin_FILE(), int line = __builtin_LINE());

    // The battle shown now; null while another scene is.
    static SceneGame* Battle();
    // The result scene shown now; null while another scene is.
    static SceneResult* Result();
    // The index of the game scene shown.
    static int SceneIndex();

    HostDriver& Host() { return m_host; }
    GlTestContext& Gl() { return m_gl; }
    LogCapture& Log() { return m_log; }
    const std::string& Bundle() const { return m_roots.Bundle(); }
    const std::string& Home() const { return m_roots.Home(); }
    std::string SaveFolder() const;

  private:
    bool WriteFiles(std::string* error) const;
    bool WriteTables(std::string* error) const;
    void SetPlayer() const;
    static void SetDefaultArmy();
    static bool LoadTables(std::string* error);

    TestRoots m_roots;
    PublisherServiceScope m_publisher;
    GlTestContext m_gl;
    LogCapture m_log;
    HostDriver m_host;
    bool m_hostStarted = false;
    std::optional<SampleCampaignPlayer> m_campaignPlayer;
};

} // namespace testsupport
