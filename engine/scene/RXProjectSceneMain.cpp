/*
 * Drives the change from one game scene to the next across several frames. ChangeScene only
 * records the wanted index and starts the fade out; later calls of Event_Update lead UpdateSwitch
 * through the fade, the rebuild in SwitchScene and the fade in, and OnEnter comes last.
 * m_switching shuts out touches while the fades run, and m_switched marks the gap between building
 * the new scene and starting its fade in, when nothing is drawn. A builder has to be in m_builder
 * before Event_Initialize, because SwitchScene calls it without a check.
 */
#include "engine/scene/RXProjectSceneMain.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/scene/SceneFade.h"
#include "engine/scene/VantrelSceneManager.h"
#include "engine/sprite/VtSpriteNManager.h"
#include "game/battle/BattleBackgroundFlag.h"
#include "game/battle/BattlePauseFlag.h"
#include "game/battle/GameCamera.h"
#include "game/battle/Scene.h"
#include "game/coop/CoopRequest.h"
#include "game/foundation/events/EventQueue.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/maps/StageMapData.h"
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
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/ui/ActivityIndicator.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/ParticleManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/lobby/SceneLobby.h"
#include "game/popups/AppReviewState.h"
#include "game/startup/GameBuilders.h"
#include "game/startup/SceneUpdate.h"
#include "game/store/PurchaseResultReporter.h"
#include "port/core/HeapMemory.h"
#include "port/core/PlatformLog.h"

namespace {

constexpr int kUpdateScene = 1;
constexpr int kTitleScene = 2;
constexpr int kLastSceneIndex = 8;

RXProjectSceneMain* g_projectSceneMain = nullptr;
// The default factory: the constructor copies it into m_builder, and SetSceneBuilder falls back to
// it when given null.
RXProjectSceneMain::SceneBuilder g_gameScenes = nullptr;

} // namespace

RXProjectSceneMain* RXProjectSceneMain::GetInstance()
{
    if (!g_projectSceneMain) {
        g_projectSceneMain = new RXProjectSceneMain();
        g_projectSceneMain->Name_Set("RXProjectSceneMain_ID");
        g_projectSceneMain->ID_Set(kSceneId);
        VantrelSceneManager::GetInstance()->Scene_Register(g_projectSceneMain);
    }
    return g_projectSceneMain;
}

RXProjectSceneMain::RXProjectSceneMain()
{
    // Has to run before g_gameScenes is read, since a factory registered later does not reach
    // m_builder by itself.
    GameBuilders::Register();
    m_builder = g_gameScenes;
}

RXProjectSceneMain::~RXProjectSceneMain()
{
    // The check keeps the destruction of some other instance from clearing the pointer to the
    // current one.
    if (g_projectSceneMain == this)
        g_projectSceneMain = nullptr;
}

void RXProjectSceneMain::RegisterGameScenes(SceneBuilder builder)
{
    // A host that already exists keeps the factory it copied; only SetSceneBuilder changes that.
    g_gameScenes = builder;
}

void RXProjectSceneMain::SetSceneBuilder(SceneBuilder builder)
{
    m_builder = builder ? builder : g_gameScenes;
}

void RXProjectSceneMain::ChangeScene(int index, Scene* /*scene*/)
{
    if (index < 0 || index > kLastSceneIndex) {
        VtDebug_Log("RXProjectSceneMain::ChangeScene invalid index %d", index);
        return;
    }
    RXProjectSceneMain* host = GetInstance();
    // The caller may be the current scene itself, through its callback, so nothing is deleted on
    // this path. A second request during a running change replaces the index and restarts the fade
    // out.
    host->m_nextIndex = index;
    host->StartSceneChange();
}

void RXProjectSceneMain::DeleteTweens()
{
    delete m_fadeOut;
    m_fadeOut = nullptr;
    delete m_fadeIn;
    m_fadeIn = nullptr;
}

