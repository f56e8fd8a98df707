/*
 * Creates a battle fighter and carries it through its frames. Stats are loaded first, because the
 * body and the attack sensor take their sizes from them, and the behaviour states start once both
 * have been set up. The sensor's overlaps feed the touching list, from which FindTarget picks a
 * unit to attack and drops the dead. Update lets the state machine act, then deals with what is
 * stored in the unit as flags and times, such as a trail or a pending knock-back. Those times are
 * points on the TimeManager clock, not countdowns.
 */
#include "game/units/UnitCharacter.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtRand.h"
#include "engine/scene/Box2dBodyData.h"
#include "engine/sprite/VtSpriteNAnimation.h"
#include "engine/sprite/VtSpriteNFrame.h"
#include "game/battle/Scene.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/PhysicsScale.h"
#include "game/units/SelectedPetRecord.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateCreate.h"
#include "game/units/states/StateGlobal.h"
#include "game/units/states/reactions/StateKnuckback.h"

#include <algorithm>
#include <box2d/box2d.h>

#include <cmath>

namespace {

constexpr int kRowsPerCharacter = 6;
constexpr int kFirstBossId = 1000;
constexpr float kBodyDensity = 30.0f;
constexpr float kBodyFriction = 0.00001f;
constexpr float kSmallestSide = 1.0f;
// With the apex this makes 8 vertices, Box2D's default limit for one polygon.
constexpr int kFanPoints = 7;
constexpr double kTrailInterval = 0.15;
constexpr float kHeadRoom = 30.0f;
constexpr int kLaneSpread = 22;
constexpr int kHighestEffectLevel = 2;
// Past the right edge of the map, enemies still count as on it for this many pixels.
constexpr double kRightMargin = 120.0;

// The sensor's fan in degrees (y down); `start` depends on the side.
struct Fan {
    float width;
    float allyStart;
    float enemyStart;
};

// The enemy fan mirrors the ally one: 110 degrees from -90 end at 20, and the mirrored fan runs
// from 160 to 270. When changing a width, recompute enemyStart as 180 - allyStart - width. No fan
// may exceed 180 degrees, because the polygon built from it has to be convex.
Fan FanOf(int id)
{
    switch (id) {
    case 4:
    case 6:
    case 7:
    case 16:
    case 18:
    case 19:
    case 30:
        return {110.0f, -90.0f, 160.0f};
    case 8:
    case 9:
    case 20:
    case 21:
        return {135.0f, -45.0f, 90.0f};
    // 70 to 110 degrees is centred on straight down, so both sides share one start.
    case 10:
    case 22:
        return {40.0f, 70.0f, 70.0f};
    case 11:
    case 23:
        return {180.0f, -90.0f, 90.0f};
    default:
        return {45.0f, -22.5f, 157.5f};
    }
}

// The kinds a sensor reports.
uint16 SensorMask(int id, bool enemy)
{
    // These bits are matched against the category of the other fixture. A kind left out here never
    // overlaps the sensor, so FindTarget cannot return it on the sensor's account.
    if (!enemy) {
        if (id == 6 || id == 7 || id == 8 || id == 30)
            return 0x88;
        if (id == 9 || id == 11)
            return 0x1000;
        return 0x2080;
    }
    if (id == 23)
        return 0x400;
    if (id >= 18 && id <= 21)
        return 0x42;
    return 0x840;
}

// A random integer in [-spread, spread].
int RandomSpread(int spread)
{
    // A spread of 4 takes the remainder of 9, 0 to 8, and shifts it to -4 to 4. This relies on
    // VtRand_Next giving no negative number.
    return VtRand_Next() % (2 * spread + 1) - spread;
}

const CharacterProperty* FindRecord(int id)
{
    const CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(id);
    if (!record)
        VtDebug_Log("UnitCharacter : no character record %d; the unit fights with empty stats", id);
    return record;
}

// Runs in the constructor's initialiser list, before the base class exists, so it works from its
// arguments alone. An awakened set that cannot be found falls back to the given one.
SpriteDataManager* LookOf(SpriteDataManager* sprite, int id, int skin)
{
    if (id > UnitCharacter::kLastArmyId || skin <= 0)
        return sprite;
    SpriteDataManager* awakened = SpriteDataManagerAtlas::GetInstance()->Get(kSheetArmy + skin);
    return awakened ? awakened : sprite;
}

} // namespace

