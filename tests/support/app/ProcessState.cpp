#include "tests/support/app/ProcessState.h"

#include "game/battle/BattleBackgroundFlag.h"
#include "game/battle/BattlePauseFlag.h"
#include "game/battle/BattleStartSoul.h"
#include "game/battle/EventQueue.h"
#include "game/battle/GameCamera.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/player/CurrentDate.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/PNGManager.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/tables/StageMapData.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/ParticleManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/startup/TutorialManager.h"
#include "game/units/UnitBasic.h"
#include "port/core/Settings.h"
#include "port/net/Reachability.h"

namespace testsupport {

void ProcessState::Reset()
{
    // Upper layers first: their resets may still call into the layers below.
    ResetSdk();
    ResetGame();
    ResetEngine();
    ResetPort();
}

void ProcessState::ResetPort()
{
    port::Settings::Reset();
    port::ReachabilityFlags reachable;
    reachable.readable = true;
    reachable.reachable = true;
    port::Reachability::SetOverride(reachable);
}

void ProcessState::ResetEngine() {}

void ProcessState::ResetGame()
{
    // The foundation last: the subsystems' resets may still use it.
    ResetGameStartup();
    ResetGameUnitsAndBattle();
    ResetGameFoundation();
}

void ProcessState::ResetGameFoundation()
{
    RXHttp::GetInstance()->Clear();
    ServerList::GetInstance()->Clear();
    RequestCipher::DeleteInstance();
    PopupManager::GetInstance()->Restart();
    // Without sprite names the bar the atlas release rebuilds loads nothing.
    GameDataTable::GetInstance()->Clear();
    SpriteDataManagerAtlas::GetInstance()->ReleaseAll();
    MoneyManager::DeleteInstance();
    PNGManager::GetInstance()->ReleaseAll();
    ParticleManager::GetInstance()->Clear();
    SoundManager::DeleteInstance();
    TextScript::DeleteInstance();
    GameLogManager::GetInstance()->SetEnabled(true);
    StageMapData::GetInstance()->Clear();
    StageTable::GetInstance()->Clear();
    StageTable::GetInstance()->SetWorldCount(0);
    ItemPropertyManager::GetInstance()->Clear();
    UserDataManager::GetInstance()->Clear();
    *CurrentDate::GetInstance() = CurrentDate();
    TimeManager::GetInstance()->Restart();
}

void ProcessState::ResetGameUnitsAndBattle()
{
    UnitBasic::ResetSerialCounter();
    BattleEvent event;
    while (EventQueue::GetInstance()->Pop(&event)) {
    }
    GameCamera::GetInstance()->Reset();
    BattleStartSoul = 0;
    BattleStartMaxSoul = 0;
    BattlePauseFlag = 0;
    BattleBackgroundFlag = 0;
}

void ProcessState::ResetGameStartup()
{
    TutorialManager::DeleteInstance();
}

void ProcessState::ResetSdk() {}

} // namespace testsupport
