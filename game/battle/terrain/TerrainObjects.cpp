// The terrain's map objects: the units made from the map's records, the two bases with
// their damage stages, debris and fires, and the captive army unit at the enemy base.
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/system/VtRand.h"
#include "engine/scene/Box2dWorld.h"
#include "engine/sprite/VtSpriteNAnimation.h"
#include "engine/sprite/VtSpriteNFrame.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/LevelUpRow.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/units/PhysicsScale.h"
#include "game/units/UnitKind.h"
#include "game/units/UnitTerrainNormalObject.h"

#include <algorithm>
#include <box2d/box2d.h>

#include <vector>

namespace {

// Animations on the army sheet come in groups of six per unit type, so the captive with number 3
// is drawn with animation 18.
constexpr int kRowsPerCharacter = 6;
constexpr int kSortedLayer = 3;

// Subtypes of game objects.
enum Subtype {
    // These numbers are compared with the subtype stored in the map's records, so they must keep
    // their values. MoveBases uses 0 and 1 for the two bases as well.
    kPlayerBase = 0,
    kEnemyBase = 1,
    kTerrainObject = 2,
    kOptionalTerrainObjectFirst = 3,
    kOptionalTerrainObjectLast = 5,
    kOptionalPropFirst = 6,
    kOptionalPropLast = 7,
    kLateTerrainObject = 8,
    kTutorialProp = 9,
};

// Bases: a box of this size, heavy and rough.
constexpr float kBaseWidth = 63.0f;
constexpr float kBaseHeight = 25.0f;
constexpr float kBaseDensity = 100.0f;
constexpr float kBaseFriction = 1000.0f;
constexpr int kDamageStages = 10;
constexpr int kEnemyBaseFrames = 20;
// A defence battle stands the enemy base here, out of play.
constexpr int32_t kDefenceEnemyBaseX = 3000;
constexpr int kBaseLevelUpRow = 0;
constexpr int kBaseUpgrade = 0;
// The enemy base is drawn this far right of its body.
constexpr double kEnemyBaseDrawShift = 50.0;

// Debris.
constexpr float kDebrisSide = 20.0f;
constexpr float kDebrisDensity = 100.0f;
constexpr float kDebrisFriction = 100.0f;
constexpr float kDebrisRestitution = 0.1f;
constexpr float kGravity = 19.6f;
constexpr float kFlySeconds = 1.5f;
constexpr float kFadeSeconds = 1.0f;
constexpr int kPlayerDust = 44;
constexpr int kEnemyDust = 45;

// Fires by damage stage, and where each burns on the enemy base.
constexpr int kFireEven = 42;
constexpr int kFireOdd = 41;
// Offset in pixels from the point where the enemy base is drawn, with negative dy upwards, and a
// head start in seconds.
struct Fire {
    double dx, dy, delay;
};
// FireCount takes the first entries of this list, so its order is the order in which fires appear,
// and its length must cover the highest count, 5. The steps of 0.18 s keep the flames from moving
// in unison.
constexpr Fire kFires[] = {{-24, -136, 0.0}, {63, -87, 0.18}, {-109, -150, 0.36}, {-188, -194, 0.54}, {-16, -16, 0.72}};

// The captive and its flash.
constexpr int kCaptiveStageReward = 100;
constexpr int kArmyCount = 12;
constexpr int kCaptiveFlash = 43;
constexpr int kTallArmyFrom = 8;

// Gates the optional map objects. It is asked while the units are made, so a later change of the
// option does not add or remove any.
bool EffectsShown()
{
    return UserDataManager::GetInstance()->GetOptions()->effectLevel >= 2;
}

const StageRecord* StageOf(const StageMapData* map)
{
    return StageTable::GetInstance()->FindStage(map->GetWorld(), map->GetStage());
}

// Null at any gap on the way: no sheet, no such animation, or an animation without steps.
// PairLayers then simply finds no layers there.
const VtSpriteNFrame* FirstFrame(const SpriteDataManager* sheet, int animation)
{
    const VtSpriteNAnimation* shown = sheet ? sheet->GetAnimation(animation) : nullptr;
    return shown && !shown->steps.empty() ? shown->steps.front().frame : nullptr;
}

// The layers of the first frames of animations `first` and `first` + 1.
std::vector<const VtSpriteNLayer*> PairLayers(const SpriteDataManager* sheet, int first)
{
    // A damage stage is two animations: `first` is the half drawn in front and `first` + 1 the
    // half drawn behind. The pointers lead into the sheet's own frames and are good only while it
    // stays loaded.
    std::vector<const VtSpriteNLayer*> layers;
    for (int animation : {first, first + 1}) {
        if (const VtSpriteNFrame* frame = FirstFrame(sheet, animation))
            for (const VtSpriteNLayer& layer : frame->layers)
                layers.push_back(&layer);
    }
    return layers;
}

// Stages 0 and 1 have no fire, 2 and 3 have one, 4 and 5 three, 6 and 7 four, and 8 and 9 five.
int FireCount(int damageStage)
{
    if (damageStage >= 8)
        return 5;
    if (damageStage >= 6)
        return 4;
    if (damageStage >= 4)
        return 3;
    return damageStage >= 2 ? 1 : 0;
}

} // namespace

