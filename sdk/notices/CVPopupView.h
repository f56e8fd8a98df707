#pragma once
// The event-popup overlay: a view over the game that shows the popups of one screen
// location one after another, in the order of the data manager's list. A type-"0" popup
// shows as a live page the first time (cached meanwhile on a thread of its own), then from
// the cache as a column of image buttons; any other type is loaded at the start in a hidden
// web view of its own and revealed when its turn comes. A bottom bar carries the "not
// today" box with its label and the close button; closing moves on to the next popup, and
// closing the last removes the overlay. Pages reach the SDK through pseudo-addresses
// (CVOverlayLinks), the game-info lookup and a reward address. Results go to the handler,
// else to the delegate: 2 the first popup is being set up, 0 the last was closed, 4
// nothing to show, 6 a reward link was followed.
// Main thread.

#include "port/ui/views/View.h"
#include "port/ui/web/WebViewDelegate.h"
#include "sdk/notices/CVCorvaPopData.h"

#include <json/value.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace port {
namespace ui {
class ActivityIndicatorView;
class Button;
class Image;
class ImageView;
class Label;
class ScrollView;
class Timer;
class ViewController;
class WebView;
} // namespace ui
} // namespace port

class CVCPDataManager;
class CVGameInfoLookup;
class CVPopupCustomButton;
class CVPopupErrorView;
class CVPopupViewDelegate;

class CVPopupView : public port::ui::View, public port::ui::WebViewDelegate {
  public:
    using Text = std::optional<std::string>;
    using Handler = std::function<void(int code)>;
    using ViewControllerPtr = std::shared_ptr<port::ui::ViewController>;

    enum Result { kLastClosed = 0, kFirstShown = 2, kNothingToShow = 4, kRewardFollowed = 6 };

    // The plain view.
    explicit CVPopupView(const port::ui::Rect& frame);
    ~CVPopupView() override;

    // Keeps the inputs ("game_info_url" and "game_log_url" of the address dictionary; the
    // parent, and as delegate when it is one) and installs the channel's cookies.
    static std::shared_ptr<CVPopupView>
    initWithInfo_urlValues_cryptoKey_cryptoInitVector_gameCode_isPopup_isBlackStyle_clientId_channel_parent_popupHandler(
        std::shared_ptr<CVCPDataManager> info, const Json::Value& urlValues, const Text& cryptoKey,
        const Text& cryptoInitVector, const Text& gameCode, bool isPopup, bool isBlackStyle, const Text& clientId,
        int channel, ViewControllerPtr parent, Handler popupHandler);
    // The same with the cookies of the caller's extra data; the channel is not used.
    static std::shared_ptr<CVPopupView>
    initWithInfo_urlValues_cryptoKey_cryptoInitVector_gameCode_isPopup_isBlackStyle_clientId_extraData_channel_parent_popupHandler(
        std::shared_ptr<CVCPDataManager> info, const Json::Value& urlValues, const Text& cryptoKey,
        const Text& cryptoInitVector, const Text& gameCode, bool isPopup, bool isBlackStyle, const Text& clientId,
        const Json::Value& extraData, int channel, ViewControllerPtr parent, Handler popupHandler);
    // A bare overlay that only reports failure to the parent.
    static std::shared_ptr<CVPopupView> initWithParent(const ViewControllerPtr& parent);
    // 4 to the delegate.
    void sendFailCallback();
    CVPopupViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(CVPopupViewDelegate* delegate) { m_delegate = delegate; }

    // Starts the sequence: 4 for an empty list, else the controls, the hidden web views of
    // the pre-loaded popups, and popup 0.
    void showPopupView();

    // The navigation filter: true lets the load go on.
    bool ShouldStartLoad(port::ui::WebView& webView, const std::string& url, port::ui::WebNavigationType type) override;
    void DidStartLoad(port::ui::WebView& webView) override;
    void DidFinishLoad(port::ui::WebView& webView) override;
    void DidFailLoad(port::ui::WebView& webView, int errorCode) override;

    // The controls' actions and the orientation change.
    void closeButtonClick();
    void checkEnableFlag();
    void imageButtonTouched(const CVPopupCustomButton& sender);
    void screenChange();

    // The close button's picture: the image with the caption centred from a quarter of its
    // height, bold 30 (25 when wider than half the image), white for the black style.
    static std::shared_ptr<const port::ui::Image>
    drawText_inImage_withTheme(const std::string& text, const std::shared_ptr<const port::ui::Image>& image,
                               const std::string& theme);
    // Whether the address reads as UTF-8 text, fetched on this thread.
    static bool checkHtmlData(const std::string& url);

