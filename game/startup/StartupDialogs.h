#pragma once
// The start-up scene's dialogs: the log-in message, the guest prompt, plain messages and
// the withdrawal-cancel prompt with its request. A dialog that another party closed (the
// failure watch closes every popup) is taken as answered the way that lets start-up go
// on. The scene owns it and polls it once per frame.

class SceneUpdate;
struct RXHttpRequest;

class StartupDialogs {
  public:
    explicit StartupDialogs(SceneUpdate& scene);

    // One log-in message at a time; its OK closes it.
    void ShowLoginMessage(const char* text);
    void CloseLoginMessage();
    // A message box with OK.
    void ShowMessage(const char* text);
    // Offers to cancel the account's withdrawal: OK sends the cancel request.
    void ShowWithdrawCancelPrompt(const char* text);
    // A refused log-in: the log-in message, or for an account being withdrawn the cancel
    // offer; the next log-in message's OK brings the log-in buttons back then.
    void ShowRefusal(const char* text, bool withdrawing);
    void ShowGuestPrompt();
    void CloseGuestPrompt();
    void CloseWithdrawCancelPrompt();
    void OnWithdrawCancelReply(RXHttpRequest* reply);

    void PollLoginMessage();
    void PollGuestPrompt();
    void PollMessage();
    void PollWithdrawPrompt();

  private:
    void SendWithdrawCancel();

    SceneUpdate& m_scene;
    int m_loginMessage = -1;
    int m_guestPrompt = -1;
    int m_message = -1;
    int m_withdrawPrompt = -1;
    bool m_loginMessageShown = false;
    bool m_reshowButtonsAfterMessage = false;
};
