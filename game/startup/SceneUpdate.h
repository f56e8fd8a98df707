#pragma once
// The start-up scene, the first game scene the host shows. It fetches the server list and
// the notices from the content server, asks the game server for patch information,
// downloads and unzips the patch archives into the save folder, loads the game tables one
// per frame, shows the start screen with its log-in buttons and dialogs, and logs the
// player in to the game server, one step of its flow per frame. It does nothing until the
// publisher platform is ready; while its connection-error box is open it only waits for
// the box's OK, which fetches the failed item again. It takes only the game-server replies
// of the requests it sent. Its worker-thread base is never started: Run is one
// table-loading step, called from the frame.

#include "engine/platform/system/CThread.h"
#include "engine/platform/system/VtRect.h"
#include "engine/platform/widgets/VtWebView.h"
#include "game/battle/Scene.h"
#include "game/foundation/tables/GameTableLoader.h"
#include "game/foundation/ui/Tween.h"
#include "game/startup/LoginRetry.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SpriteDataManager;
class StringUnit;
class TiXmlDocument;
class TiXmlElement;
class VtHttpDownload;
class VtJSONParser;
struct RXHttpRequest;

// The current week of the weekly rankings, from the log-in reply.
extern int32_t rankWeekNumber;
// The server's settings: the defence mode's open event, and the event-goods offer on.
extern bool defenceOpenEvent;
extern bool eventGoodsActive;

class SceneUpdate : public Scene, public VtClassCallback<VtWebViewEvent, void>, public CThread {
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
    void ShowLoginMessage(const char* text);
    // A message box with OK.
    void ShowMessage(const char* text);
    // Offers to cancel the account's withdrawal: OK sends the cancel request.
    void ShowWithdrawCancelPrompt(const char* text);
    // Deletes the downloads kept after their use, cancelling any still running.
    void FreeRetiredDownloads();

    // Asks the game server for the player's data once the guest-start flag is set.
    void RequestPlayerData();
    void RequestPatchInfo();
    // A sign-in that failed or was cancelled: the message, and the sign-in step again.
    void OnLoginCancelled();
    // The patch decision: downloads the archive group whose version differs, else goes on
    // to the tables.
    void BeginPatch();
    // After the player's data: the emblem shrinks away, then the notice panel is checked.
    void StartNoticeCheck();
    // The player-data reply: fills the player's state, then hands over to the character
    // selection (no hero yet), the opening movie (nothing of world 0 cleared) or the lobby.
    void RecvHttp_PlayerDataReq(RXHttpRequest* reply);
    // The event-information reply ("event_info.php"): the server's settings again, the
    // sale offers, the recommended offers and the second-world switch, then the same
    // hand-over as the player-data reply. Nothing in the flow asks for it.
    void RecvHttp_EventInfo(RXHttpRequest* reply);
    // A world's hard mode opens once all its normal stages have three stars, its chaos mode
    // once all its hard ones have; the world map's cached table is released.
    static void UpdateWorldPerfectFlags();

    // The game-server log-in: "cs_login.php" for a platform account, the friend list
    // topped up with random players, then "login_kakao.php".
    void SendHttp_Login();
    void SendHttp_RandomFriends();
    void SendHttp_LoginKakao();
    // Stores the device's push token when the saved one is missing or differs.
    void SyncPushToken();

    // Support operations.
    const char* GetDeviceModelName() const { return m_deviceModelName.c_str(); }
    // Another account's e-mail deletes the stage-rank cache files.
    void ClearStageRankCache(const char* email);
    void LoadDeckInfo();
    // The reminder notifications of "local_push_data1"; needs no scene.
    static void ScheduleLocalPush();

    // The version footer, made when the server list arrived; null before.
    const StringUnit* GetFooterText() const { return m_footerText; }
    const std::string& GetPatchInfoUrl() const { return m_patchInfoUrl; }
    const std::vector<std::string>& GetPatchUrls() const { return m_patchUrls; }
    // The bottom strip's text for the download state; empty when there is none.
    std::string GetPatchStateText() const;
    bool AreLoginButtonsShown() const { return m_buttonsShown; }
    // The platform-account and guest buttons.
    VtRect GetLoginButtonRect(int button) const { return m_loginButtons[button == 0 ? 0 : 1]; }
    bool IsNoticePanelShown() const { return m_noticePanelShown; }
    bool IsNotTodayChecked() const { return m_notTodayChecked; }

