#include "game/units/UnitBullet.h"

UnitBullet::UnitBullet(Scene* scene, SpriteDataManager* sprite, UnitCharacter* /*shooter*/, float /*dx*/, float /*dy*/,
                       UnitBasic* /*target*/, int /*mode*/, float /*factor*/)
    : UnitBox2dObject(scene, sprite)
{
}

int UnitBullet::Update()
{
    SetAlive(false);
    return 0;
}
