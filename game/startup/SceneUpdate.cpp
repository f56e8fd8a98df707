#include "game/startup/SceneUpdate.h"

#include "engine/graphics/StringManager.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/device/VtNotificationManager.h"
#include "engine/platform/net/VtHttpDownload.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/sprite/VtSpriteNData.h"
#include "game/foundation/bridges/GameCenterBridge.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/popups/PopupNetworkIndicator.h"
#include "game/social/networks/SocialCorvaneS.h"
#include "game/startup/CutScene.h"

#include <tinyxml.h>

#include <cstring>
#include <utility>

namespace {

constexpr int kPlatformAccount = 2;
constexpr int kFinished = 2;

// The emblem pops in to 1.1 with action code 1, then settles to 1.0 with code 2.
constexpr float kEmblemPopSeconds = 0.25f;
constexpr float kEmblemSettleSeconds = 0.1f;
constexpr int kOpeningMovie = 168;
constexpr float kFadeSeconds = 1.0f;
constexpr float kLogoSeconds = 1.85f;

// The replies this scene asked for, taken at most one per frame.
constexpr int kOwnReplies[] = {
    HP_PATCH_INFORMATION, HP_WITHDRAW_CANCEL, HP_RANDOM_FRIEND, HP_CORVANE_LOGIN_CERTIFICAION,
    HP_LOGIN_KAKAO,       HP_PLAYER_DATA,     HP_EVENT_DATA};

} // namespace

SceneUpdate::SceneUpdate(int layerCount) : Scene(layerCount)
{
    SoundManager::GetInstance()->LoadSoundGroup("ALL_SOUND");
    m_screenRect = VtDevice_GetScreenRect();
    SetStep(kStepStart);
    SetDeviceModelName();
    // Sprite files come from the bundle until the table loader has checked the patch set.
    VtSpriteNData::SetPackSwitch(false);
    SpriteDataManagerAtlas* sprites = SpriteDataManagerAtlas::GetInstance();
    m_uiSheet = sprites->Get(kSheetUi2);
    m_startSheet = sprites->Get(kSheetTitle);
    LayoutLoginButtons();
    m_tweenFade.current = VtPoint::Make(1.0, 0.0);
    MoneyManager::GetInstance()->SetDisplayMask(0);
    UserDataManager::GetInstance()->SetPushDeviceToken(VtNotificationManager::GetInstance()->DeviceToken_Get());
    GameCenterBridge::GetInstance()->Login(false);
    StartServerListDownload();
}

SceneUpdate::~SceneUpdate()
{
    PopupManager* popups = PopupManager::GetInstance();
    if (m_loginMessage != -1)
        popups->ClosePopup(m_loginMessage);
    CloseIndicator();
    CloseConnectionError();
    FreeRetiredDownloads();
    ServerList::GetInstance()->Disconnect(true);
    m_loginMessage = -1;
    DeleteNoticeWebView();
    Discard(std::move(m_serverListDownload));
    Discard(std::move(m_noticesDownload));
    if (m_footerText)
        StringManager::GetInstance()->ReleaseString(m_footerText);
}

void SceneUpdate::RecordStatus(void* status, int value)
{
    static_cast<std::atomic<int>*>(status)->store(value);
}

bool SceneUpdate::HasFailed(const VtHttpDownload& download, int status)
{
    // An ended transfer whose body is not complete (an empty one included) brought nothing.
    return status >= kFinished && !download.Download_GetFinished();
}

void SceneUpdate::Discard(std::unique_ptr<VtHttpDownload> download)
{
    if (download && !download->ObjectCanBedeletedByOwner())
        download->Download_Cancel();
}

std::string SceneUpdate::GameServerUrl(const char* script)
{
    const char* base = ServerList::GetInstance()->GetRandomServer();
    return std::string(base ? base : "") + script;
}

const TiXmlElement* SceneUpdate::ParseReply(const RXHttpRequest& reply, TiXmlDocument* document)
{
    RequestCipher::GetInstance()->ParseXmlResponse(reply.download.get(), document, true);
    const TiXmlElement* root = document->RootElement();
    return root && std::strcmp(root->Value(), "server") == 0 ? root : nullptr;
}

void SceneUpdate::SetStep(int step)
{
    if (step == kStepTables)
        m_tableLoader.Reset();
    m_step = step;
}

void SceneUpdate::Update()
{
    if (!g_bPlatformReady.load())
        return;
    SocialManager* social = SocialManager::GetInstance();
    if (social->UpdateNetworkFailAlert())
        return;
    if (UpdateConnectionError())
        return;
    if (UpdateServerList())
        return;
    m_tweenPanel.Update();
    m_tweenFade.Update();
    m_tweenLogo.Update();
    PollReplies();
    ResendDueLogins();
    RXHttp::GetInstance()->CheckFailures();
    PollDialogs();
    UpdateFlow();
    UpdatePanelAction();
    if (m_playerDataPending && social->IsLoginReady()) {
        RequestPlayerData();
        m_playerDataPending = false;
    }
    TakeSignInResult();
}

