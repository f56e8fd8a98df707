// The terrain's ground and background: the ground image, the chain and walls, the ground
// strip, the parallax layers, the frame step and the reload between infinity waves.
#include "game/battle/terrain/Terrain.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/files/VtFile.h"
#include "engine/platform/files/VtSafePath.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtRand.h"
#include "engine/scene/Box2dBodyData.h"
#include "engine/scene/Box2dWorld.h"
#include "game/battle/GameCamera.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/units/UnitKind.h"

#include <algorithm>
#include <box2d/box2d.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// The chain's sides rise to this height (metres; 512 pixels above the map's top).
constexpr float kChainTop = -16.0f;
// Box2D gives a static body no mass whatever its density, so this value does not change how the
// ground behaves.
constexpr float kChainDensity = 1.0f;
// The walls stand this far inside the first and last ground points, this tall.
constexpr double kWallInset = 30.0;
constexpr double kWallHeight = 1024.0;
// The strip hangs from this far above the ground line, one texture column per segment.
constexpr double kStripLift = 40.0;
constexpr int kColumnWidth = 64;
constexpr int kDrawTriangles = 2;
constexpr int kBackdropLayer = 0;
constexpr int kGroundAfterLayer = 2;
// Painting order from back to front, not by number. The ground strip goes in after layer 2, so
// layers 4 and 3 are painted over the ground.
constexpr int kLayerOrder[] = {0, 5, 1, 2, 4, 3};
constexpr int kRandomWorlds = 5;
constexpr int kRandomStages = 20;
constexpr float kReloadZoom = 1.2f;
constexpr int kSpecialWorlds = 100;

// Share of the camera's travel that a layer is shifted by, on top of the camera transform. Layers
// not listed get 0 and stay fixed to the ground.
float ParallaxOf(int layer)
{
    switch (layer) {
    case 1:
        return 0.07f;
    case 2:
        return 0.3f;
    case 5:
        return 0.15f;
    default:
        return 0.0f;
    }
}

// atoi of what follows the first 'w', clamped to int; 0 without a 'w'.
int NumberAfterW(const std::string& name)
{
    const size_t w = name.find('w');
    if (w == std::string::npos)
        return 0;
    // strtol stops at the first character that is not a digit, so "w12_3" gives 12, and a 'w' with
    // no number behind it gives 0. The clamp matters where long is wider than int.
    const long number = std::strtol(name.c_str() + w + 1, nullptr, 10);
    return static_cast<int>(std::clamp<long>(number, INT_MIN, INT_MAX));
}

VtGraphicResourceManager2D& Textures()
{
    return VtGraphic2D::GetInstance()->ResourceManager();
}

} // namespace

Terrain::Terrain(Scene* scene, Box2dWorld* world, StageMapData* mapData)
    : m_scene(scene), m_world(world), m_mapData(mapData)
{
    LoadGroundImage();
    BuildGroundBody();
    BuildGroundMesh(0);
    CreateMapObjects();
    FindCaptiveArmy();
}

// The map's records outlive the terrain: they forget the units it made for them.
Terrain::~Terrain()
{
    // This has to run while m_objectUnits still holds its units, since ownership is found by
    // comparing pointers. A record pointing to a unit from elsewhere keeps its pointer.
    for (int layer = 0; layer < StageMapData::kLayerCount; ++layer) {
        for (MapObject* object : *m_mapData->GetObjectList(layer)) {
            const auto isUnitOf = [object](const std::unique_ptr<UnitBasic>& unit) {
                return unit.get() == object->unit;
            };
            if (std::any_of(m_objectUnits.begin(), m_objectUnits.end(), isUnitOf))
                object->unit = nullptr;
        }
    }
    m_debris.clear();
    m_objectUnits.clear();
    RemoveGroundBody();
}

std::string Terrain::GroundImageName() const
{
    const StageMapData* map = m_mapData;
    int number = 0;
    // A defence battle takes the number from the stage's second name, or 0 without a record.
    // Otherwise worlds from 100 up reuse the images of the low ones: world 103 gives ground3.png,
    // as world 3 does.
    if (UserDataManager::GetInstance()->IsDefenceBattle()) {
        const StageRecord* record = StageTable::GetInstance()->FindStage(map->GetWorld(), map->GetStage());
        number = record ? NumberAfterW(record->secondName) : 0;
    } else {
        number = map->GetWorld() >= kSpecialWorlds ? map->GetWorld() % kSpecialWorlds : map->GetWorld();
    }
    char name[128];
    std::snprintf(name, sizeof name, VtDevice_GetBuildVariant() == 1 ? "Game/Image/ground%d.png" : "ground%d.png",
                  number);
    return name;
}