void Terrain::CreateMapObjects()
{
    // Fetched before the loop because both bases are built with this sheet, and the damage stages,
    // debris, dust and fires use it later.
    m_commonSheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetBase);
    for (int layer = 0; layer < StageMapData::kLayerCount; ++layer) {
        for (MapObject* object : *m_mapData->GetObjectList(layer)) {
            UnitBasic* unit = CreateMapObject(object);
            if (!unit)
                continue;
            // The record only borrows the unit; m_objectUnits owns it. The destructor clears this
            // pointer again because the record lives longer.
            object->unit = unit;
            if (object->flip)
                unit->SetDirection(1);
            m_objectUnits.emplace_back(unit);
        }
    }
    // Sorting goes by the units' y, so it has to wait until the records have their units.
    m_mapData->SortLayerByUnitY(kSortedLayer);
}

UnitBasic* Terrain::CreateMapObject(MapObject* object)
{
    if (object->category == MapObject::kGameObject)
        return CreateGameObject(object);
    if (object->category != MapObject::kScenery)
        return nullptr;
    // Lines in layer 3 are markers and get no unit: they turn into water or an edge in the world.
    // The null returned for them is therefore no failure, and the caller just skips the record.
    if (object->layer == 3 && object->shape == MapObject::kLineShape) {
        // The tags must equal the single bit, so a line carrying two tags at once becomes neither
        // water nor ground.
        if (object->tags == (1 << MapObject::kWaterTag))
            CreateWater(*object);
        else if (object->tags == (1 << MapObject::kGroundTag))
            m_world->CreateEdgeBody(1, object->x, object->y, object->x + object->w, object->y + object->h, nullptr, 0.0,
                                    1.0);
        return nullptr;
    }
    return CreateScenery(*object);
}

UnitBasic* Terrain::CreateScenery(const MapObject& object)
{
    SpriteDataManager* sheet = SpriteDataManagerAtlas::GetInstance()->Get(object.sheet);
    // Layers 1 and 2 hold still symbols, layers 4 and 5 animations whose number is the record's
    // first value. Scenery in any other layer gets no unit and so is not drawn.
    switch (object.layer) {
    case 1:
    case 2: {
        auto* decoration = new UnitSimpleObject(m_scene, sheet);
        decoration->SetSprite(UnitSimpleObject::kDrawSymbol, object.symbol);
        decoration->SetSize(static_cast<float>(object.w), static_cast<float>(object.h));
        decoration->SetBase(static_cast<float>(object.x), static_cast<float>(object.y));
        return decoration;
    }
    case 4:
    case 5:
        if (object.values.empty())
            return nullptr;
        return CreateProp(object, sheet, UnitSimpleObject::kDrawAnimation, object.values[0]);
    default:
        return nullptr;
    }
}

