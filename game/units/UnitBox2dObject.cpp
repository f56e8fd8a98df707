/*
 * Gives a unit its physics body, its effect animations and the life of a breakable object.
 * CreateBody must come first: it chooses the collision filter and stores the category bits that
 * Update, Draw and Break test. Update then breaks an object whose hit points have run out and
 * spills its items over time. Draw places the sprite, the bar and the effects at the body, and it
 * is there that a finished effect grants its boost or recalls the character.
 */
#include "game/units/UnitBox2dObject.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtRand.h"
#include "engine/scene/Box2dBodyData.h"
#include "engine/scene/Box2dWorld.h"
#include "engine/sprite/VtSpriteNAnimation.h"
#include "game/battle/Scene.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/PhysicsScale.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitItem.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateRecall.h"

#include <algorithm>
#include <box2d/box2d.h>

namespace {

// Flyers start this many pixels higher on maps with bases.
constexpr float kFlyerLift = 135.0f;

// Longer than kSpillSeconds, so the items normally all drop while the broken object is still
// fading.
constexpr double kFadeSeconds = 4.8;
constexpr int kBreakEffectAnimation = 46;
constexpr double kSpillSeconds = 2.4;
constexpr int kMostDrops = 60;
constexpr int kDropsAfterUnderflow = 5;
constexpr int kItemLayer = 0;
// The effect of set 163 that calls a character to the hero when it ends.
constexpr int kRecallAnimation = 16;

// Bits for a Box2D fixture. With group index 0, two fixtures collide only when each mask contains
// a bit of the other's category, so a change in one row of FilterFor may need its counterpart in
// another.
struct CollisionFilter {
    int category;
    int mask;
    bool fixedRotation;
};

bool IsAllyFlyerId(int id)
{
    return id >= 8 && id <= 11;
}
bool IsEnemyFlyerId(int id)
{
    return id >= 20 && id <= 23;
}

// `characterId`: the unit's own id for characters; the stats record's for projectiles
// (-1 without stats).
CollisionFilter FilterFor(int kind, int characterId)
{
    switch (kind) {
    case UNIT_KIND_GROUND:
        return {kind, 0xFFFF, false};
    case UNIT_KIND_ALLY:
        // The hero counts as a walker; its mask adds 0x0100 to that of the other allied walkers.
        if (characterId == UnitBox2dObject::kHeroId)
            return {kind | UNIT_KIND_ALLY_WALKER, 0xC111, false};
        if (IsAllyFlyerId(characterId))
            return {kind | UNIT_KIND_ALLY_FLYER, 0x8010, false};
        return {kind | UNIT_KIND_ALLY_WALKER, 0xC011, false};
    case UNIT_KIND_ALLY_SHOT:
        // Shots with stats id 10 here and 22 below, both inside the flyer ranges, get the narrower
        // mask 0x4001. Without stats the id is -1 and the wider mask applies.
        return {kind, characterId == 10 ? 0x4001 : 0x4089, true};
    case UNIT_KIND_ENEMY:
        if (IsEnemyFlyerId(characterId))
            return {kind | UNIT_KIND_ENEMY_FLYER, 0x8204, false};
        return {kind | UNIT_KIND_ENEMY_WALKER, 0xC205, false};
    case UNIT_KIND_ENEMY_SHOT:
        return {kind, characterId == 22 ? 0x4001 : 0x4243, false};
    case UNIT_KIND_TERRAIN_OBJECT:
        return {kind, 0xC011, true};
    case UNIT_KIND_SPILLING_OBJECT:
        return {kind, 0xC205, true};
    case UNIT_KIND_ITEM:
        return {kind, 0x4003, false};
    case UNIT_KIND_STONE_SKILL:
        return {kind, 0xC011, false};
    default:
        return {kind, 0x4001, false};
    }
}

bool MapHasBase()
{
    const StageMapData* map = StageMapData::GetInstance();
    return map->GetPlayerBase() || map->GetEnemyBase();
}

b2Body* BodyOf(const Box2dBodyData* record)
{
    return record ? record->GetBody() : nullptr;
}

// The boosts that finished effects of set 163 grant, with the hero skill that sizes them.
struct BoostEffect {
    int animation;
    int skill;
    // The three setters share this signature, which lets one loop grant any boost of the table.
    bool (UnitBasic::*grant)(float value, double seconds);
};

const BoostEffect kBoostEffects[] = {
    {5, 6, &UnitBasic::SetAttackBoost},
    {4, 5, &UnitBasic::SetGuard},
    {9, 8, &UnitBasic::SetSpeedBoost},
};

// Animations 4 to 6 are drawn at head height. This range differs from the boost table: 6 has no
// entry there, while 9 has one but is drawn at the body.
bool IsRaisedBoostEffect(const UnitEffect& effect)
{
    return effect.spriteId == kSheetEffect && effect.animation >= 4 && effect.animation <= 6;
}

} // namespace

