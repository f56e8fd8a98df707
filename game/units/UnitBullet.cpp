/*
 * Builds, flies and lands the projectiles that units fire. The constructor copies the shooter's
 * id, side and rolled damage, picks look and flight kind by id, then creates the physics body and
 * pushes it off with one impulse. OnContact merely notes what was touched; the next Update applies
 * it in ProcessHit and then lets Fly steer a shot that is still alive. The flight kind decides how
 * a shot ends: at first touch, after a bounce and fade, or in a timed blast. A fade tween doubles
 * as the life timer, so a shot that touches nothing ends too.
 */
#include "game/units/UnitBullet.h"

#include "engine/platform/system/VtRand.h"
#include "engine/scene/Box2dBodyData.h"
#include "engine/sprite/VtSpriteNAnimation.h"
#include "game/battle/Scene.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/EnemyCostume.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/PhysicsScale.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateCommon.h"

#include <box2d/box2d.h>

#include <cmath>

namespace {

constexpr float kGravity = 19.6f;
constexpr int kHeroId = 30;
constexpr float kBoxWidth = 10.0f;
constexpr float kBoxHeight = 5.0f;
constexpr float kBlockSide = 30.0f;
constexpr float kBlockDensity = 10.0f;
constexpr float kBlockFriction = 30.0f;
constexpr float kBlockRestitution = 0.18f;
constexpr float kStraightSpeed = 15.0f;
constexpr float kStraightDrop = 5.0f;
// Metres ahead of the centre where the rebound impulse acts; the offset is what sets the shot
// tumbling.
constexpr float kBounceLead = 0.1f;

// Gives first up to first + count - 1 for nonnegative random numbers, so RandomOf(2, 2) is 2 or 3.
// The count must not be zero.
int RandomOf(int first, int count)
{
    return first + VtRand_Next() % count;
}

} // namespace

// How a shooter id's projectile looks and flies.
struct UnitBullet::Look {
    int flightKind = kPlain;
    int drawIndex = 0;
    // Decides whether drawIndex counts symbols or animations of the sheet.
    bool symbol = false;
    bool circle = false;
    float friction = 1.0f;
    // Gives the body a heavy square box and starts the fuse. It has to go together with
    // kTimedBlast, because Fly compares the clock with the fuse time that this flag sets.
    bool block = false;
    // Offset in pixels from the shooter's centre, turned with the shooter's body. Y grows
    // downward, so -35 starts the shot above the centre.
    float shiftX = 0.0f;
    float shiftY = 0.0f;
    bool costume = false;
};

