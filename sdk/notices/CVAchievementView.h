#pragma once
// The achievement page: a full-screen overlay with a top bar (title, close button, and a
// back button while the page has moved on from its start) over a web view with the
// publisher's achievement page. The player's identity goes to the page as cookies
// (form-encoded, the access token enciphered); a reward address runs its script and marks
// the reward, which the close then reports (2) before the close itself (3). The page's
// "run", "blank", "userId" and "self" pseudo-addresses work as in the other overlays.
// Codes go to the parent when it is a CVAchievementViewDelegate, else to the handler when
// no parent was given: 0 is lost on a parent that does not take codes, 2 and 3 then go to
// the handler. Main thread.

#include "port/ui/views/View.h"
#include "port/ui/web/WebViewDelegate.h"
#include "sdk/notices/CVTopBarControls.h"

#include <json/value.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace port {
namespace ui {
class Button;
class ImageView;
class Label;
class ViewController;
class WebView;
} // namespace ui
} // namespace port

class CVAchievementViewDelegate;
class CVGameInfoLookup;

class CVAchievementView : public port::ui::View, public port::ui::WebViewDelegate {
  public:
    using Text = std::optional<std::string>;
    using Handler = std::function<void(int code)>;
    using ViewControllerPtr = std::shared_ptr<port::ui::ViewController>;

    enum Result { kOpened = 0, kRewarded = 2, kClosed = 3 };

    // The plain view.
    explicit CVAchievementView(const port::ui::Rect& frame);

    // Takes "achievement_url", "game_log_url" and "game_info_url" from the addresses and
    // "gameCode", "userId", "titleBar", "cryptoKey", "cryptoVector" from the parameters,
    // and installs the parameters as cookies, all but the last three.
    static std::shared_ptr<CVAchievementView>
    initWithUrl_parameters_parent_achievementHandler(const Json::Value& urls, const Json::Value& parameters,
                                                     const ViewControllerPtr& parent, Handler achievementHandler);

    // Lays the page out, loads it, reports 0 and sends the open log.
    void showModalView();

    // The navigation filter: true lets the load go on.
    bool ShouldStartLoad(port::ui::WebView& webView, const std::string& url, port::ui::WebNavigationType type) override;
    // Load events change nothing: a failed page shows what the web view shows.
    void DidStartLoad(port::ui::WebView&) override {}
    void DidFinishLoad(port::ui::WebView&) override {}
    void DidFailLoad(port::ui::WebView&, int) override {}

    // The controls' actions and the orientation change.
    void closeButtonClick();
    // Loads the start page again when the page can go back.
    void backButtonClick();
    void screenChange();

    // The parent, while it lives; null without one.
    std::shared_ptr<port::ui::ViewController> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ViewControllerPtr& delegate);

    const std::string& fullURL() const { return m_fullURL; }
    bool webViewRewardFlag() const { return m_webViewRewardFlag; }
    const std::shared_ptr<port::ui::WebView>& webView_() const { return m_bar.webView(); }
    const std::shared_ptr<port::ui::ImageView>& imageBarView_() const { return m_bar.imageBar(); }
    const std::shared_ptr<port::ui::Button>& btnClose_() const { return m_bar.close(); }
    // In the overlay only while shown.
    const std::shared_ptr<port::ui::Button>& btnBack_() const { return m_bar.back(); }
    const std::shared_ptr<port::ui::Label>& labelTitle_() const { return m_bar.title(); }
    const std::shared_ptr<CVGameInfoLookup>& gameInfo() const { return m_gameInfo; }

  private:
    static constexpr const char* kClassName = "CVAchievementView";
    static constexpr const char* kImages = "CVAchievementResources.bundle/images/";

    std::shared_ptr<CVAchievementView> Self();
    // 0 follows its own rule; see the class comment.
    void ReportOpened();
    void Report(int code);
    void Log(int line, const std::string& message) const;

    void initControls();
    void initPosition();
    void loadAchievementWebView();
    void showBackButton();
    void hideBackButton();
    void getGameInfo(const std::string& gameCode);

    CVTopBarControls m_bar;
    Text m_gameCode;
    Text m_url;
    Text m_titleText;
    std::string m_fullURL;
    Text m_gameLogUrl;
    Text m_gameInfoUrl;
    Text m_userKey;
    bool m_webViewRewardFlag = false;
    Handler m_handler;
    // Not owned; a parent was given even when it is gone or takes no codes.
    std::weak_ptr<port::ui::ViewController> m_delegate;
    bool m_hasDelegate = false;
    std::shared_ptr<CVGameInfoLookup> m_gameInfo;
};