void Terrain::LoadGroundImage()
{
    // Without an image both sizes are 0. BuildGroundMesh still works with that, and DrawBackground
    // leaves the strip out.
    m_groundTexture = Textures().Image_Load(GroundImageName().c_str());
    m_groundTextureWidth = m_groundTexture ? static_cast<int>(m_groundTexture->GetWidth()) : 0;
    m_groundTextureHeight = m_groundTexture ? static_cast<int>(m_groundTexture->GetHeight()) : 0;
}

void Terrain::BuildGroundBody()
{
    // The old bodies go first, so a rebuild never stacks two grounds. This also happens when the
    // map has no points, which leaves the terrain with neither ground nor walls.
    RemoveGroundBody();
    const std::vector<GroundPoint>& points = m_mapData->GetGroundPoints();
    if (points.empty()) {
        VtDebug_Log("Terrain : no ground points; no ground body");
        return;
    }
    CreateChain(points);
    CreateWalls(points.front(), points.back());
}

void Terrain::RemoveGroundBody()
{
    // Works on the addresses of the three members so that each is nulled once its body is gone.
    // That makes a second call harmless, for example a rebuild followed by the destructor.
    for (Box2dBodyData** record : {&m_groundBody, &m_leftWall, &m_rightWall}) {
        if (*record)
            m_world->RemoveBody(*record);
        *record = nullptr;
    }
}

// The ground line, up the right side, the top leftwards and down the left side: a loop whose
// normals face the play area. Vertices Box2D cannot tell from their neighbour are dropped.
void Terrain::CreateChain(const std::vector<GroundPoint>& points)
{
    std::vector<b2Vec2> loop;
    loop.reserve(points.size() + 2);
    auto add = [&loop](double x, float y) {
        const b2Vec2 vertex(static_cast<float>(x), y);
        // Box2D asserts that neighbouring chain vertices are more than b2_linearSlop apart, so a
        // ground point repeated in the map must not reach CreateLoop.
        if (loop.empty() || b2DistanceSquared(loop.back(), vertex) > b2_linearSlop * b2_linearSlop)
            loop.push_back(vertex);
    };
    for (const GroundPoint& point : points)
        add(point.x / kPixelsPerMetre, static_cast<float>(point.y / kPixelsPerMetre));
    add(points.back().x / kPixelsPerMetre, kChainTop);
    add(points.front().x / kPixelsPerMetre, kChainTop);
    // add() compares a vertex only with the one before it. The edge that closes the loop runs from
    // last to first, so that pair is checked here.
    while (loop.size() > 1 && b2DistanceSquared(loop.back(), loop.front()) <= b2_linearSlop * b2_linearSlop)
        loop.pop_back();
    // CreateLoop needs at least three vertices. Returning before the body is made leaves
    // m_groundBody null, while BuildGroundBody still goes on to the walls.
    if (loop.size() < 3) {
        VtDebug_Log("Terrain : %d ground points give no chain", static_cast<int>(points.size()));
        return;
    }
    // A default definition is a static body at the origin without rotation, so the loop's
    // coordinates are world coordinates in metres.
    b2BodyDef bodyDef;
    b2Body* body = m_world->GetWorld()->CreateBody(&bodyDef);
    if (!body) {
        VtDebug_Log("Terrain : the world refused the ground body");
        return;
    }
    b2ChainShape chain;
    // The chain copies the vertices and CreateFixture clones the shape, so both the vector and the
    // chain may be locals.
    chain.CreateLoop(loop.data(), static_cast<int32>(loop.size()));
    b2FixtureDef fixture;
    fixture.shape = &chain;
    fixture.density = kChainDensity;
    fixture.filter.categoryBits = UNIT_KIND_GROUND;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    body->CreateFixture(&fixture);
    m_groundBody = m_world->AddBodyData(body, 0, nullptr);
}

