#pragma once
// The battle's view of the stage being played: the map file's objects in seven drawing
// layers, the ground line, the two bases, the stage's enemy waves and when they fire, the
// play-time stamps and the enemy drop roll. Process-wide, frame thread only.

#include "game/foundation/maps/EnemyDrop.h"
#include "game/foundation/maps/GroundPoint.h"
#include "game/foundation/maps/GroundSample.h"
#include "game/foundation/maps/GroundSpan.h"
#include "game/foundation/maps/MapObject.h"
#include "game/foundation/maps/StageEnemyDrops.h"
#include "game/foundation/maps/StageMapFile.h"
#include "game/foundation/maps/StageWaves.h"
#include "game/foundation/records/MapUnitState.h"

#include <cstdint>
#include <string>
#include <vector>

class StageRecord;
class StageWaveRecord;
class UnitBasic;

// Reads the unit the battle attached to a map object.
typedef MapUnitState (*MapUnitReader)(const UnitBasic& unit);

class StageMapData {
  public:
    static constexpr int kLayerCount = 7;
    static constexpr int kMaximumWaves = 256;
    // Positions, sizes and curve offsets beyond this many pixels either way refuse the map,
    // so the ground arithmetic stays well inside int and double-to-int conversions.
    static constexpr int32_t kMaximumCoordinate = 1000000;

    using EnemyDrop = ::EnemyDrop;

    static StageMapData* GetInstance();
    // The battle hands over its unit reader at start-up (`StageMapUnits::Register`).
    static void SetUnitReader(MapUnitReader reader) { s_unitReader = reader; }

    void Clear();
    void Reset();
    // Keeps the stage's drop values and the map file's bytes; false for an unknown stage,
    // a refused map name or a missing or empty file.
    bool LoadMap(int world, int stage);
    void SetRawMapData(const void* bytes, int length);
    // Objects, ground, bases and waves from the kept bytes; false for no bytes, a damaged
    // file, fewer than two ground points, or missing or doubled bases.
    bool BuildMap();
    // Reads map bytes into `file` (records and thinned ground points) without touching the
    // stage; false, with one log line, for the failures BuildMap meets in the file.
    static bool ReadMapFile(const void* bytes, int length, StageMapFile* file);

    int GetWorld() const { return m_world; }
    int GetStage() const { return m_stage; }
    int GetMapWidth() const { return m_width; }
    int GetMapHeight() const { return m_height; }
    void SetMapSize(int32_t width, int32_t height);
    bool IsMapReady() const { return m_mapReady; }
    const std::string& GetTitle() const { return m_title; }
    float GetRewardFactor() const { return m_rewardFactor; }
    int GetObjectCount() const { return static_cast<int>(m_objects.size()); }
    MapObject* GetObject(int index);
    MapObject* GetPlayerBase() const { return m_playerBase; }
    MapObject* GetEnemyBase() const { return m_enemyBase; }
    int GetHighestLayer() const { return m_highestLayer; }
    // Null for layers outside 0-6.
    std::vector<MapObject*>* GetObjectList(int layer);
    // Objects carrying a unit move behind the others, ordered by their unit's y.
    void SortLayerByUnitY(int layer);

    // Replaces the ground line with a copy; ignored for no points.
    void SetGroundPoints(const GroundPoint* points, int count);
    const std::vector<GroundPoint>& GetGroundPoints() const { return m_groundPoints; }
    int GetGroundPointCount() const { return static_cast<int>(m_groundPoints.size()); }
    const std::vector<GroundSpan>& GetGroundSpans() const { return m_groundSpans; }
    const std::vector<GroundSample>& GetGroundSamples() const { return m_groundSamples; }
    // The first span with start < x < end, or null.
    GroundSpan* FindGroundSpan(double x);

    void AddWave(const StageWaveRecord& wave);
    // The wave that fires this frame (and where its units appear), or null.
    StageWaveRecord* PollWaveTrigger(double* spawnX, double* spawnY);
    void RemoveWave(const StageWaveRecord* wave) { m_waves.Remove(wave); }
    void ClearWaves() { m_waves.Clear(); }
    int GetWaveCount() const { return m_waves.GetCount(); }
    // Null outside the list.
    const StageWaveRecord* GetWave(int index) const { return m_waves.Get(index); }
    int CountWarningWaves() const { return m_waves.CountWarnings(); }
    double GetFirstWarningTime(int mode) const { return m_waves.GetFirstWarningTime(mode); }
    double GetLastWaveTime() const { return m_waves.GetLastTime(); }
    bool AreWavesExhausted() const { return m_waves.AreExhausted(); }

    void ResetPlayTime();
    void UpdatePlayTime();
    double GetPlayTime() const { return m_playClock - m_startTime; }
    // Spilling objects destroyed on this map.
    void CountDestroyedObject() { ++m_destroyedObjects; }
    int GetDestroyedObjectCount() const { return m_destroyedObjects; }

    void SetDropParameters(const StageRecord& stage) { m_drops.SetParameters(stage); }
    // True when blue or an item drops.
    bool RollEnemyDrop(int enemyCharacter, int bonusCode, EnemyDrop* drop) const
    {
        return m_drops.Roll(enemyCharacter, bonusCode, drop);
    }

    // Dresses the enemy set (121) with the character's costume piece and, when the enemy
    // costume table has an entry for (character, costumeEntry), its two weapon symbols of set
    // 177. Characters outside 0-23 are left alone.
    static void DressEnemy(int enemyCharacter, int costumeEntry);
    // The costume piece of set 121 that character 0-23 wears; -1 outside.
    static int EnemyCostumeOf(int enemyCharacter);

  private:
    StageMapData();

    // The ground pieces' points in file order, thinned.
    static std::vector<GroundPoint> ExtractGroundPoints(const std::vector<MapObject>& objects);

    // Objects, layers and bases.
    void ClearObjects();
    void PlaceInLayer(MapObject* object);
    bool FindBases();
    void LoadStageWaves();
    // Spans and samples over the ground points.
    void BuildGround();
    void FillSpanPoints();
    void BuildGroundSamples();
    // Hit points of the enemy base's unit in percent, or -1 without a usable unit.
    int EnemyBaseHealthPercent() const;
    static MapUnitState ReadUnit(const UnitBasic& unit);
    void SetSpawnPoint(double* spawnX, double* spawnY) const;

    int m_world = -1;
    int m_stage = -1;
    bool m_mapReady = false;
    std::string m_title;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<MapObject> m_objects;
    int32_t m_highestLayer = 0;
    StageEnemyDrops m_drops;
    std::vector<uint8_t> m_rawMap;
    float m_rewardFactor = 1.0f;
    double m_startTime = 0.0;
    double m_playClock = 0.0;
    double m_lastUpdate = 0.0;
    double m_spareTime = 0.0;
    int m_destroyedObjects = 0;
    std::vector<GroundPoint> m_groundPoints;
    MapObject* m_enemyBase = nullptr;
    MapObject* m_playerBase = nullptr;

    static MapUnitReader s_unitReader;
    int32_t m_groundSampleStep = 0;
    std::vector<GroundSpan> m_groundSpans;
    std::vector<GroundSample> m_groundSamples;
    std::vector<MapObject*> m_layers[kLayerCount];
    StageWaves m_waves;
};