void SceneUpdate::UpdateFlow()
{
    switch (m_step) {
    case kStepStart:
        SetStep(kStepFadeIn);
        break;
    case kStepFadeIn:
        m_tweenFade.Start(1.0f, 0.0f, 0.0f, 0.0f, kFadeSeconds, Tween::kLinear);
        SetStep(kStepEmblem);
        break;
    case kStepEmblem:
        if (m_tweenFade.IsActive())
            break;
        m_emblemShown = true;
        m_tweenPanel.Start(0.0f, kPanelPopping, 1.1f, kPanelPopping, kEmblemPopSeconds, Tween::kLinear);
        SoundManager::GetInstance()->PlaySound(kSoundWhoosh);
        SetStep(kStepNotices);
        break;
    case kStepNotices:
        DownloadNotices();
        break;
    case kStepNoticesWait:
        if (CheckNotices())
            SetStep(kStepPatchInfo);
        break;
    case kStepPatchInfo:
        if (!m_tweenFade.IsActive())
            RequestPatchInfo();
        break;
    case kStepTables:
        Run();
        break;
    case kStepSignIn:
        StartSignIn();
        break;
    case kStepLoginButtons:
        if (m_tweenLogo.IsActive())
            break;
        m_touchEnabled = true;
        m_buttonsShown = true;
        SetStep(kStepLogin);
        break;
    case kStepLogin:
        if (!SocialManager::GetInstance()->IsLoggedIn())
            break;
        m_loginRetry.Reset();
        m_loginKakaoRetry.Reset();
        m_playerDataRetry.Reset();
        SendHttp_Login();
        SetStep(kStepLoginWait);
        break;
    default:
        break;
    }
}

void SceneUpdate::StartSignIn()
{
    SoundManager::GetInstance()->PlaySound(kSoundWhoosh);
    m_tweenPanel.Stop();
    m_tweenPanel.Start(static_cast<float>(m_tweenPanel.current.x), kPanelSettled, 0.0f, kPanelSettled,
                       kEmblemPopSeconds, Tween::kLinear);
    m_tweenLogo.Start(0.0f, 0.0f, 1.0f, 0.0f, kLogoSeconds, Tween::kLinear);
    int next = kStepLoginButtons;
    SocialManager* social = SocialManager::GetInstance();
    if (social->IsLogin()) {
        const int loginType = UserDataManager::GetInstance()->GetLoginType();
        FreeRetiredDownloads();
        if (loginType == kPlatformAccount) {
            social->LogIn();
            ShowIndicator(true);
            next = kStepLogin;
        }
    }
    SetStep(next);
}

void SceneUpdate::UpdatePanelAction()
{
    if (m_tweenPanel.IsActive())
        return;
    switch (static_cast<int>(m_tweenPanel.current.y)) {
    case kPanelPopping:
        m_tweenPanel.Start(static_cast<float>(m_tweenPanel.current.x), kPanelSettled, 1.0f, kPanelSettled,
                           kEmblemSettleSeconds, Tween::kLinear);
        break;
    case kPanelOpeningMovie:
        CutScene::RequestedScene = kOpeningMovie;
        m_tweenPanel.current = VtPoint::Make(0.0, kPanelDone);
        ShowIndicator(true);
        break;
    case kPanelLobby:
        m_tweenPanel.current = VtPoint::Make(0.0, kPanelDone);
        ShowIndicator(true);
        break;
    case kPanelNoticeCheck:
        CheckNoticePanel();
        break;
    default:
        break;
    }
}

void SceneUpdate::Run()
{
    const int result = m_tableLoader.LoadNextTable();
    if (result > 0)
        OnTableFailure(result);
    else if (result == 0)
        SetStep(kStepSignIn);
}

RXHttpRequest* SceneUpdate::TakeOwnReply()
{
    RXHttp* http = RXHttp::GetInstance();
    for (int id : kOwnReplies) {
        if (RXHttpRequest* reply = http->TakeResponseById(id))
            return reply;
    }
    // The save upload runs ahead of the player-data request that this scene holds back.
    if (http->GetDeferredRequestId() == HP_PLAYER_DATA)
        return http->TakeResponseById(HP_SAVE_DATA);
    return nullptr;
}

void SceneUpdate::PollReplies()
{
    RXHttpRequest* reply = TakeOwnReply();
    RXHttp* http = RXHttp::GetInstance();
    if (reply) {
        switch (reply->id) {
        case HP_PATCH_INFORMATION:
            if (reply->status == kFinished) {
                OnPatchInfo(reply);
                break;
            }
            VtDebug_Log("SceneUpdate : patch information failed (status %d)", reply->status);
            ShowConnectionError(Retry::PatchInfo);
            break;
        case HP_WITHDRAW_CANCEL:
            OnWithdrawCancel(reply);
            break;
        case HP_RANDOM_FRIEND:
            RecvHttp_RandomFriends(reply);
            break;
        case HP_CORVANE_LOGIN_CERTIFICAION:
            RecvHttp_Login(reply);
            break;
        case HP_LOGIN_KAKAO:
            RecvHttp_LoginKakao(reply);
            break;
        case HP_PLAYER_DATA:
            RecvHttp_PlayerDataReq(reply);
            break;
        case HP_EVENT_DATA:
            RecvHttp_EventInfo(reply);
            break;
        case HP_SAVE_DATA:
            if (reply->status == kFinished)
                http->RecvSaveData(reply, true);
            else
                http->SendDeferredRequest();
            break;
        default:
            break;
        }
    }
    if (m_archiveDownload)
        UpdateDownloads();
}