UnitCharacter::UnitCharacter(Scene* scene, SpriteDataManager* sprite, int characterId, float x, float y, int enemy,
                             int level, int skin)
    : UnitBox2dObject(scene, LookOf(sprite, characterId, skin)),
      m_fsm(std::make_unique<StateMachine<UnitCharacter>>(this))
{
    AssignSerial();
    SetId(characterId);
    SetEnemy(enemy);
    const CharacterProperty* record = FindRecord(characterId);
    CharacterProperty empty;
    empty.id = static_cast<int16_t>(characterId);
    // Without a table record the unit still gets a record holding its id, so later steps have
    // stats to read. That substitute is a local, so no pointer to it may be kept after the
    // constructor.
    LoadStats(record ? record : &empty, level);
    ChooseLook();
    UpdateHeadHeight();
    CreateCharacterBody(x, y);
    CreateAttackSensor(GetStats()->attackRange);
    // The global state and the slide time are set before StateCreate is entered, so its entry
    // already finds them.
    m_fsm->SetGlobalState(StateGlobal::Instance());
    SetCreateSlideTime(1.0);
    m_fsm->ChangeState(StateCreate::Instance());
    PlaceInLane();
    if (GetId() == kHeroId) {
        m_hpBarFrame = 412;
        m_hpBarFill = 411;
    } else {
        m_hpBarFrame = 391;
        m_hpBarFill = enemy ? 393 : 392;
    }
    HealOverTime(false, 5.0, 0.0f);
    m_alphaTween.SetCurrent(1.0, 1.0);
    m_scaleTween.SetCurrent(1.0, 1.0);
    if (GetId() == kHeroId && GetSprite())
        SpriteDataManagerAtlas::DressHeroBySex(GetSprite());
    // Comes after the stats are loaded, since it scales them in place and refills the hit points
    // from the result.
    ApplyAwakening();
}

UnitCharacter::~UnitCharacter() = default;

void UnitCharacter::ChooseLook()
{
    const int id = GetId();
    if (id != kHeroId) {
        // Id 3 and boss 1003 both give row 18, so a boss differs from the unit by its sprite set,
        // not by its row.
        const int row = id >= kFirstBossId ? id - kFirstBossId : id;
        SetSprite(kDrawAnimation, row * kRowsPerCharacter);
        return;
    }
    // -1 stands for no pet and skips TakePetForm, so a hero without a pet causes no lookup.
    int petId = -1;
    if (TutorialManager::GetInstance()->IsTutorialStage())
        petId = kTutorialPetId;
    else if (const PetRecord* pet = UserDataManager::GetInstance()->GetSelectedPet())
        petId = pet->dataTableId;
    const bool petForm = petId >= 0 && TakePetForm(petId);
    SetSprite(kDrawAnimation, petForm ? kPetFormRow : 0);
    SetProtection(3.0);
}

// The flag is set only after the stats were applied. A pet without a record therefore leaves the
// hero in its own form, on row 0.
bool UnitCharacter::TakePetForm(int petId)
{
    if (!ApplyPetStats(petId))
        return false;
    m_petForm = true;
    return true;
}

void UnitCharacter::CreateCharacterBody(float x, float y)
{
    float side = static_cast<float>(GetStats()->bodySize);
    // A missing record can leave the size at 0, and a body needs some extent.
    if (side < kSmallestSide) {
        VtDebug_Log("UnitCharacter : character %d has a body size of %d pixels; its body takes 1", GetId(),
                    GetStats()->bodySize);
        side = kSmallestSide;
    }
    const int kind = IsEnemy() ? UNIT_KIND_ENEMY : UNIT_KIND_ALLY;
    // y grows downwards, so a body of 40 pixels whose bottom is at 300 gets its centre at 280.
    CreateBody(false, kind, x, y - side / 2, side, side / 2, kBodyDensity, kBodyFriction, 0.0f);
}

