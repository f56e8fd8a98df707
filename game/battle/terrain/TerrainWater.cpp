// The terrain's water: areas over the ground where it dips below a water record's corner,
// their animated surface, and the in-water test of walkers.
#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/files/VtFile.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"

#include <algorithm>
#include <box2d/box2d.h>

#include <cstdio>
#include <string>

namespace {

// The water reaches this far below the ground line; a walker is in it once its body centre
// is less than this far above an area's top.
constexpr double kDepth = 30.0;
constexpr int kWaterColumnWidth = 32;
constexpr int kWaterDrawTriangles = 2;
constexpr double kFrameSeconds = 0.075;

// Frame k of 1-10: the downloaded copy in the save folder's language folder, else in its
// "attach" folder, else the bundle's picture.
VtGraphicTexture2D* LoadWaterFrame(int frame)
{
    const UserDataManager* user = UserDataManager::GetInstance();
    const std::string saveFolder = user->GetSaveFolderPath();
    char name[256];
    std::snprintf(name, sizeof name, "%s/attach/water_%02d.png", user->GetLanguageCode(), frame);
    const std::string localized = name;
    std::snprintf(name, sizeof name, "attach/water_%02d.png", frame);
    const std::string shared = name;
    VtGraphicResourceManager2D& textures = VtGraphic2D::GetInstance()->ResourceManager();
    const VtFile* files = VtFile::GetInstance();
    for (const std::string& copy : {localized, shared}) {
        if (files->File_ExistAtPath((saveFolder + "/" + copy).c_str()))
            return textures.Image_Load(saveFolder.c_str(), copy.c_str());
    }
    std::snprintf(name, sizeof name, VtDevice_GetBuildVariant() == 1 ? "Game/Image/water_%02d.png" : "water_%02d.png",
                  frame);
    return textures.Image_Load(name);
}

} // namespace

void Terrain::LoadWaterTextures()
{
    for (int frame = 0; frame < kWaterFrames; ++frame)
        m_waterTextures[frame] = LoadWaterFrame(frame + 1);
}

// The water starts two points before the first ground point below the record's corner (at
// the first point at most) and ends at the next point back above it (the one before, when
// that is the last point). It is drawn from the start point's height down to 30 pixels
// below the ground.
void Terrain::CreateWater(const MapObject& record)
{
    const std::vector<GroundPoint>& points = m_mapData->GetGroundPoints();
    const int count = static_cast<int>(points.size());
    int start = -1;
    int end = -1;
    for (int i = 0; i < count && end < 0; ++i) {
        const GroundPoint& point = points[static_cast<size_t>(i)];
        if (point.x <= record.x)
            continue;
        if (start < 0 && point.y > record.y)
            start = std::max(i - 2, 0);
        else if (start >= 0 && point.y < record.y)
            end = i == count - 1 ? i - 1 : i;
    }
    if (start < 0 || end < 0)
        return;
    LoadWaterTextures();
    const int columnWidth = m_waterTextures[0] ? static_cast<int>(m_waterTextures[0]->GetWidth()) : 0;
    const int columns = std::max(1, columnWidth / kWaterColumnWidth);
    const double surface = points[static_cast<size_t>(start)].y;
    WaterArea area{record.x, record.y, record.w, record.h, TerrainMesh{}};
    TerrainMesh& mesh = area.mesh;
    int column = 0;
    for (int i = start; i <= end; ++i) {
        const GroundPoint& a = points[static_cast<size_t>(i)];
        const GroundPoint& b = points[static_cast<size_t>(i) + 1];
        const double u0 = column * kWaterColumnWidth;
        const double u1 = u0 + kWaterColumnWidth;
        const double depthA = a.y + kDepth;
        const double depthB = b.y + kDepth;
        if (i == start) {
            mesh.Add(b.x, surface, u1, 0.0);
            mesh.Add(a.x, a.y, u0, 0.0);
            mesh.Add(b.x, depthB, u1, depthB - surface);
        } else if (i == end) {
            mesh.Add(a.x, surface, u0, 0.0);
            mesh.Add(a.x, depthA, u0, depthA - surface);
            mesh.Add(b.x, b.y, u1, 0.0);
        } else {
            mesh.Add(a.x, surface, u0, 0.0);
            mesh.Add(a.x, depthA, u0, depthA - surface);
            mesh.Add(b.x, depthB, u1, depthB - surface);
            mesh.Add(b.x, depthB, u1, depthB - surface);
            mesh.Add(b.x, surface, u1, 0.0);
            mesh.Add(a.x, surface, u0, 0.0);
        }
        if (++column == columns)
            column = 0;
    }
    m_waterAreas.push_back(std::move(area));
}

bool Terrain::IsInWater(const VtPoint& position) const
{
    const double x = position.x * kPixelsPerMetre;
    const double y = position.y * kPixelsPerMetre + kDepth;
    return std::any_of(m_waterAreas.begin(), m_waterAreas.end(), [x, y](const WaterArea& area) {
        return area.x < x && x < static_cast<double>(area.x) + area.w && y > area.y;
    });
}

bool Terrain::CheckUnitInWater(UnitCharacter* unit)
{
    const b2Body* body = unit ? unit->GetPhysicsBody() : nullptr;
    if (!body || (unit->GetKind() & UNIT_KIND_FLYERS))
        return false;
    const bool inWater = IsInWater(VtPoint{body->GetPosition().x, body->GetPosition().y});
    unit->SetInWater(inWater ? 1 : 0);
    return inWater;
}

void Terrain::DrawWater()
{
    if (m_waterAreas.empty())
        return;
    const double now = TimeManager::GetInstance()->GetTotalTime();
    if (now >= m_nextWaterFrame) {
        m_nextWaterFrame = now + kFrameSeconds;
        m_waterFrame = (m_waterFrame + 1) % kWaterFrames;
    }
    VtGraphicTexture2D* texture = m_waterTextures[m_waterFrame];
    if (!texture)
        return;
    for (const WaterArea& area : m_waterAreas)
        VtGraphic2D::GetInstance()->Drawer().Image_DrawVertices(texture, area.mesh.GetVertexCount(),
                                                                area.mesh.positions.data(), area.mesh.texCoords.data(),
                                                                kWaterDrawTriangles);
}
