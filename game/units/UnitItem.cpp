/*
 * A dropped item that lies in the battle as a physics body, carrying either an amount of blue or
 * an ItemData. The constructor fills it and throws it away from its dropper; Update then makes it
 * blink, lets a pet's magnet pull it and ends it after 25 seconds. OnContact only marks a touch,
 * the next Update turns that into Collect, and RunPickup plays the rise and fade before the item
 * stops being alive. Draw reads the two tweens that these steps move.
 */
#include "game/units/UnitItem.h"

#include "engine/platform/system/VtRand.h"
#include "engine/scene/Box2dBodyData.h"
#include "game/battle/SceneGame.h"
#include "game/foundation/maps/MapObject.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/PhysicsScale.h"
#include "game/units/SelectedPetRecord.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"

#include <algorithm>
#include <box2d/box2d.h>

#include <cmath>

namespace {

constexpr float kGravity = 19.6f;
constexpr float kSize = 15.0f;
constexpr float kStartAbove = 20.0f;
constexpr float kSpillLift = 1.57f;
// Items of droppers this near the enemy base (metres) or behind it are thrown back.
constexpr float kBaseMargin = 3.0f;
constexpr float kMagnetForce = 5.0f;
constexpr float kMagnetSpeed = 5.0f;
constexpr int kBlueAnimation = 4;

// The bound has to be above 0. The result runs from 0 to bound - 1.
int RandomBelow(int bound)
{
    return static_cast<int>(VtRand_Next() % static_cast<unsigned>(bound));
}

int ItemAnimation(int grade)
{
    switch (grade) {
    case 3:
        return 7;
    case 2:
        return 6;
    default:
        return 5;
    }
}

// Gives null while the map has no enemy base or the base has no body; Throw then keeps its
// ordinary throw.
const b2Body* EnemyBaseBody()
{
    const MapObject* base = StageMapData::GetInstance()->GetEnemyBase();
    if (!base || !base->unit || !base->unit->GetBody())
        return nullptr;
    return base->unit->GetBody()->GetBody();
}

} // namespace

// Without a body the item is dead from the start, and nothing after that may rely on one. Grade 0
// makes it a blue drop and any other grade an ItemData, in which case the amount is not stored.
// The amount is scaled by the reward factor and rounded up: 10 times 1.25 gives 13.
UnitItem::UnitItem(Scene* scene, UnitBox2dObject* dropper, int blue, int grade, int parameter1, int parameter2)
    : UnitBox2dObject(scene, SpriteDataManagerAtlas::GetInstance()->Get(kSheetInGameUi))
{
    const VtPoint from = dropper ? dropper->GetPosition() : VtPoint{};
    if (!CreateBody(false, UNIT_KIND_ITEM, static_cast<float>(from.x), static_cast<float>(from.y) - kStartAbove, kSize,
                    kSize, 1.0f, 5.0f, 0.3f)) {
        SetAlive(false);
        return;
    }
    int amount = blue;
    if (amount > 0)
        amount =
            static_cast<int>(std::ceil(static_cast<float>(amount) * StageMapData::GetInstance()->GetRewardFactor()));
    Throw(dropper, blue > 0 && parameter1 == -1 && parameter2 == -1);
    if (grade == 0) {
        m_blue = amount;
        SetSprite(kDrawAnimation, kBlueAnimation);
    } else {
        FillWithItem(grade, parameter1, parameter2);
        if (!IsAlive())
            return;
    }
    m_spawnTime = TimeManager::Now();
    m_visible = true;
    // A random shift of under a second in the animation clock keeps items dropped together from
    // moving in step.
    m_blinkPhase = static_cast<float>(RandomBelow(1000)) / 1000.0f;
    m_fadeTween.SetCurrent(1.0, 1.0);
}

UnitItem::~UnitItem() = default;