// Hangs the sensor on the existing body, so CreateCharacterBody has to run first; without a body
// the unit gets no sensor.
void UnitCharacter::CreateAttackSensor(float range)
{
    b2Body* body = GetPhysicsBody();
    if (!body)
        return;
    const int id = GetId();
    // About 70 in 100 units of id 11 reach 2.5 pixels further. The id is tested first, so other
    // units draw no random number here.
    if (id == 11 && VtRand_Next() % 100 < 70)
        range += 2.5f;
    // A radius of 0 would put all the points on the apex, and Box2D cannot build a polygon from
    // that.
    if (range < 1.0f) {
        VtDebug_Log("UnitCharacter : character %d has an attack range of %g pixels; its sensor reaches 1", id,
                    static_cast<double>(range));
        range = 1.0f;
    }
    const Fan fan = FanOf(id);
    const float start = IsEnemy() ? fan.enemyStart : fan.allyStart;
    const float radius = static_cast<float>(range / kPixelsPerMetre);
    b2Vec2 points[kFanPoints + 1];
    points[0].SetZero();
    for (int i = 0; i < kFanPoints; ++i) {
        // Seven points leave six steps: the 45 degree fan advances by 7.5, from -22.5 to 22.5 for
        // an ally.
        const float angle = (start + static_cast<float>(i) * fan.width / (kFanPoints - 1)) * kRadiansPerDegreeF;
        points[i + 1].Set(std::cos(angle) * radius, std::sin(angle) * radius);
    }
    b2PolygonShape shape;
    shape.Set(points, kFanPoints + 1);
    b2FixtureDef sensor;
    sensor.shape = &shape;
    // A sensor reports overlaps without pushing anything. Its density stays at the default 0, so
    // the fan adds no mass to the body.
    sensor.isSensor = true;
    sensor.filter.categoryBits = UNIT_KIND_SENSOR;
    sensor.filter.maskBits = SensorMask(id, IsEnemy());
    // Box2D copies the shape into the fixture, so the local polygon may go out of scope.
    body->CreateFixture(&sensor);
}

// Spreads units by up to 21 pixels so that they do not all stand on one line: flyers sideways,
// others up or down. Only the offset changes, not the body, and the hero keeps 0.
void UnitCharacter::PlaceInLane()
{
    if (GetId() == kHeroId)
        return;
    if (GetKind() & UNIT_KIND_FLYERS) {
        m_laneOffset.Set(VtRand_Next() % kLaneSpread, 0.0);
        return;
    }
    const int offset = VtRand_Next() % kLaneSpread;
    m_laneOffset.Set(0.0, VtRand_Next() % 2 != 0 ? -offset : offset);
}

void UnitCharacter::ApplyAwakening()
{
    const int id = GetId();
    if (IsEnemy() || id < 0 || id > kLastArmyId)
        return;
    const ArmySlot* army = UserDataManager::GetInstance()->GetArmy(id);
    const CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(id);
    if (!army || army->awakeLevel <= 1 || !record)
        return;
    // The bonuses are in thousandths. With 150, an attack of 45 gains 6.75, rounded to 7, and
    // becomes 52. The scaling overwrites the stats, so a second call would compound it.
    const float attackBonus = record->awakenAttackBonus / 1000.0f;
    const float hpBonus = record->awakenHpBonus / 1000.0f;
    CharacterProperty* stats = GetStats();
    for (int32_t* attack : {&stats->nearAttackMin, &stats->nearAttackMax, &stats->longAttackMin, &stats->longAttackMax})
        *attack = static_cast<int32_t>(*attack + std::round(*attack * attackBonus));
    stats->hp = static_cast<int32_t>(stats->hp + std::round(stats->hp * hpBonus));
    SetHpFromStats();
}

void UnitCharacter::SetHpFromStats()
{
    SetHpAndMax(GetStats()->hp);
}