void RXProjectSceneMain::StartSceneChange()
{
    DeleteTweens();
    // The title is built at once but parked in m_pendingScene, because the update scene may still
    // be executing the call that led here. The next Event_Update makes the exchange, without fades
    // and without emptying the caches. The index already reads 2 in the meantime.
    if (m_currentIndex == kUpdateScene && m_nextIndex == kTitleScene) {
        delete m_pendingScene;
        m_pendingScene = m_builder(kTitleScene);
        if (m_pendingScene)
            m_pendingScene->SetChangeSceneCallback(&RXProjectSceneMain::ChangeScene);
        m_currentIndex = kTitleScene;
        m_nextIndex = -1;
        return;
    }
    m_switched = 0;
    m_switching = 1;
    m_fadeOut = new Tween();
    // Only x matters here: DrawFadeLayer uses it as the opacity of the black layer. Going linearly
    // from 0 to 1 in 0.12 s, it stands at 0.5 after 0.06 s.
    m_fadeOut->Start(0, 0, 1, 0, kSceneFadeSeconds, kSceneFadeLinear);
}

void RXProjectSceneMain::SwitchScene()
{
    // The order matters: the old scene goes before the caches are emptied, and the new one is
    // built only afterwards, so that what it loads is not thrown away again.
    delete m_gameScene;
    m_gameScene = nullptr;
    SocialManager::GetInstance()->ReleaseProfileImages();
    StringManager::GetInstance()->ReleaseAll();
    ParticleManager::GetInstance()->Clear();
    SpriteDataManagerAtlas::GetInstance()->ReleaseAll();
    VtSpriteNManager::GetInstance()->ReleaseAll();
    PNGManager::GetInstance()->ReleaseAll();
    VtGraphic2D::GetInstance()->ResourceManager().Image_ReleaseAll();
    port::HeapMemory::GiveBackFreePages();
    // The currency bar outlives the scenes, so its buttons are made again after the image caches
    // were emptied.
    MoneyManager::GetInstance()->BuildButtons();
    m_gameScene = m_builder(m_nextIndex);
    // When the builder returns null the host goes on without a scene: m_currentIndex keeps the old
    // index and m_nextIndex the requested one. Update, draw and touch therefore check m_gameScene.
    if (!m_gameScene)
        return;
    m_gameScene->SetChangeSceneCallback(&RXProjectSceneMain::ChangeScene);
    m_currentIndex = m_nextIndex;
    m_nextIndex = -1;
}

void RXProjectSceneMain::CreateServices()
{
    // The returned pointers are dropped; the calls are made only so that the singletons exist
    // before the first scene is built.
    GameLogManager::GetInstance();
    TimeManager::GetInstance();
    PNGManager::GetInstance();
    VtSpriteNManager::GetInstance();
    SpriteDataManagerAtlas::GetInstance();
    AchievementManager::GetInstance();
    GameCamera::GetInstance();
    RequestCipher::GetInstance();
    EventQueue::GetInstance();
    CoopRequest::GetInstance();
    ItemPropertyManager::GetInstance();
    StageMapData::GetInstance();
    StageTable::GetInstance();
    ServerList::GetInstance();
    NumberFont::GetInstance();
    ParticleManager::GetInstance();
    PopupManager::GetInstance();
    SocialManager::GetInstance();
    SoundManager::GetInstance();
    StringManager::GetInstance();
    PurchaseResultReporter::GetInstance();
    RXHttp::GetInstance();
    UserDataManager::GetInstance();
}

void RXProjectSceneMain::Event_Initialize()
{
    port::PlatformLog::Write("RXProjectSceneMain : game-scene host started");
    CreateServices();
    // A scene left from an earlier start is dropped, not deleted: it may own running transfers.
    m_gameScene = nullptr;
    m_pendingScene = nullptr;
    m_fadeOut = nullptr;
    m_fadeIn = nullptr;
    m_switching = 0;
    m_switched = 0;
    // The first scene is built directly, with no fade around it, and m_currentIndex becomes 1.
    m_nextIndex = kUpdateScene;
    SwitchScene();
}

void RXProjectSceneMain::Event_Finalize()
{
    GameDataTable::GetInstance()->Release();
}

void RXProjectSceneMain::UpdateSwitch()
{
    if (m_fadeOut) {
        m_fadeOut->Update();
        if (m_fadeOut->IsActive())
            return;
        // The first update after the fade out has ended builds the scene and returns; the one
        // after it starts the fade in. The clock ticks in between, so the time spent building is
        // not taken from the fade in.
        if (!m_switched) {
            SwitchScene();
            m_switched = 1;
            return;
        }
        delete m_fadeOut;
        m_fadeOut = nullptr;
        m_fadeIn = new Tween();
        m_fadeIn->Start(1, 0, 0, 0, kSceneFadeSeconds, kSceneFadeLinear);
        m_switched = 0;
    } else if (m_fadeIn) {
        m_fadeIn->Update();
        if (m_fadeIn->IsActive())
            return;
        // Tweens and flag are cleared before OnEnter, so if OnEnter asks for another change, its
        // new fade and m_switching survive.
        DeleteTweens();
        m_switching = 0;
        if (m_gameScene)
            m_gameScene->OnEnter();
    }
}