UnitBox2dObject::UnitBox2dObject(Scene* scene, SpriteDataManager* sprite) : UnitSimpleObject(scene, sprite)
{
    // No shake and full opacity until the tween is started.
    m_hitTween.SetCurrent(0.0, 1.0);
    SetAnimation(0);
}

UnitBox2dObject::~UnitBox2dObject()
{
    if (m_body) {
        // The owner is cleared before the removal, so whatever still reaches the body record finds
        // null instead of a unit being destroyed.
        m_body->SetOwner(nullptr);
        m_body->Remove();
    }
}

void UnitBox2dObject::OnContact(UnitBasic* /*other*/, bool /*begin*/, bool /*bySensor*/) {}

b2Body* UnitBox2dObject::GetPhysicsBody() const
{
    return BodyOf(m_body);
}

VtPoint UnitBox2dObject::GetPosition() const
{
    const b2Body* body = BodyOf(m_body);
    m_positionCache =
        body ? VtPoint{body->GetPosition().x * kPixelsPerMetre, body->GetPosition().y * kPixelsPerMetre} : VtPoint{};
    return m_positionCache;
}

void UnitBox2dObject::SetAnimation(int animation)
{
    m_animation = animation;
    ResetTime(0.0);
}

bool UnitBox2dObject::CreateBody(bool circle, int kind, float x, float y, float width, float height, float density,
                                 float friction, float restitution)
{
    Scene* scene = GetParentsScene();
    if (!scene)
        VtDebug_Fatal("UnitBox2dObject::CreateBody : Assertion failed: NULL != GetParentsScene()");
    // Has to precede the circle, whose radius is the mean computed here: 40 by 60 gives 50.
    SetSize(width, height);
    Box2dWorld* world = scene->GetWorld();
    if (!world) {
        VtDebug_Log("UnitBox2dObject::CreateBody : the scene has no physics world");
        return false;
    }
    m_isCircle = circle;
    // The box is placed by its corner, not its centre: x 100 with width 40 starts at 80.
    m_body = circle ? world->CreateCircleBody(x, y, GetSize(), this, density, friction, restitution)
                    : world->CreateBoxBody(x - width / 2, y - height / 2, width, height, this, density, friction,
                                           restitution, false);
    b2Body* body = BodyOf(m_body);
    if (!body)
        return false;

    const bool shot = kind == UNIT_KIND_ALLY_SHOT || kind == UNIT_KIND_ENEMY_SHOT;
    // A shot is filtered by the id in its stats, so LoadStats must have run by now; any other unit
    // needs its own id set before this call.
    const int characterId = shot ? (GetStats() ? GetStats()->id : -1) : m_id;
    const CollisionFilter filter = FilterFor(kind, characterId);
    b2Filter data;
    data.categoryBits = static_cast<uint16>(filter.category);
    data.maskBits = static_cast<uint16>(filter.mask);
    data.groupIndex = 0;
    body->GetFixtureList()->SetFilterData(data);
    body->SetFixedRotation(filter.fixedRotation);
    // Stores the category rather than the plain kind: an allied flyer also carries
    // UNIT_KIND_ALLY_FLYER. Code that reads m_kind must therefore test bits, not compare for
    // equality.
    m_kind = filter.category;

    const bool character = kind == UNIT_KIND_ALLY || kind == UNIT_KIND_ENEMY;
    // Up is towards smaller y: a flyer requested at y 400 moves to 265, converted to metres for
    // Box2D.
    if (character && (m_kind & UNIT_KIND_FLYERS) && MapHasBase())
        body->SetTransform(
            b2Vec2(static_cast<float>(x / kPixelsPerMetre), static_cast<float>((y - kFlyerLift) / kPixelsPerMetre)),
            0.0f);
    return true;
}

bool UnitBox2dObject::AddEffect(int spriteId, int animation, int flip)
{
    if (UserDataManager::GetInstance()->GetOptions()->effectLevel <= 0 && spriteId != kSheetEffect)
        return false;
    m_effects.push_back(UnitEffect{spriteId, animation, flip, TimeManager::Now()});
    return true;
}