UnitBasic* Terrain::CreateGameObject(MapObject* object)
{
    const int subtype = object->subtype;
    if (subtype == kPlayerBase)
        return CreatePlayerBase(*object);
    if (subtype == kEnemyBase)
        return CreateEnemyBase(object);
    // These two subtypes are made whatever the options say, while 3 to 5 below need effects to be
    // on.
    if (subtype == kTerrainObject || subtype == kLateTerrainObject)
        return CreateTerrainObject(*object);
    if (subtype >= kOptionalTerrainObjectFirst && subtype <= kOptionalTerrainObjectLast)
        return EffectsShown() ? CreateTerrainObject(*object) : nullptr;
    // The subtypes left read values[0], so a record without values ends here. Terrain objects make
    // the same test in CreateTerrainObject, and the bases need no values.
    if (object->values.empty())
        return nullptr;
    if (subtype >= kOptionalPropFirst && subtype <= kOptionalPropLast) {
        if (!EffectsShown())
            return nullptr;
        SpriteDataManager* sheet = SpriteDataManagerAtlas::GetInstance()->Get(object->sheet);
        return CreateProp(*object, sheet, UnitSimpleObject::kDrawAnimation, object->values[0]);
    }
    // Unknown subtypes also end here. Tutorial props exist only in stages 0 to 19, and in a
    // defence battle only when it is a defence stage.
    if (subtype != kTutorialProp || m_mapData->GetStage() >= 20)
        return nullptr;
    const UserDataManager* user = UserDataManager::GetInstance();
    if (user->IsDefenceBattle() && !user->IsDefenceStage())
        return nullptr;
    const int shown = object->values[0];
    SpriteDataManager* props = SpriteDataManagerAtlas::GetInstance()->Get(kSheetTutorial);
    // Values 0 and 22 both show animation 1 of the tutorial sheet; any other value is the number
    // of a still symbol.
    UnitSimpleObject* prop = shown == 0 || shown == 22
                                 ? CreateProp(*object, props, UnitSimpleObject::kDrawAnimation, 1)
                                 : CreateProp(*object, props, UnitSimpleObject::kDrawSymbol, shown);
    // A record without its angle value stands upright.
    prop->SetAngle(object->values.size() > 1 ? static_cast<float>(object->values[1]) : 0.0f);
    return prop;
}

UnitSimpleObject* Terrain::CreateProp(const MapObject& object, SpriteDataManager* sheet, int mode, int index)
{
    auto* prop = new UnitSimpleObject(m_scene, sheet);
    prop->SetSprite(mode, index);
    prop->SetSize(static_cast<float>(object.w), static_cast<float>(object.h));
    prop->SetBase(static_cast<float>(object.x), static_cast<float>(object.y));
    // A random start between 0 and 0.999 s keeps props with the same animation from moving in
    // step.
    prop->ResetTime((VtRand_Next() % 1000) / 1000.0);
    return prop;
}

UnitBasic* Terrain::CreateTerrainObject(const MapObject& object)
{
    if (object.values.empty())
        return nullptr;
    const std::vector<GroundPoint>& points = m_mapData->GetGroundPoints();
    // Looks for the ground segment under the object, which relies on points sorted by x. With
    // points at 0, 64 and 128, an object at 100 finds 128 and stands on the segment from 64 to
    // 128; one at exactly 64 gets that segment too.
    const auto beyond =
        std::find_if(points.begin(), points.end(), [&object](const GroundPoint& point) { return point.x > object.x; });
    // Left of the first point there is no point before `beyond`, and from the last point on there
    // is none after the object. Either way it has no segment to stand on. An empty list is caught
    // here as well.
    if (beyond == points.end() || beyond == points.begin())
        return nullptr;
    SpriteDataManager* sheet = SpriteDataManagerAtlas::GetInstance()->Get(object.sheet);
    return new UnitTerrainNormalObject(m_scene, sheet, static_cast<float>(object.x), *(beyond - 1), *beyond,
                                       object.values[0]);
}

