/*
 * Puts the process's shared state back to a known start, so that tests run one after another in
 * one process do not see what earlier ones left. Reset goes through the layers from the top down:
 * SDK, game, engine, port; the game's own parts follow the same rule, with the foundation last.
 * Some singletons are deleted, others emptied in place, and hooks a test may have installed are
 * replaced by empty ones. New shared state needs a line in the function of its layer, placed
 * before whatever it still uses while being reset.
 */
#include "tests/support/app/ProcessState.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/VtSystemFont.h"
#include "engine/graphics/VtTrueTypeFont.h"
#include "engine/platform/device/VtAdtrace.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/device/VtNotificationManager.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/net/VtSocketClient.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtRand.h"
#include "engine/platform/widgets/VtAlertView.h"
#include "engine/scene/VantrelSceneManager.h"
#include "engine/sound/VtAudioPlayerManager.h"
#include "engine/sound/VtAudioPlayerTable.h"
#include "engine/sound/VtOpenAL.h"
#include "engine/sprite/VtSpriteNManager.h"
#include "engine/sprite/VtSpriteNPack.h"
#include "game/battle/BattleBackgroundFlag.h"
#include "game/battle/BattlePauseFlag.h"
#include "game/battle/BattleStartSoul.h"
#include "game/battle/GameCamera.h"
#include "game/coop/CoopRequest.h"
#include "game/foundation/bridges/GameCenterBridge.h"
#include "game/foundation/events/EventQueue.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/StoryManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/maps/StageMapData.h"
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
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ActivityIndicator.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/ParticleManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/items/shop/EquipmentShop.h"
#include "game/lobby/SceneLobbyLayerInfiniteMode.h"
#include "game/popups/events/Event_LeadSecondWorld.h"
#include "game/social/bridges/VtCorvaPop.h"
#include "game/social/bridges/VtCorvaneS.h"
#include "game/social/bridges/VtFacebook.h"
#include "game/social/bridges/VtKakao.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/networks/SocialCorvaneS.h"
#include "game/social/networks/SocialKakao.h"
#include "game/stageselect/StageMapPanel.h"
#include "game/store/CurrencyShop.h"
#include "game/store/PurchaseResultReporter.h"
#include "game/units/UnitBasic.h"
#include "port/app/AppDriver.h"
#include "port/app/Application.h"
#include "port/app/LocalNotificationCenter.h"
#include "port/app/MainThreadQueue.h"
#include "port/app/RemoteNotifications.h"
#include "port/clients/AdAttributionClient.h"
#include "port/clients/AddressBook.h"
#include "port/clients/CallRecorder.h"
#include "port/clients/CrashReportClient.h"
#include "port/clients/FacebookClient.h"
#include "port/clients/GameCenterClient.h"
#include "port/clients/KakaoClient.h"
#include "port/clients/StoreClient.h"
#include "port/core/Clock.h"
#include "port/core/DeviceInfo.h"
#include "port/core/PlatformLog.h"
#include "port/core/Screen.h"
#include "port/core/Settings.h"
#include "port/crypto/RandomNumber.h"
#include "port/fs/AtomicFile.h"
#include "port/net/CookieStore.h"
#include "port/net/HttpClient.h"
#include "port/net/NetworkInterfaces.h"
#include "port/net/Reachability.h"
#include "port/plist/UserDefaults.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/OverlayDrawer.h"
#include "port/ui/TextFieldLayer.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/NotificationCenter.h"
#include "port/ui/views/ViewAnimation.h"
#include "port/ui/views/Window.h"
#include "sdk/account/CVSign.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/CVDataManager.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/core/device/CVSharedIdentifier.h"
#include "sdk/notices/CVPopupLog.h"
#include "sdk/session/CVManager.h"
#include "tests/support/app/WaitLimit.h"

#include <chrono>
#include <thread>

namespace testsupport {

// Belongs in the gap between tests: whatever still holds a scene, popup or singleton when this
// runs may be left with one that is deleted or emptied.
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
    // The same numbers as MainRoadApp's default surface: kWidth by kHeight at a scale of 1.0.
    port::Screen::Set(800, 480, 1.0);
    port::AtomicFile::SetCommitObserver({});
    // The network is declared reachable instead of being left to the machine, so results do not
    // hang on its real connection. A test of the offline case must set its own override after
    // Reset.
    port::ReachabilityFlags reachable;
    reachable.readable = true;
    reachable.reachable = true;
    port::Reachability::SetOverride(reachable);
    port::NetworkInterfaces::SetOverride(std::nullopt);
    port::CookieStore::DeleteAll();