int UnitBox2dObject::Update()
{
    if (m_kind & UNIT_KIND_DESTRUCTIBLE)
        UpdateDestructible();
    return 0;
}

void UnitBox2dObject::UpdateDestructible()
{
    m_hitTween.Update();
    b2Body* body = BodyOf(m_body);
    if (!body)
        return;
    // An enabled body marks an object that is still whole. Break disables it, so breaking happens
    // once although later frames still find no hit points.
    if (body->IsEnabled() && GetHp() <= 0)
        Break();
    // During the fade x is replaced each frame by a random offset of at most 9 to either side,
    // while y, the opacity, is passed back unchanged.
    if (!body->IsEnabled() && m_hitTween.IsActive()) {
        const int shake = VtRand_Next() % 10;
        m_hitTween.SetCurrent(VtRand_Next() % 2 ? -shake : shake, m_hitTween.current.y);
    }
    if (m_dropsLeft > 0)
        SpillItems();
}

void UnitBox2dObject::Break()
{
    BodyOf(m_body)->SetEnabled(false);
    m_hitTween.Start(0.0f, 1.0f, 0.0f, 0.0f, kFadeSeconds, 0);
    AddEffect(kSheetBase, kBreakEffectAnimation, 0);
    SoundManager::GetInstance()->PlaySound(m_kind & UNIT_KIND_TERRAIN_OBJECT ? kSoundTerrainObjectBreak
                                                                             : kSoundSpillingObjectBreak);
    if (m_kind & UNIT_KIND_SPILLING_OBJECT)
        PrepareSpill();
}

void UnitBox2dObject::PrepareSpill()
{
    const StageMapData* map = StageMapData::GetInstance();
    const int world = map->GetWorld();
    const int stage = map->GetStage();
    // Without a stage record m_dropsLeft stays 0 and the object breaks without spilling.
    const StageRecord* record = StageTable::GetInstance()->FindStage(world, stage);
    if (!record)
        return;
    // World 1, stage 7 gives (1 + 1) * 3 + 12 = 18 drops, one every 2.4 / 18 = 0.133 seconds. A
    // negative result falls back to 5.
    int drops = std::min((stage / 5 + 1) * 3 + world * 12, kMostDrops);
    if (drops < 0)
        drops = kDropsAfterUnderflow;
    m_dropsLeft = drops;
    m_lastDropTime = TimeManager::Now();
    m_dropInterval = kSpillSeconds / drops;
    // Five times the mean blue amount is shared among the drops: 100 to 200 over 18 drops gives
    // 750 / 18 = 41 each, rounded down but at least 1.
    m_dropValue = std::max(((record->blueMinimum + record->blueMaximum) / 2 * 5) / drops, 1);
}

void UnitBox2dObject::SpillItems()
{
    const double now = TimeManager::Now();
    // Counts the whole intervals since the last drop, so a slow frame releases several items at
    // once: 0.35 seconds at an interval of 0.1 gives 3. With none complete, the time mark stays
    // and the wait goes on.
    int count = static_cast<int>((now - m_lastDropTime) / m_dropInterval);
    if (count <= 0)
        return;
    count = std::min(count, m_dropsLeft);
    m_dropsLeft -= count;
    Scene* scene = GetParentsScene();
    for (int i = 0; i < count; ++i) {
        auto* item = new UnitItem(scene, this, m_dropValue, 0, -1, -1);
        // The scene takes the item over only when AddObject succeeds; otherwise it is still ours
        // to delete.
        if (!scene->AddObject(kItemLayer, item))
            delete item;
    }
    SoundManager::GetInstance()->PlaySound(kSoundDrop);
    // The part of an interval beyond the whole ones is not carried over, so the stream can last a
    // little longer than kSpillSeconds.
    m_lastDropTime = now;
}

void UnitBox2dObject::Draw()
{
    const b2Body* body = BodyOf(m_body);
    // Leaving here skips DrawEffects too, so an effect that runs out meanwhile grants its boost
    // only once the unit is drawn again.
    if (!body || GetDrawIndex() == -1)
        return;
    const double x = body->GetPosition().x * kPixelsPerMetre;
    const double y = body->GetPosition().y * kPixelsPerMetre;
    const double angle = body->GetAngle() * kDegreesPerRadian;
    DrawSprite(x, y, angle, 1.0, 1.0, GetSize() / 2.0);
    if (m_kind & UNIT_KIND_DESTRUCTIBLE)
        DrawHpBar(0.0f);
    DrawEffects(x, y, angle);
}