UnitBox2dObject* Terrain::CreatePlayerBase(const MapObject& object)
{
    auto* base = new UnitBox2dObject(m_scene, m_commonSheet);
    base->CreateBody(false, UNIT_KIND_TERRAIN_OBJECT, static_cast<float>(object.x), static_cast<float>(object.y),
                     kBaseWidth, kBaseHeight, kBaseDensity, kBaseFriction, 0.0f);
    // Row 0 of the base upgrades: the base's hit points, and what each upgrade level adds.
    const LevelUpRow* row = GameDataTable::GetInstance()->GetLevelUpRow(kBaseLevelUpRow);
    const int level = UserDataManager::GetInstance()->GetPlayerValues()->heroUpgrades[kBaseUpgrade];
    // With value7 at 500, an effect of 50 per level and upgrade level 3, the base starts with 650
    // hit points.
    base->SetHpAndMax(row ? row->value7 + level * row->effectPerLevel : 0);
    // A second pointer to a unit that CreateMapObjects puts into m_objectUnits, so it must not be
    // deleted through this one.
    m_playerBase = base;
    return base;
}

UnitBox2dObject* Terrain::CreateEnemyBase(MapObject* object)
{
    const bool defence = UserDataManager::GetInstance()->IsDefenceBattle();
    // This changes the map's record itself, not just the unit, so later readers of the record see
    // the new x too.
    if (defence)
        object->x = kDefenceEnemyBaseX;
    auto* base = new UnitBox2dObject(m_scene, m_commonSheet);
    base->CreateBody(false, UNIT_KIND_SPILLING_OBJECT, static_cast<float>(object->x), static_cast<float>(object->y),
                     kBaseWidth, kBaseHeight, kBaseDensity, kBaseFriction, 0.0f);
    // Hit points x 100 + level.
    const StageRecord* stage = StageOf(m_mapData);
    const int32_t value = stage ? stage->defenceBaseValue : 0;
    // Both numbers are packed into one: 12507 gives 125 hit points and level 7.
    base->SetHpAndMax(value / 100);
    base->LoadStats(nullptr, value % 100);
    // The body exists but takes no part in the simulation. MoveBases recognises the base by this
    // and leaves it out of play.
    if (defence && base->GetPhysicsBody())
        base->GetPhysicsBody()->SetEnabled(false);
    m_enemyBase = base;
    return base;
}

// A stage whose reward is an army unit the player does not own shows it held at the enemy base.
void Terrain::FindCaptiveArmy()
{
    m_captiveArmy = kNoCaptive;
    const StageRecord* stage = StageOf(m_mapData);
    // Without a matching reward, or with an id from 12 up, m_captiveArmy keeps kNoCaptive and
    // DrawBasesBack draws no captive.
    if (!stage || stage->stageRewardKind != kCaptiveStageReward || stage->stageRewardId >= kArmyCount)
        return;
    const ArmySlot* army = UserDataManager::GetInstance()->GetArmy(stage->stageRewardId);
    if (army && army->owned == 0)
        m_captiveArmy = stage->stageRewardId;
}

void Terrain::UpdateBase(UnitBox2dObject** base, int* frame, int* shown, int firstFrame)
{
    if (!*base)
        return;
    // With 70 of 200 hit points left, 0.65 is lost, which is stage 6: frame 12 for the player's
    // base and 32 for the enemy's.
    const float left = 1.0f - static_cast<float>((*base)->GetHp()) / static_cast<float>((*base)->GetMaxHp());
    // At 0 hit points the product is 10, one past the last stage, so the clamp makes it 9. More
    // hit points than the maximum would give a negative stage and become 0.
    const int stage = std::clamp(static_cast<int>(left * kDamageStages), 0, kDamageStages - 1);
    *frame = 2 * stage + firstFrame;
    if (*frame != *shown)
        UpdateBaseDamage(*base == m_playerBase, *frame, shown);
    // The hit tween's y is the base's opacity. At 0 the base counts as gone and only this pointer
    // is dropped; the unit lives on in m_objectUnits. It comes after the damage step because
    // SpawnDebris still needs the pointer.
    if ((*base)->GetHitTween().GetY() <= 0.0f)
        *base = nullptr;
}

