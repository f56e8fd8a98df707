#pragma once
// Base of every game scene the game-scene host shows, one at a time. A scene owns its
// object layers of units, two draw lists that order the characters (walkers by height
// offset, flyers by arrival), an optional physics world and its particle emitters. Units
// never delete themselves: they clear their alive flag and UpdateObjects deletes them after
// every unit has had its update, so a unit's pointer stays valid for the whole pass.
// Frame thread only.

#include "engine/platform/system/VtRect.h"

#include <memory>
#include <vector>

class Box2dWorld;
class ParticleEmitter;
class UnitBasic;
class UnitBox2dObject;
class UnitCharacter;

class Scene {
  public:
    // The layers of the two sides' units.
    static constexpr int kEnemyLayer = 1;
    static constexpr int kPlayerLayer = 2;

    // Called with the index of the game scene to show next.
    using ChangeSceneCallback = void (*)(int index, Scene* scene);

    // Restarts the unit serial numbers at 1.
    explicit Scene(int layerCount);
    // Deletes the units, then the world, then the emitters.
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    virtual void Draw(int /*flag*/) {}
    virtual void Touch(int /*flag*/) {}
    virtual void Update() {}
    // Once after the switch to this scene has finished.
    virtual void OnEnter() {}
    virtual void* GetSubObject() { return nullptr; }
    // 999 for the lobby.
    virtual int GetKind() { return 0; }

    void SetChangeSceneCallback(ChangeSceneCallback callback) { m_changeScene = callback; }
    ChangeSceneCallback GetChangeSceneCallback() const { return m_changeScene; }
    int GetLayerCount() const { return m_layerCount; }

    // Once per scene (later calls keep the first world): gravity in metres per second
    // squared, y down; the rectangle in pixels, 32 pixels per metre.
    void CreateWorld(float gravityX, float gravityY, const VtRect& worldRect);
    Box2dWorld* GetWorld() const { return m_world.get(); }

    // The scene owns the unit from here on; false (the caller keeps it) for a missing layer.
    // Walkers and flyers of layers 0-2 also join their draw list.
    bool AddObject(int layer, UnitBasic* unit);
    // Null or 0 for any layer or index that does not exist.
    UnitBasic* GetObject(int layer, int index) const;
    int GetObjectCount(int layer) const;
    // Updates every unit, then deletes the dead ones; true when the hero was among them.
    bool UpdateObjects();
    void DrawLayer0() const;
    void DrawLayer3() const;
    void DrawGroundUnits() const;
    void DrawAirUnits() const;
    // The first unit of layer 1 (enemy side) or 2 with that serial, or null.
    UnitBasic* FindUnitBySerial(bool enemySide, int serial) const;
    // Moves every layer-2 body to (x +- a random part of `spread`, y) metres, at rest, and
    // restarts each character: the hero stands ready, flyers fly, walkers walk.
    void ScatterPlayerUnits(float x, float y, float spread);

    // Combat. Each attack searches the opposing layer (2 for an enemy-side unit, else 1) in
    // layer order and also considers the opposing base's unit, unless said otherwise.
    // Splash damage against the player's side: guard, then the hero's or the allies' defence.
    static int ApplyDefence(float damage, UnitBasic* target);
    // Boxes by top-left corner and size, metres; coarse: the outer span is cut to whole metres.
    static bool BoxesOverlap(float ax, float ay, float aw, float ah, float bx, float by, float bw, float bh);
    // The opposing unit nearest in x within a screen width (the earlier one of equals), else
    // the opposing base within it; null for none.
    UnitBasic* FindNearestTarget(UnitBasic* shooter) const;
    // The projectile's damage to every living opposing unit within the blast (metres).
    void SplashDamage(UnitBox2dObject* projectile, double x, double y, double radius);
    // Hits each overlapped opposing unit once per dive, at most 10.
    void DiveAttack(UnitCharacter* attacker, int attackKind);
    // The first opposite unit a rolling character runs into, damaged, or null. Bases are not hit.
    UnitBox2dObject* RollingHit(UnitCharacter* roller, int attackKind);
    // Ground units in front within `range` metres; ids 3 and 15 strike from 2 m aside.
    void MeleeAttack(UnitCharacter* attacker, int attackKind, float range);
    // Enemy-side units ahead of the pet within `range` metres.
    void PetAttack(UnitCharacter* pet, int damage, float range, int heal, bool hitAir, bool knockDown);
    // The first enemy-side unit ahead of `unit` within `range` metres, or null.
    UnitBasic* FindTargetAhead(UnitBasic* unit, float range) const;

    // The scene owns the emitter from here on.
    void AddParticle(ParticleEmitter* emitter);
    // Updates the emitters and deletes each one as soon as it has finished.
    void UpdateParticles();
    void DrawParticles() const;
    int GetParticleCount() const { return static_cast<int>(m_particles.size()); }

    // The battle's knock-backs alternate between a short and a long push, the first one short:
    // true when this one is long.
    bool TakeLongKnockbackTurn();

  private:
    using UnitList = std::vector<UnitBasic*>;

    bool HasLayer(int layer) const { return layer >= 0 && layer < static_cast<int>(m_layers.size()); }
    // Cleans the lists that point at the unit, then deletes it.
    void DeleteUnit(UnitBasic* unit);
    static void DrawList(const UnitList& units);

    std::unique_ptr<Box2dWorld> m_world;
    std::vector<UnitList> m_layers;
    UnitList m_groundUnits;
    UnitList m_airUnits;
    std::vector<std::unique_ptr<ParticleEmitter>> m_particles;
    int m_layerCount;
    ChangeSceneCallback m_changeScene = nullptr;
    bool m_nextKnockbackLong = false;
};
