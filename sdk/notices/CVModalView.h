#pragma once
// The notice board: a full-screen overlay with a top bar (title, close button, and a back
// button while the page can go back) over a web view that shows the publisher's notice list
// of the game ("<notice_url>/<game code>/list") and the articles opened from it. A link
// back to the list goes back a page instead; "run" and "blank" pseudo-addresses work as in
// the event-popup overlay, whose cookies, game-info lookup and dialogs it shares, except
// that declining a dialog leaves the board as it is. Results go to the handler, else to
// the delegate: 3 shown, 1 closed, 5 failed (from the module, through a bare board).
// Main thread.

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

class CVGameInfoLookup;
class CVModalViewDelegate;
class CVPopupErrorView;

class CVModalView : public port::ui::View, public port::ui::WebViewDelegate {
  public:
    using Text = std::optional<std::string>;
    using Handler = std::function<void(int code)>;
    using ViewControllerPtr = std::shared_ptr<port::ui::ViewController>;

    enum Result { kClosed = 1, kShown = 3, kFailed = 5 };

    // The plain view.
    explicit CVModalView(const port::ui::Rect& frame);

    // Keeps the inputs ("notice_url", "game_info_url" and "game_log_url" of the address
    // dictionary; the parent only as delegate, when it is one), takes the title (the
    // bundle's "CVPopupNoticeTitle" when none is given) and installs the channel's cookies,
    // each with the board's address as origin.
    static std::shared_ptr<CVModalView>
    initWithGameCode_titleText_urlValues_cryptoKey_cryptoInitVector_clientId_channel_parent_popupHandler(
        const Text& gameCode, const Text& titleText, const Json::Value& urlValues, const Text& cryptoKey,
        const Text& cryptoInitVector, const Text& clientId, int channel, const ViewControllerPtr& parent,
        Handler popupHandler);
    // The same with the cookies of the caller's extra data; the channel is not used.
    static std::shared_ptr<CVModalView>
    initWithGameCode_titleText_urlValues_cryptoKey_cryptoInitVector_clientId_extraData_channel_parent_popupHandler(
        const Text& gameCode, const Text& titleText, const Json::Value& urlValues, const Text& cryptoKey,
        const Text& cryptoInitVector, const Text& clientId, const Json::Value& extraData, int channel,
        const ViewControllerPtr& parent, Handler popupHandler);
    // A bare board that only reports to the parent.
    static std::shared_ptr<CVModalView> initWithParent(const ViewControllerPtr& parent);
    // 5 and 1 to the delegate.
    void sendFailCallback();
    void sendCloseCallback();
    CVModalViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(CVModalViewDelegate* delegate) { m_delegate = delegate; }

    // Lays the board out, loads the list page and reports 3.
    void showModalView();

    // The navigation filter: true lets the load go on.
    bool ShouldStartLoad(port::ui::WebView& webView, const std::string& url, port::ui::WebNavigationType type) override;
    void DidStartLoad(port::ui::WebView& webView) override;
    void DidFinishLoad(port::ui::WebView& webView) override;
    void DidFailLoad(port::ui::WebView& webView, int errorCode) override;

    // The controls' actions and the orientation change.
    void closeButtonClick();
    void backButtonClick();
    void screenChange();

    // The notice key of an address: the text after its last "/" as a number; 0 when it has
    // no "/" but one at its very start.
    static int sequenceOf(const std::string& address);

    const Text& titleText_() const { return m_titleText; }
    const std::string& fullURL() const { return m_fullURL; }
    const std::shared_ptr<port::ui::WebView>& webView_() const { return m_bar.webView(); }
    const std::shared_ptr<port::ui::ImageView>& imageBarView_() const { return m_bar.imageBar(); }
    const std::shared_ptr<port::ui::Button>& btnClose_() const { return m_bar.close(); }
    // In the board only while shown.
    const std::shared_ptr<port::ui::Button>& btnBack_() const { return m_bar.back(); }
    const std::shared_ptr<port::ui::Label>& labelTitle_() const { return m_bar.title(); }
    const std::shared_ptr<CVPopupErrorView>& errorView() const { return m_errorView; }
    const std::shared_ptr<CVGameInfoLookup>& gameInfo() const { return m_gameInfo; }

  private:
    static constexpr const char* kClassName = "CVModalView";
    static constexpr const char* kBundleName = "CVPopupResources";
    static constexpr const char* kImages = "CVPopupResources.bundle/images/";

    static std::shared_ptr<CVModalView> Make(const Text& gameCode, const Text& titleText, const Json::Value& urlValues,
                                             const Text& clientId, const ViewControllerPtr& parent,
                                             Handler popupHandler);
    std::shared_ptr<CVModalView> Self();
    void Report(int code);
    void Log(int line, const std::string& message) const;
    void ClickLog(int noticeKey) const;

    void initControls();
    void initPosition();
    void loadNoticeWeb();
    void showBackButton();
    void hideBackButton();
    void getGameInfo(const std::string& gameCode);

    Handler m_handler;
    Text m_gameCode;
    Text m_url;
    Text m_gameUrl;
    Text m_gameLogUrl;
    Text m_titleText;
    Text m_clientId;
    CVModalViewDelegate* m_delegate = nullptr;
    CVTopBarControls m_bar;
    std::shared_ptr<CVPopupErrorView> m_errorView;
    std::string m_fullURL;
    std::shared_ptr<CVGameInfoLookup> m_gameInfo;
};