namespace {

// The braced lists fill Look in the order its fields are declared, so a field added in the middle
// would shift the values of every list here. An id without a case keeps the defaults, and Launch
// gives it no impulse either.
UnitBullet::Look LookOf(int id)
{
    UnitBullet::Look look;
    switch (id) {
    case 0:
        look = {UnitBullet::kBouncing, 347, true, true, 1.0f, false, 0.0f, -35.0f, false};
        break;
    case 4:
        look = {UnitBullet::kPlain, 144, false, true, 1.0f, false, 0.0f, -35.0f, false};
        break;
    case 5:
        look = {UnitBullet::kStraight, 146, false, true, 0.2f, false, 0.0f, 0.0f, false};
        break;
    case 6:
        look = {UnitBullet::kHoming, 147, false, false, 1.0f, false, 0.0f, -35.0f, false};
        break;
    case 9:
        look = {UnitBullet::kArrow, 148, false, false, 1.0f, false, 0.0f, 0.0f, false};
        break;
    case 10:
        look = {UnitBullet::kTimedBlast, 149, false, false, 1.0f, true, 0.0f, 0.0f, false};
        break;
    case 16:
        look = {UnitBullet::kArrow, 150, false, false, 1.0f, false, 0.0f, -35.0f, true};
        break;
    case 17:
        look = {UnitBullet::kBouncing, 153, false, true, 2.0f, false, -7.0f, 0.0f, true};
        break;
    case 18:
        look = {UnitBullet::kHoming, 152, false, false, 1.0f, false, -25.0f, -35.0f, true};
        break;
    case 19:
        look = {UnitBullet::kPlain, 151, false, false, 1.0f, false, 0.0f, 0.0f, false};
        break;
    case 21:
        look = {UnitBullet::kArrow, 155, false, false, 1.0f, false, 0.0f, 0.0f, true};
        break;
    case 22:
        look = {UnitBullet::kTimedBlast, 154, false, false, 1.0f, true, 0.0f, 0.0f, true};
        break;
    case kHeroId:
        look = {UnitBullet::kArrow,
                UserDataManager::GetInstance()->GetHeroShotSymbol(),
                true,
                false,
                1.0f,
                false,
                0.0f,
                -15.0f,
                false};
        break;
    default:
        break;
    }
    return look;
}

// Shooters whose projectile shows the weapon (item kind 5) they wear.
bool CarriesWeaponLook(int id)
{
    // None of these ids sets the costume flag in LookOf, so the weapon's look and the enemy
    // costume never compete for one shot.
    return id == 4 || id == 5 || id == 6 || id == 9 || id == 10;
}

// Returns -1 for silence. Ids 18 and 22 have a look of their own but start without a sound.
int LaunchSoundOf(int id)
{
    switch (id) {
    case 0:
    case 4:
        return 5;
    case 5:
        return 8;
    case 6:
        return 7;
    case 9:
        return 10;
    case 10:
        return 12;
    case 16:
        return 18;
    case 17:
        return 21;
    case 19:
        return 19;
    case 21:
        return 23;
    case kHeroId:
        return 28;
    default:
        return -1;
    }
}

// The hit effect of set 164 by shooter id, or -1.
int HitEffectOf(int id)
{
    switch (id) {
    case 0:
        return VtRand_Next() % 4;
    case 4:
    case 5:
        return RandomOf(0, 2);
    case 6:
    case 9:
    case kHeroId:
        return RandomOf(2, 2);
    case 10:
        return 4;
    case 16:
        return 11;
    case 17:
        return RandomOf(5, 2);
    case 18:
        return 9;
    case 19:
    case 21:
        return RandomOf(7, 2);
    case 22:
        return 10;
    default:
        return -1;
    }
}

// The knock-back strength of a hit unit by its id; 0 for none, -1 when it withdraws the request.
float KnockbackOf(int id)
{
    switch (id) {
    case 13:
    case 14:
    case 16:
    case 17:
    case 19:
    case 20:
    case 21:
        return 0.5f;
    case 12:
    case 18:
        return 1.0f;
    case 15:
    case 22:
    case 23:
        // Makes ShowHit leave before it sets the pending flag, whereas 0 still sets that flag but
        // starts no movement.
        return -1.0f;
    default:
        return 0.0f;
    }
}

} // namespace

