/*
 * Exercises a bare Scene: how it stores objects by layer, sorts characters into ground and air
 * draw lists, updates and sweeps them, and looks them up by serial, besides its particles, its
 * physics world and the scattering of bodies. An actor class records its draws, updates and
 * deletion in a shared log, so one comparison of that log checks both which objects ran and in
 * what order. Tests declare the log before the scene because actors still write to it from their
 * destructor.
 */
#include "engine/platform/input/VtTimer.h"
#include "engine/platform/system/VtRand.h"
#include "engine/scene/Box2dBodyData.h"
#include "engine/scene/Box2dWorld.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/battle/Scene.h"
#include "game/foundation/ui/ParticleEmitter.h"
#include "game/foundation/ui/ParticleEmitterDesc.h"
#include "game/units/UnitBox2dObject.h"
#include "game/units/UnitKind.h"
#include "tests/support/app/FrameClock.h"
#include "tests/support/app/testbeds/BattleTestScene.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A side flag and a movement flag are combined. The side decides where a serial lookup finds the
// unit, the movement whether it joins the ground or the air draw list.
constexpr int kWalkingAlly = UNIT_KIND_ALLY | UNIT_KIND_ALLY_WALKER;
constexpr int kWalkingEnemy = UNIT_KIND_ENEMY | UNIT_KIND_ENEMY_WALKER;
constexpr int kFlyingAlly = UNIT_KIND_ALLY | UNIT_KIND_ALLY_FLYER;
constexpr int kFlyingEnemy = UNIT_KIND_ENEMY | UNIT_KIND_ENEMY_FLYER;

// A unit of a given kind and height offset that writes its name to a log when it is drawn
// ("A"), updated ("A.update") and deleted ("A.deleted"), and runs the hooks it is given.
class Actor : public UnitBox2dObject {
  public:
    // The id defaults to the non-character value; only the sweep test passes another one, for its
    // hero. The log is kept as a plain pointer and must outlive the actor.
    Actor(Scene* scene, std::string name, Log* log, int kind, int heightOffset = 0, int id = kNonCharacterId)
        : UnitBox2dObject(scene, nullptr), m_name(std::move(name)), m_log(log), m_kind(kind),
          m_heightOffset(heightOffset)
    {
        SetId(id);
    }
    ~Actor() override
    {
        // The hook runs before the deletion is logged and while the members still exist, so it can
        // read the name and draw the scene from inside the deletion.
        if (onDelete)
            onDelete(*this);
        m_log->push_back(m_name + ".deleted");
    }
    int Update() override
    {
        // Logged before the hook runs, so whatever the hook causes appears after this actor's own
        // entry.
        m_log->push_back(m_name + ".update");
        if (onUpdate)
            onUpdate(*this);
        return 0;
    }
    void Draw() override { m_log->push_back(m_name); }
    const std::string& Name() const { return m_name; }
    int GetKind() const override { return m_kind; }
    int GetHeightOffset() const override { return m_heightOffset; }

    std::function<void(Actor&)> onUpdate;
    std::function<void(Actor&)> onDelete;

  private:
    std::string m_name;
    Log* m_log;
    int m_kind;
    int m_heightOffset;
};

// What the scene's four drawing operations draw, as one log.
Log Drawn(const Scene& scene, Log* log)
{
    // Entries left by updates or deletions are dropped first, so the result holds draws alone. A
    // scene with nothing to draw gives just the three separators.
    log->clear();
    scene.DrawLayer0();
    log->push_back("|");
    scene.DrawGroundUnits();
    log->push_back("|");
    scene.DrawAirUnits();
    log->push_back("|");
    scene.DrawLayer3();
    return *log;
}

