#pragma once
// The battlefield a battle is fought on, built from the stage map: the ground line as a
// static chain with a wall at each end, the textured ground strip, the background layers
// drawn with a horizontal parallax, the units made from the map's records (the two bases
// with their damage stages, debris and fires, terrain objects, props and decorations), the
// captive army unit at the enemy base and the water areas. Between the waves of the
// infinity mode it takes the ground of another stage's map. Sized from the map's point
// counts, with no limit of its own. Frame thread only; destroy it before its scene's world.

#include "game/battle/terrain/TerrainDebris.h"
#include "game/battle/terrain/TerrainMesh.h"
#include "game/battle/terrain/WaterArea.h"
#include "game/units/PhysicsScale.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class Box2dBodyData;
class Box2dWorld;
class Scene;
class SpriteDataManager;
class StageMapData;
class UnitBasic;
class UnitCharacter;
class VtGraphicTexture2D;
struct GroundPoint;
struct MapObject;
struct StageMapFile;
struct VtSpriteNLayer;

class Terrain {
  public:
    static constexpr int kNoCaptive = 10000;
    static constexpr int kWaterFrames = 10;
    static constexpr float kSeeThrough = 0.55f;

    // Builds the ground body, the strip, the map's units and the captive from the map.
    Terrain(Scene* scene, Box2dWorld* world, StageMapData* mapData);
    // Deletes the map's units, the debris and the water; takes the ground and walls out of the world.
    virtual ~Terrain();
    Terrain(const Terrain&) = delete;
    Terrain& operator=(const Terrain&) = delete;

    // (Re)creates the ground chain and the two walls from the map's ground points.
    void BuildGroundBody();
    // (Re)builds the ground strip; the flag is not used.
    void BuildGroundMesh(int flag);
    // The background layers and the ground strip, under the camera transform.
    void DrawBackground();
    // The map's units, the bases' damage stages and the debris.
    void Update();
    // Takes the ground of a random stage's map and moves the bases and the camera onto it.
    // False when there is no such stage or file; a damaged file keeps the ground.
    bool LoadNextRandomMap();

    void CreateMapObjects();
    void DrawBasesBack();
    // Also draws the debris.
    void DrawBasesFront();
    void DrawDebris();
    // Drawn over the units standing in it.
    void DrawWater();

    // `position` in metres.
    bool IsInWater(const VtPoint& position) const;
    // Stores in a walker whether it stands in water, and returns it; flyers get false and
    // keep their flag.
    bool CheckUnitInWater(UnitCharacter* unit);

    // The bases, or null once faded out.
    UnitBox2dObject* GetPlayerBaseUnit() const { return m_playerBase; }
    UnitBox2dObject* GetEnemyBaseUnit() const { return m_enemyBase; }
    // On: drawn at kSeeThrough of their opacity.
    void SetPlayerBaseFade(bool on) { m_playerBaseSeeThrough = on ? kSeeThrough : 1.0f; }
    void SetEnemyBaseFade(bool on) { m_enemyBaseSeeThrough = on ? kSeeThrough : 1.0f; }

    Box2dBodyData* GetGroundBody() const { return m_groundBody; }
    Box2dBodyData* GetLeftWall() const { return m_leftWall; }
    Box2dBodyData* GetRightWall() const { return m_rightWall; }
    VtGraphicTexture2D* GetGroundTexture() const { return m_groundTexture; }
    const TerrainMesh& GetGroundMesh() const { return m_groundMesh; }
    const std::vector<std::unique_ptr<UnitBasic>>& GetObjectUnits() const { return m_objectUnits; }
    // The damage animation pair shown: 2 x stage for the player base, 2 x stage + 20 for the enemy's.
    int GetPlayerBaseFrame() const { return m_playerBaseFrame; }
    int GetEnemyBaseFrame() const { return m_enemyBaseFrame; }
    const std::list<TerrainDebris>& GetDebris() const { return m_debris; }
    int GetCaptiveArmy() const { return m_captiveArmy; }
    const std::vector<WaterArea>& GetWaterAreas() const { return m_waterAreas; }
    VtGraphicTexture2D* GetWaterTexture(int frame) const { return m_waterTextures[frame]; }

  private:
    // Ground and background.
    // "ground%d.png": numbered by the defence stage's second map name, else by the world.
    std::string GroundImageName() const;
    void LoadGroundImage();
    void RemoveGroundBody();
    void CreateChain(const std::vector<GroundPoint>& points);
    void CreateWalls(const GroundPoint& first, const GroundPoint& last);
    void DrawLayer(int layer);
    void DrawBackdrop(const MapObject& object) const;
    void MoveBases(const StageMapFile& file);

    // Map objects and bases.
    UnitBasic* CreateMapObject(MapObject* object);
    UnitBasic* CreateGameObject(MapObject* object);
    UnitBasic* CreateScenery(const MapObject& object);
    UnitBox2dObject* CreatePlayerBase(const MapObject& object);
    UnitBox2dObject* CreateEnemyBase(MapObject* object);
    UnitBasic* CreateTerrainObject(const MapObject& object);
    UnitSimpleObject* CreateProp(const MapObject& object, SpriteDataManager* sheet, int mode, int index);
    void FindCaptiveArmy();
    void UpdateBase(UnitBox2dObject** base, int* frame, int* shown, int firstFrame);
    void UpdateBaseDamage(bool playerBase, int frame, int* shown);
    void SpawnDebris(bool fromPlayerBase, const VtSpriteNLayer& layer);
    void UpdateDebris();
    void DrawBase(UnitBox2dObject* base, int animation, double x, double y, float seeThrough) const;
    void DrawCaptive(double baseX, double baseY, float alpha);
    void DrawFires(double x, double y, double angle, float alpha) const;

    // Water.
    void CreateWater(const MapObject& record);
    void LoadWaterTextures();

    Scene* m_scene;
    Box2dWorld* m_world;
    StageMapData* m_mapData;
    Box2dBodyData* m_groundBody = nullptr;
    VtGraphicTexture2D* m_groundTexture = nullptr;
    int m_groundTextureWidth = 0;
    int m_groundTextureHeight = 0;
    TerrainMesh m_groundMesh;
    int m_columnStart = 0;
    Box2dBodyData* m_leftWall = nullptr;
    Box2dBodyData* m_rightWall = nullptr;

    std::vector<std::unique_ptr<UnitBasic>> m_objectUnits;
    UnitBox2dObject* m_playerBase = nullptr;
    UnitBox2dObject* m_enemyBase = nullptr;
    float m_playerBaseSeeThrough = 1.0f;
    float m_enemyBaseSeeThrough = 1.0f;
    SpriteDataManager* m_commonSheet = nullptr;
    int m_playerBaseFrame = 0;
    int m_enemyBaseFrame = 20;
    int m_playerBaseShown = 0;
    int m_enemyBaseShown = 20;
    int m_captiveArmy = kNoCaptive;
    double m_nextCaptiveFlash = 0.0;
    std::list<TerrainDebris> m_debris;

    std::vector<WaterArea> m_waterAreas;
    VtGraphicTexture2D* m_waterTextures[kWaterFrames] = {};
    int m_waterFrame = 0;
    double m_nextWaterFrame = 0.0;
};