int UnitCharacter::Update()
{
    if (m_statusBits)
        m_statusTime += TimeManager::GetInstance()->GetDeltaTime();
    m_statusTween.Update();
    // The state acts before the knock-back check below, so a push requested during this step
    // starts in the same frame.
    m_fsm->Update();
    m_criticalTween.Update();
    if (m_trailing && m_nextTrailTime < TimeManager::Now())
        RecordAfterimage();
    RegenerateAndSwitchAuras();
    UpdateSlow();
    // A unit without hit points is not pushed, so it stays in the state it is in.
    if (m_knockbackPending && GetHp() > 0)
        StartKnockbackState();
    LeaveWhenOutsideMap();
    return 0;
}

// A knock-back during a knock-back restarts the push; the state before the first one stays
// the state to return to, so the push can never return into itself.
void UnitCharacter::StartKnockbackState()
{
    State<UnitCharacter>* knockback = StateKnuckback::Instance();
    if (m_fsm->GetCurrentState() == knockback)
        knockback->Enter(this);
    else
        m_fsm->ChangeState(knockback);
}

void UnitCharacter::RecordAfterimage()
{
    const b2Body* body = GetPhysicsBody();
    if (!body)
        return;
    const double now = TimeManager::Now();
    // The row is stored as base plus animation, so the copy keeps its picture when the unit
    // changes animation or form.
    m_afterimages.push_back(Afterimage{static_cast<int>(body->GetAngle() * kDegreesPerRadian),
                                       GetAnimationBase() + GetAnimation(), now + kAfterimageSeconds, GetAge(),
                                       GetPosition(), GetDirection()});
    // Counted from now rather than from the missed due time, so a long frame leaves one copy and
    // not a burst.
    m_nextTrailTime = now + kTrailInterval;
}

void UnitCharacter::LeaveWhenOutsideMap()
{
    if (!IsEnemy())
        return;
    const StageMapData* map = StageMapData::GetInstance();
    if (!map->IsMapReady()) {
        SetAlive(false);
        return;
    }
    const VtPoint position = GetPosition();
    // On a map 2000 pixels wide an enemy at 2120 stays and one beyond it goes. The top edge is not
    // tested, so a unit thrown high up is kept.
    if (position.x <= 0.0 || position.x > map->GetMapWidth() + kRightMargin || position.y > map->GetMapHeight())
        SetAlive(false);
}

UnitBasic* UnitCharacter::FindTarget()
{
    // This must refer to the unit's own list, because the loops below rely on RemoveTouchingUnit
    // shortening it.
    const std::vector<UnitBasic*>& touching = GetTouchingUnits();
    // Id 7 searches for flyers first. If none is alive it goes on to the general search, so it
    // still attacks other units.
    if (GetId() == 7) {
        for (size_t i = 0; i < touching.size();) {
            UnitBasic* unit = touching[i];
            if (!unit->IsAlive()) {
                RemoveTouchingUnit(unit);
                // The index stays, because another entry may have moved into this slot.
                continue;
            }
            if (unit->GetKind() & UNIT_KIND_FLYERS)
                return unit;
            ++i;
        }
    }
    UnitBasic* lastObject = nullptr;
    for (size_t i = 0; i < touching.size();) {
        UnitBasic* unit = touching[i];
        if (!unit->IsAlive()) {
            RemoveTouchingUnit(unit);
            continue;
        }
        if (!(unit->GetKind() & UNIT_KIND_DESTRUCTIBLE))
            return unit;
        // Destructible objects are only remembered, so that a unit further down the list still
        // comes first.
        lastObject = unit;
        ++i;
    }
    return lastObject;
}

void UnitCharacter::ClearDiveHits()
{
    std::fill(std::begin(m_diveHits), std::end(m_diveHits), nullptr);
}

// An index outside the allowed slots is ignored, so the -1 of FindDiveHitSlot can be passed on
// unchecked.
void UnitCharacter::SetDiveHit(UnitBasic* unit, int index)
{
    const int slots = std::min<int>(GetStats()->singleTarget, kDiveSlots);
    if (index >= 0 && index < slots)
        m_diveHits[index] = unit;
}

// With three slots holding A, B and null, C gets 2 and A gets -1. The search ends at the first
// empty slot, so slots must be filled from 0 without gaps, or a unit behind a gap would count as
// not yet hit.
int UnitCharacter::FindDiveHitSlot(const UnitBasic* unit) const
{
    const int slots = std::min<int>(GetStats()->singleTarget, kDiveSlots);
    for (int i = 0; i < slots; ++i) {
        if (m_diveHits[i] == unit)
            return -1;
        if (!m_diveHits[i])
            return i;
    }
    return -1;
}

