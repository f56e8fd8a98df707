/*
 * Turns a scene index into a new scene object and settles shared state on the way. The lobby and
 * the stage select choose their music before they are built. MoneyManager holds a start layer for
 * the lobby, which BuildLobby uses up and several other cases clear. Scenes that can lead
 * elsewhere from here are given the host's ChangeScene as a callback.
 */
#include "game/startup/GameSceneFactory.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "game/battle/SceneGameDefenceMode.h"
#include "game/battle/result/SceneResult.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/lobby/SceneChrarterSelect.h"
#include "game/lobby/SceneLeafBlueShop.h"
#include "game/lobby/SceneLobby.h"
#include "game/stageselect/SceneStageSelect.h"
#include "game/startup/CutScene.h"
#include "game/startup/SceneTitle.h"
#include "game/startup/SceneUpdate.h"

namespace {

constexpr int kWorldLayers = 4;
constexpr float kGravityX = 0.0f;
constexpr float kGravityY = 19.6f;
constexpr int kLobbyLayers = 10;
constexpr int kDefaultLobbyLayer = 19;

} // namespace

void GameSceneFactory::PlayMusic(int id)
{
    SoundManager* sound = SoundManager::GetInstance();
    // Returning early lets the same music run on without a break across a scene change.
    if (sound->GetCurrentBGM() == id)
        return;
    sound->ReleaseStreams();
    sound->PlaySound(id);
}

Scene* GameSceneFactory::BuildLobby()
{
    PlayMusic(kSoundLobbyMusic);
    MoneyManager* money = MoneyManager::GetInstance();
    // The stored layer counts for one visit: it is read, then cleared, so the next lobby opens on
    // the default. 0 means that none was asked for.
    const int stored = money->GetLobbyStartLayer();
    if (stored != 0)
        money->SetLobbyStartLayer(0);
    return new SceneLobby(kLobbyLayers, &RXProjectSceneMain::ChangeScene, stored != 0 ? stored : kDefaultLobbyLayer);
}

Scene* GameSceneFactory::BuildBattle()
{
    // The defence mode is handled through the SceneGame pointer, so both kinds of battle get their
    // callback in the same place.
    SceneGame* battle = nullptr;
    if (UserDataManager::GetInstance()->IsDefenceBattle())
        battle = new SceneGameDefenceMode(kWorldLayers, kGravityX, kGravityY, VtDevice_GetScreenRect());
    else
        battle = new SceneGame(kWorldLayers, kGravityX, kGravityY, VtDevice_GetScreenRect());
    battle->SetChangeSceneCallback(&RXProjectSceneMain::ChangeScene);
    return battle;
}

Scene* GameSceneFactory::Build(int index)
{
    MoneyManager* money = MoneyManager::GetInstance();
    switch (index) {
    case 0: {
        // Which movie plays depends on CutScene::RequestedScene, which the caller sets before it
        // asks for this index, as SceneTitle does.
        CutScene* cutScene = new CutScene();
        cutScene->SetReturnToLobby(true);
        return cutScene;
    }
    case 1:
        return new SceneUpdate(kWorldLayers);
    case 2:
        return new SceneTitle(1);
    case 3:
        // Drops a start layer left over from earlier, so it cannot decide where a later lobby
        // opens.
        money->SetLobbyStartLayer(0);
        return BuildBattle();
    case 4:
        return BuildLobby();
    case 5:
        PlayMusic(kSoundStageSelectMusic);
        money->SetLobbyStartLayer(0);
        return new SceneStageSelect(1, &RXProjectSceneMain::ChangeScene, 0);
    case 6:
        money->SetLobbyStartLayer(0);
        return SceneResult::Create(&RXProjectSceneMain::ChangeScene);
    case 7:
        return new SceneChrarterSelect(1);
    case 8:
        return new SceneLeafBlueShop(1);
    default:
        return nullptr;
    }
}
