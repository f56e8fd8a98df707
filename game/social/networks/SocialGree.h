#pragma once
// The Gree network: a guest identity of this device, the per-kind message cool-downs of a
// sent-message history and the nickname the player chose. It signs in nowhere and sends,
// pays and opens nothing: those operations give fixed answers. The close button of a page
// view it holds hides the view.

#include "engine/platform/widgets/VtWebView.h"
#include "game/foundation/managers/Social.h"

#include <memory>
#include <string>

class SocialMessageHistory;

class SocialGree : public Social, public VtWebViewListener {
  public:
    SocialGree();
    ~SocialGree() override;

    void Initialize() override;
    // Only marks the network signed in; a guest record is no longer made after it.
    void LogIn() override;
    void LogInAsGuest() override;
    // The player's data holds an account e-mail text.
    bool IsLogin() override;
    int64_t GetOldGuestId() override { return 0; }
    // Forgets every record.
    void LogOut() override;
    void Unregister() override;
    void LoadMessageHistory() override;
    bool SendMessage(int /*kind*/, const SocialUser& /*user*/, const std::string& /*text*/, int /*extra*/) override
    {
        return true;
    }
    // True without a history.
    bool CanSendMessage(const SocialUser& user, int kind) override;
    double GetLastMessageTime(const SocialUser& user, int kind) override;

    void OnEvent(VtWebViewEvent event, int value, void* data) override { OnBridgeEvent(event, value, data); }
    // Close button (event 2) of the held view: the view is hidden.
    void OnBridgeEvent(int event, int value, void* data) override;

    void SetNickname(const char* nickname);
    const std::string& GetNickname() const { return m_nickname; }
    void CancelNickname() {}
    // Null while empty.
    const char* GetPaymentResult() const;
    // The product's seven catalogue texts and the payment script's address; no payment here.
    void Payment(const char* /*productId*/, const char* /*referenceName*/, const char* /*price*/,
                 const char* /*quantity*/, const char* /*imageUrl*/, const char* /*description*/,
                 const char* /*message*/, const char* /*paymentUrl*/)
    {
    }
    void OpenPage(const char* /*url*/) {}
    void OnOptionButton() {}

    // Takes the page view whose events come here; one held before is deleted.
    void SetWebView(std::unique_ptr<VtWebView> view);
    // Null while none is held.
    VtWebView* GetWebView() const { return m_webView.get(); }
    // Null before Initialize.
    SocialMessageHistory* GetMessageHistory() const { return m_history.get(); }
    bool IsSignedIn() const { return m_signedIn; }

  private:
    bool m_signedIn = false;
    std::unique_ptr<SocialMessageHistory> m_history;
    std::string m_paymentResult;
    std::string m_nickname;
    std::unique_ptr<VtWebView> m_webView;
};