TEST(SceneObjects, ASceneWithoutLayersTakesAndAnswersNothing)
{
    Log log;
    Scene scene(0);
    // Lives on the stack, which works because the scene refuses it on every layer tried and so
    // never holds it.
    Actor unit(&scene, "A", &log, kWalkingAlly);
    for (int layer : {0, 1, 3}) {
        EXPECT_FALSE(scene.AddObject(layer, &unit));
        EXPECT_EQ(nullptr, scene.GetObject(layer, 0));
        EXPECT_EQ(0, scene.GetObjectCount(layer));
    }
    // False means that no hero was deleted in this call; an empty scene has none to delete.
    EXPECT_FALSE(scene.UpdateObjects());
    EXPECT_EQ((Log{"|", "|", "|"}), Drawn(scene, &log));
    EXPECT_EQ(nullptr, scene.FindUnitBySerial(true, 0));
}

TEST(SceneObjects, QueriesOutsideTheLayersAnswerNullAndZero)
{
    Log log;
    Scene scene(5);
    std::vector<Actor*> units;
    // Adding succeeds on all five layers, yet the table below expects layer 4 to read as empty:
    // the queries answer for layers 0 to 3 only, whatever the scene was created with.
    for (int layer = 0; layer < 5; ++layer) {
        units.push_back(new Actor(&scene, "L" + std::to_string(layer), &log, UNIT_KIND_NO_BODY));
        ASSERT_TRUE(scene.AddObject(layer, units.back()));
    }
    Actor outside(&scene, "outside", &log, UNIT_KIND_NO_BODY);
    EXPECT_FALSE(scene.AddObject(5, &outside));
    EXPECT_FALSE(scene.AddObject(-1, &outside));
    struct Row {
        int layer;
        int index;
        UnitBasic* found;
        int count;
    };
    // The count depends on the layer alone, so a bad index such as 1 or -1 on layer 0 gives a null
    // object but still a count of 1.
    const Row rows[] = {
        {0, 0, units[0], 1}, {3, 0, units[3], 1}, {0, 1, nullptr, 1},  {0, -1, nullptr, 1},
        {4, 0, nullptr, 0},  {5, 0, nullptr, 0},  {-1, 0, nullptr, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.found, scene.GetObject(row.layer, row.index)) << row.layer << ", " << row.index;
        EXPECT_EQ(row.count, scene.GetObjectCount(row.layer)) << row.layer;
    }
}

TEST(SceneObjects, CharactersOfLayersZeroToTwoJoinTheirDrawList)
{
    Log log;
    Scene scene(4);
    // Walkers by height offset, the newest first among equals; flyers in arrival order.
    scene.AddObject(1, new Actor(&scene, "A", &log, kWalkingEnemy, 5));
    scene.AddObject(2, new Actor(&scene, "B", &log, kWalkingAlly, 2));
    // F1 has height 9 and F2 has 0, yet F1 stays first: height plays no part in the air list.
    scene.AddObject(1, new Actor(&scene, "F1", &log, kFlyingEnemy, 9));
    scene.AddObject(1, new Actor(&scene, "C", &log, kWalkingEnemy, 5));
    scene.AddObject(2, new Actor(&scene, "D", &log, kWalkingAlly, 0));
    scene.AddObject(2, new Actor(&scene, "F2", &log, kFlyingAlly, 0));
    scene.AddObject(0, new Actor(&scene, "shot", &log, UNIT_KIND_ALLY_SHOT));
    scene.AddObject(0, new Actor(&scene, "walker in 0", &log, kWalkingAlly, 3));
    scene.AddObject(3, new Actor(&scene, "walker in 3", &log, kWalkingAlly, 1));
    // The walker in layer 0 appears twice, once with its layer and once among the ground units,
    // while the shot appears only with its layer. The walker in layer 3 stays out of the ground
    // list.
    EXPECT_EQ((Log{"shot", "walker in 0", "|", "D", "B", "walker in 0", "C", "A", "|", "F1", "F2", "|", "walker in 3"}),
              Drawn(scene, &log));
}