void UnitCharacter::SetProtection(double seconds)
{
    // Replaces the earlier end time, so a shorter call cuts a longer protection short.
    m_protectUntil = TimeManager::Now() + seconds;
}

VtRect UnitCharacter::FirstFrameRect() const
{
    const SpriteDataManager* sprite = GetSprite();
    const VtSpriteNAnimation* animation = sprite ? sprite->GetAnimation(GetAnimationBase() + GetAnimation()) : nullptr;
    if (!animation || animation->steps.empty() || !animation->steps[0].frame)
        return VtRect{};
    return animation->steps[0].frame->bounds;
}

void UnitCharacter::UpdateHeadHeight()
{
    // Measured from the animation set at the time of the call; without a frame only the 30 pixels
    // of head room remain.
    m_headHeight = static_cast<float>(FirstFrameRect().height) + kHeadRoom;
}

void UnitCharacter::AddHitMark()
{
    if (UserDataManager::GetInstance()->GetOptions()->effectLevel != kHighestEffectLevel)
        return;
    // Tested before the limit, so a dead unit loses its marks even when it already has five.
    if (GetHp() <= 0) {
        ClearHitMarks();
        return;
    }
    if (m_hitMarks.size() >= kMostHitMarks)
        return;
    const VtRect frame = FirstFrameRect();
    const float width = static_cast<float>(frame.width) * m_drawScale;
    const float height = static_cast<float>(frame.height) * m_drawScale;
    HitMark mark{};
    if (GetKind() & UNIT_KIND_ENEMY_FLYER) {
        mark.x = -0.35f * width;
        mark.y = static_cast<float>(RandomSpread(4));
    } else {
        const int id = GetId();
        // Marks sit at the left of the frame. One of 60 by 80 pixels at scale 1 gives x -30, or
        // -20 for ids 12 and 18, and y from -40 to -44.
        mark.x = id == 12 || id == 18 ? -width / 3 : -width / 2;
        mark.y = -height / 2 - static_cast<float>(VtRand_Next() % 5);
    }
    mark.angle = static_cast<float>(RandomSpread(44));
    m_hitMarks.push_back(mark);
}

void UnitCharacter::SetAnimationStart(double offset)
{
    m_animationStart = TimeManager::Now() + offset;
}

void UnitCharacter::SetLastAttackTime(double time)
{
    // Stored first, so that each early return below leaves the plain time in place.
    m_lastAttackTime = time;
    if (!m_attackSpeedSupportOn || GetId() == kHeroId)
        return;
    const CharacterProperty* record = SelectedPetRecord();
    // With an interval of 2 and a support of 0.25, an attack at 10 is stored as 9.5, and the next
    // one falls due 0.5 sooner.
    const double earlier = record ? GetStats()->attackInterval * record->attackSpeedSupport : 0.0;
    if (earlier > 0.0)
        m_lastAttackTime = time - earlier;
}

void UnitCharacter::StartKnockback(float strength)
{
    const bool longPush = GetParentsScene()->TakeLongKnockbackTurn();
    const b2Body* body = GetPhysicsBody();
    if (!body)
        return;
    // For a strength of 2 at x = 10 metres, a long push ends at 12 after 0.5 seconds and a short
    // one at 10.2 after 0.2. The limit is passed to the tween twice, so its x stays the same
    // throughout.
    const float limit = body->GetPosition().x + (longPush ? 1.0f : 0.1f) * strength;
    m_knockbackTween.Start(limit, 1.0f, limit, 0.0f, (longPush ? 0.25f : 0.1f) * strength, 0);
}

// Keeps Box2D's own metres and radians, so the values can go back to the body unconverted. Without
// a body the previously saved place remains.
void UnitCharacter::SaveBodyPlace()
{
    const b2Body* body = GetPhysicsBody();
    if (!body)
        return;
    SetSavedPosition(body->GetPosition().x, body->GetPosition().y);
    SetSavedAngle(body->GetAngle());
}
