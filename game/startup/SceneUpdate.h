#pragma once
// The start-up scene, the first game scene the host shows. It fetches the server list and
// the notices from the content server, asks the game server for patch information,
// downloads and unzips the patch archives into the save folder, loads the game tables one
// per frame, shows the start screen with its log-in buttons and dialogs, and logs the
// player in to the game server, one step of its flow per frame. It does nothing until the
// publisher platform is ready; while its connection-error box is open it only waits for
// the box's OK, which fetches the failed item again. It takes only the game-server replies
// of the requests it sent. Its worker-thread base is never started: Run is one
// table-loading step, called from the frame. Each phase of the flow is a class of its own
// that the scene owns; the scene keeps the step, the shared popups and the reply routing.

#include "engine/platform/system/CThread.h"
#include "engine/platform/system/VtRect.h"
#include "engine/platform/widgets/VtWebView.h"
#include "game/battle/Scene.h"
#include "game/foundation/tables/GameTableLoader.h"
#include "game/foundation/tables/TableFieldSource.h"
#include "game/startup/StartupDialogs.h"
#include "game/startup/StartupLogin.h"
#include "game/startup/StartupNotices.h"
#include "game/startup/StartupPatchInfo.h"
#include "game/startup/StartupPatchInstall.h"
#include "game/startup/StartupPlayerData.h"
#include "game/startup/StartupScreen.h"
#include "game/startup/StartupServerList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class StringUnit;
class TiXmlDocument;
class TiXmlElement;
class VtHttpDownload;
struct RXHttpRequest;

// The current week of the weekly rankings, from the log-in reply.
extern int32_t rankWeekNumber;
// The server's settings: the defence mode's open event, and the event-goods offer on.
extern bool defenceOpenEvent;
extern bool eventGoodsActive;