void UnitBox2dObject::DrawHpBar(float offset)
{
    const b2Body* body = BodyOf(m_body);
    if (!body || GetHp() <= 0 || !m_showHpBar)
        return;
    const double left = body->GetPosition().x * kPixelsPerMetre - 16.0;
    // For a circle GetSize is the radius, for a box half the height is the matching distance; both
    // leave 15 pixels between edge and bar.
    const double above = m_isCircle ? GetSize() + 15.0 : GetHeight() / 2.0 + 15.0;
    const double top = body->GetPosition().y * kPixelsPerMetre + offset - above;
    Vtgraphic_State_Push();
    Vtgraphic_Color_Set(0.0, 0.0, 1.0);
    Vtgraphic_Rect_Fill(left, top, 32.0, 4.0);
    Vtgraphic_AbsoluteColor_Set(1);
    Vtgraphic_Color_Set(1.0, 0.0, 0.0);
    // Fills up to 30 pixels inside the one-pixel border, in whole pixels: 50 of 200 hit points
    // give 7.
    Vtgraphic_Rect_Fill(left + 1.0, top + 1.0, GetHp() * 30 / GetMaxHp(), 2.0);
    Vtgraphic_State_Pop();
}

void UnitBox2dObject::DrawEffects(double x, double y, double angle)
{
    const double now = TimeManager::Now();
    // The index moves on only past an effect that stays; after an erase the same index already
    // holds the next one.
    for (size_t i = 0; i < m_effects.size();) {
        // A copy, because the entry is erased below while its sprite set and animation are still
        // needed.
        const UnitEffect effect = m_effects[i];
        SpriteDataManager* set = SpriteDataManagerAtlas::GetInstance()->Get(effect.spriteId);
        const VtSpriteNAnimation* animation = set ? set->GetAnimation(effect.animation) : nullptr;
        if (!animation) {
            VtDebug_Log("UnitBox2dObject : no animation %d in sprite set %d; effect dropped", effect.animation,
                        effect.spriteId);
            m_effects.erase(m_effects.begin() + static_cast<long>(i));
            continue;
        }
        const double elapsed = now - effect.startTime;
        // The elapsed time is in seconds, the animation's duration in milliseconds.
        if (elapsed * 1000.0 <= animation->totalDuration) {
            const double raise = IsRaisedBoostEffect(effect) ? GetHeightOffset() : 0.0;
            set->DrawAnimation(effect.animation, elapsed, 0.0, x, y - raise, 0.0, 0.0, angle, 1.0, 1.0, 1.0,
                               effect.flip);
            ++i;
            continue;
        }
        // Erased before its result is applied, so a state entered by the recall finds the list
        // without this effect.
        m_effects.erase(m_effects.begin() + static_cast<long>(i));
        if (effect.spriteId == kSheetEffect)
            FinishBoostEffect(effect.animation);
    }
}

void UnitBox2dObject::FinishBoostEffect(int animation)
{
    if (animation == kRecallAnimation) {
        // Only characters have a state machine; on any other unit the effect simply ends.
        if (auto* character = dynamic_cast<UnitCharacter*>(this))
            character->GetFSM()->ChangeState(StateRecall::Instance());
        return;
    }
    for (const BoostEffect& boost : kBoostEffects) {
        if (boost.animation != animation)
            continue;
        const SkillProperty* skill = GameDataTable::GetInstance()->GetSkill(boost.skill);
        const SkillSlot* owned = UserDataManager::GetInstance()->GetSkill(boost.skill);
        // Power is in thousandths and grows from level 1: base 100 plus 20 per level gives 140 at
        // level 3, a value of 0.14. The duration is in milliseconds.
        const float value = (skill->basePower + (owned->level - 1) * skill->powerPerLevel) / 1000.0f;
        (this->*boost.grant)(value, skill->duration / 1000.0);
    }
}

void UnitBox2dObject::AddTouchingUnit(UnitBasic* other)
{
    // A repeated begin adds nothing, so a single removal is enough to forget the unit.
    if (std::find(m_touchingUnits.begin(), m_touchingUnits.end(), other) == m_touchingUnits.end())
        m_touchingUnits.push_back(other);
}

void UnitBox2dObject::RemoveTouchingUnit(UnitBasic* other)
{
    // Compares pointers without reading the unit; one that is not listed changes nothing.
    m_touchingUnits.erase(std::remove(m_touchingUnits.begin(), m_touchingUnits.end(), other), m_touchingUnits.end());
}