// Result codes matter only once the flow has come to the sign-in; before that (patching,
// table loading) they are taken and dropped.
void SceneUpdate::TakeSignInResult()
{
    const int code = SocialManager::GetInstance()->TakeResultCode();
    if (code == -1)
        return;
    switch (m_step) {
    case kStepSignIn:
    case kStepLogin:
    case kStepLoginButtons:
    case kStepLoginWait:
        OnLoginCancelled();
        break;
    default:
        VtDebug_Log("SceneUpdate : social result %d dropped in step %d", code, m_step);
        break;
    }
}

void SceneUpdate::ShowIndicator(bool compact)
{
    CloseIndicator();
    PopupManager* popups = PopupManager::GetInstance();
    m_indicator = popups->OpenPopup(kPopupNetworkIndicator, PopupManager::kTextSize, "");
    if (!compact)
        return;
    if (auto* indicator = popups->FindPopupAs<PopupNetworkIndicator>(m_indicator, kPopupNetworkIndicator))
        indicator->SetCompact();
}

void SceneUpdate::CloseIndicator()
{
    if (m_indicator == -1)
        return;
    PopupManager::GetInstance()->ClosePopup(m_indicator);
    m_indicator = -1;
}

void SceneUpdate::ShowConnectionError(Retry retry)
{
    CloseConnectionError();
    PopupManager* popups = PopupManager::GetInstance();
    m_connectionError = popups->OpenPopup(kPopupMessageBox, PopupManager::kTextSize,
                                          TextScript::GetInstance()->GetText("server_conn_err_sceneresult"));
    popups->AddButton(m_connectionError, kOkButton);
    m_retry = retry;
}

void SceneUpdate::CloseConnectionError()
{
    if (m_connectionError == -1)
        return;
    PopupManager::GetInstance()->ClosePopup(m_connectionError);
    m_connectionError = -1;
}

bool SceneUpdate::UpdateConnectionError()
{
    if (m_connectionError == -1)
        return false;
    // Closed by someone else (the failure watch closes every popup): the box comes back.
    if (IsGone(m_connectionError)) {
        ShowConnectionError(m_retry);
        return true;
    }
    if (!PopupManager::GetInstance()->IsButtonClicked(m_connectionError, kOkButton))
        return true;
    CloseConnectionError();
    RetryFailed(m_retry);
    return true;
}

void SceneUpdate::RetryFailed(Retry retry)
{
    switch (retry) {
    case Retry::ServerList:
        StartServerListDownload();
        break;
    case Retry::Notices:
        DownloadNotices();
        break;
    case Retry::PatchInfo:
        RequestPatchInfo();
        break;
    }
}

bool SceneUpdate::IsGone(int handle)
{
    return handle != -1 && !PopupManager::GetInstance()->FindPopup(handle);
}

void SceneUpdate::ShowLoginMessage(const char* text)
{
    if (m_loginMessageShown)
        return;
    m_loginMessageShown = true;
    PopupManager* popups = PopupManager::GetInstance();
    if (m_loginMessage != -1)
        popups->ClosePopup(m_loginMessage);
    m_loginMessage = popups->OpenPopup(kPopupMessageBox, PopupManager::kTextSize, text);
    popups->AddButton(m_loginMessage, kOkButton);
}

void SceneUpdate::FreeRetiredDownloads()
{
    m_archiveDownload = nullptr;
    for (std::unique_ptr<VtHttpDownload>& download : m_retiredDownloads)
        Discard(std::move(download));
    m_retiredDownloads.clear();
}

void SceneUpdate::RequestPlayerData()
{
    if (!SocialManager::GetInstance()->IsLoginReady()) {
        m_playerDataPending = true;
        return;
    }
    UserDataManager* data = UserDataManager::GetInstance();
    char locale[GameLogManager::kLocaleBufferSize] = {};
    GameLogManager::GetInstance()->GetLocaleId(locale);
    RequestParams params;
    params.SetInt("seq", data->GetUserSeq()).Set("language", locale);
    const std::string url = GameServerUrl("player_data_req.php");
    RXHttp::GetInstance()->RequestAfterSave(HP_PLAYER_DATA, url.c_str(), params);
}

void SceneUpdate::OnLoginCancelled()
{
    CloseIndicator();
    ShowLoginMessage(TextScript::GetInstance()->GetText("login_cancel"));
    SetStep(kStepSignIn);
    m_tweenFade.current = VtPoint::Make(0.0, 0.0);
}