class SceneUpdate : public Scene,
                    public VtClassCallback<VtWebViewEvent, void>,
                    public CThread,
                    public TableFieldSource {
  public:
    // The flow's steps; any other value does nothing.
    enum Step {
        kStepStart = 0,
        kStepFadeIn = 1,
        kStepEmblem = 2,
        kStepNotices = 4,
        kStepPatchInfo = 5,
        kStepPatchInfoWait = 17,
        kStepPatching = 18,
        kStepTables = 19,
        kStepSignIn = 20,
        kStepLogin = 21,
        kStepLoginButtons = 22,
        kStepLoginWait = 25,
        kStepNoticesWait = 27,
    };
    // What the connection-error box's OK fetches again.
    enum class Retry { ServerList, Notices, PatchInfo };

    static constexpr int kOkButton = 11;
    static constexpr int kCancelButton = 104;
    static constexpr const char* kServerListPath = "/qzat/ios/v106/connection.txt";
    static constexpr const char* kNoticesPath = "/qzat/patch/client_notices.txt";
    static constexpr const char* kAppVersion = "v1.0.6";
    // What every log-in tells the game server about this client.
    static constexpr int kCarrierId = 30;
    static constexpr int kPlatformId = 70;
    static constexpr const char* kNetVersion = "n1.0.1";
    static constexpr int kBuildNumber = 9180;
    // Positions of the archive list: five language archives, then four table archives.
    static constexpr int kLanguageArchives = 5;
    static constexpr int kFirstTableArchive = 5;
    static constexpr int kArchiveGroupsEnd = 9;
    static constexpr const char* kTableArchiveFile = "temp_patch_balance.zip";
    static constexpr const char* kLanguageArchiveFile = "temp_patch_attach.zip";
    static constexpr int kStageRankFiles = 20;
    static constexpr int kMostReminders = 64;

    explicit SceneUpdate(int layerCount);
    ~SceneUpdate() override;

    void Draw(int flag) override;
    void Touch(int flag) override;
    void Update() override;
    // One table-loading step.
    void Run() override;
    // The table step of the counter: the new (negative) counter when more steps follow, 0
    // when all are done, a positive failure code with the counter unchanged. The records
    // take their fields from the scene's readers below.
    int LoadNextTable() { return m_tableLoader.LoadNextTable(*this); }
    // The record readers: each adds the bytes it read to the table's byte sum.
    int32_t ReadInt32() override { return m_tableLoader.ReadInt32(); }
    uint16_t ReadUInt16() override { return m_tableLoader.ReadUInt16(); }
    int16_t ReadInt16() override { return m_tableLoader.ReadInt16(); }
    uint8_t ReadUInt8() override { return m_tableLoader.ReadUInt8(); }
    void ReadText(int width, std::string* out) override { m_tableLoader.ReadText(width, out); }
    void SkipBytes(int width) override { m_tableLoader.SkipBytes(width); }
    void ReadBytes(int width, void* destination) override { m_tableLoader.ReadBytes(width, destination); }
    // The notice web view's events change nothing.
    void OnEvent(VtWebViewEvent /*event*/, int /*value*/, void* /*data*/) override {}

    // 19 also starts the table loader from its first table.
    void SetStep(int step);
    int GetStep() const { return m_step; }

    // The network wait indicator; compact shows only the spinner.
    void ShowIndicator(bool compact);
    void CloseIndicator();
    void ShowConnectionError(Retry retry);
    void CloseConnectionError();
    // One log-in message at a time; its OK closes it.
    void ShowLoginMessage(const char* text) { m_dialogs.ShowLoginMessage(text); }
    // A message box with OK.
    void ShowMessage(const char* text) { m_dialogs.ShowMessage(text); }
    // Offers to cancel the account's withdrawal: OK sends the cancel request.
    void ShowWithdrawCancelPrompt(const char* text) { m_dialogs.ShowWithdrawCancelPrompt(text); }
    void CloseWithdrawCancelPrompt() { m_dialogs.CloseWithdrawCancelPrompt(); }
    // The guest prompt: OK logs in as a guest.
    void ShowGuestPrompt() { m_dialogs.ShowGuestPrompt(); }
    void CloseGuestPrompt() { m_dialogs.CloseGuestPrompt(); }
    // Deletes the downloads kept after their use, cancelling any still running.
    void FreeRetiredDownloads();
    // The start screen's sheets again, from the language archive just installed.
    void ReloadSheets() { m_screen.ReloadSheets(); }

    // Asks the game server for the player's data once the guest-start flag is set.
    void RequestPlayerData() { m_playerData.Request(); }
    void RequestPatchInfo() { m_patchInfo.Request(); }
    void OnPatchInfo(RXHttpRequest* reply) { m_patchInfo.OnReply(reply); }
    // The server notice box; OK (or its link) goes on to the patch decision.
    void ShowServerNotice() { m_patchInfo.ShowServerNotice(); }
    // True when the game restarts for another language.
    bool ApplyLanguageChoice(int language) { return m_patchInfo.ApplyLanguageChoice(language); }
    // A sign-in that failed or was cancelled: the message, and the sign-in step again.
    void OnLoginCancelled();
    // The patch decision: downloads the archive group whose version differs, else goes on
    // to the tables.
    void BeginPatch() { m_install.Begin(); }
    // The archive of the saved archive index.
    void StartArchiveDownload() { m_install.StartArchiveDownload(); }
    // Writes the finished download to the save folder; false when it could not be written
    // whole.
    bool WritePatchFile(const char* name) { return m_install.WritePatchFile(name); }
    // The language archive arrived: unzipped into the language's folder.
    void InstallAttachArchive() { m_install.InstallLanguageArchive(); }
    // After the player's data: the emblem shrinks away, then the notice panel is checked.
    void StartNoticeCheck() { m_screen.StartNoticeCheck(); }
    // True when the web-notice panel opened.
    bool ShowNoticePanel() { return m_screen.ShowNoticePanel(); }
    // The log-in buttons' touch-down, without the notice panel.
    void TouchStartButtons(const VtPoint& at) { m_screen.TouchStartButtons(at); }
    // The player-data reply: fills the player's state, then hands over to the character
    // selection (no hero yet), the opening movie (nothing of world 0 cleared) or the lobby.
    void RecvHttp_PlayerDataReq(RXHttpRequest* reply) { m_playerData.OnPlayerDataReply(reply); }
    // The event-information reply ("event_info.php"): the server's settings again, the
    // sale offers, the recommended offers and the second-world switch, then the same
    // hand-over as the player-data reply. Nothing in the flow asks for it.
    void RecvHttp_EventInfo(RXHttpRequest* reply) { m_playerData.OnEventInfoReply(reply); }
    // A world's hard mode opens once all its normal stages have three stars, its chaos mode
    // once all its hard ones have; the world map's cached table is released.
    static void UpdateWorldPerfectFlags() { StartupPlayerData::UpdateWorldPerfectFlags(); }

    // The game-server log-in: "cs_login.php" for a platform account, the friend list
    // topped up with random players, then "login_kakao.php".
    void SendHttp_Login() { m_login.SendLogin(); }
    void SendHttp_RandomFriends() { m_login.SendRandomFriends(); }
    void SendHttp_LoginKakao() { m_login.SendLoginKakao(); }
    void RecvHttp_Login(RXHttpRequest* reply) { m_login.OnLoginReply(reply); }
    // Whatever came back, the log-in goes on with the players received so far.
    void RecvHttp_RandomFriends(RXHttpRequest* reply) { m_login.OnRandomFriendsReply(reply); }
    void RecvHttp_LoginKakao(RXHttpRequest* reply) { m_login.OnLoginKakaoReply(reply); }
    // The withdrawal-cancel reply.
    void OnWithdrawCancel(RXHttpRequest* reply) { m_dialogs.OnWithdrawCancelReply(reply); }
    // Stores the device's push token when the saved one is missing or differs.
    void SyncPushToken() { m_login.SyncPushToken(); }

    // Support operations.
    void SetDeviceModelName() { m_login.SetDeviceModelName(); }
    const char* GetDeviceModelName() const { return m_login.GetDeviceModelName(); }
    // Another account's e-mail deletes the stage-rank cache files.
    void ClearStageRankCache(const char* email) { m_login.ClearStageRankCache(email); }
    void LoadDeckInfo();
    // The reminder notifications of "local_push_data1"; needs no scene.
    static void ScheduleLocalPush();

    // The version footer, made when the server list arrived; null before.
    const StringUnit* GetFooterText() const { return m_serverList.GetFooterText(); }
    const std::string& GetPatchInfoUrl() const { return m_serverList.GetPatchInfoUrl(); }
    const std::vector<std::string>& GetPatchUrls() const { return m_patchInfo.GetUrls(); }
    // The bottom strip's text for the download state; empty when there is none.
    std::string GetPatchStateText() const { return m_install.GetStateText(); }
    bool AreLoginButtonsShown() const { return m_screen.AreLoginButtonsShown(); }
    // The platform-account and guest buttons.
    VtRect GetLoginButtonRect(int button) const { return m_screen.GetLoginButtonRect(button); }
    bool IsNoticePanelShown() const { return m_screen.IsNoticePanelShown(); }
    bool IsNotTodayChecked() const { return m_screen.IsNotTodayChecked(); }

  private:
    friend class StartupDialogs;
    friend class StartupLogin;
    friend class StartupNotices;
    friend class StartupPatchInfo;
    friend class StartupPatchInstall;
    friend class StartupPlayerData;
    friend class StartupScreen;
    friend class StartupServerList;

    static constexpr int kGuestLoginType = 1;

    static void RecordStatus(void* status, int value);
    static bool HasFailed(const VtHttpDownload& download, int status);
    // Cancels a running transfer before the object goes.
    static void Discard(std::unique_ptr<VtHttpDownload> download);
    // The received body as text; empty when nothing came.
    static std::string ReceivedText(const VtHttpDownload& download);
    static std::string ContentUrl(const char* path);
    static std::string GameServerUrl(const char* script);
    // Deciphers and parses the reply into `document`; its "server" root, or null.
    static const TiXmlElement* ParseReply(const RXHttpRequest& reply, TiXmlDocument* document);
    // The popup of a handle that is still set has gone (the failure watch closes them all).
    static bool IsGone(int handle);

    // True while the server list is on its way, and in the frame that reads it.
    bool UpdateServerList() { return m_serverList.Update(); }
    void DownloadNotices() { m_notices.Download(); }
    // True lets the flow go on to the patch information.
    bool CheckNotices() { return m_notices.Check(); }

    // True while the box is open: polls its OK.
    bool UpdateConnectionError();
    void RetryFailed(Retry retry);

    // Flow.
    void UpdateFlow();
    void StartSignIn();
    void PollDialogs();
    void PollReplies();
    RXHttpRequest* TakeOwnReply();
    void TakeSignInResult();
    void ResendDueLogins();

    int m_step = kStepStart;
    GameTableLoader m_tableLoader;
    // Downloads kept after their use (the archive download among them).
    std::vector<std::unique_ptr<VtHttpDownload>> m_retiredDownloads;
    int m_indicator = -1;
    int m_connectionError = -1;
    Retry m_retry = Retry::ServerList;

    StartupServerList m_serverList;
    StartupNotices m_notices;
    StartupPatchInfo m_patchInfo;
    StartupPatchInstall m_install;
    StartupLogin m_login;
    StartupPlayerData m_playerData;
    StartupDialogs m_dialogs;
    StartupScreen m_screen;
};