// The steps build on each other: side and direction come first because body kind and impulse
// depend on them, and the flight kind is set before Launch, which may replace it.
UnitBullet::UnitBullet(Scene* scene, SpriteDataManager* sprite, UnitCharacter* shooter, float dx, float dy,
                       UnitBasic* target, int mode, float factor)
    : UnitBox2dObject(scene, sprite)
{
    SetEnemy(shooter->IsEnemy() ? 1 : 0);
    m_shooterId = shooter->GetId();
    LoadStats(GameDataTable::GetInstance()->FindCharacter(m_shooterId), shooter->GetLevel());
    // The damage is rolled at firing time, not on impact, so later changes to the shooter do not
    // alter this shot. Launch may roll it again or scale it.
    m_damage = static_cast<float>(shooter->CalculateDamage(nullptr, 0, &m_critical));
    m_lift = static_cast<float>(shooter->GetHeightOffset());
    SetDirection(shooter->GetDirection());
    // The serial is kept instead of a pointer, since the shooter may be gone by the time the shot
    // lands.
    m_shooterSerial = shooter->GetSerial();

    const Look look = LookOf(m_shooterId);
    m_flightKind = look.flightKind;
    ChooseLook(shooter, look);
    const b2Body* from = shooter->GetPhysicsBody();
    const double centreX = from ? from->GetPosition().x * kPixelsPerMetre : 0.0;
    const double centreY = from ? from->GetPosition().y * kPixelsPerMetre : 0.0;
    double shiftX = look.shiftX;
    double shiftY = look.shiftY;
    // In pet form the hero fires from the pet's own offset, with x negated, instead of the offset
    // in the table.
    if (m_shooterId == kHeroId && shooter->IsPetForm()) {
        shiftX = -shooter->GetProjectileOffset().x;
        shiftY = shooter->GetProjectileOffset().y;
    }
    // Rotates the offset about the shooter's centre, so the muzzle follows a tilted body. A
    // shooter without a body starts the shot from the world origin.
    const VtPoint start =
        StateCommon::RotatePoint(centreX, centreY, centreX + shiftX, centreY + shiftY, from ? from->GetAngle() : 0.0f);
    const int kind = IsEnemy() ? UNIT_KIND_ENEMY_SHOT : UNIT_KIND_ALLY_SHOT;
    const auto x = static_cast<float>(start.x);
    const auto y = static_cast<float>(start.y);
    // The ordinary body is almost weightless, so it hardly pushes what it strikes. Launch
    // multiplies its impulses by the mass, which makes the speed independent of this density.
    const bool created =
        look.block
            ? CreateBody(false, kind, x, y, kBlockSide, kBlockSide, kBlockDensity, kBlockFriction, kBlockRestitution)
            : CreateBody(look.circle, kind, x, y, kBoxWidth, kBoxHeight, 0.0001f, look.friction, 0.0f);
    if (look.block)
        m_blastTime = TimeManager::Now() + kFuseSeconds;
    // Launch uses the body without a test, so it must not run when the creation failed.
    if (created)
        Launch(shooter, dx, dy, target, mode, factor);
    // X is the opacity and stays at 1, while Y runs from 1 to 0 as a clock; Update ends the shot
    // when Y reaches 0.
    m_fadeTween.Start(1.0f, 1.0f, 1.0f, 0.0f, static_cast<float>(kLifeSeconds), 0);
    // Turns on Box2D's continuous collision against moving bodies, without which a fast small shot
    // could jump over a target between two steps.
    if (b2Body* body = GetPhysicsBody())
        body->SetBullet(true);
    m_launchTime = TimeManager::Now();
    PlayLaunchSound();
}

// Sets the table's look first, so a missing weapon, costume or sheet leaves something valid to
// draw.
void UnitBullet::ChooseLook(const UnitCharacter* shooter, const Look& look)
{
    SetSprite(look.symbol ? kDrawSymbol : kDrawAnimation, look.drawIndex);
    if (CarriesWeaponLook(m_shooterId)) {
        WearWeaponLook(shooter);
        return;
    }
    if (!look.costume)
        return;
    const EnemyCostume* costume = GameDataTable::GetInstance()->FindEnemyCostume(m_shooterId, shooter->GetLevel());
    SpriteDataManager* costumes = SpriteDataManagerAtlas::GetInstance()->Get(kSheetEnemyCostume);
    if (costume && costume->secondSymbol >= 0 && costumes) {
        SetSprite(kDrawSymbol, costume->secondSymbol);
        // The index chosen above belongs to this sheet, so both must change together; Draw prefers
        // m_look to the shot's own sprite.
        m_look = costumes;
    }
}

void UnitBullet::WearWeaponLook(const UnitCharacter* shooter)
{
    const CharacterProperty* stats = shooter->GetStats();
    const ItemData* weapon = stats ? stats->equipment[kWeaponKind] : nullptr;
    if (!weapon)
        return;
    SpriteDataManager* items = SpriteDataManagerAtlas::GetInstance()->Get(kSheetCostume);
    // Without the weapon's symbol the shot keeps its own look.
    if (!items || !items->GetSymbol(weapon->costumeSymbol))
        return;
    SetSprite(kDrawSymbol, weapon->costumeSymbol);
    m_look = items;
}

// Replaces the damage rolled in the constructor with a roll in the calculation's other mode.
void UnitBullet::RerollLong(UnitCharacter* shooter)
{
    m_damage = static_cast<float>(shooter->CalculateDamage(nullptr, 1, &m_critical));
}