// The parts of the pair shown that the new pair lacks break off.
void Terrain::UpdateBaseDamage(bool playerBase, int frame, int* shown)
{
    // The old pair must be read before *shown is overwritten below.
    const std::vector<const VtSpriteNLayer*> before = PairLayers(m_commonSheet, *shown);
    const std::vector<const VtSpriteNLayer*> after = PairLayers(m_commonSheet, frame);
    *shown = frame;
    for (const VtSpriteNLayer* layer : before) {
        if (!layer->symbol)
            continue;
        // Parts are matched by symbol alone, so one that merely sits elsewhere in the new stage
        // does not break off.
        const bool kept = std::any_of(after.begin(), after.end(),
                                      [layer](const VtSpriteNLayer* other) { return other->symbol == layer->symbol; });
        if (!kept)
            SpawnDebris(playerBase, *layer);
    }
}

void Terrain::SpawnDebris(bool fromPlayerBase, const VtSpriteNLayer& layer)
{
    const UnitBox2dObject* base = fromPlayerBase ? m_playerBase : m_enemyBase;
    const b2Body* baseBody = base ? base->GetPhysicsBody() : nullptr;
    if (!baseBody)
        return;
    const int centreX = static_cast<int>(baseBody->GetPosition().x * kPixelsPerMetre);
    const int centreY = static_cast<int>(baseBody->GetPosition().y * kPixelsPerMetre);
    double x = centreX + layer.position.x;
    // y grows downwards, so the smaller value is the higher one and no piece starts below the
    // body's centre. With the centre at 600, a layer at +30 starts at 600 and one at -40 at 560.
    const double y = std::min(centreY + layer.position.y, static_cast<double>(centreY));
    // Half of a piece is 10 pixels, so one at x 8 would stick out over the map's left edge. It is
    // moved to 20 instead.
    if (x - 10 <= 0)
        x = 20;
    auto unit = std::make_unique<UnitBox2dObject>(m_scene, m_commonSheet);
    if (!unit->CreateBody(false, UNIT_KIND_NO_BODY, static_cast<float>(x), static_cast<float>(y), kDebrisSide,
                          kDebrisSide, kDebrisDensity, kDebrisFriction, kDebrisRestitution))
        return;
    unit->SetSprite(UnitSimpleObject::kDrawSymbol, layer.symbol->index);
    b2Body* body = unit->GetPhysicsBody();
    const float mass = body->GetMass();
    // Between 1.5 and 4.4 times the mass, turning either way with equal chance, so heavier pieces
    // spin faster.
    float spin = mass * ((VtRand_Next() % 30) / 10.0f + 1.5f);
    if (VtRand_Next() % 2 == 0)
        spin = -spin;
    body->SetAngularVelocity(body->GetAngularVelocity() + spin);
    // Away from the base's own side, and up.
    const float side = fromPlayerBase ? 1.0f : -1.0f;
    // Since an impulse is divided by the mass, these give the same range of speeds to any piece:
    // 0.2 to 2.1 m/s sideways and about 7.8 to 10.6 m/s upwards.
    const float pushX = mass * ((VtRand_Next() % 20) / 10.0f + 0.2f) * side;
    const float pushY = -kGravity * mass * ((VtRand_Next() % 15) / 100.0f + 0.4f);
    // Applied at the centre of mass, so the push adds no turning to the spin set above.
    body->ApplyLinearImpulse(b2Vec2(pushX, pushY), body->GetWorldCenter(), true);
    unit->GetHitTween().Start(1.0f, 0.0f, 1.0f, 1.0f, kFlySeconds, Tween::kLinear);
    // The start point is stored separately because the dust stays there while the unit flies off.
    m_debris.push_back(TerrainDebris{fromPlayerBase, std::move(unit), VtPoint{x, y}, TimeManager::Now()});
}