// The impulses are the mass times a speed, so an item's weight does not change how fast it leaves.
// The ordinary throw rises at 19.6 * 0.35 = 6.86 metres a second. The impulse acts beside the
// body's position, which also makes the item spin: by a metre for a spin of 1, by 2 centimetres
// for 50, so larger numbers turn it less.
void UnitItem::Throw(UnitBox2dObject* dropper, bool spilled)
{
    b2Body* body = GetPhysicsBody();
    const b2Vec2 place = body->GetPosition();
    const auto spin = static_cast<float>(1 + RandomBelow(50));
    const float side = RandomBelow(2) == 0 ? -1.0f : 1.0f;
    const b2Vec2 point(place.x + side / spin, place.y + 1.0f / spin);
    const float mass = body->GetMass();
    float up = 0.0f;
    float push = 0.0f;
    // Spilled blue flies higher and only to the left, at 1 to just under 7 metres a second, and
    // starts 1.57 metres further up.
    if (spilled) {
        up = mass * kGravity * (0.4f + static_cast<float>(RandomBelow(450)) / 1000.0f);
        push = -mass * (1.0f + static_cast<float>(RandomBelow(6000)) / 1000.0f);
        body->SetTransform(b2Vec2(place.x, place.y - kSpillLift), 0.0f);
    } else {
        up = mass * kGravity * 0.35f;
        // The sideways part is at most 99 / 350, about 0.28 of the upward one, to either side.
        const float share = static_cast<float>(RandomBelow(100)) / 350.0f;
        push = up * share * (RandomBelow(2) == 1 ? 1.0f : -1.0f);
        const b2Body* base = EnemyBaseBody();
        const b2Body* from = dropper ? dropper->GetPhysicsBody() : nullptr;
        // With the base at x = 50, a dropper beyond 47 has its item thrown to the left, away from
        // the base. The push is negative here whatever the random part gives.
        if (base && from && base->GetPosition().x - kBaseMargin < from->GetPosition().x) {
            up = mass * kGravity * 0.5f;
            push = -(up * mass + static_cast<float>(RandomBelow(100)) / 1000.0f);
        }
    }
    // World y points down, so the upward part is negated.
    body->ApplyLinearImpulse(b2Vec2(push, -up), point, true);
}

// When no item can be made, the body is switched off and the item is dead; the constructor checks
// for this and stops. The animation follows the grade of the finished item, not the one asked for.
void UnitItem::FillWithItem(int grade, int parameter1, int parameter2)
{
    UserDataManager::GetInstance()->CountDroppedItem();
    m_item = std::make_unique<ItemData>();
    if (!ItemPropertyManager::GetInstance()->MakeRandomItem(m_item.get(), grade, parameter1, parameter2)) {
        m_item.reset();
        GetPhysicsBody()->SetEnabled(false);
        SetAlive(false);
        return;
    }
    SetSprite(kDrawAnimation, ItemAnimation(m_item->grade));
}

int UnitItem::Update()
{
    if (!IsAlive())
        return 0;
    if (!m_collected) {
        // An item that runs out in this very call is neither pulled nor collected.
        if (!Blink())
            return 0;
        PullToHero();
        if (m_touchState == 1) {
            m_touchState = 2;
            Collect();
        }
    } else {
        RunPickup();
    }
    return 0;
}

// The blinking gets faster with age, in milliseconds: hidden for the last 199 of each 1000 from 10
// seconds, then for about half of each 600 and of each 300. At 12900 the remainder is 900, so the
// item is hidden. The result is false once the 25 seconds are over.
bool UnitItem::Blink()
{
    const auto age = static_cast<int64_t>((TimeManager::Now() - m_spawnTime) * 1000.0);
    if (age < 10000)
        m_visible = true;
    else if (age < 15000)
        m_visible = age % 1000 <= 800;
    else if (age < 20000)
        m_visible = age % 600 <= 300;
    else if (age < 25000)
        m_visible = age % 300 <= 150;
    else
        SetAlive(false);
    return IsAlive();
}