void Terrain::CreateWalls(const GroundPoint& first, const GroundPoint& last)
{
    b2Filter filter;
    filter.categoryBits = UNIT_KIND_TERRAIN;
    filter.maskBits = 0xFFFF;
    filter.groupIndex = 0;
    // With ground points from x 0 to 3200 the walls stand at 30 and 3170. Each starts at the
    // height of its own end point, and y grows downwards, so subtracting the wall height makes it
    // rise.
    const double xs[] = {first.x + kWallInset, last.x - kWallInset};
    const double ys[] = {first.y, last.y};
    Box2dBodyData** walls[] = {&m_leftWall, &m_rightWall};
    for (int i = 0; i < 2; ++i) {
        *walls[i] = m_world->CreateEdgeBody(1, xs[i], ys[i], xs[i], ys[i] - kWallHeight, nullptr, 0.0, 0.0);
        // The walls get their own category, apart from the chain's UNIT_KIND_GROUND, so a contact
        // can tell a wall from the floor. The filter is set once the edge body exists.
        if (*walls[i] && (*walls[i])->GetBody())
            (*walls[i])->GetBody()->GetFixtureList()->SetFilterData(filter);
    }
}

void Terrain::BuildGroundMesh(int /*flag*/)
{
    // Emptied first because the strip is built again after a reload. With fewer than two points
    // there is no segment and the mesh stays empty.
    m_groundMesh.Clear();
    const std::vector<GroundPoint>& points = m_mapData->GetGroundPoints();
    if (points.size() < 2)
        return;
    // The lower bound of 1 keeps the modulo below from dividing by zero when the image is missing
    // or narrower than one column.
    const int columns = std::max(1, m_groundTextureWidth / kColumnWidth);
    const double height = m_groundTextureHeight;
    m_groundMesh.positions.reserve(6 * (points.size() - 1));
    m_groundMesh.texCoords.reserve(6 * (points.size() - 1));
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // Segments walk through the image's columns and start over at its end. A 512 pixel wide
        // image has 8 columns, so with m_columnStart 0 segment 7 shows column 7 and segment 8
        // shows column 0 again.
        const int column = static_cast<int>((m_columnStart + i) % static_cast<size_t>(columns));
        const double u0 = column * kColumnWidth;
        const double u1 = u0 + kColumnWidth;
        const GroundPoint& a = points[i];
        const GroundPoint& b = points[i + 1];
        const double topA = a.y - kStripLift;
        const double topB = b.y - kStripLift;
        // Two triangles per segment. The upper and lower edges both follow the ground's slope, and
        // a segment's right side has the same corners as the next one's left side, so the strip
        // has no gaps. The column is stretched to the segment's width, but its height is not
        // scaled.
        m_groundMesh.Add(a.x, topA, u0, 0.0);
        m_groundMesh.Add(a.x, topA + height, u0, height);
        m_groundMesh.Add(b.x, topB, u1, 0.0);
        m_groundMesh.Add(b.x, topB, u1, 0.0);
        m_groundMesh.Add(a.x, topA + height, u0, height);
        m_groundMesh.Add(b.x, topB + height, u1, height);
    }
}

void Terrain::DrawBackground()
{
    for (int layer : kLayerOrder) {
        DrawLayer(layer);
        if (layer == kGroundAfterLayer && m_groundTexture && m_groundMesh.GetVertexCount() > 0)
            VtGraphic2D::GetInstance()->Drawer().Image_DrawVertices(m_groundTexture, m_groundMesh.GetVertexCount(),
                                                                    m_groundMesh.positions.data(),
                                                                    m_groundMesh.texCoords.data(), kDrawTriangles);
    }
}

void Terrain::DrawLayer(int layer)
{
    const std::vector<MapObject*>* objects = m_mapData->GetObjectList(layer);
    if (!objects)
        return;
    if (layer == kBackdropLayer) {
        for (const MapObject* object : *objects)
            DrawBackdrop(*object);
        return;
    }
    const GameCamera* camera = GameCamera::GetInstance();
    // Moves the layer against the camera, less so when zoomed in. With the view's left edge at
    // 200, layer 2 shifts by -200 * 0.3 * 1 = -60 at zoom 1, by -30 at zoom 1.5 and not at all at
    // zoom 2.
    const float offset = -camera->GetViewLeft() * ParallaxOf(layer) * (2.0f - camera->GetZoom());
    for (MapObject* object : *objects) {
        if (!object->unit)
            continue;
        // The record's own place was given to scenery through SetBase when it was made, so the
        // position is free to carry just the parallax shift, set anew for each draw.
        object->unit->SetPosition(offset, 0.0f);
        object->unit->Draw();
    }
}