void RXProjectSceneMain::Event_Update()
{
    TimeManager::GetInstance()->Tick();
    PopupManager::GetInstance()->Update();
    MoneyManager::GetInstance()->Update();
    AchievementManager::GetInstance()->Update();
    ActivityIndicator::GetInstance()->Update();
    // The swap happens before the scene's Update is entered, so the old scene is not deleted from
    // within its own Update. The new one gets OnEnter and then its first Update in the same frame.
    if (m_pendingScene) {
        delete m_gameScene;
        m_gameScene = m_pendingScene;
        m_pendingScene = nullptr;
        m_gameScene->OnEnter();
    }
    if (m_gameScene)
        m_gameScene->Update();
    // An open network-failure alert holds a running switch; the scene keeps updating.
    if (SocialManager::GetInstance()->UpdateNetworkFailAlert())
        return;
    if (m_switching)
        UpdateSwitch();
}

void RXProjectSceneMain::DrawFadeLayer() const
{
    // The two tweens do not exist together, as UpdateSwitch deletes the fade out before it creates
    // the fade in. With neither, the value stays 0 and no layer is drawn.
    double value = m_fadeOut ? m_fadeOut->current.x : 0.0;
    if (m_fadeIn)
        value = m_fadeIn->current.x;
    if (value <= 0.0)
        return;
    const VtRect screen = VtDevice_GetScreenRect();
    Vtgraphic_State_Push();
    Vtgraphic_Color_Set(0, 0, 0);
    Vtgraphic_Alpha_Set(value);
    Vtgraphic_Rect_Fill(screen.x, screen.y, screen.width, screen.height);
    Vtgraphic_State_Pop();
}

void RXProjectSceneMain::Event_Draw()
{
    // Set from the update that built the new scene until the one that starts the fade in, which is
    // longer than a frame if the network alert holds the switch.
    if (m_switched)
        return;
    const SceneLobby* lobby = nullptr;
    if (m_gameScene) {
        m_gameScene->Draw(0);
        if (m_gameScene->GetKind() == SceneLobby::kKind)
            lobby = dynamic_cast<const SceneLobby*>(m_gameScene);
    }
    if (lobby) {
        // Currency bar and popups fade along with the lobby: a fade amount of 0.25 draws them at
        // 0.75. Push and pop depend on the same pointer, so they stay paired, and the pop comes
        // before the black layer so that the lobby's alpha does not affect it.
        Vtgraphic_State_Push();
        Vtgraphic_Alpha_Set(1.0 - lobby->GetFadeAmount());
    }
    MoneyManager::GetInstance()->Draw();
    PopupManager::GetInstance()->Draw();
    if (lobby)
        Vtgraphic_State_Pop();
    DrawFadeLayer();
    // Drawn after the black layer, so notices and the wait indicator stay visible during a change.
    AchievementManager::GetInstance()->Draw();
    ActivityIndicator::GetInstance()->Draw();
}

void RXProjectSceneMain::Event_Touch()
{
    if (m_switching)
        return;
    // Popups get the touch first, then the currency bar, then the scene; the first to return true
    // keeps it from the rest.
    if (PopupManager::GetInstance()->Touch())
        return;
    if (MoneyManager::GetInstance()->Touch())
        return;
    if (m_gameScene)
        m_gameScene->Touch(0);
}

void RXProjectSceneMain::Event_WillResignActive()
{
    SoundManager::GetInstance()->StopAllSounds();
}

void RXProjectSceneMain::Event_DidBecomeActive()
{
    // Music stays silent on return while a battle is paused.
    if (!BattlePauseFlag.load())
        SoundManager::GetInstance()->PlayCurrentBGM();
    if (AppReviewState == 1)
        AppReviewState = 2;
}

void RXProjectSceneMain::Event_DidEnterBackground()
{
    BattleBackgroundFlag.store(1);
    SceneUpdate::ScheduleLocalPush();
}