    // An empty function removes a source a test installed, which may refer to locals of a test
    // that has ended.
    port::Clock::SetMonotonicSource({});
    port::Clock::SetRealTimeSource({});
    port::DeviceInfo::SetTimeZoneSource({});
    port::RandomNumber::SetSource({});
    port::PlatformLog::SetSink({});
    port::UserDefaults::Reload();

    // The application object outlives each test, so a delegate left here could outlast its owner.
    port::Application::sharedApplication().setDelegate(nullptr);
    port::Application::sharedApplication().setLaunchOptions(Json::Value(Json::objectValue));
    port::AppDriver::CancelQuitRequest();
    // No reply to an earlier test's request may reach this one.
    port::HttpClient::Restart();
    // Comes after the HTTP client's restart, so that anything queued up to then is dropped too;
    // the other way round, a late task could outlast the clearing.
    port::MainThreadQueue::Clear();
    port::RemoteNotifications::Unregister();
    port::LocalNotificationCenter::CancelAll();
    port::LocalNotificationCenter::SetApplicationBadgeNumber(0);

    port::KakaoClient::Restart();
    port::FacebookClient::Restart();
    port::GameCenterClient::Restart();
    port::StoreClient::Restart();
    port::AdAttributionClient::Restart();
    // Cleared after the restarts above, so a call recorded during one of them is wiped as well and
    // the next test counts from an empty list. A new client with a recorder has to be added here.
    for (port::CallRecorder* recorder :
         {&port::KakaoClient::Recorder(), &port::FacebookClient::Recorder(), &port::GameCenterClient::Recorder(),
          &port::StoreClient::Recorder(), &port::AddressBook::Recorder(), &port::CrashReportClient::Recorder(),
          &port::AdAttributionClient::Recorder()})
        recorder->Clear();

    port::OverlayDrawer::Instance().ForgetTextures();
    port::DialogLayer::Reset();
    port::TextFieldLayer::Reset();
    port::ui::Window::Reset();
    port::ui::ViewAnimation::Reset();
    port::ui::NotificationCenter::Reset();
    port::ui::Application::Reset();
}

void ProcessState::ResetEngine()
{
    // A fresh manager at once, as the program has one from its start: a thread a test left
    // behind then finds it instead of making one (whose making turns the log off).
    VantrelSceneManager::DeleteInstance();
    VantrelSceneManager::GetInstance();
    // Has to follow the making of the new manager, which turns the log off.
    VtDebug_Enable(1);
    VtDevice_Finalize();
    VtAdtrace::DeleteInstance();
    VtNotificationManager::DeleteInstance();
    VtSocketClient::Shutdown();
    VtTouch_Reset();
    VtRand_SetSource({});
    // The C library's generator starts every test where a fresh process starts it.
    VtRand_Seed(1);
    // The alert view is emptied in place, not deleted; its callback goes too, as it may belong to
    // a test that has ended.
    VtAlertView* alert = VtAlertView::GetInstance();
    alert->Clear();
    alert->Callback_Set(nullptr);
    alert->Active_Set(false);

    // Sprites, strings and fonts are released while VtGraphic2D still exists; it is deleted only
    // after them. A new cache of drawn things belongs above that deletion.
    VtSpriteNManager::GetInstance()->ReleaseAll();
    VtSpriteNPack::Release();
    VtSpriteNPack::SetSwitch(false);
    StringManager::GetInstance()->ReleaseAll();
    StringManager::GetInstance()->SetFontKind(0);
    VtSystemFont::GetInstance()->ReleaseAll();
    VtSystemFont::GetInstance()->SetColor(VtGraphic_Color());
    VtTrueTypeFont::DeleteInstance();
    VtGraphic2D::DeleteInstance();

    // The players go first and the loaded sounds after them: OpenAL refuses to delete a buffer
    // that is still attached to a source.
    VtAudioPlayerManager::DeleteInstance();
    VtAudioPlayerTable_Finalize();
    VtOpenAL* openAL = VtOpenAL::GetInstance();
    openAL->UnloadAll();
    // The listener and the load callback are taken away because VtOpenAL itself stays and would
    // keep them into the next test.
    openAL->Listener_Set(nullptr);
    openAL->LoadCallback_Set(nullptr);
    VtOpenAL::Resume();
}

void ProcessState::ResetGame()
{
    // The foundation last: the subsystems' resets may still use it.
    ResetGameScreens();
    ResetGameShops();
    ResetGameStartup();
    ResetGameUnitsAndBattle();
    ResetGameFoundation();
}