TEST(SceneObjects, TheSweepDeletesTheDeadOnlyAfterTheUpdatePassAndCleansEveryListFirst)
{
    Log log;
    auto scene = std::make_unique<Scene>(4);
    auto* killer = new Actor(scene.get(), "K", &log, UNIT_KIND_ALLY_SHOT);
    auto* enemy = new Actor(scene.get(), "E", &log, kWalkingEnemy, 4);
    auto* flyer = new Actor(scene.get(), "F", &log, kFlyingEnemy);
    auto* ally = new Actor(scene.get(), "A", &log, kWalkingAlly);
    auto* watcher = new Actor(scene.get(), "W", &log, kFlyingAlly);
    // Apart from its name, the hero differs from A only by its id of 30. Its death is the one that
    // makes the update return true.
    auto* hero = new Actor(scene.get(), "H", &log, kWalkingAlly, 0, 30);
    enemy->SetEnemy(1);
    flyer->SetEnemy(1);
    // These links give the sweep something to clear: two entries in one list and one in another,
    // all pointing at units about to be deleted.
    ally->AddTouchingUnit(enemy);
    ally->AddTouchingUnit(flyer);
    watcher->AddTouchingUnit(enemy);
    scene->AddObject(0, killer);
    scene->AddObject(1, enemy);
    scene->AddObject(1, flyer);
    scene->AddObject(2, ally);
    scene->AddObject(2, watcher);
    scene->AddObject(2, hero);

    // In the first frame the shot kills both enemies and fires another shot, which joins
    // this very pass.
    bool fired = false;
    // The killer sits in layer 0 and so updates before its victims. The flag limits the hook to
    // the first frame; in later frames it would otherwise call into the two enemies after their
    // deletion.
    killer->onUpdate = [&](Actor&) {
        if (fired)
            return;
        fired = true;
        enemy->SetAlive(false);
        flyer->SetAlive(false);
        auto* spark = new Actor(scene.get(), "S", &log, UNIT_KIND_ALLY_SHOT);
        // The spark dies in its own first update, so it has to be swept in the same frame in which
        // it was added.
        spark->onUpdate = [](Actor& self) { self.SetAlive(false); };
        scene->AddObject(0, spark);
    };
    bool watcherSawTheDeadEnemy = false;
    // Once the flag is true the short circuit skips the enemy, which matters because the watcher
    // keeps updating in later frames, when the enemy no longer exists.
    watcher->onUpdate = [&](Actor&) { watcherSawTheDeadEnemy = watcherSawTheDeadEnemy || !enemy->IsAlive(); };
    Log listsAtDeletion;
    // Runs inside the destructor of a dying unit and notes every list that still leads to it. Only
    // the two enemies carry this hook and both go in the first sweep, while the locals it refers
    // to are alive.
    auto checkLists = [&](Actor& dying) {
        const std::vector<UnitBasic*>& touching = ally->GetTouchingUnits();
        if (std::find(touching.begin(), touching.end(), &dying) != touching.end())
            listsAtDeletion.push_back("touching");
        // Drawing appends to the shared log, so only the entries after this size are searched.
        // They are cut off again afterwards to leave the expected update and deletion sequence
        // undisturbed.
        const size_t before = log.size();
        scene->DrawGroundUnits();
        scene->DrawAirUnits();
        if (std::find(log.begin() + static_cast<long>(before), log.end(), dying.Name()) != log.end())
            listsAtDeletion.push_back("drawn " + dying.Name());
        log.resize(before);
    };
    enemy->onDelete = checkLists;
    flyer->onDelete = checkLists;

    EXPECT_FALSE(scene->UpdateObjects());
    // Layers run in ascending order, and S follows K because it joined layer 0 during the pass. E
    // and F still update although K has already killed them, and the deletions come after the last
    // update, again by layer.
    EXPECT_EQ((Log{"K.update", "S.update", "E.update", "F.update", "A.update", "W.update", "H.update", "S.deleted",
                   "E.deleted", "F.deleted"}),
              log);
    EXPECT_TRUE(watcherSawTheDeadEnemy);
    EXPECT_EQ(Log{}, listsAtDeletion);
    EXPECT_TRUE(ally->GetTouchingUnits().empty());
    EXPECT_TRUE(watcher->GetTouchingUnits().empty());
    EXPECT_EQ(0, scene->GetObjectCount(1));
    // H and A share height 0, so the later arrival H is drawn first.
    EXPECT_EQ((Log{"K", "|", "H", "A", "|", "W", "|"}), Drawn(*scene, &log));

    hero->SetAlive(false);
    EXPECT_TRUE(scene->UpdateObjects()) << "the hero is deleted in this frame";
    EXPECT_FALSE(scene->UpdateObjects());
    // The ally and the watcher remain; only the hero has left layer 2.
    EXPECT_EQ(2, scene->GetObjectCount(2));
}