// Each impulse carries the factor m, which cancels out as Box2D divides by the mass. Id 0 gets 8 m
// and -0.1 g m, so it leaves at 8 m/s forward and 1.96 m/s upward. Negative y is up.
void UnitBullet::Launch(UnitCharacter* shooter, float dx, float dy, const UnitBasic* target, int mode, float factor)
{
    b2Body* body = GetPhysicsBody();
    const float m = body->GetMass();
    const float g = kGravity;
    const float side = IsEnemy() ? -1.0f : 1.0f;
    const float mirror = GetDirection() == 1 ? 1.0f : -1.0f;
    b2Vec2 impulse(0.0f, 0.0f);
    float spin = 0.0f;
    b2Vec2 aim(0.0f, 0.0f);
    // Metres from the shot to the target. Without a target it stays zero, and the shots that rely
    // on it, id 19 and the hero's mode 0, get no push.
    if (target && target->GetBody() && target->GetBody()->GetBody())
        aim = target->GetBody()->GetBody()->GetPosition() - body->GetPosition();
    switch (m_shooterId) {
    case 0:
        spin = 6.0f;
        impulse.Set(8.0f * m * mirror, -0.1f * g * m);
        RerollLong(shooter);
        break;
    case 4:
        if (mode == 1 || mode == 2) {
            // In these modes the shot passes the ground and ends with the first unit it hits. Mode
            // 2 flies flatter and farther, at 1.96 m/s forward and 6.86 up against 0.98 and 7.84
            // in mode 1.
            m_flightKind = kSpent;
            RerollLong(shooter);
            impulse = mode == 2 ? b2Vec2(0.1f * g * m, -0.35f * g * m) : b2Vec2(0.05f * g * m, -0.4f * g * m);
            impulse.x *= mirror;
            spin = 3.0f * m;
        } else {
            impulse.Set(1.3f * dx * m * mirror, -0.35f * g * m + dy * m);
            spin = 6.0f * m;
        }
        break;
    case 6:
    case 18:
        if (mode >= 1) {
            // Switches homing off, so the arc alone has to cover the distance. An attackRange of
            // 320 gives v = 6; mode 1 flies at 6 m/s and mode 2 at 6 + 6 / 4.5, about 7.3.
            m_flightKind = kArrow;
            RerollLong(shooter);
            const float v = 0.6f * static_cast<float>(GetStats()->attackRange / 32);
            impulse.Set((v + v / 4.5f * static_cast<float>(mode - 1)) * side * m, -0.65f * g * m);
        } else {
            // A steep throw with little forward speed; Home turns it toward a target once it
            // falls.
            impulse.Set(side * m, -0.7f * g * m);
        }
        break;
    case 9:
        impulse.Set(0.3f * g * m * dx * mirror, 0.3f * g * m * dy);
        break;
    case 10:
        impulse.Set(3.0f * m * mirror, 0.0f);
        break;
    case 16:
        impulse.Set(-1.3f * dx * m, -0.35f * g * m + dy * m);
        break;
    case 17:
        spin = -6.0f;
        impulse.Set(-dx * m, -0.2f * g * m);
        break;
    case 19:
        // The absolute value sends this shot to the left even if the target stands on the right.
        impulse.Set(-std::fabs(0.3f * g * m * aim.x), 0.3f * g * m * aim.y);
        break;
    case 21:
        impulse.Set(-0.3f * g * m * dx, 0.3f * g * m * dy);
        break;
    case 22:
        impulse.Set(-3.0f * m, 0.0f);
        break;
    case kHeroId:
        if (mode == 0) {
            // Marks the shot that may knock an enemy back in ShowHit; the thrown modes below leave
            // the mark unset.
            m_aimed = true;
            impulse.Set(0.3f * g * m * aim.x, 0.3f * g * m * aim.y);
        } else {
            static const float kPush[3][2] = {{0.8f, 0.4f}, {0.95f, 0.5f}, {1.1f, 0.6f}};
            // Modes 1 to 3 pick rows 0 to 2 and mode 4 starts over at row 0; a negative mode would
            // index before the table. Only in these modes does factor raise the damage.
            const float* push = kPush[(mode - 1) % 3];
            m_damage *= factor;
            impulse.Set(push[0] * dx * m * mirror, -push[1] * g * m + dy * m);
        }
        break;
    default:
        break;
    }
    // Box2D lets two fixtures touch when each one's category is in the other's mask, so these
    // shots need their bits matched by the units they should reach.
    if (m_shooterId == 19 || m_shooterId == kHeroId) {
        b2Filter filter = body->GetFixtureList()->GetFilterData();
        filter.categoryBits = m_shooterId == 19 ? 0x10 : 0x4;
        filter.maskBits = m_shooterId == 19 ? 0x42 : 0x88;
        body->GetFixtureList()->SetFilterData(filter);
    }
    body->SetAngularVelocity(body->GetAngularVelocity() + spin);
    // Acts on the centre of mass and so adds no spin; the turning comes from the line above.
    body->ApplyLinearImpulse(impulse, body->GetWorldCenter(), true);
}

