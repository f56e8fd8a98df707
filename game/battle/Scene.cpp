/*
 * Keeps a battle's units in layers and updates, draws and deletes them, along with the physics
 * world and the particles. The layers own the units; the ground and air lists hold second pointers
 * to some of them for drawing, so a unit must leave those lists before it is deleted. AddObject
 * fills both, UpdateObjects lets the units act and then removes the dead ones, and DeleteUnit
 * clears the remaining references.
 */
#include "game/battle/Scene.h"

#include "engine/platform/system/VtRand.h"
#include "engine/scene/Box2dBodyData.h"
#include "engine/scene/Box2dWorld.h"
#include "game/foundation/ui/ParticleEmitter.h"
#include "game/units/PhysicsScale.h"
#include "game/units/UnitBasic.h"
#include "game/units/UnitBox2dObject.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateCommon.h"

#include <algorithm>
#include <box2d/box2d.h>

namespace {

constexpr int kHeroId = 30;
// Layers reached by GetObject and GetObjectCount, and layers whose characters are drawn
// through the draw lists.
constexpr int kLastQueriedLayer = 3;
constexpr int kLastCharacterLayer = 2;

// Does nothing when the unit is not listed, so DeleteUnit can call it for both draw lists without
// asking which one holds the unit.
void EraseAll(std::vector<UnitBasic*>* units, const UnitBasic* unit)
{
    units->erase(std::remove(units->begin(), units->end(), unit), units->end());
}

} // namespace

Scene::Scene(int layerCount) : m_layerCount(layerCount)
{
    // Unit serials start over with each scene.
    UnitBasic::ResetSerialCounter();
    if (layerCount >= 1)
        m_layers.resize(static_cast<size_t>(layerCount));
}

Scene::~Scene()
{
    // Units are deleted through their layers alone, since the draw lists repeat the same pointers.
    // The world goes after them because Box2D frees its bodies together with the world.
    for (UnitList& layer : m_layers) {
        for (UnitBasic* unit : layer)
            delete unit;
        layer.clear();
    }
    m_groundUnits.clear();
    m_airUnits.clear();
    m_layers.clear();
    m_world.reset();
    m_particles.clear();
}

// Long and short pushes take turns. Each call uses up a turn, so ask once per knockback.
bool Scene::TakeLongKnockbackTurn()
{
    const bool longPush = m_nextKnockbackLong;
    m_nextKnockbackLong = !m_nextKnockbackLong;
    return longPush;
}

void Scene::CreateWorld(float gravityX, float gravityY, const VtRect& worldRect)
{
    // A second call keeps the existing world and ignores the new gravity and bounds.
    if (m_world)
        return;
    m_world = std::make_unique<Box2dWorld>(gravityX, gravityY, worldRect.x, worldRect.y, worldRect.width,
                                           worldRect.height, 0, kPixelsPerMetre);
}

// On true the scene owns the unit and will delete it; on false it has kept no pointer to it.
bool Scene::AddObject(int layer, UnitBasic* unit)
{
    if (!HasLayer(layer))
        return false;
    m_layers[layer].push_back(unit);
    if (layer > kLastCharacterLayer)
        return true;
    const int kind = unit->GetKind();
    // Flyers are tested first, so a kind with both flags is listed in the air only.
    if (kind & UNIT_KIND_FLYERS) {
        m_airUnits.push_back(unit);
    } else if (kind & UNIT_KIND_WALKERS) {
        const int offset = unit->GetHeightOffset();
        // Keeps the ground list in rising order of height offset, which is its drawing order. A
        // new unit goes in front of its equals: 20 added to 10, 20, 30 lands right after the 10.
        // The offset is read just once, here.
        auto place = std::find_if(m_groundUnits.begin(), m_groundUnits.end(),
                                  [offset](const UnitBasic* listed) { return listed->GetHeightOffset() >= offset; });
        m_groundUnits.insert(place, unit);
    }
    return true;
}

UnitBasic* Scene::GetObject(int layer, int index) const
{
    // Layers above 3 answer null, and GetObjectCount answers 0 for them, even when they exist.
    if (layer > kLastQueriedLayer || !HasLayer(layer) || index < 0 || index >= GetObjectCount(layer))
        return nullptr;
    return m_layers[layer][index];
}

int Scene::GetObjectCount(int layer) const
{
    if (layer > kLastQueriedLayer || !HasLayer(layer))
        return 0;
    return static_cast<int>(m_layers[layer].size());
}

