#include "game/units/UnitCharacter.h"

#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/units/UnitKind.h"

namespace {

constexpr int kFirstBossId = 1000;
constexpr float kBodyDensity = 30.0f;
constexpr float kBodyFriction = 0.00001f;

} // namespace

UnitCharacter::UnitCharacter(Scene* scene, SpriteDataManager* sprite, int characterId, float x, float y, int enemy,
                             int level, int /*skin*/)
    : UnitBox2dObject(scene, sprite), m_fsm(std::make_unique<StateMachine<UnitCharacter>>(this))
{
    AssignSerial();
    SetId(characterId);
    SetEnemy(enemy);
    LoadStats(GameDataTable::GetInstance()->FindCharacter(characterId), level);
    SetSprite(kDrawAnimation, FirstAnimationRow(characterId));
    CreateBodyAt(x, y, enemy);
}

UnitCharacter::~UnitCharacter() = default;

int UnitCharacter::FirstAnimationRow(int characterId)
{
    if (characterId == kHeroId)
        return 0;
    return (characterId >= kFirstBossId ? characterId - kFirstBossId : characterId) * kRowsPerCharacter;
}

// A box as wide as the body size and half as high, standing on (x, y).
void UnitCharacter::CreateBodyAt(float x, float y, int enemy)
{
    const float size = GetStats() ? static_cast<float>(GetStats()->bodySize) : 0.0f;
    CreateBody(false, enemy ? UNIT_KIND_ENEMY : UNIT_KIND_ALLY, x, y - size / 2, size, size / 2, kBodyDensity,
               kBodyFriction, 0.0f);
}
