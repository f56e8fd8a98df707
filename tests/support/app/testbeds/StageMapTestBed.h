#pragma once
// What the world-map tests stand on: the lobby test environment (GL, clocks, touches,
// popups, the back-button and mode-tab sets) with the stage map's sprite sets, the stage
// map texts, a stage table of `worlds` worlds with a record for each of the 60 stage
// numbers, the player (sequence number, e-mail, rank refresh 3600 s) and the loopback game
// server in the server list. Frames run the popups, then the panel, and draw. No GoogleTest here.

#include "engine/platform/system/VtPoint.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/FakeServer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class StageMapPanel;
class StageRecord;

namespace testsupport {

class MapFileWriter;

class StageMapTestBed {
  public:
    static constexpr int kUserSeq = 42;
    static constexpr const char* kEmail = "player@example.com";
    static constexpr int kRefreshSeconds = 3600;
    // A world's clear mask with its 20 normal stages cleared.
    static constexpr uint64_t kNormalStagesMask = 0xFFFFF;

    using Pixels = LobbyTestEnvironment::Pixels;

    explicit StageMapTestBed(int worlds = 3, Pixels pixels = Pixels::Read);

    LobbyTestEnvironment& Env() { return m_env; }
    FakeServer& Server() { return m_server; }
    // A fresh table of `worlds` worlds, every stage record plain (kind 0, not special).
    static void SetWorlds(int worlds);
    static StageRecord* Stage(int world, int stage);
    // A progress record (which also marks the stage cleared).
    static void Progress(int world, int stage, int stars, int clearCount);
    // Every normal stage of the world cleared with three stars.
    static void FinishWorld(int world);
    // Markers for the slots 0-19 on a grid of two rows of ten (MapFileWriter::WorldMap).
    static MapFileWriter GridMap();
    // Map coordinates of a grid slot.
    static VtPoint GridPoint(int slot);
    // Into the save folder's "map/".
    void WriteWorldMap(int world, const MapFileWriter& map) const;
    // The grid map for worlds 0 to `worlds` - 1.
    void WriteGridMaps(int worlds) const;

    void Frame(StageMapPanel& panel);
    void Frames(StageMapPanel& panel, int count);
    // Frames until `done`, running the main-thread tasks between them; false after 5 s.
    bool FramesUntil(StageMapPanel& panel, const std::function<bool()>& done);
    void Draw(StageMapPanel& panel);
    // One touch event: the popups take it first, else the panel.
    void Touch(StageMapPanel& panel, int phase, VtPoint at);
    // Began and ended at one point, with a frame after each.
    void Tap(StageMapPanel& panel, VtPoint at);
    std::vector<FakeRequestRecord> RequestsOf(const std::string& script) const;

  private:
    LobbyTestEnvironment m_env;
    FakeServer m_server;
};

} // namespace testsupport
