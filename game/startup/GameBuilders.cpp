/*
 * Passes GameSceneFactory::Build to the scene host as a plain function pointer, then calls the
 * static Register of each game module that has something to hand over.
 */
#include "game/startup/GameBuilders.h"

#include "engine/scene/RXProjectSceneMain.h"
#include "game/battle/StageMapUnits.h"
#include "game/lobby/CurrencyShopScenes.h"
#include "game/popups/PopupTable.h"
#include "game/social/networks/SocialNetworks.h"
#include "game/startup/GameSceneFactory.h"

void GameBuilders::Register()
{
    RXProjectSceneMain::RegisterGameScenes(&GameSceneFactory::Build);
    PopupTable::Register();
    StageMapUnits::Register();
    CurrencyShopScenes::Register();
    SocialNetworks::Register();
}
