/*
 * Runs the start-up sequence as a step machine driven by Update, and gives the phase objects
 * shared helpers for downloads, addresses, replies and popups. Platform readiness, a network
 * alert, the connection-error box and the server-list download can each end a frame early, so
 * nothing after them advances meanwhile. Otherwise replies are routed first, by request id, to the
 * phase that handles them; then the dialogs are polled and UpdateFlow performs the current step.
 * Steps without a case in UpdateFlow do nothing there and last until SetStep is called from
 * elsewhere. Popup handles use -1 for none.
 */
#include "game/startup/SceneUpdate.h"

#include "engine/platform/device/VtNotificationManager.h"
#include "engine/platform/net/VtHttpDownload.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/sprite/VtSpriteNData.h"
#include "game/foundation/bridges/GameCenterBridge.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/PopupNetworkIndicator.h"
#include "game/social/networks/SocialCorvaneS.h"
#include "game/social/networks/SocialKakao.h"
#include "port/core/Settings.h"

#include <tinyxml.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int kPlatformAccount = 2;
// HasFailed takes this status and anything above it as ended, while a save-upload reply must equal
// it to count as received.
constexpr int kFinished = 2;
constexpr const char* kContentServerSetting = "content_server_url";
constexpr const char* kDefaultContentServer = "http://127.0.0.1:47017";

// The replies this scene asked for, taken at most one per frame.
constexpr int kOwnReplies[] = {
    HP_PATCH_INFORMATION, HP_WITHDRAW_CANCEL, HP_RANDOM_FRIEND, HP_CORVANE_LOGIN_CERTIFICAION,
    HP_LOGIN_KAKAO,       HP_PLAYER_DATA,     HP_EVENT_DATA};

} // namespace

// The phases receive *this while the scene is still being built, in the order they are declared in
// the class. A phase's constructor must therefore not call back into a phase declared after it.
// The server-list download starts last, once the rest is set up.
SceneUpdate::SceneUpdate(int layerCount)
    : Scene(layerCount), m_serverList(*this), m_notices(*this), m_patchInfo(*this), m_install(*this), m_login(*this),
      m_playerData(*this), m_dialogs(*this), m_screen(*this)
{
    SoundManager::GetInstance()->LoadSoundGroup("ALL_SOUND");
    SetStep(kStepStart);
    SetDeviceModelName();
    // Sprite files come from the bundle until the table loader has checked the patch set.
    VtSpriteNData::SetPackSwitch(false);
    m_screen.LoadSheets();
    MoneyManager::GetInstance()->SetDisplayMask(0);
    UserDataManager::GetInstance()->SetPushDeviceToken(VtNotificationManager::GetInstance()->DeviceToken_Get());
    GameCenterBridge::GetInstance()->Login(false);
    m_serverList.StartDownload();
}

// The popups belong to the shared PopupManager and would stay open without the scene, so they are
// closed by handle here. The phase objects are destroyed only after this body, so it may still
// call them.
SceneUpdate::~SceneUpdate()
{
    m_dialogs.CloseLoginMessage();
    CloseIndicator();
    CloseConnectionError();
    FreeRetiredDownloads();
    ServerList::GetInstance()->Disconnect(true);
}

// Stores a transfer's status through an untyped pointer. The pointer must lead to a
// std::atomic<int> that lives as long as the transfer may report; being atomic, it can be written
// on one thread and read on another.
void SceneUpdate::RecordStatus(void* status, int value)
{
    static_cast<std::atomic<int>*>(status)->store(value);
}

bool SceneUpdate::HasFailed(const VtHttpDownload& download, int status)
{
    // An ended transfer whose body is not complete (an empty one included) brought nothing.
    return status >= kFinished && !download.Download_GetFinished();
}

// Takes ownership, so the download is deleted when this returns, after the cancel if its owner may
// not delete it yet. A null pointer is accepted.
void SceneUpdate::Discard(std::unique_ptr<VtHttpDownload> download)
{
    if (download && !download->ObjectCanBedeletedByOwner())
        download->Download_Cancel();
}

std::string SceneUpdate::ReceivedText(const VtHttpDownload& download)
{
    const unsigned char* bytes = download.Buffer_Get();
    const int count = download.Buffer_GetTotalBytes();
    return bytes && count > 0 ? std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count))
                              : std::string();
}

std::string SceneUpdate::ContentUrl(const char* path)
{
    return port::Settings::GetString(kContentServerSetting, kDefaultContentServer) + path;
}

// Asks for a server on each call, so two addresses built one after the other may name different
// servers. A null base must not reach std::string, and leaves the script name alone.
std::string SceneUpdate::GameServerUrl(const char* script)
{
    const char* base = ServerList::GetInstance()->GetRandomServer();
    return std::string(base ? base : "") + script;
}

// The returned element belongs to `document`, so the caller has to keep the document alive while
// reading it. A root with another name gives null, just like no root.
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
    m_screen.UpdateTweens();
    PollReplies();
    ResendDueLogins();
    RXHttp::GetInstance()->CheckFailures();
    PollDialogs();
    UpdateFlow();
    m_screen.UpdatePanelAction();
    m_playerData.SendPending();
    TakeSignInResult();
}