  private:
    static constexpr int kGuestLoginType = 1;
    // The archive downloads: a table or language archive on its way or arrived, and the
    // hold after patching.
    enum DownloadState {
        kDownloadIdle = 0,
        kDownloadTables = 1,
        kTablesArrived = 2,
        kDownloadLanguage = 3,
        kLanguageArrived = 4,
        kPatchEnded = 7,
        kPatchEndHold = 8,
    };
    // Action codes of the emblem tween (its Y), acted on once the tween has ended.
    enum PanelCode {
        kPanelPopping = 1,
        kPanelSettled = 2,
        kPanelOpeningMovie = 10,
        kPanelLobby = 30,
        kPanelNoticeCheck = 40,
        kPanelNoCharacter = 50,
        kPanelDone = 100,
    };
    struct PatchVersions {
        int language = 0;
        int tables = 0;
        int images = 0;
    };

    static void RecordStatus(void* status, int value);
    static bool HasFailed(const VtHttpDownload& download, int status);
    // Cancels a running transfer before the object goes.
    static void Discard(std::unique_ptr<VtHttpDownload> download);
    static std::string ContentUrl(const char* path);
    static std::string GameServerUrl(const char* script);
    // Deciphers and parses the reply into `document`; its "server" root, or null.
    static const TiXmlElement* ParseReply(const RXHttpRequest& reply, TiXmlDocument* document);

    // True while the box is open: polls its OK.
    bool UpdateConnectionError();
    void RetryFailed(Retry retry);

    // Server list and notices.
    void StartServerListDownload();
    // True while the list is on its way, and in the frame that reads it.
    bool UpdateServerList();
    // False when the list holds no game server (nothing else is kept then).
    bool ReadServerList(const std::string& document, int* serverFlag) const;
    void MakeFooterText(int serverFlag);
    void DownloadNotices();
    // True lets the flow go on.
    bool CheckNotices();
    // No notice, or the stored account passes it.
    bool PassesNotice(VtJSONParser& notices);
    // The option language's part of the notice text, in a message box without buttons.
    void ShowNotice(VtJSONParser& notices);
    void RetireNoticesDownload();

    // Flow.
    void UpdateFlow();
    void StartSignIn();
    void UpdatePanelAction();
    void CheckNoticePanel();
    void PollReplies();
    RXHttpRequest* TakeOwnReply();
    void TakeSignInResult();

    // Patch information.
    void OnPatchInfo(RXHttpRequest* reply);
    void ReadPatchUrls(const char* list);
    void ReadServerNotice(const TiXmlElement* server);
    void ReadServiceInfo(const TiXmlElement* server);
    void ShowServerNotice();
    void PollServerNotice();
    void OpenLanguagePopup();
    void PollLanguagePopup();
    // True when the game restarts for another language.
    bool ApplyLanguageChoice(int language);

    // Patch download and install.
    bool StartArchiveGroup(int first, int end, const char* group);
    void StartArchiveDownload();
    void UpdateDownloads();
    void PollArchiveDownload(int arrivedState);
    void InstallTableArchive();
    void InstallLanguageArchive();
    // Writes the finished download to the save folder; false (and nothing left) when it
    // could not be written whole.
    bool WritePatchFile(const char* name);
    // Unzips the written archive into the folder and deletes it; false when it did not unzip.
    bool UnpackPatchFile(const char* name, const std::string& folder);
    // The archive is not recorded: the box's OK asks for patch information again.
    void FailArchive(const std::string& why);
    void OnTableFailure(int result);

    // Start screen.
    void LayoutLoginButtons();
    void DrawBackground();
    void DrawLoginButtons();
    void DrawEmblemAndProgress();
    void DrawProgressBar();
    void DrawNoticePanel();
    void TouchNoticePanel(const VtPoint& at);
    void CloseNoticePanel();
    void TouchStartButtons(const VtPoint& at);
    bool ShowNoticePanel();
    void DeleteNoticeWebView();

    // Dialogs.
    void PollDialogs();
    void PollLoginMessage();
    void PollGuestPrompt();
    void ShowGuestPrompt();
    void CloseGuestPrompt();
    void PollMessage();
    void PollWithdrawPrompt();
    void CloseWithdrawCancelPrompt();
    void SendWithdrawCancel();
    void OnWithdrawCancel(RXHttpRequest* reply);
    // The popup of a handle that is still set has gone (the failure watch closes them all).
    static bool IsGone(int handle);