    const std::shared_ptr<port::ui::WebView>& webView_() const { return m_webView; }
    // One entry per popup: null for a type-"0" popup, else its pre-loaded web view.
    const std::vector<std::shared_ptr<port::ui::WebView>>& webViews_() const { return m_webViews; }
    const std::shared_ptr<port::ui::ScrollView>& scrollView_() const { return m_scrollView; }
    const std::shared_ptr<port::ui::ImageView>& imgTitleBar_() const { return m_titleBar; }
    const std::shared_ptr<port::ui::Label>& labelTitle_() const { return m_labelTitle; }
    const std::shared_ptr<port::ui::Button>& btnTodayFlag_() const { return m_todayFlag; }
    const std::shared_ptr<port::ui::Button>& btnClose_() const { return m_close; }
    const std::shared_ptr<port::ui::ActivityIndicatorView>& indicator_() const { return m_indicator; }
    const std::shared_ptr<CVPopupErrorView>& errorView() const { return m_errorView; }
    const std::shared_ptr<CVGameInfoLookup>& gameInfo() const { return m_gameInfo; }
    unsigned nowCount_() const { return m_nowCount; }
    unsigned totalCount_() const { return m_totalCount; }
    bool isEnableFlag_() const { return m_isEnableFlag; }

  private:
    static constexpr const char* kClassName = "CVPopupView";
    static constexpr const char* kBundleName = "CVPopupResources";

    // Margins and content size for an overlay of w x h.
    struct Content {
        double mx = 0, my = 0, cw = 0, ch = 0;
    };

    static std::shared_ptr<CVPopupView> Make(std::shared_ptr<CVCPDataManager> info, const Json::Value& urlValues,
                                             const Text& gameCode, bool isPopup, bool isBlackStyle,
                                             const Text& clientId, ViewControllerPtr parent, Handler popupHandler);
    std::shared_ptr<CVPopupView> Self();
    const std::vector<CVCorvaPopData>& Items() const;
    // The popup on screen; null once the sequence is over.
    const CVCorvaPopData* CurrentItem() const;
    // The item whose preloaded page the web view shows; else, for the main web view, the
    // current one.
    const CVCorvaPopData* ItemShownBy(const port::ui::WebView& webView) const;
    void Report(int code);
    void Log(int line, const std::string& message) const;
    void ClickLog(const CVCorvaPopData& item) const;

    void initControls();
    void initPosition();
    void hideControls();
    void showControls();
    void showCloseButton();
    void setNoticeDataToWebView(unsigned index);
    void deleteDifferentDateData();
    void getGameInfo(const std::string& gameCode);

    Content ContentFor(double w, double h) const;
    void PlaceBottomControls(const Content& content, double contentHeight, double sb);
    void SetCloseButtonImages();
    void ShowTodayControls(const CVCorvaPopData& item);
    void LoadInMainWebView(const CVCorvaPopData& item);
    void ShowImageButtons(const CVCorvaPopData& item, const std::string& page);
    void ShowPreloaded(const CVCorvaPopData& item);
    void ShowInMainWebView(const std::string& address);
    void AddHiddenForToday(const CVCorvaPopData& item);
    void Finish();

    Handler m_handler;
    std::shared_ptr<CVCPDataManager> m_dataManager;
    bool m_isPopup = false;
    bool m_isBlackStyle = false;
    ViewControllerPtr m_parent;
    Text m_gameUrl;
    Text m_gameLogUrl;
    Text m_gameCode;
    CVPopupViewDelegate* m_delegate = nullptr;
    Text m_clientId;
    std::shared_ptr<port::ui::ActivityIndicatorView> m_indicator;
    std::shared_ptr<port::ui::WebView> m_webView;
    std::vector<std::shared_ptr<port::ui::WebView>> m_webViews;
    unsigned m_totalCount = 0;
    bool m_isEnableFlag = false;
    unsigned m_nowCount = 0;
    std::shared_ptr<port::ui::ScrollView> m_scrollView;
    std::shared_ptr<port::ui::Label> m_labelTitle;
    std::shared_ptr<port::ui::ImageView> m_titleBar;
    std::shared_ptr<port::ui::Button> m_todayFlag;
    std::shared_ptr<port::ui::Button> m_close;
    std::shared_ptr<port::ui::Timer> m_timer;
    std::shared_ptr<CVPopupErrorView> m_errorView;
    std::shared_ptr<CVGameInfoLookup> m_gameInfo;

    std::shared_ptr<port::ui::View> m_background;
    // The image prefix of the style.
    std::string m_theme;
    int m_orientationObserver = 0;
};