ParticleEmitterDesc SingleParticle(int life)
{
    // With one slot and a burst of one, the emitter lives exactly as long as a single particle, so
    // the life argument decides the update in which it finishes.
    ParticleEmitterDesc desc;
    desc.slotCount = 1;
    desc.burstSize = 1;
    desc.life = static_cast<int16_t>(life);
    desc.speed = 8;
    desc.startAlpha = 80;
    return desc;
}

TEST(SceneObjects, AFinishedEmitterIsDeletedInTheCallInWhichItFinishes)
{
    // At 10 frames a second an emitter steps once per update.
    testsupport::FrameClock clock;
    // The measured rate may need several frames to settle at 10. The limit of 40 turns a rate that
    // never settles into a failed assertion instead of an endless loop.
    for (int i = 0; i < 40 && std::abs(VtTimer::GetFps() - 10.0) > 0.01; ++i)
        clock.Frame(0.1);
    ASSERT_NEAR(10.0, VtTimer::GetFps(), 0.01);
    // Declared before the scene so that it outlives the emitters, which were given its address.
    VtSpriteNSymbol symbol;
    symbol.sourceRect = VtRect::Make(0, 0, 16, 8);
    symbol.BuildTexturePoints();
    Scene scene(1);
    auto* brief = new ParticleEmitter();
    auto* longer = new ParticleEmitter();
    brief->Create(SingleParticle(1), 0, 0, &symbol);
    longer->Create(SingleParticle(4), 0, 0, &symbol);
    scene.AddParticle(brief);
    scene.AddParticle(longer);
    scene.UpdateParticles();
    ASSERT_FALSE(brief->IsFinished());
    EXPECT_EQ(2, scene.GetParticleCount());
    // A life of 1 survives the first update and ends in the second, where the count drops at once
    // from 2 to 1. The pointer to the short emitter must not be used from here on.
    scene.UpdateParticles();
    EXPECT_EQ(1, scene.GetParticleCount());
    // A life of 4 needs only a few more updates; the bound of 10 keeps a stuck emitter from
    // hanging the test.
    for (int i = 0; i < 10 && scene.GetParticleCount() > 0; ++i)
        scene.UpdateParticles();
    EXPECT_EQ(0, scene.GetParticleCount());
}

TEST(SceneObjects, TheWorldIsMadeOnce)
{
    Scene scene(4);
    EXPECT_EQ(nullptr, scene.GetWorld());
    scene.CreateWorld(0.0f, 19.6f, VtRect::Make(0, 0, 800, 480));
    Box2dWorld* world = scene.GetWorld();
    ASSERT_NE(nullptr, world);
    // Different gravity and bounds are passed on purpose: the same pointer and a gravity still at
    // 19.6 show that the second call is ignored.
    scene.CreateWorld(0.0f, -5.0f, VtRect::Make(0, 0, 10, 10));
    EXPECT_EQ(world, scene.GetWorld());
    EXPECT_FLOAT_EQ(19.6f, world->GetWorld()->GetGravity().y);
    EXPECT_EQ(32.0, world->GetScale());
}

TEST(SceneObjects, FindUnitBySerialLooksOnlyOnTheNamedSide)
{
    Log log;
    Scene scene(4);
    auto* ally = new Actor(&scene, "A", &log, kWalkingAlly);
    auto* enemy = new Actor(&scene, "E", &log, kWalkingEnemy);
    // Serials are handed out in call order from 1, so the ally gets 1 and the enemy 2.
    ally->AssignSerial();
    enemy->AssignSerial();
    scene.AddObject(2, ally);
    scene.AddObject(1, enemy);
    EXPECT_EQ(ally, scene.FindUnitBySerial(false, 1));
    EXPECT_EQ(enemy, scene.FindUnitBySerial(true, 2));
    // Serial 1 exists, but on the player's side, so a search among the enemies must miss it.
    EXPECT_EQ(nullptr, scene.FindUnitBySerial(true, 1));
    EXPECT_EQ(nullptr, scene.FindUnitBySerial(false, 3));
}