    // Game-server log-in.
    void RecvHttp_Login(RXHttpRequest* reply);
    void RecvHttp_RandomFriends(RXHttpRequest* reply);
    void RecvHttp_LoginKakao(RXHttpRequest* reply);
    void TakeLoginKakaoSuccess(const TiXmlElement* server);
    void TakeAttendance(const TiXmlElement* server);
    // A failed attempt of a script: a resend two seconds on, or after the third the message.
    // `messageKey`: the reply's "szMessage", empty when it gave none.
    void OnLoginFailure(LoginRetry* retry, const char* script, const std::string& messageKey);
    void ResendDueLogins();
    void RefuseLogin(const char* text, bool withdrawing);

    // Player data: the groups of the server's settings, read at their places in the reply.
    // With `onlyPresent` (the event-information reply) a missing value is kept.
    void ReadServiceLinks(const TiXmlElement* server, bool onlyPresent = false);
    void ReadPricesAndNotice(const TiXmlElement* server, bool onlyPresent = false);
    void ReadDefenceAndEventSwitches(const TiXmlElement* server, bool onlyPresent = false);
    void ReadEventGoods(const TiXmlElement* server);
    void ReadStoreSettings(const TiXmlElement* server, bool onlyPresent = false);
    static void ReadStageProgress(const TiXmlElement* server);
    void TakePlayerData(const TiXmlElement* server);
    // Character selection, opening movie or lobby.
    void HandOverAfterPlayerData();

    void SetDeviceModelName();

    int m_step = kStepStart;
    GameTableLoader m_tableLoader;
    // X: the title logo's alpha.
    Tween m_tweenLogo;
    // X: the black overlay's alpha.
    Tween m_tweenFade;
    // X: the shine's offset along the progress bar.
    Tween m_tweenBar;
    // X: the emblem's scale; Y: an action code.
    Tween m_tweenPanel;
    VtRect m_screenRect;
    SpriteDataManager* m_uiSheet = nullptr;
    SpriteDataManager* m_startSheet = nullptr;
    VtRect m_loginButtons[2];

    std::unique_ptr<VtHttpDownload> m_serverListDownload;
    std::unique_ptr<VtHttpDownload> m_serverListDone;
    std::unique_ptr<VtHttpDownload> m_noticesDownload;
    // Lives in the retired list; null once that list was freed.
    VtHttpDownload* m_archiveDownload = nullptr;
    std::vector<std::unique_ptr<VtHttpDownload>> m_retiredDownloads;
    // The last engine status of each download (written between frames).
    std::atomic<int> m_serverListStatus{0};
    std::atomic<int> m_noticesStatus{0};
    std::atomic<int> m_archiveStatus{0};
    std::string m_patchInfoUrl;

    PatchVersions m_patchVersion;
    std::vector<std::string> m_patchUrls;
    int m_downloadState = kDownloadIdle;
    float m_downloadProgress = 0.0f;
    double m_patchDoneTime = 0.0;
    // Set once a table failure had the table archives fetched again.
    bool m_tablesRefetched = false;

    int m_loginMessage = -1;
    int m_indicator = -1;
    int m_connectionError = -1;
    int m_serverNotice = -1;
    int m_guestPrompt = -1;
    int m_message = -1;
    int m_withdrawPrompt = -1;
    int m_languagePopup = -1;
    int m_noticesPopup = -1;
    Retry m_retry = Retry::ServerList;

    bool m_emblemShown = false;
    bool m_buttonsShown = false;
    bool m_touchEnabled = false;
    bool m_guestTouched = false;
    bool m_noticePanelShown = false;
    bool m_notTodayChecked = false;
    bool m_loginMessageShown = false;
    bool m_reshowButtonsAfterMessage = false;
    bool m_playerDataPending = false;
    StringUnit* m_footerText = nullptr;
    std::unique_ptr<VtWebView> m_noticeWebView;
    std::unique_ptr<VtWebView> m_linkWebView;

    LoginRetry m_loginRetry;
    LoginRetry m_loginKakaoRetry;
    LoginRetry m_playerDataRetry;
    std::string m_deviceModelName;
};
