#pragma once
// Game scene 2, the title: an animated background and seven menu buttons that fly in one
// after the other (play, account, notice, options, credits, an inert button, social log-in).
// Options and credits stack lobby screens over the title; the notice button shows the
// server's notice page; the account button opens the e-mail account forms, which are
// validated here and sent as game-socket packets. The scene also holds the handlers of the
// socket's account replies, by reply number. Passwords live in memory only, for the forms
// of this visit. Frame thread only.

#include "engine/platform/system/VtRect.h"
#include "game/battle/Scene.h"
#include "game/startup/TitleMenuEffect.h"

#include <memory>
#include <string>
#include <vector>

class SceneLayer;
class SpriteDataManager;
class VtWebView;
struct VtSocketPacket;

class SceneTitle : public Scene {
  public:
    static constexpr int kMenuCount = 7;
    static constexpr int kReplyCount = 70;
    static constexpr int kLoginRequest = 0x4000001F;
    static constexpr int kNewAccountRequest = 0x40000020;
    static constexpr int kGuestSignupRequest = 0x4000003C;
    static constexpr int kLoginReply = 31;
    static constexpr int kNewAccountReply = 32;
    static constexpr int kGuestSignupReply = 60;
    static constexpr int kFacebookLoginReply = 65;
    // How long the wait indicator waits for an account reply.
    static constexpr double kReplySeconds = 15.0;

    explicit SceneTitle(int layerCount);
    ~SceneTitle() override;

    void Draw(int flag) override;
    void Touch(int flag) override;
    void Update() override;
    void OnEnter() override { Enter(); }

    // Starts the menu's fly-in.
    void Enter();
    // Runs the handler of a received reply on its packet; false (with a log line) for a
    // number without one.
    bool HandleReply(int number, const VtSocketPacket& packet);

    const std::vector<SceneLayer*>& GetStackedLayers() const { return m_layers; }
    bool IsNoticeShown() const { return m_noticeShown; }
    VtWebView* GetNoticeWebView() const { return m_noticeWebView.get(); }
    VtRect GetNoticeCloseRect() const { return m_noticeCloseRect; }

  private:
    using ReplyHandler = void (SceneTitle::*)();

    void LoadSprites();
    void LayoutMenu();
    void StartMenu(double startTime, bool appearing);
    bool IsMenuIdle() const;
    void ChangeScene(int index);

    void UpdateLayers();
    void StackLayer(SceneLayer* layer);
    void ReleaseLayers();
    void ReloadSpritesForLanguage();

    void OnMenuTouch(const VtPoint& at);
    void RunMenuAction(int index);
    void OpenNotice();
    void OnNoticeCloseTouch(const VtPoint& at);
    void CloseNotice();

    void DrawMenu(double now);
    void DrawNotice();

    // Popups and forms.
    void PollPopups();
    void PollMessage();
    void PollSignup();
    void PollAccount();
    void SubmitSignup(const char* email, const char* password, const char* confirmation, const char* nickname);
    void SubmitLogin(const std::string& email, const std::string& password);
    void ShowMessage(const char* text, int mode);
    void CloseMessage();
    void OpenIndicator();
    void CloseIndicator();
    void OpenAccountPopup();
    void CloseAccountPopup();
    void OpenSignupPopup();
    void CloseSignupPopup();
    void CloseOwnPopups();
    void CheckReplyTime();

    // Requests.
    void SendLogin(const std::string& email, const std::string& password);
    void SendNewAccount(const std::string& email, const std::string& password, const std::string& nickname);
    void SendGuestSignup(const std::string& email, const std::string& password, const std::string& nickname);
    static void WriteText(const std::string& text, int width);
    void SendBuiltPacket();

    // Replies.
    struct AccountFields {
        std::string nickname, uid, email;
    };
    bool ReadAccountReplyHead(const char* name, int* result, std::string* message);
    AccountFields ReadAccountFields();
    void StoreAccount(const AccountFields& fields, int loginType);
    void OnLoginReply();
    void OnNewAccountReply();
    void OnGuestSignupReply();
    void OnFacebookLoginReply();
    int ReadReplyByte();
    int ReadReplyShort();
    int ReadReplyInt();
    std::string ReadReplyText(int width);
    // False, with a log line, when the reply ended before the fields read so far.
    bool IsReplyWhole(const char* name) const;

    VtRect m_screen;
    SpriteDataManager* m_popupSheet = nullptr;
    SpriteDataManager* m_titleSheet = nullptr;
    SpriteDataManager* m_thirdSheet = nullptr;
    VtRect m_menuRects[kMenuCount];
    TitleMenuEffect m_effects[kMenuCount];
    bool m_playRequested = false;
    bool m_noticeShown = false;
    VtRect m_noticeCloseRect;
    std::unique_ptr<VtWebView> m_noticeWebView;
    int m_language = 0;
    std::vector<SceneLayer*> m_layers;

    int m_indicator = -1;
    int m_message = -1;
    int m_accountPopup = -1;
    int m_signupPopup = -1;
    int m_messageMode = -1;
    std::string m_loginEmail;
    std::string m_loginPassword;
    std::string m_signupEmail;
    std::string m_signupNickname;
    bool m_awaitingReply = false;
    double m_replyDeadline = 0.0;

    ReplyHandler m_replyHandlers[kReplyCount] = {};
    size_t m_replySize = 0;
    size_t m_replyRead = 0;
};