// Performs at most one step per call. The step numbers do not give the order: from sign-in (20)
// the flow goes to the buttons (22), then log-in (21), then the log-in wait (25).
void SceneUpdate::UpdateFlow()
{
    switch (m_step) {
    case kStepStart:
        SetStep(kStepFadeIn);
        break;
    case kStepFadeIn:
        m_screen.StartFadeIn();
        SetStep(kStepEmblem);
        break;
    case kStepEmblem:
        if (m_screen.IsFading())
            break;
        m_screen.PopEmblem();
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
        if (!m_screen.IsFading())
            RequestPatchInfo();
        break;
    case kStepTables:
        Run();
        break;
    case kStepSignIn:
        StartSignIn();
        break;
    case kStepLoginButtons:
        if (m_screen.IsLogoFading())
            break;
        m_screen.ShowLoginButtons();
        SetStep(kStepLogin);
        break;
    case kStepLogin:
        if (!SocialManager::GetInstance()->IsLoggedIn())
            break;
        m_login.ResetRetries();
        m_playerData.ResetRetry();
        SendHttp_Login();
        SetStep(kStepLoginWait);
        break;
    default:
        break;
    }
}

// The buttons are the default next step. Only when IsLogin holds and the stored login type is 2
// does the flow skip them: it logs in at once, shows the compact indicator and waits in
// kStepLogin.
void SceneUpdate::StartSignIn()
{
    SoundManager::GetInstance()->PlaySound(kSoundWhoosh);
    m_screen.StartSignInAnimation();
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

void SceneUpdate::Run()
{
    // A negative result matches neither branch, so the step stays and the next table is loaded in
    // the next frame. Only 0 moves on to the sign-in.
    const int result = LoadNextTable();
    if (result > 0)
        m_install.OnTableFailure(result);
    else if (result == 0)
        SetStep(kStepSignIn);
}

RXHttpRequest* SceneUpdate::TakeOwnReply()
{
    RXHttp* http = RXHttp::GetInstance();
    // The order of the list is the priority: when several replies are ready, the first listed id
    // is taken and the others wait for later frames.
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
            OnPatchInfo(reply);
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
            // The player-data request is held back behind this upload. When the upload did not
            // finish, the held request is sent from here, or the flow would go on waiting for it.
            if (reply->status == kFinished)
                http->RecvSaveData(reply, true);
            else
                http->SendDeferredRequest();
            break;
        default:
            break;
        }
    }
    // Runs on every call, with or without a reply, because the patch download advances apart from
    // the reply queue.
    m_install.Update();
}

// Result codes matter only once the flow has come to the sign-in; before that (patching,
// table loading) they are taken and dropped.
void SceneUpdate::TakeSignInResult()
{
    // -1 means there is no code. The value of any other code is not examined: in the four sign-in
    // steps each one is handled as a cancelled log-in.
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
    // Closed before the retry, because the retry could open the box again, and closing afterwards
    // would then remove the new one.
    CloseConnectionError();
    RetryFailed(m_retry);
    return true;
}

void SceneUpdate::RetryFailed(Retry retry)
{
    switch (retry) {
    case Retry::ServerList:
        m_serverList.StartDownload();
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

void SceneUpdate::FreeRetiredDownloads()
{
    // The archive download may be among the retired ones, so the install phase drops its reference
    // before the objects are deleted.
    m_install.ForgetArchive();
    for (std::unique_ptr<VtHttpDownload>& download : m_retiredDownloads)
        Discard(std::move(download));
    m_retiredDownloads.clear();
}

void SceneUpdate::OnLoginCancelled()
{
    CloseIndicator();
    ShowLoginMessage(TextScript::GetInstance()->GetText("login_cancel"));
    // Going back to this step makes the next UpdateFlow run StartSignIn again, which decides
    // afresh between the buttons and an immediate platform log-in.
    SetStep(kStepSignIn);
    m_screen.ClearFade();
}

void SceneUpdate::Draw(int /*flag*/)
{
    m_screen.Draw();
}

void SceneUpdate::Touch(int /*flag*/)
{
    m_screen.Touch();
}

void SceneUpdate::PollDialogs()
{
    m_dialogs.PollLoginMessage();
    m_patchInfo.PollServerNotice();
    // The exchange reads and clears the flag in one operation, so each log-in shows the indicator
    // once and a flag set in between by another thread is not lost.
    if (SocialKakao::LoggedInFlag.exchange(false))
        ShowIndicator(true);
    m_dialogs.PollGuestPrompt();
    // Comes after the guest prompt's poll, so a prompt opened by this touch is first polled in the
    // next frame.
    if (m_screen.TakeGuestTouched())
        ShowGuestPrompt();
    m_dialogs.PollMessage();
    m_dialogs.PollWithdrawPrompt();
    m_patchInfo.PollLanguagePopup();
}

void SceneUpdate::ResendDueLogins()
{
    if (m_step != kStepLoginWait)
        return;
    const double now = TimeManager::Now();
    m_login.ResendDue(now);
    m_playerData.ResendDue(now);
}