// Each piece flies (hit tween y 0 to 1), fades (x 1 to 0, y 1 to 2), then goes.
void Terrain::UpdateDebris()
{
    for (auto piece = m_debris.begin(); piece != m_debris.end();) {
        Tween& tween = piece->unit->GetHitTween();
        tween.Update();
        // The end of the fade has to be tested before the end of the flight. A y of 2 also passes
        // the test for 1 below, which would start the fade again and the piece would never go.
        if (!tween.IsActive() && tween.GetY() >= 2.0f) {
            piece = m_debris.erase(piece);
            continue;
        }
        if (!tween.IsActive() && tween.GetY() >= 1.0f)
            tween.Start(1.0f, 1.0f, 0.0f, 2.0f, kFadeSeconds, Tween::kLinear);
        piece->unit->Update();
        ++piece;
    }
}

void Terrain::DrawBase(UnitBox2dObject* base, int animation, double x, double y, float seeThrough) const
{
    const b2Body* body = base->GetPhysicsBody();
    if (!m_commonSheet || !body)
        return;
    // Two opacities multiply: the fade of a falling base and the see-through factor. A base half
    // faded at 0.55 is drawn at 0.275. The hit tween's x is not applied here; callers have already
    // added it to x.
    m_commonSheet->DrawAnimation(animation, TimeManager::Now(), 0.0, x, y, 0.0, 0.0,
                                 body->GetAngle() * kDegreesPerRadian, 1.0, 1.0,
                                 base->GetHitTween().GetY() * seeThrough, base->GetDirection());
}

void Terrain::DrawBasesBack()
{
    if (m_playerBase && m_playerBase->GetPhysicsBody()) {
        const b2Vec2 at = m_playerBase->GetPhysicsBody()->GetPosition();
        // Frame + 1 is the rear half of the pair; DrawBasesFront draws the other one. What is
        // drawn between the two calls appears to stand inside the base.
        DrawBase(m_playerBase, m_playerBaseFrame + 1, at.x * kPixelsPerMetre + m_playerBase->GetHitTween().GetX(),
                 at.y * kPixelsPerMetre, m_playerBaseSeeThrough);
    }
    if (m_enemyBase && m_enemyBase->GetPhysicsBody()) {
        const b2Vec2 at = m_enemyBase->GetPhysicsBody()->GetPosition();
        const double x = at.x * kPixelsPerMetre + kEnemyBaseDrawShift;
        const double y = at.y * kPixelsPerMetre;
        // Drawn before the rear half, so the base covers the captive. The captive gets x without
        // the hit tween's shift and does not shake with the base.
        if (m_captiveArmy != kNoCaptive)
            DrawCaptive(x, y, m_enemyBase->GetHitTween().GetY());
        DrawBase(m_enemyBase, m_enemyBaseFrame + 1, x + m_enemyBase->GetHitTween().GetX(), y, m_enemyBaseSeeThrough);
    }
}

// The captive sinks as the base fades; a flash plays at it every 1.5-2.5 s.
void Terrain::DrawCaptive(double baseX, double baseY, float alpha)
{
    const double now = TimeManager::Now();
    // At full opacity this is 40 pixels above the base's position, and 10 below it once the base
    // has faded out.
    double y = baseY - 40 + (1.0 - alpha) * 50;
    if (m_captiveArmy >= kTallArmyFrom)
        y -= 30;
    if (SpriteDataManager* characters = SpriteDataManagerAtlas::GetInstance()->Get(kSheetArmy))
        characters->DrawAnimation(m_captiveArmy * kRowsPerCharacter, now, 0.0, baseX - 205, y, 0.0, 0.0, 0.0, 1.0, 1.0,
                                  1.0, SpriteDataManager::kFlipNone);
    if (now < m_nextCaptiveFlash || !m_commonSheet)
        return;
    const VtSpriteNAnimation* flash = m_commonSheet->GetAnimation(kCaptiveFlash);
    // m_nextCaptiveFlash is the moment the current flash starts, so the time since then doubles as
    // the animation time. It is in seconds and totalDuration in milliseconds, hence the factor of
    // 1000.
    const double elapsed = now - m_nextCaptiveFlash;
    if (flash && elapsed * 1000.0 <= flash->totalDuration) {
        m_commonSheet->DrawAnimation(kCaptiveFlash, elapsed, 0.0, baseX - 255, y - 40, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                                     SpriteDataManager::kFlipNone);
        return;
    }
    // Reached once the flash has played out, or when the sheet has none. The pause of 1.5 to 2.499
    // s thus counts from the end of a flash, not from its start.
    m_nextCaptiveFlash = now + 1.5 + (VtRand_Next() % 1000) / 1000.0;
}