// The distance counts whole metres only, so near items count as nearer than they are.
void UnitItem::PullToHero()
{
    const SceneGame* battle = GetBattleScene();
    const UnitCharacter* hero = battle ? battle->GetHero() : nullptr;
    if (!hero || !hero->HasPetAbility(kMagnetAbility))
        return;
    const CharacterProperty* pet = SelectedPetRecord();
    const b2Body* heroBody = hero->GetPhysicsBody();
    b2Body* body = GetPhysicsBody();
    if (!pet || !heroBody || !body)
        return;
    // Offsets of 3.8 and 0.9 metres count as 3 and 0. The distance is then turned into pixels to
    // compare with magnetRange.
    const float dx = std::trunc(body->GetPosition().x - heroBody->GetPosition().x);
    const float dy = std::trunc(body->GetPosition().y - heroBody->GetPosition().y);
    const double distance = std::sqrt(dx * dx + dy * dy) * kPixelsPerMetre;
    if (distance >= pet->magnetRange)
        return;
    b2Vec2 velocity = body->GetLinearVelocity();
    // The pull is sideways only and always towards the hero. The limit of 5 applies just to speed
    // in that direction, so an item still flying away is slowed by the force alone.
    if (heroBody->GetPosition().x <= body->GetPosition().x) {
        body->ApplyForce(b2Vec2(-kMagnetForce, 0.0f), body->GetPosition(), true);
        velocity.x = std::max(velocity.x, -kMagnetSpeed);
    } else {
        body->ApplyForce(b2Vec2(kMagnetForce, 0.0f), body->GetPosition(), true);
        velocity.x = std::min(velocity.x, kMagnetSpeed);
    }
    body->SetLinearVelocity(velocity);
}

void UnitItem::Collect()
{
    if (m_collected)
        return;
    // The battle is given a plain pointer, while m_item goes on owning the item. For a blue drop
    // that pointer is null and the amount counts.
    if (SceneGame* battle = GetBattleScene())
        battle->CollectDrop(m_item.get(), m_blue);
    SoundManager* sound = SoundManager::GetInstance();
    const int soundId = m_item ? kSoundItemPickup : kSoundBlueLeafPickup;
    sound->StopSound(soundId);
    sound->PlaySound(soundId);
    m_pickupPhase = kRising;
    m_collected = true;
    // A disabled body no longer collides or falls but keeps its position, which Draw still needs
    // for the pickup animation.
    if (b2Body* body = GetPhysicsBody())
        body->SetEnabled(false);
    m_riseTween.Start(0.0f, 0.0f, 0.0f, -75.0f, 0.75f, 1);
}

// Moves through its phases in order: a rise of 75 pixels in 0.75 seconds, then 0.35 seconds in
// which the item swells to 1.35 times its size while its opacity drops to 0. Only after that is it
// no longer alive.
void UnitItem::RunPickup()
{
    if (m_pickupPhase == kRising) {
        m_riseTween.Update();
        if (!m_riseTween.IsActive()) {
            m_pickupPhase = kVanishing;
            m_fadeTween.Start(1.0f, 1.0f, 1.35f, 0.0f, 0.35f, 0);
        }
    } else if (m_pickupPhase == kVanishing) {
        m_fadeTween.Update();
        if (!m_fadeTween.IsActive()) {
            m_pickupPhase = kDone;
            SetAlive(false);
        }
    }
}

// Collecting waits for Update because Box2D does not allow a body to be disabled during its
// contact callbacks. The touch state goes from 0 to 1 here and to 2 in Update, so later contacts
// have no effect.
void UnitItem::OnContact(UnitBasic* other, bool begin, bool /*bySensor*/)
{
    if (IsAlive() && m_touchState == 0 && begin && other)
        m_touchState = 1;
}

void UnitItem::Draw()
{
    const b2Body* body = GetPhysicsBody();
    SpriteDataManager* sprite = GetSprite();
    if (!IsAlive() || !m_visible || !body || !sprite)
        return;
    // The fade tween's x is the size and its y the opacity; both stay at 1 until the pickup fade
    // starts.
    const double scale = m_fadeTween.GetX();
    sprite->DrawAnimation(GetDrawIndex(), TimeManager::Now() + m_blinkPhase, 0.0,
                          body->GetPosition().x * kPixelsPerMetre,
                          body->GetPosition().y * kPixelsPerMetre + m_riseTween.GetY(), 0.0, 0.0,
                          body->GetAngle() * kDegreesPerRadian, scale, scale, m_fadeTween.GetY(), 0);
}