// Stretched over the whole map; a record without a size has nothing to stretch.
void Terrain::DrawBackdrop(const MapObject& object) const
{
    SpriteDataManager* sheet = SpriteDataManagerAtlas::GetInstance()->Get(object.sheet);
    if (!sheet || object.w == 0 || object.h == 0)
        return;
    // The cast keeps the fraction: a map 1000 wide over a record 800 wide gives 1.25, not 1.
    const double scaleX = static_cast<double>(m_mapData->GetMapWidth()) / object.w;
    const double scaleY = static_cast<double>(m_mapData->GetMapHeight()) / object.h;
    sheet->DrawAnimation(0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, scaleX, scaleY, 1.0, SpriteDataManager::kFlipNone);
}

void Terrain::Update()
{
    // Debris comes last, so a piece that UpdateBase breaks off in this frame also gets its first
    // step in it. The bases are owned by m_objectUnits and are still updated here after their own
    // pointers have been nulled.
    for (const std::unique_ptr<UnitBasic>& unit : m_objectUnits)
        unit->Update();
    UpdateBase(&m_playerBase, &m_playerBaseFrame, &m_playerBaseShown, 0);
    UpdateBase(&m_enemyBase, &m_enemyBaseFrame, &m_enemyBaseShown, 20);
    UpdateDebris();
}

bool Terrain::LoadNextRandomMap()
{
    StageMapFile file;
    const int world = VtRand_Next() % kRandomWorlds;
    const int stage = VtRand_Next() % kRandomStages;
    const StageRecord* record = StageTable::GetInstance()->FindStage(world, stage);
    if (!record)
        return false;
    // The name comes from a table and becomes part of a file path, so it is checked before any
    // file is touched.
    if (!VtSafePath::IsAcceptable(record->mapName.c_str(), false)) {
        VtDebug_Log("Terrain : map name [%s] refused", record->mapName.c_str());
        return false;
    }
    const std::string folder = std::string(UserDataManager::GetInstance()->GetSaveFolderPath()) + "/map";
    const VtFile* files = VtFile::GetInstance();
    const long size = files->File_GetSize(folder.c_str(), record->mapName.c_str());
    if (size < 1)
        return false;
    void* bytes = files->File_Load(folder.c_str(), record->mapName.c_str(), 0, size);
    if (!bytes)
        return false;
    // The map is parsed into a local record first, so a damaged file has changed nothing in the
    // terrain by the time it is given up.
    const bool read = StageMapData::ReadMapFile(bytes, static_cast<int>(size), &file);
    std::free(bytes);
    if (!read)
        return true;
    // Only the width comes from the new map; the height, the ground image and the units already
    // made stay as they are.
    m_mapData->SetMapSize(file.width, m_mapData->GetMapHeight());
    MoveBases(file);
    // The points must be stored before the two builds, as both read them back from the map data.
    // The bases have been moved by now, ahead of the camera being centred on the player's base
    // below.
    m_mapData->SetGroundPoints(file.groundPoints.data(), static_cast<int>(file.groundPoints.size()));
    BuildGroundBody();
    BuildGroundMesh(0);
    GameCamera* camera = GameCamera::GetInstance();
    const VtPoint centre = m_playerBase ? m_playerBase->GetPosition() : VtPoint{};
    camera->SetWorld(m_mapData->GetMapWidth(), m_mapData->GetMapHeight(), static_cast<float>(centre.x),
                     static_cast<float>(centre.y));
    camera->SetFollow(GameCamera::kFollowTarget);
    camera->SetZoom(kReloadZoom);
    return true;
}

// Each base record puts that base, when it still stands, at its place in whole metres.
void Terrain::MoveBases(const StageMapFile& file)
{
    for (const MapObject& object : file.objects) {
        if (object.category != MapObject::kGameObject || (object.subtype != 0 && object.subtype != 1))
            continue;
        UnitBox2dObject* base = object.subtype == 0 ? m_playerBase : m_enemyBase;
        // A base that has faded out is null here, and the enemy base of a defence battle has its
        // body disabled. Both are left where they are.
        b2Body* body = base ? base->GetPhysicsBody() : nullptr;
        if (!body || !body->IsEnabled())
            continue;
        // Integer division drops the part of a metre, so a record at 10.5 metres puts the base at
        // 10. The transform's angle of 0 also sets a tilted base upright.
        const int metresX = object.x / static_cast<int>(kPixelsPerMetre);
        const int metresY = object.y / static_cast<int>(kPixelsPerMetre);
        body->SetTransform(b2Vec2(static_cast<float>(metresX), static_cast<float>(metresY)), 0.0f);
    }
}
