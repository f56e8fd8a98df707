#include "game/startup/GameBuilders.h"

#include "game/battle/StageMapUnits.h"
#include "game/lobby/CurrencyShopScenes.h"
#include "game/popups/PopupTable.h"
#include "game/social/networks/SocialNetworks.h"

void GameBuilders::Register()
{
    PopupTable::Register();
    StageMapUnits::Register();
    CurrencyShopScenes::Register();
    SocialNetworks::Register();
}