bool Scene::UpdateObjects()
{
    // By position: an update may append to any layer, the one being walked included.
    for (UnitList& layer : m_layers) {
        for (size_t i = 0; i < layer.size(); ++i)
            layer[i]->Update();
    }
    // The dead are removed in a second pass, so a unit that dies during the updates stays a valid
    // object until the others have had theirs.
    bool heroDeleted = false;
    for (UnitList& layer : m_layers) {
        for (size_t i = 0; i < layer.size();) {
            UnitBasic* unit = layer[i];
            if (unit->IsAlive()) {
                ++i;
                continue;
            }
            heroDeleted = heroDeleted || unit->GetId() == kHeroId;
            // The next unit slides into this place, so the index stays where it is.
            layer.erase(layer.begin() + static_cast<long>(i));
            DeleteUnit(unit);
        }
    }
    return heroDeleted;
}

// The caller must already have taken the unit out of its layer, as only the draw lists are cleared
// here.
void Scene::DeleteUnit(UnitBasic* unit)
{
    if (unit->GetKind() & UNIT_KIND_CHARACTERS) {
        // Units of the other side may list this one as touching them; without this step they would
        // keep a pointer to a deleted unit.
        const int opposing = unit->IsEnemy() ? kPlayerLayer : kEnemyLayer;
        for (int i = 0; i < GetObjectCount(opposing); ++i) {
            if (auto* opponent = dynamic_cast<UnitBox2dObject*>(m_layers[opposing][i]))
                opponent->RemoveTouchingUnit(unit);
        }
    }
    EraseAll(&m_groundUnits, unit);
    EraseAll(&m_airUnits, unit);
    delete unit;
}

void Scene::DrawList(const UnitList& units)
{
    for (UnitBasic* unit : units)
        unit->Draw();
}

void Scene::DrawLayer0() const
{
    if (HasLayer(0))
        DrawList(m_layers[0]);
}

void Scene::DrawLayer3() const
{
    if (HasLayer(3))
        DrawList(m_layers[3]);
}

void Scene::DrawGroundUnits() const
{
    DrawList(m_groundUnits);
}

void Scene::DrawAirUnits() const
{
    DrawList(m_airUnits);
}

UnitBasic* Scene::FindUnitBySerial(bool enemySide, int serial) const
{
    const int layer = enemySide ? kEnemyLayer : kPlayerLayer;
    if (!HasLayer(layer))
        return nullptr;
    for (UnitBasic* unit : m_layers[layer]) {
        if (unit->GetSerial() == serial)
            return unit;
    }
    return nullptr;
}

// Gathers the player's units around one point of the physics world, at rest and upright, and sends
// the characters home.
void Scene::ScatterPlayerUnits(float x, float y, float spread)
{
    if (!HasLayer(kPlayerLayer))
        return;
    const int range = static_cast<int>(spread * 1000.0f);
    for (UnitBasic* unit : m_layers[kPlayerLayer]) {
        b2Body* body = unit->GetBody() ? unit->GetBody()->GetBody() : nullptr;
        if (!body)
            continue;
        // A spread of 1.5 gives a range of 1500 and offsets from 0 to 1.499 on either side. The
        // test avoids a remainder by zero when the spread is under a thousandth.
        const double offset = range > 0 ? (VtRand_Next() % range) / 1000.0 : 0.0;
        const double side = VtRand_Next() % 2 != 0 ? -1.0 : 1.0;
        // SetTransform moves a body but keeps its speed, so the speed is cleared separately.
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        body->SetTransform(b2Vec2(static_cast<float>(x + offset * side), y), 0.0f);
        if (auto* character = dynamic_cast<UnitCharacter*>(unit))
            StateCommon::ReturnHome(character);
    }
}

// Takes ownership of the emitter; UpdateParticles deletes it once it has finished.
void Scene::AddParticle(ParticleEmitter* emitter)
{
    m_particles.emplace_back(emitter);
}

void Scene::UpdateParticles()
{
    for (size_t i = 0; i < m_particles.size();) {
        m_particles[i]->Update();
        if (m_particles[i]->IsFinished())
            m_particles.erase(m_particles.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

void Scene::DrawParticles() const
{
    for (const std::unique_ptr<ParticleEmitter>& emitter : m_particles)
        emitter->Draw();
}
