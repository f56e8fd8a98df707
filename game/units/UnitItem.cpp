#include "game/units/UnitItem.h"

#include "game/foundation/resources/SpriteDataManagerAtlas.h"

UnitItem::UnitItem(Scene* scene, UnitBox2dObject* /*dropper*/, int /*souls*/, int /*grade*/, int /*parameter1*/,
                   int /*parameter2*/)
    : UnitBox2dObject(scene, SpriteDataManagerAtlas::GetInstance()->Get(kSpriteId))
{
}
