#pragma once
// A battlefield for terrain tests: the character test bed (game data, battle sprite sets,
// a battle-shaped scene and clock) with the ground and water pictures in the bundle, a map
// of the test's own written as a stage's file, loaded and built, and a terrain made on it
// in the scene's world. The terrain goes before the scene.

#include "tests/support/app/testbeds/CharacterTestBed.h"
#include "tests/support/tables/MapFileWriter.h"

#include <memory>
#include <string>

class Terrain;
class StageRecord;

namespace testsupport {

class TerrainTestBed {
  public:
    TerrainTestBed();
    ~TerrainTestBed();
    TerrainTestBed(const TerrainTestBed&) = delete;
    TerrainTestBed& operator=(const TerrainTestBed&) = delete;

    // A stage record of the table (one of MinimumGameData's, or one added here).
    StageRecord* Stage(int world, int stage);
    // Adds a stage record with that map name.
    StageRecord* AddStage(int world, int stage, const std::string& mapName);
    // Writes the map as the stage's file.
    void WriteMap(int world, int stage, const MapFileWriter& map);
    // Writes, loads and builds the map as the stage being played; false when it fails.
    bool LoadMap(const MapFileWriter& map, int world = 0, int stage = 1);
    // A new terrain on the loaded map (the old one deleted first).
    Terrain& BuildTerrain();
    void DeleteTerrain();

    // One battle frame, then the terrain's update.
    void Frame(double seconds = CharacterTestBed::kFrame);
    void Frames(int count, double seconds = CharacterTestBed::kFrame);

    Terrain& Ground() { return *m_terrain; }
    CharacterTestBed& Bed() { return m_bed; }
    SpriteTestEnvironment& Env() { return m_bed.Env(); }
    BattleTestScene& Scene() { return m_bed.Scene(); }

  private:
    CharacterTestBed m_bed;
    std::unique_ptr<Terrain> m_terrain;
};

} // namespace testsupport