void UnitBullet::PlayLaunchSound() const
{
    const int sound = LaunchSoundOf(m_shooterId);
    if (sound >= 0)
        SoundManager::GetInstance()->PlaySound(sound);
}

// Records the first touch and leaves the effects to Update, as Box2D does not allow bodies to be
// changed during a contact callback. Until Update has run, later touches are ignored, so one step
// yields at most one hit. Timed blasts ignore contacts altogether.
void UnitBullet::OnContact(UnitBasic* other, bool begin, bool /*bySensor*/)
{
    if (!IsAlive() || m_hitTarget || m_hitGround || m_flightKind == kTimedBlast)
        return;
    // A null unit stands for the ground. Straight, bouncing and spent shots fly on, the other
    // kinds end there.
    if (!other) {
        if (m_flightKind != kStraight && m_flightKind != kBouncing && m_flightKind != kSpent)
            m_hitGround = true;
        return;
    }
    if (begin && m_hitsLeft > 0)
        m_hitTarget = other;
}

int UnitBullet::Update()
{
    // Hits come before steering, so a shot that ended on impact is not moved again.
    ProcessHit();
    if (!IsAlive())
        return 0;
    Fly();
    if (!IsAlive())
        return 0;
    m_fadeTween.Update();
    if (m_fadeTween.GetY() <= 0.0f)
        SetAlive(false);
    return 0;
}

void UnitBullet::ProcessHit()
{
    if (m_hitGround) {
        SetAlive(false);
        return;
    }
    if (!m_hitTarget)
        return;
    // Plain, arrow and homing shots end here, but the rest of the method still runs and deals
    // their damage.
    if (m_flightKind != kStraight && m_flightKind != kBouncing && m_flightKind != kSpent)
        SetAlive(false);
    UnitBasic* target = m_hitTarget;
    // Cleared so that OnContact can record another touch.
    m_hitTarget = nullptr;
    auto* hit = dynamic_cast<UnitBox2dObject*>(target);
    if (hit && m_shooterId == kHeroId) {
        // The hero's shot names no attacker and uses its own hit kind, which lets DamageOf add the
        // bonus against objects.
        hit->TakeHit(Hit{m_damage, m_critical, nullptr, HitKind::kHeroShot}, true);
        auto* character = dynamic_cast<UnitCharacter*>(target);
        if (character && !(target->GetKind() & UNIT_KIND_SPILLING_OBJECT))
            character->AddHitMark();
    } else if (hit) {
        hit->TakeHit(Hit{m_damage, m_critical, ShooterAsAttacker(), HitKind::kShot}, true);
    }
    // Must drop before Fly runs: while hits remain, Fly rewrites a straight shot's velocity and
    // would undo the rebound.
    --m_hitsLeft;
    if (m_flightKind == kSpent)
        SetAlive(false);
    else if (m_flightKind == kStraight || m_flightKind == kBouncing)
        BounceOff();
    ShowHit(target);
    PlayHitSound();
}