void Terrain::DrawBasesFront()
{
    if (m_playerBase && m_playerBase->GetPhysicsBody()) {
        const b2Body* body = m_playerBase->GetPhysicsBody();
        const double x = body->GetPosition().x * kPixelsPerMetre + m_playerBase->GetHitTween().GetX();
        const double y = body->GetPosition().y * kPixelsPerMetre;
        DrawBase(m_playerBase, m_playerBaseFrame, x, y, m_playerBaseSeeThrough);
        m_playerBase->DrawEffects(x, y, body->GetAngle() * kDegreesPerRadian);
    }
    if (m_enemyBase && m_enemyBase->GetPhysicsBody()) {
        const b2Body* body = m_enemyBase->GetPhysicsBody();
        const double x =
            body->GetPosition().x * kPixelsPerMetre + kEnemyBaseDrawShift + m_enemyBase->GetHitTween().GetX();
        const double y = body->GetPosition().y * kPixelsPerMetre;
        const double angle = body->GetAngle() * kDegreesPerRadian;
        DrawBase(m_enemyBase, m_enemyBaseFrame, x, y, m_enemyBaseSeeThrough);
        // Drawn after the base so that the flames lie on top of it. They fade with a falling base
        // but ignore the see-through factor.
        DrawFires(x, y, angle, m_enemyBase->GetHitTween().GetY());
        m_enemyBase->DrawEffects(x, y, angle);
    }
    // Outside both conditions, because pieces go on flying after their base is gone. They are
    // painted over both bases.
    DrawDebris();
}

void Terrain::DrawFires(double x, double y, double angle, float alpha) const
{
    if (!m_commonSheet)
        return;
    const double now = TimeManager::Now();
    // Turns the enemy frame back into its damage stage: frame 32 is stage 6 and shows 4 fires.
    const int count = FireCount((m_enemyBaseFrame - kEnemyBaseFrames) / 2);
    // Even entries use animation 42 and odd ones 41. The angle turns each flame, but the offsets
    // are added as they are and do not turn with the base.
    for (int i = 0; i < count; ++i)
        m_commonSheet->DrawAnimation(i % 2 == 0 ? kFireEven : kFireOdd, now + kFires[i].delay, 0.0, x + kFires[i].dx,
                                     y + kFires[i].dy, 0.0, 0.0, angle, 1.0, 1.0, alpha, SpriteDataManager::kFlipNone);
}

void Terrain::DrawDebris()
{
    const double now = TimeManager::Now();
    for (const TerrainDebris& piece : m_debris) {
        // The saved state keeps this piece's alpha from carrying over to its dust and to whatever
        // is drawn next.
        Vtgraphic_State_Push();
        // x stays at 1 during the flight and falls to 0 in the fade.
        Vtgraphic_Alpha_Set(piece.unit->GetHitTween().GetX());
        piece.unit->Draw();
        Vtgraphic_State_Pop();
        if (m_commonSheet)
            m_commonSheet->DrawAnimation(piece.fromPlayerBase ? kPlayerDust : kEnemyDust, now - piece.created, 0.0,
                                         piece.origin.x, piece.origin.y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                                         SpriteDataManager::kFlipNone);
    }
}
