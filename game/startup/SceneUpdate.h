#pragma once
// The start-up scene, the first game scene the host shows. It fetches the server list and
// the notices from the content server, asks the game server for patch information, loads
// the game tables one per frame and signs the player in, one step of its flow per frame.
// It does nothing until the publisher platform is ready; while its connection-error box
// is open it only waits for the box's OK, which fetches the failed item again. It takes
// only the game-server replies of the requests it sent. Its worker-thread base is never
// started: Run is one table-loading step, called from the frame.

#include "engine/platform/system/CThread.h"
#include "engine/platform/system/VtRect.h"
#include "engine/platform/widgets/VtWebView.h"
#include "game/battle/Scene.h"
#include "game/foundation/tables/GameTableLoader.h"
#include "game/foundation/ui/Tween.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class SpriteDataManager;
class StringUnit;
class VtHttpDownload;
class VtJSONParser;
struct RXHttpRequest;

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

    static constexpr int kUiSheetId = 158;
    static constexpr int kStartSheetId = 181;
    static constexpr int kOkButton = 11;
    static constexpr const char* kServerListPath = "/qzat/ios/v106/connection.txt";
    static constexpr const char* kNoticesPath = "/qzat/patch/client_notices.txt";
    static constexpr const char* kAppVersion = "v1.0.6";
    static constexpr int kBuildNumber = 9180;

    explicit SceneUpdate(int layerCount);
    ~SceneUpdate() override;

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
    // Deletes the downloads kept after their use, cancelling any still running.
    void FreeRetiredDownloads();

    // Asks the game server for the player's data once the guest-start flag is set.
    void RequestPlayerData();
    void RequestPatchInfo();
    // A sign-in that failed or was cancelled: the message, and the sign-in step again.
    void OnLoginCancelled();

    // The version footer, made when the server list arrived; null before.
    const StringUnit* GetFooterText() const { return m_footerText; }
    const std::string& GetPatchInfoUrl() const { return m_patchInfoUrl; }
    bool AreLoginButtonsShown() const { return m_buttonsShown; }

private:
    static void RecordStatus(void* status, int value);
    static bool HasFailed(const VtHttpDownload& download, int status);
    // Cancels a running transfer before the object goes.
    static void Discard(std::unique_ptr<VtHttpDownload> download);
    static std::string ContentUrl(const char* path);

    // True while the box is open: polls its OK.
    bool UpdateConnectionError();
    void RetryFailed(Retry retry);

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

    void UpdateFlow();
    void StartSignIn();
    void UpdatePanelAction();
    void PollReplies();
    RXHttpRequest* TakeOwnReply();
    void PollDialogs();
    void TakeSignInResult();

    int m_step = kStepStart;
    GameTableLoader m_tableLoader;
    // X: the title logo's alpha.
    Tween m_tweenLogo;
    // X: the black overlay's alpha.
    Tween m_tweenFade;
    // X: the emblem's scale; Y: an action code.
    Tween m_tweenPanel;
    VtRect m_screenRect;
    SpriteDataManager* m_uiSheet = nullptr;
    SpriteDataManager* m_startSheet = nullptr;

    std::unique_ptr<VtHttpDownload> m_serverListDownload;
    std::unique_ptr<VtHttpDownload> m_serverListDone;
    std::unique_ptr<VtHttpDownload> m_noticesDownload;
    std::vector<std::unique_ptr<VtHttpDownload>> m_retiredDownloads;
    // The last engine status of each download (written between frames).
    std::atomic<int> m_serverListStatus{0};
    std::atomic<int> m_noticesStatus{0};
    std::string m_patchInfoUrl;

    int m_loginMessage = -1;
    int m_indicator = -1;
    int m_connectionError = -1;
    int m_noticesPopup = -1;
    Retry m_retry = Retry::ServerList;

    bool m_emblemShown = false;
    bool m_buttonsShown = false;
    bool m_touchEnabled = false;
    bool m_loginMessageShown = false;
    bool m_playerDataPending = false;
    StringUnit* m_footerText = nullptr;
};