UnitBasic* UnitBullet::ShooterAsAttacker() const
{
    // An enemy's shooter is looked up afresh on impact, so that the hero's reflection can strike
    // it; an ally's shot reports none.
    return IsEnemy() ? GetParentsScene()->FindUnitBySerial(true, m_shooterSerial) : nullptr;
}

void UnitBullet::BounceOff()
{
    b2Body* body = GetPhysicsBody();
    if (!body)
        return;
    b2Filter none = body->GetFixtureList()->GetFilterData();
    // An empty category and mask let the shot fall through everything while it fades.
    none.categoryBits = 0;
    none.maskBits = 0;
    body->GetFixtureList()->SetFilterData(none);
    // Needed before the impulse, because a body with fixed rotation would not start to spin.
    body->SetFixedRotation(false);
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    // The old speed is cleared, so this alone sets the rebound: half of 19.6 gives 9.8 m/s up, and
    // a fifth of that, 1.96 m/s, goes backward.
    const float up = -0.5f * kGravity * body->GetMass();
    const float ahead = GetDirection() == 1 ? 1.0f : -1.0f;
    const b2Vec2 point = body->GetWorldCenter() + b2Vec2(kBounceLead * ahead, 0.0f);
    body->ApplyLinearImpulse(b2Vec2(-ahead * 0.2f * std::fabs(up), up), point, true);
    // Restarts the tween with X falling too, so the shot now fades visibly and ends when the
    // shorter time is up.
    m_fadeTween.Start(1.0f, 1.0f, 0.0f, 0.0f, static_cast<float>(kBounceFadeSeconds), 0);
}

void UnitBullet::ShowHit(UnitBasic* target)
{
    auto* hit = dynamic_cast<UnitBox2dObject*>(target);
    const int effect = HitEffectOf(m_shooterId);
    if (hit && effect >= 0)
        hit->AddEffect(kSheetAttackEffect, effect, m_shooterId == 0 ? 0 : GetDirection());
    auto* character = dynamic_cast<UnitCharacter*>(target);
    // Knock-back is kept for the hero's aimed shots on living enemies. ProcessHit has already
    // dealt the damage, so the HP read here is what the hit left.
    if (m_shooterId != kHeroId || !character || character->GetHp() <= 0 || !m_aimed || !character->IsEnemy())
        return;
    const float strength = KnockbackOf(character->GetId());
    if (strength < 0.0f)
        return;
    character->SetKnockbackPending(true);
    if (strength > 0.0f)
        character->StartKnockback(strength);
}

// Ids 19 and 21 land without a sound. Timed blasts do not come here, as they take no contacts, and
// sound in Explode instead.
void UnitBullet::PlayHitSound() const
{
    SoundManager* sound = SoundManager::GetInstance();
    switch (m_shooterId) {
    case kHeroId:
        sound->PlaySound(m_critical ? kSoundCriticalShot : RandomOf(kSoundFirstShot, 2));
        break;
    case 0:
    case 4:
    case 5:
    case 17:
        sound->PlaySound(kSoundHit);
        break;
    case 6:
    case 9:
        sound->PlaySound(RandomOf(kSoundFirstShot, 2));
        break;
    case 16:
        sound->PlaySound(kSoundUnit16Shot);
        break;
    case 18:
        sound->PlaySound(kSoundUnit18Shot);
        break;
    default:
        break;
    }
}

void UnitBullet::Fly()
{
    b2Body* body = GetPhysicsBody();
    if (!body)
        return;
    const b2Vec2 velocity = body->GetLinearVelocity();
    switch (m_flightKind) {
    case kArrow:
    case kHoming:
        // Turns the shot to point along its path, so it tips over as the arc bends down.
        body->SetTransform(body->GetPosition(), std::atan2(velocity.y, velocity.x));
        if (m_flightKind == kHoming)
            Home();
        break;
    case kStraight:
        if (m_hitsLeft > 0) {
            const float facing = GetDirection() == 1 ? 1.0f : -1.0f;
            // Set again on each update, so gravity cannot bend the path; 5 down for 15 forward is
            // a slope of about 18 degrees.
            body->SetLinearVelocity(b2Vec2(kStraightSpeed * facing, kStraightDrop));
            body->SetTransform(body->GetPosition(), std::atan2(kStraightDrop, kStraightSpeed));
        }
        break;
    case kTimedBlast:
        // Explode moves m_blastTime to the present, so without the m_exploded test the blast would
        // go off again on the next update.
        if (TimeManager::Now() > m_blastTime && !m_exploded)
            Explode();
        break;
    default:
        break;
    }
}

