#pragma once
// Runs one stage battle headless on the real classes: the battle world (fixture bundle,
// player, tables, the host on the battle scene), a seeded random source, no reachable game
// server or the fake one in this process, scripted touches or a new player's; it follows the battle into the
// result scene and stops when that scene is left, once the result has settled, or after the
// frame limit, and reports the battle, the result and the trace's hash. Frames are drawn only
// when a screenshot is asked.

#include "tools/battle_sim/BattleScript.h"
#include "tools/battle_sim/BattleSimOptions.h"
#include "tools/battle_sim/BattleSimReport.h"
#include "tools/battle_sim/BattleTrace.h"
#include "tools/battle_sim/NewPlayer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SceneGame;
class SceneResult;

namespace testsupport {
class BattleWorld;
class GameServerFake;
} // namespace testsupport

class BattleSimulator {
  public:
    static constexpr int kSetupFailure = 1;
    static constexpr int kTraceInterval = 60;

    BattleSimulator(const BattleSimOptions& options, const BattleScript& script);
    ~BattleSimulator();
    BattleSimulator(const BattleSimulator&) = delete;
    BattleSimulator& operator=(const BattleSimulator&) = delete;

    // 0 when the battle ran, else kSetupFailure with one line in `error`.
    int Run(std::string* error);
    const BattleSimReport& Report() const { return m_report; }
    const BattleTrace& Trace() const { return m_trace; }

  private:
    bool SetUp(std::string* error);
    void SeedRandomness() const;
    void UseServer();
    void Play();
    bool PlaysAsNewPlayer() const { return m_options.player == "new"; }
    static constexpr int kResultSettleFrames = 120;

    // What the battle shows after a frame; its last frame stays in the report.
    void Observe(const SceneGame& battle);
    // The result scene after a frame; true once it has been interactive for long enough
    // after the script's last touch.
    bool ObserveResult(const SceneResult& result, long long frame);
    bool LeftResult() const;
    void CountRequests();
    void FillResult();
    // The last battle frame sampled while fighting (else the last frame drawn), as PNG.
    bool SaveScreenshot() const;

    BattleSimOptions m_options;
    BattleScript m_script;
    NewPlayer m_newPlayer;
    std::unique_ptr<testsupport::BattleWorld> m_world;
    std::unique_ptr<testsupport::GameServerFake> m_server;
    BattleSimReport m_report;
    BattleTrace m_trace;
    long long m_playingFrames = 0;
    // Requests the server had received when the battle or its result last ran a frame.
    size_t m_requestCount = 0;
    // The first frame at which the result was interactive and the script done; -1 before.
    long long m_resultReadyFrame = -1;
    std::vector<uint8_t> m_battleFrame;
};