void ProcessState::ResetGameFoundation()
{
    RXHttp::GetInstance()->Clear();
    ServerList::GetInstance()->Clear();
    RequestCipher::DeleteInstance();
    // ResetGameShops has already closed the popups, before the shop and social records went; here
    // the manager itself starts over.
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
    // The player's data and the date are emptied or overwritten in place, so pointers to these two
    // objects stay good, unlike pointers to the singletons deleted above.
    UserDataManager::GetInstance()->Clear();
    *CurrentDate::GetInstance() = CurrentDate();
    TimeManager::GetInstance()->Restart();
    ActivityIndicator::GetInstance()->SwitchOff();
}

void ProcessState::ResetGameUnitsAndBattle()
{
    // Units are numbered from the start again, so a test's serials do not depend on how many units
    // earlier tests made.
    UnitBasic::ResetSerialCounter();
    BattleEvent event;
    // Pop does the work in the condition: events are taken out and dropped until it returns false.
    while (EventQueue::GetInstance()->Pop(&event)) {
    }
    GameCamera::GetInstance()->Reset();
    // These four are plain globals with no object whose reset would cover them, so each is set by
    // hand.
    BattleStartSoul = 0;
    BattleStartMaxSoul = 0;
    BattlePauseFlag = 0;
    BattleBackgroundFlag = 0;
}

void ProcessState::ResetGameScreens()
{
    SceneLobbyLayerInfiniteMode::StartNewRun();
    // The second world's invitation and map jump wait for the world's settings again.
    Event_LeadSecondWorld::SetEnabled(false);
    Event_LeadSecondWorld::SetWorldMapJumpDone(false);
    AchievementManager::GetInstance()->Clear();
    OnedayMissionProcess::GetInstance()->Clear();
    StageMapPanel::ReleaseWorldModeTable();
    CoopRequest::GetInstance()->Clear();
    // Only empties the social manager; ResetGameShops, which runs next, restarts it.
    ResetSocialRecords();
}

// The users, picks and picture downloads of the social network; its next first use
// initialises it again, as in a new process.
void ProcessState::ResetSocialRecords()
{
    SocialManager* social = SocialManager::GetInstance();
    social->ClearDownloadBusy();
    // The picture worker is given time to end before the jobs and users are deleted below. The
    // steady clock keeps a change of the system's time from stretching or cutting the wait, and
    // the limit keeps the reset from waiting for ever.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitLimitSeconds);
    while (social->IsProfileImageWorkerAlive() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    social->ClearProfileImageJobs();
    social->DeleteAllUsers();
    social->ClearRecords();
    social->SetPostCount(0);
    social->SetLoginReady(false);
    social->SetLoggedIn(false);
    SocialManager::SetReinitialize(true);
}

void ProcessState::ResetGameStartup()
{
    TutorialManager::DeleteInstance();
    StoryManager::DeleteInstance();
}

// The item and currency shops, the store's purchase flow and the social layer with its
// bridges.
void ProcessState::ResetGameShops()
{
    // Popups may still point at shop and social records.
    PopupManager::GetInstance()->CloseAll();
    // A page a test left with a finger down would take the next test's first tap as a move.
    VtTouch_Reset();

    EquipmentShop::ClearShopContents();
    CurrencyShop::ClearProducts();
    CurrencyShop::SetTab(0);
    // A bare static pointer: its target may have gone with the popups closed above, so it is
    // nulled for the next test.
    CurrencyShop::s_presentTarget = nullptr;
    PurchaseResultReporter::GetInstance()->Clear();

    // Globals again, outside any object that is restarted below.
    rankRefreshTime = 0.0;
    selectedRankRow = nullptr;
    PopupSocial::ForgetLastDefenceRanking();
    // The manager is restarted before the bridges are deleted, upper layer first as in Reset.
    SocialManager::Restart();
    VtFacebook::DeleteInstance();
    VtKakao::DeleteInstance();
    VtCorvaneS::DeleteInstance();
    VtCorvaPop::DeleteInstance();
    GameCenterBridge::DeleteInstance();
    // Both flags are lowered last, so nothing a bridge does while being deleted can leave one
    // raised.
    g_bPlatformReady.store(false);
    SocialKakao::LoggedInFlag.store(false);
}

void ProcessState::ResetSdk()
{
    // The session is shut down while its configuration and data are still in place; only then are
    // those cleared.
    CVManager::sharedInstance().shutDown();
    CVConfiguration::sharedConfiguration()->clear();
    // A callback has to be passed, but the reset goes on the same way whatever it is told, so this
    // one does nothing.
    DIV2Controller::clearCommonCs([](bool) {});
    DIV2Controller::setCountryCode(std::nullopt);
    // Runs after the clearing above, so it starts from an empty configuration.
    CVDataManager::init();
    CVSharedIdentifier::forgetUnstored();
    CVSign::setEveryCorvaneApp(false);
    CVPopupLog::forgetShownTimes();
}

} // namespace testsupport