TEST(SceneObjects, ScatterPlayerUnitsPutsLayerTwoBodiesAtRestAroundThePoint)
{
    // Each body takes two numbers: the first is the distance in thousandths, the second picks the
    // side. 1234 with 7 gives 10 - 1.234, and 500 with 2 gives 10 + 0.5.
    std::deque<int> draws = {1234, 7, 500, 2, 999, 3};
    // The source refers to the local queue and takes its front without checking for an empty
    // queue, so the queue must hold enough draws and the source must be removed before the test
    // returns.
    VtRand_SetSource([&draws] {
        const int next = draws.front();
        draws.pop_front();
        return next;
    });
    Log log;
    testsupport::BattleTestScene scene;
    auto body = [&scene](int kind, float x) {
        auto* unit = new UnitBox2dObject(&scene, nullptr);
        unit->CreateBody(false, kind, x, 64, 20, 20, 1.0f, 0.5f, 0.0f);
        // A velocity and a rotation are set so that the expected rest and zero angle are real
        // changes. Dividing by 32 turns pixels into metres, so 64 becomes 2.
        unit->GetBody()->GetBody()->SetLinearVelocity(b2Vec2(3.0f, 4.0f));
        unit->GetBody()->GetBody()->SetTransform(b2Vec2(x / 32, 2.0f), 1.0f);
        return unit;
    };
    UnitBox2dObject* first = body(UNIT_KIND_ALLY, 64);
    UnitBox2dObject* second = body(UNIT_KIND_ALLY, 128);
    UnitBox2dObject* enemy = body(UNIT_KIND_ENEMY, 320);
    scene.AddObject(2, first);
    // Placed between the two bodies: if a unit without a body used up draws, the second body would
    // get the wrong numbers.
    scene.AddObject(2, new Actor(&scene, "no body", &log, kWalkingAlly));
    scene.AddObject(2, second);
    scene.AddObject(1, enemy);

    scene.ScatterPlayerUnits(10.0f, 5.0f, 2.0f);
    struct Expected {
        UnitBox2dObject* unit;
        float x;
        float y;
    };
    for (const Expected& e : {Expected{first, 10.0f - 1.234f, 5.0f}, Expected{second, 10.5f, 5.0f}}) {
        const b2Body* placed = e.unit->GetBody()->GetBody();
        EXPECT_FLOAT_EQ(e.x, placed->GetPosition().x);
        EXPECT_FLOAT_EQ(e.y, placed->GetPosition().y);
        EXPECT_EQ(0.0f, placed->GetAngle());
        EXPECT_EQ(b2Vec2(0.0f, 0.0f), placed->GetLinearVelocity());
    }
    EXPECT_EQ(2u, draws.size()) << "two draws per body, none for a unit without one";
    EXPECT_FLOAT_EQ(10.0f, enemy->GetBody()->GetBody()->GetPosition().x);
    // The enemy already stood at x = 10, the scatter point itself, so its position alone proves
    // little; the kept angle of 1 shows that it was left alone.
    EXPECT_EQ(1.0f, enemy->GetBody()->GetBody()->GetAngle());

    // A spread below a thousandth leaves no room: the bodies land on the point itself.
    draws = {999, 3, 999, 3};
    scene.ScatterPlayerUnits(7.0f, 5.0f, 0.0005f);
    EXPECT_FLOAT_EQ(7.0f, first->GetBody()->GetBody()->GetPosition().x);
    EXPECT_FLOAT_EQ(7.0f, second->GetBody()->GetBody()->GetPosition().x);
    // Removes the source before the queue it refers to goes out of scope.
    VtRand_SetSource({});
}

} // namespace