void UnitBullet::Home()
{
    b2Body* body = GetPhysicsBody();
    // Positive y is downward, so the shot waits until it falls. m_split limits the steering to one
    // push; if no target is found it stays unset and the search repeats on the next update.
    if (body->GetLinearVelocity().y <= 0.0f || m_split)
        return;
    const UnitBasic* target = GetParentsScene()->FindNearestTarget(this);
    if (!target)
        return;
    m_split = true;
    const VtPoint there = target->GetPosition();
    const b2Vec2 to(static_cast<float>(there.x / kPixelsPerMetre), static_cast<float>(there.y / kPixelsPerMetre));
    // The push grows with the distance: g / 3 adds about 6.5 m/s per metre, so a target 3 metres
    // away adds 19.6 m/s.
    body->ApplyLinearImpulse(body->GetMass() * kGravity / 3.0f * (to - body->GetPosition()), body->GetWorldCenter(),
                             true);
}

void UnitBullet::Explode()
{
    m_exploded = true;
    // From here on the fuse time serves as the start of the blast animation in DrawExplosion.
    m_blastTime = TimeManager::Now();
    b2Body* body = GetPhysicsBody();
    const double radius = GetStats()->attackReach / 32;
    GetParentsScene()->SplashDamage(this, body->GetPosition().x, body->GetPosition().y, radius);
    // Takes the body out of the simulation but keeps its position, which Draw still needs for the
    // explosion.
    body->SetEnabled(false);
    SoundManager::GetInstance()->PlaySound(kSoundBlast);
}

void UnitBullet::Draw()
{
    const b2Body* body = GetPhysicsBody();
    if (!IsAlive() || !body)
        return;
    const double x = body->GetPosition().x * kPixelsPerMetre;
    const double y = body->GetPosition().y * kPixelsPerMetre;
    if (m_exploded) {
        DrawExplosion(x, y);
        return;
    }
    SpriteDataManager* sprite = m_look ? m_look : GetSprite();
    if (!sprite)
        return;
    double angle = body->GetAngle() * StateCommon::kDegreesPerRadian;
    // A shot flying straight left has a body angle of 180 degrees; another 180 brings its picture
    // back to level.
    if (GetDirection() != 1)
        angle += 180.0;
    // X of the tween is the opacity: 1 in flight, falling to 0 after a rebound.
    const float alpha = m_fadeTween.GetX();
    if (GetDrawMode() == kDrawSymbol)
        sprite->DrawSymbol(GetDrawIndex(), x, y + m_lift, 0.0, 0.0, angle, alpha, 0);
    else
        sprite->DrawAnimation(GetDrawIndex(), TimeManager::Now() - m_launchTime, 0.0, x, y + m_lift, 0.0, 0.0, angle,
                              1.0, 1.0, alpha, GetDirection());
}

// Also ends the shot: when the animation has run out, or cannot be found, the alive flag is
// cleared here and not in Update.
void UnitBullet::DrawExplosion(double x, double y)
{
    SpriteDataManager* effects = SpriteDataManagerAtlas::GetInstance()->Get(kSheetAttackEffect);
    const int animation = m_shooterId == 10 ? 4 : (m_shooterId == 18 ? 9 : 10);
    const VtSpriteNAnimation* record = effects ? effects->GetAnimation(animation) : nullptr;
    const double elapsed = TimeManager::Now() - m_blastTime;
    // The elapsed time is in seconds and the record's duration in milliseconds, hence the factor
    // 1000.
    if (!record || elapsed * 1000.0 > record->totalDuration) {
        m_exploded = false;
        SetAlive(false);
        return;
    }
    effects->DrawAnimation(animation, elapsed, 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0);
}
