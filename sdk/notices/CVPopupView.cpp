/*
 * Shows a list of popups one at a time, each as a page in the shared web view, a page loaded ahead
 * in its own web view, or a stack of stored images. showPopupView builds the controls and starts
 * the early loads; setNoticeDataToWebView then shows the item at m_nowCount. The web view
 * callbacks reveal finished pages and sort out links, and closeButtonClick moves m_nowCount on
 * until Finish takes the view down. showPopupView has to run before the callbacks and layout
 * steps, because they use the controls it creates.
 */
#include "sdk/notices/CVPopupView.h"

#include "port/plist/PropertyList.h"
#include "port/plist/ResourceBundle.h"
#include "port/ui/views/ActivityIndicatorView.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/ImageText.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/NotificationCenter.h"
#include "port/ui/views/ScrollView.h"
#include "port/ui/views/TextMeasure.h"
#include "port/ui/views/Timer.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/web/WebView.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/notices/CVCPDataManager.h"
#include "sdk/notices/CVGameInfoLookup.h"
#include "sdk/notices/CVOverlayCookies.h"
#include "sdk/notices/CVOverlayGeometry.h"
#include "sdk/notices/CVOverlayLinks.h"
#include "sdk/notices/CVPopupBackgroundView.h"
#include "sdk/notices/CVPopupCustomButton.h"
#include "sdk/notices/CVPopupErrorView.h"
#include "sdk/notices/CVPopupLog.h"
#include "sdk/notices/CVPopupViewDelegate.h"

#include <cmath>
#include <initializer_list>
#include <system_error>
#include <thread>

using port::ui::Application;
using port::ui::Button;
using port::ui::Color;
using port::ui::Image;
using port::ui::Rect;
using port::ui::Size;
using port::ui::WebView;

namespace {

constexpr const char* kMissingBundle = "CVPopupResources.bundle File is not found.";
constexpr const char* kBlackTheme = "CVPopupResources.bundle/images/b_";
constexpr const char* kWhiteTheme = "CVPopupResources.bundle/images/w_";
constexpr const char* kReadyState = "document.readyState";
constexpr const char* kLinkMarker = "<a href=\"";

constexpr double kMarginRatio = 0.05;
constexpr double kBarHeight = 45;
constexpr double kIndicatorSize = 70;
constexpr double kStatusBarHeight = 20;
constexpr double kCloseSeconds = 1.0;

// Type "0" items share m_webView or are drawn from stored images; an item with any other value, an
// empty one included, gets its own web view ahead of time.
bool IsWebPage(const CVCorvaPopData& item)
{
    return item.webViewTypeCd == "0";
}

// Only an exact "N" hides the tick box and its label; an empty or different value leaves them on
// show.
bool HidesToday(const CVCorvaPopData& item)
{
    return item.todayFlag == "N";
}

// Grows a rectangle to whole numbers without cutting anything off: x 10.4 with width 20.3 ends at
// 30.7, so it becomes x 10 with width 21.
Rect Integral(double x, double y, double width, double height)
{
    const double left = std::floor(x);
    const double top = std::floor(y);
    return Rect::Make(left, top, std::ceil(x + width) - left, std::ceil(y + height) - top);
}

using CVJson::MemberText;

} // namespace

CVPopupView::CVPopupView(const Rect& frame) : View(frame) {}

CVPopupView::~CVPopupView()
{
    if (m_orientationObserver != 0)
        port::ui::NotificationCenter::RemoveObserver(m_orientationObserver);
    // The web views hold this object as a plain pointer and are themselves shared, so one that
    // lives longer must not call back into a destroyed popup.
    if (m_webView)
        m_webView->SetDelegate(nullptr);
    for (const std::shared_ptr<WebView>& webView : m_webViews)
        if (webView)
            webView->SetDelegate(nullptr);
}

std::shared_ptr<CVPopupView> CVPopupView::
    initWithInfo_urlValues_cryptoKey_cryptoInitVector_gameCode_isPopup_isBlackStyle_clientId_channel_parent_popupHandler(
        std::shared_ptr<CVCPDataManager> info, const Json::Value& urlValues, const Text& cryptoKey,
        const Text& cryptoInitVector, const Text& gameCode, bool isPopup, bool isBlackStyle, const Text& clientId,
        int channel, ViewControllerPtr parent, Handler popupHandler)
{
    std::shared_ptr<CVPopupView> view = Make(std::move(info), urlValues, gameCode, isPopup, isBlackStyle, clientId,
                                             std::move(parent), std::move(popupHandler));
    // Make loads no page, so the cookies are handed over before showPopupView sends the first
    // request.
    CVOverlayCookies::setCookie_key_vector(CVOverlayCookies::channelCookies(gameCode, channel), cryptoKey,
                                           cryptoInitVector);
    return view;
}

std::shared_ptr<CVPopupView> CVPopupView::
    initWithInfo_urlValues_cryptoKey_cryptoInitVector_gameCode_isPopup_isBlackStyle_clientId_extraData_channel_parent_popupHandler(
        std::shared_ptr<CVCPDataManager> info, const Json::Value& urlValues, const Text& cryptoKey,
        const Text& cryptoInitVector, const Text& gameCode, bool isPopup, bool isBlackStyle, const Text& clientId,
        const Json::Value& extraData, int, ViewControllerPtr parent, Handler popupHandler)
{
    std::shared_ptr<CVPopupView> view = Make(std::move(info), urlValues, gameCode, isPopup, isBlackStyle, clientId,
                                             std::move(parent), std::move(popupHandler));
    CVOverlayCookies::setCookie_key_vector(CVOverlayCookies::extraDataCookies(extraData, gameCode, clientId), cryptoKey,
                                           cryptoInitVector);
    return view;
}

std::shared_ptr<CVPopupView> CVPopupView::Make(std::shared_ptr<CVCPDataManager> info, const Json::Value& urlValues,
                                               const Text& gameCode, bool isPopup, bool isBlackStyle,
                                               const Text& clientId, ViewControllerPtr parent, Handler popupHandler)
{
    // The view has to live in a shared pointer from the start, since Self and the weak references
    // in the callbacks depend on it. Its frame stays empty until initPosition.
    auto view = std::make_shared<CVPopupView>(Rect());
    view->m_handler = std::move(popupHandler);
    view->m_dataManager = std::move(info);
    view->m_isPopup = isPopup;
    view->m_isBlackStyle = isBlackStyle;
    // This has to be read before the next line moves parent away. A controller that is not a
    // CVPopupViewDelegate gives null, and Report then reaches nobody unless a handler was passed.
    view->m_delegate = dynamic_cast<CVPopupViewDelegate*>(parent.get());
    view->m_parent = std::move(parent);
    view->m_gameUrl = MemberText(urlValues, "game_info_url");
    view->m_gameLogUrl = MemberText(urlValues, "game_log_url");
    view->m_gameCode = gameCode;
    view->m_clientId = clientId;
    std::weak_ptr<CVPopupView> weak = view;
    CVGameInfoLookup::Options options;
    options.ownerName = kClassName;
    options.gameUrl = view->m_gameUrl;
    // The lookup belongs to the view, so a shared pointer captured here could keep the two alive
    // through each other. A negative answer takes the same path as the close button and moves on
    // to the next popup.
    options.negativeAnswer = [weak] {
        if (std::shared_ptr<CVPopupView> self = weak.lock())
            self->closeButtonClick();
    };
    view->m_gameInfo = CVGameInfoLookup::init(std::move(options));
    return view;
}

// The view made here has no data manager and no handler, so its item list is empty and results can
// only go to the delegate. That is enough for sendFailCallback.
std::shared_ptr<CVPopupView> CVPopupView::initWithParent(const ViewControllerPtr& parent)
{
    auto view = std::make_shared<CVPopupView>(Rect());
    view->m_delegate = dynamic_cast<CVPopupViewDelegate*>(parent.get());
    return view;
}

void CVPopupView::sendFailCallback()
{
    if (m_delegate)
        m_delegate->callbackCorvaPop(kNothingToShow);
}

std::shared_ptr<CVPopupView> CVPopupView::Self()
{
    return std::static_pointer_cast<CVPopupView>(shared_from_this());
}

const std::vector<CVCorvaPopData>& CVPopupView::Items() const
{
    // The result is a reference, so the empty list needs a lifetime beyond the call; this one
    // serves views without a data manager.
    static const std::vector<CVCorvaPopData> kNone;
    return m_dataManager ? m_dataManager->webViews_() : kNone;
}

const CVCorvaPopData* CVPopupView::CurrentItem() const
{
    const std::vector<CVCorvaPopData>& items = Items();
    // Null once m_nowCount has passed the last item. The pointer leads into the data manager's own
    // list, so code that goes on to close or report takes a copy of the item first.
    return m_nowCount < items.size() ? &items[m_nowCount] : nullptr;
}

const CVCorvaPopData* CVPopupView::ItemShownBy(const WebView& webView) const
{
    const std::vector<CVCorvaPopData>& items = Items();
    // Places in m_webViews match places in the item list, which is how a web view leads back to
    // its item. The shared web view is not in m_webViews and falls through to the current item.
    for (size_t index = 0; index < m_webViews.size() && index < items.size(); ++index) {
        if (m_webViews[index].get() == &webView)
            return &items[index];
    }
    return CurrentItem();
}

void CVPopupView::Report(int code)
{
    // The handler takes precedence and the delegate is only the fallback, so one event is not
    // reported twice.
    if (m_handler)
        m_handler(code);
    else if (m_delegate)
        m_delegate->callbackCorvaPop(code);
}

void CVPopupView::Log(int line, const std::string& message) const
{
    CVDebugLog(kClassName, line, message);
}

void CVPopupView::ClickLog(const CVCorvaPopData& item) const
{
    CVPopupLog::clickPopupView_loc_game_userKey_url(item.seq, item.webViewLoc, m_gameCode, m_clientId, m_gameLogUrl);
}

void CVPopupView::showPopupView()
{
    // With nothing to show the method ends before it registers an observer or creates a control,
    // so there is nothing to undo.
    if (Items().empty()) {
        Report(kNothingToShow);
        return;
    }
    std::weak_ptr<CVPopupView> weak = Self();
    m_orientationObserver =
        port::ui::NotificationCenter::AddObserver(port::ui::NotificationCenter::kStatusBarOrientationDidChange, [weak] {
            if (std::shared_ptr<CVPopupView> self = weak.lock())
                self->screenChange();
        });
    // The order matters: initPosition needs the controls to exist, and the web views below copy
    // the frame it gives m_webView. hideControls leaves the indicator out, so that alone shows
    // activity until content arrives.
    initControls();
    initPosition();
    hideControls();
    m_indicator->StartAnimating();
    for (const CVCorvaPopData& item : Items()) {
        if (IsWebPage(item)) {
            // The empty entry keeps both lists in step. Items of types "0", "1", "0" give null, a
            // web view, null, and index 1 still means the second item.
            m_webViews.push_back(nullptr);
            continue;
        }
        auto webView = std::make_shared<WebView>(m_webView->Frame());
        AddSubview(webView);
        webView->SetHidden(true);
        m_webViews.push_back(webView);
        // The delegate hears the first load, so it is set before it.
        webView->SetDelegate(this);
        webView->LoadRequest(item.fileUrl);
    }
    m_webView->SetDelegate(this);
    m_isEnableFlag = false;
    m_nowCount = 0;
    setNoticeDataToWebView(0);
}

void CVPopupView::initControls()
{
    std::weak_ptr<CVPopupView> weak = Self();
    // Wraps a member function as a button action. The buttons belong to this view, so the action
    // holds it weakly and does nothing once the view is gone.
    auto action = [weak](void (CVPopupView::*step)()) {
        return [weak, step](Button&) {
            if (std::shared_ptr<CVPopupView> self = weak.lock())
                ((*self).*step)();
        };
    };
    if (m_isPopup) {
        // The backdrop is added before the other controls because it would otherwise cover them.
        m_background = std::make_shared<CVPopupBackgroundView>(Frame());
        m_background->SetBackgroundColor(Color::Clear());
        m_background->SetAlpha(1.0);
        AddSubview(m_background);
    }
    m_titleBar = std::make_shared<port::ui::ImageView>();
    AddSubview(m_titleBar);
    m_webView = std::make_shared<WebView>(Rect());
    AddSubview(m_webView);
    m_scrollView = std::make_shared<port::ui::ScrollView>();
    m_scrollView->SetHidden(true);
    AddSubview(m_scrollView);
    m_labelTitle = std::make_shared<port::ui::Label>();
    AddSubview(m_labelTitle);
    m_todayFlag = std::make_shared<Button>();
    m_todayFlag->AddAction(action(&CVPopupView::checkEnableFlag));
    AddSubview(m_todayFlag);
    m_close = std::make_shared<Button>();
    m_close->AddAction(action(&CVPopupView::closeButtonClick));
    AddSubview(m_close);
    m_indicator = std::make_shared<port::ui::ActivityIndicatorView>(port::ui::ActivityIndicatorView::Style::WhiteLarge);
    AddSubview(m_indicator);
}

CVPopupView::Content CVPopupView::ContentFor(double w, double h) const
{
    Content content;
    if (m_isPopup) {
        // The margins are five percent on each side: a popup on 320 x 480 gets mx 16 and my 24,
        // which leaves a content area of 288 x 432.
        content.mx = kMarginRatio * w;
        content.my = kMarginRatio * h;
    }
    content.cw = w - 2 * content.mx;
    content.ch = h - 2 * content.my;
    return content;
}

void CVPopupView::initPosition()
{
    const Size size = CVOverlayGeometry::Oriented(CVOverlayGeometry::SourceSize(m_parent.get()));
    SetFrame(Rect::Make(0, 0, size.width, size.height));
    const Content c = ContentFor(size.width, size.height);
    // The theme is a path prefix for the pictures loaded below and in SetCloseButtonImages, so it
    // has to be set before them.
    m_theme = m_isBlackStyle ? kBlackTheme : kWhiteTheme;
    const double sb = CVOverlayGeometry::StatusBarAllowance();

    m_indicator->SetFrame(Rect::Make((size.width - kIndicatorSize) / 2, (size.height - kIndicatorSize) / 2,
                                     kIndicatorSize, kIndicatorSize));
    m_indicator->SetBackgroundColor(Color::Rgb255(30, 30, 30));
    m_indicator->SetOpaque(true);
    m_titleBar->SetImage(Image::Named(m_theme + "bottom_bar.png"));
    SetCloseButtonImages();
    m_todayFlag->SetBackgroundImage(Image::Named(m_theme + "check_off.png"), Button::State::Normal);
    m_labelTitle->SetBackgroundColor(Color::Clear());
    m_labelTitle->SetFont(port::ui::Font::BoldSystem(17));
    m_labelTitle->SetTextColor(m_isBlackStyle ? Color::White() : Color::Black());
    m_labelTitle->SetAlignment(port::ui::TextAlignment::Left);
    m_labelTitle->SetShrinksToFitWidth(true);
    PlaceBottomControls(c, c.ch, 0);
    // The top moves down by the status bar allowance and the height shrinks by the same amount, so
    // the page ends where the bar begins. With 320 x 480 and an allowance of 20 it runs from 44 to
    // 411, and the bar starts at 24 + 432 - 45 = 411.
    const Rect content = Rect::Make(c.mx, c.my + sb, c.cw, c.ch - kBarHeight - sb);
    m_webView->SetFrame(content);
    m_scrollView->SetFrame(content);

    m_errorView = std::make_shared<CVPopupErrorView>(Rect::Make(c.mx, c.my, c.cw, c.ch - kBarHeight));
    m_errorView->SetHidden(true);
    AddSubview(m_errorView);
}

void CVPopupView::PlaceBottomControls(const Content& c, double contentHeight, double sb)
{
    // For the 320 x 480 popup the bar spans 411 to 456 and the buttons 418 to 451. The close
    // button starts at x 234; the label starts at 68, is 161 wide and so ends 5 points before it.
    const double barY = c.my + contentHeight - kBarHeight + sb;
    const double buttonY = c.my + contentHeight - 38 + sb;
    m_titleBar->SetFrame(Rect::Make(c.mx, barY, c.cw, kBarHeight));
    m_close->SetFrame(Rect::Make(c.mx + c.cw - 70, buttonY, 62, 33));
    m_todayFlag->SetFrame(Rect::Make(c.mx + 11, buttonY, 32, 33));
    // The label's width takes the margin off twice more, as the bar was designed.
    m_labelTitle->SetFrame(Rect::Make(c.mx + 52, barY, c.cw - 2 * c.mx - 95, kBarHeight));
}

void CVPopupView::SetCloseButtonImages()
{
    std::shared_ptr<port::ResourceBundle> bundle = port::ResourceBundle::Named(kBundleName);
    // Without the bundle there is no caption to draw, so the button gets empty pictures and the
    // label's text stays as it was. The button keeps its action either way.
    if (!bundle) {
        m_close->SetBackgroundImage(Image::Empty(), Button::State::Normal);
        m_close->SetBackgroundImage(Image::Empty(), Button::State::Highlighted);
        Log(__LINE__, kMissingBundle);
        return;
    }
    const std::string caption = bundle->Text("CVPopupClose");
    m_close->SetBackgroundImage(
        drawText_inImage_withTheme(caption, Image::Named(m_theme + "close_default.png"), m_theme),
        Button::State::Normal);
    m_close->SetBackgroundImage(drawText_inImage_withTheme(caption, Image::Named(m_theme + "close_touch.png"), m_theme),
                                Button::State::Highlighted);
    m_labelTitle->SetText(bundle->Text("CVPopupNotShowToday"));
}

std::shared_ptr<const Image> CVPopupView::drawText_inImage_withTheme(const std::string& text,
                                                                     const std::shared_ptr<const Image>& image,
                                                                     const std::string& theme)
{
    if (!image)
        return nullptr;
    const double width = image->Width();
    const double height = image->Height();
    port::ui::Font font = port::ui::Font::BoldSystem(30);
    double captionWidth = port::ui::TextMeasure::LineSize(text, font).width;
    // A caption wider than half the picture is drawn smaller and not bold: on a picture 124 wide
    // the limit is 62. It has to be measured again, because the centring below uses the width in
    // the final font.
    if (captionWidth > width / 2) {
        font = port::ui::Font::System(25);
        captionWidth = port::ui::TextMeasure::LineSize(text, font).width;
    }
    const Color color = theme == kBlackTheme ? Color::White() : Color::Black();
    // Only the left edge comes from the measured caption. The rectangle keeps the picture's full
    // width and height and so runs past its right and bottom edges, which leaves the text room
    // beyond its own measure.
    return port::ui::ImageText::Draw(*image, text, font, color,
                                     Integral((width - captionWidth) / 2, height / 4, width, height));
}

void CVPopupView::hideControls()
{
    for (port::ui::View* view :
         std::initializer_list<port::ui::View*>{m_webView.get(), m_scrollView.get(), m_titleBar.get(),
                                                m_labelTitle.get(), m_todayFlag.get(), m_close.get()})
        view->SetHidden(true);
}

void CVPopupView::showControls()
{
    // The tick box depends on the item and the close button on how loading went, so the callers
    // show those two themselves.
    m_webView->SetHidden(false);
    m_titleBar->SetHidden(false);
}

void CVPopupView::showCloseButton()
{
    // The button appears only together with the bar it sits on. A caller that wants it while the
    // bar is hidden has to show the bar first, as DidFailLoad does.
    if (m_titleBar && !m_titleBar->IsHidden())
        m_close->SetHidden(false);
}

void CVPopupView::ShowTodayControls(const CVCorvaPopData& item)
{
    m_todayFlag->SetHidden(HidesToday(item));
    m_labelTitle->SetHidden(HidesToday(item));
}

void CVPopupView::setNoticeDataToWebView(unsigned index)
{
    m_totalCount = static_cast<unsigned>(Items().size());
    // The index only decides whether the first showing is reported; the item itself comes from
    // m_nowCount, so callers set that beforehand.
    if (index == 0)
        Report(kFirstShown);
    const CVCorvaPopData* current = CurrentItem();
    if (!current)
        return;
    // A copy, so the steps below do not depend on the item staying where it is in the data
    // manager's list.
    const CVCorvaPopData item = *current;
    const std::string fileName = CVCPDataManager::fileNameOf(item.fileUrl);
    const std::string page = CVCPDataManager::getFileData(fileName).value_or("");
    const bool imagesComplete = CVCPDataManager::checkImage(fileName);
    // Starts the time that closePopupView_loc_game_userKey_url later measures, so each popup in
    // the row is timed on its own.
    CVPopupLog::showPopupView();
    // An item with its own web view uses that whatever is stored. A type "0" item is drawn from
    // images only when its page text is there and its images are complete; if either is lacking,
    // the page is loaded instead.
    if (!IsWebPage(item))
        ShowPreloaded(item);
    else if (!page.empty() && imagesComplete)
        ShowImageButtons(item, page);
    else
        LoadInMainWebView(item);
}

void CVPopupView::LoadInMainWebView(const CVCorvaPopData& item)
{
    m_indicator->StartAnimating();
    // The button comes back when the page finishes or fails, or through the timer that
    // DidStartLoad sets.
    m_close->SetHidden(true);
    Log(__LINE__, std::to_string(m_webView->Frame().width) + " : " + std::to_string(m_webView->Frame().height));
    m_webView->LoadRequest(item.fileUrl);
    if (!checkHtmlData(item.fileUrl))
        return;
    try {
        // The address is copied into the thread because the thread is detached and may still run
        // after the item, or the whole view, has gone.
        std::thread([url = item.fileUrl] { CVCPDataManager::saveHtmlToString(url); }).detach();
    } catch (const std::system_error& error) {
        // Failing to start the thread costs only the stored copy; the page itself has already been
        // requested.
        Log(__LINE__, std::string("no caching thread : ") + error.what());
    }
}

void CVPopupView::ShowImageButtons(const CVCorvaPopData& item, const std::string& page)
{
    m_webView->SetHidden(true);
    m_indicator->StartAnimating();
    const Size source = CVOverlayGeometry::SourceSize(m_parent.get());
    // The size used here is not turned to the screen's orientation, so the width on screen is the
    // source's width in portrait and its height in landscape. A popup then gives up five percent
    // on both sides: 320 becomes 288, the same width ContentFor gives.
    double v = Application::StatusBarOrientation() == Application::kPortrait ? source.width : source.height;
    if (m_isPopup)
        v -= 2 * kMarginRatio * v;
    const std::vector<std::string> names =
        CVCPDataManager::getImageData(CVCPDataManager::fileNameOf(item.fileUrl)).value_or(std::vector<std::string>());
    const std::vector<std::string> links = Custom::matchesAfterMarker(page, kLinkMarker);
    std::weak_ptr<CVPopupView> weak = Self();
    double y = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        // Images and links are paired by their place in the two lists. A picture that cannot be
        // read is passed over without shifting the links of those after it.
        const CVPopupView::Text path = CVCPDataManager::imageFilePath(names[i]);
        std::shared_ptr<const Image> image = path ? Image::FromFile(*path) : nullptr;
        // A button's height follows its image's proportions, which need a width.
        if (!image || image->Width() == 0)
            continue;
        // A 640 x 320 picture at width 288 becomes 144 high, and the next button starts right
        // below it at y 144.
        const double height = v * image->Height() / image->Width();
        auto button = std::make_shared<CVPopupCustomButton>(Rect::Make(0, y, v, height));
        button->SetBackgroundImage(image, Button::State::Normal);
        // With fewer links than images, the remaining buttons keep an empty link, which
        // imageButtonTouched ignores.
        if (i < links.size())
            button->setLink(links[i]);
        button->AddAction([weak](Button& sender) {
            std::shared_ptr<CVPopupView> self = weak.lock();
            if (self)
                self->imageButtonTouched(static_cast<const CVPopupCustomButton&>(sender));
        });
        m_scrollView->AddSubview(button);
        y += height;
    }
    m_scrollView->SetContentSize({v, y});
    m_scrollView->SetBackgroundColor(Color::White());
    m_scrollView->SetHidden(false);
    m_indicator->StopAnimating();
    showControls();
    ShowTodayControls(item);
    m_close->SetHidden(false);
}

void CVPopupView::ShowPreloaded(const CVCorvaPopData& item)
{
    const std::shared_ptr<WebView> webView = m_nowCount < m_webViews.size() ? m_webViews[m_nowCount] : nullptr;
    if (!webView)
        return;
    // A page still loading leaves only the indicator running here; DidFinishLoad reveals it when
    // it is done, as m_nowCount already points at it.
    if (webView->EvaluateScript(kReadyState) != "complete") {
        m_indicator->StartAnimating();
        m_close->SetHidden(true);
        return;
    }
    m_webView->SetHidden(true);
    m_scrollView->SetHidden(true);
    ShowTodayControls(item);
    webView->SetHidden(false);
    m_indicator->StopAnimating();
    m_titleBar->SetHidden(false);
    m_close->SetHidden(false);
}

bool CVPopupView::checkHtmlData(const std::string& url)
{
    return CVCPDataManager::readPageText(url).has_value();
}

bool CVPopupView::ShouldStartLoad(WebView& webView, const std::string& url, port::ui::WebNavigationType)
{
    // Markers are looked for in the decoded address, while the reward test and the final
    // comparison use the address as it came. The tests run in turn and the first match decides.
    // Returning false stops the web view from following the link, so the popup's page stays up.
    const Text decoded = CVOverlayLinks::decoded(url);
    const CVCorvaPopData* item = CurrentItem();
    if (const Text gameCode = CVOverlayLinks::afterMarker(decoded, CVOverlayLinks::kRun)) {
        Log(__LINE__, "Override Url : RUN");
        Log(__LINE__, "run url : " + *decoded);
        if (item)
            ClickLog(*item);
        getGameInfo(*gameCode);
        return false;
    }
    if (const Text address = CVOverlayLinks::afterMarker(decoded, CVOverlayLinks::kBlankLink)) {
        Log(__LINE__, "Override Url : NEW_WINDOW");
        if (item)
            ClickLog(*item);
        Application::OpenURL(*address);
        return false;
    }
    if (const Text address = CVOverlayLinks::afterMarker(decoded, CVOverlayLinks::kUserIdLink)) {
        Log(__LINE__, "Override Url : NEED_USER_ID");
        m_webView->LoadRequest(CVOverlayLinks::withUserId(*address, m_clientId.value_or("")));
        return true;
    }
    if (const Text address = CVOverlayLinks::afterMarker(decoded, CVOverlayLinks::kSelfLink)) {
        Log(__LINE__, "Override Url : CURRENT_WINDOW");
        m_webView->LoadRequest(*address);
        return true;
    }
    // A reward address is refused as a page in either case; the report and the script follow only
    // when a script can be taken from it.
    if (CVOverlayLinks::isRewardAddress(url)) {
        if (const Text script = CVOverlayLinks::rewardScript(url)) {
            Report(kRewardFollowed);
            webView.EvaluateScript(*script);
        }
        return false;
    }
    // Blank pages leave before the comparison below, which would otherwise log them as clicks.
    if (decoded && CVOverlayLinks::lowered(*decoded).find("about:blank") != std::string::npos)
        return true;
    const CVCorvaPopData* owner = ItemShownBy(webView);
    // A page's own first load is not a click, so the address is compared, ignoring case, with that
    // of the item this web view belongs to. Compared with the current item instead, a page loading
    // ahead for popup 3 would count as a click on popup 1.
    if (item && owner && CVOverlayLinks::lowered(url) != CVOverlayLinks::lowered(owner->fileUrl)) {
        Log(__LINE__, "Override Url : LINK");
        ClickLog(*item);
    }
    return true;
}

void CVPopupView::imageButtonTouched(const CVPopupCustomButton& sender)
{
    const CVCorvaPopData* item = CurrentItem();
    const std::string link = sender.link();
    // Pictures without a target have an empty link or a bare "#", and touching them does nothing.
    if (!item || link.empty() || link == "#")
        return;
    if (const Text gameCode = CVOverlayLinks::afterMarker(link, CVOverlayLinks::kRun)) {
        Log(__LINE__, "Override Url : RUN");
        ClickLog(*item);
        getGameInfo(*gameCode);
    } else if (const Text address = CVOverlayLinks::afterMarker(link, CVOverlayLinks::kBlankLink)) {
        Log(__LINE__, "Override Url : NEW_WINDOW");
        ClickLog(*item);
        Application::OpenURL(*address);
    } else if (const Text address = CVOverlayLinks::afterMarker(link, CVOverlayLinks::kSelfLink)) {
        Log(__LINE__, "Override Url : CURRENT_WINDOW");
        ShowInMainWebView(*address);
    } else if (const Text address = CVOverlayLinks::afterMarker(link, CVOverlayLinks::kUserIdLink)) {
        Log(__LINE__, "Override Url : NEED_USER_ID");
        ShowInMainWebView(CVOverlayLinks::withUserId(*address, m_clientId.value_or("")));
    } else if (CVOverlayLinks::lowered(link) != CVOverlayLinks::lowered(item->fileUrl)) {
        Log(__LINE__, "Override Url : LINK");
        ClickLog(*item);
        ShowInMainWebView(link);
    }
}

void CVPopupView::ShowInMainWebView(const std::string& address)
{
    m_webView->LoadRequest(address);
    // The image buttons are only hidden here; closeButtonClick removes them before the next popup.
    m_scrollView->SetHidden(true);
    m_webView->SetHidden(false);
}

void CVPopupView::getGameInfo(const std::string& gameCode)
{
    m_gameInfo->getGameInfo(gameCode);
}

void CVPopupView::DidStartLoad(WebView& webView)
{
    // A new load clears the error page left by an earlier failure.
    m_errorView->SetHidden(true);
    const CVCorvaPopData* item = CurrentItem();
    if (&webView != m_webView.get() && item && !IsWebPage(*item))
        m_indicator->StartAnimating();
    std::shared_ptr<CVPopupView> self = Self();
    // One second after a load starts the close button may appear, so a slow page does not hold the
    // user, provided the bar is visible by then. The timer's shared pointer keeps the view alive
    // until it has fired.
    m_timer = port::ui::Timer::ScheduledTimer(kCloseSeconds, [self] { self->showCloseButton(); });
}

void CVPopupView::DidFinishLoad(WebView& webView)
{
    if (Items().empty()) {
        Report(kNothingToShow);
        return;
    }
    const CVCorvaPopData* item = CurrentItem();
    // A finish call can come while the document is still not complete, so the page is asked for
    // its state and left hidden until it says so.
    if (!item || webView.EvaluateScript(kReadyState) != "complete")
        return;
    if (&webView == m_webView.get()) {
        showControls();
        m_indicator->StopAnimating();
        m_webView->SetHidden(false);
        m_scrollView->SetHidden(true);
        ShowTodayControls(*item);
        m_close->SetHidden(false);
        return;
    }
    // Pages loaded ahead can finish in any order. One whose turn has not come stays hidden, and
    // ShowPreloaded finds it complete later.
    const bool isCurrent = m_nowCount < m_webViews.size() && m_webViews[m_nowCount].get() == &webView;
    if (IsWebPage(*item) || !isCurrent)
        return;
    m_webView->SetHidden(true);
    m_scrollView->SetHidden(true);
    ShowTodayControls(*item);
    m_indicator->StopAnimating();
    webView.SetHidden(false);
    m_close->SetHidden(false);
}

void CVPopupView::DidFailLoad(WebView&, int)
{
    if (m_close->IsHidden()) {
        // The bar comes up with the button, so a popup whose page never came can be closed.
        m_titleBar->SetHidden(false);
        showCloseButton();
    }
    m_errorView->SetHidden(false);
}

void CVPopupView::checkEnableFlag()
{
    // The tick takes effect only when the popup is closed. closeButtonClick calls this once more
    // after storing the choice, so the next popup starts unticked.
    m_isEnableFlag = !m_isEnableFlag;
    m_todayFlag->SetBackgroundImage(Image::Named(m_theme + (m_isEnableFlag ? "check_on" : "check_off")),
                                    Button::State::Normal);
}

void CVPopupView::closeButtonClick()
{
    // The report or the removal from the superview can release the last outside reference, and
    // this one keeps the object alive until the method returns.
    std::shared_ptr<CVPopupView> keep = Self();
    if (Items().empty()) {
        Report(kNothingToShow);
        return;
    }
    const CVCorvaPopData* current = CurrentItem();
    // After the last popup m_nowCount equals the number of items, so another call stops here and
    // neither logs nor finishes again.
    if (!current)
        return;
    const CVCorvaPopData item = *current;
    if (m_isEnableFlag) {
        AddHiddenForToday(item);
        checkEnableFlag();
    }
    // Logged before m_nowCount moves on and before the next showing overwrites the shown time.
    CVPopupLog::closePopupView_loc_game_userKey_url(item.seq, item.webViewLoc, m_gameCode, m_clientId, m_gameLogUrl);
    // A closed popup leaves the screen, also when it was shown in a pre-loaded web view.
    if (m_nowCount < m_webViews.size() && m_webViews[m_nowCount])
        m_webViews[m_nowCount]->SetHidden(true);
    ++m_nowCount;
    // With two items the first close takes the count from 0 to 1 and shows the second; the next
    // makes it 2, equal to the total, and ends the row.
    if (m_nowCount == m_totalCount || m_totalCount == 0) {
        Finish();
        return;
    }
    // The loop runs over a copy because each removal changes the scroll view's own list. Buttons
    // left behind would mix with those of the next popup.
    for (const std::shared_ptr<port::ui::View>& button :
         std::vector<std::shared_ptr<port::ui::View>>(m_scrollView->Subviews()))
        button->RemoveFromSuperview();
    setNoticeDataToWebView(m_nowCount);
}

void CVPopupView::AddHiddenForToday(const CVCorvaPopData& item)
{
    const std::string path = m_dataManager->getLocalFilePath();
    Json::Value list = m_dataManager->getLocalDictionaryData(path);
    // A file that is absent or holds something other than a list starts a new one. Marks are
    // appended without looking for an equal one, so the same address can appear twice.
    if (!list.isArray())
        list = Json::Value(Json::arrayValue);
    Json::Value mark(Json::objectValue);
    mark["date"] = m_dataManager->getTodayDate();
    mark["url"] = item.fileUrl;
    list.append(mark);
    port::PropertyList::WriteFile(path, list);
}

void CVPopupView::deleteDifferentDateData()
{
    if (!m_dataManager)
        return;
    const std::string path = m_dataManager->getLocalFilePath();
    const Json::Value list = m_dataManager->getLocalDictionaryData(path);
    if (!list.isArray())
        return;
    const std::string today = m_dataManager->getTodayDate();
    Json::Value kept(Json::arrayValue);
    // Only marks with today's date are kept; entries of another shape or without a text date go as
    // well. The file is written only when something was dropped: three marks with one from today
    // leave a list of one.
    for (const Json::Value& mark : list)
        if (mark.isObject() && mark["date"].isString() && mark["date"].asString() == today)
            kept.append(mark);
    if (kept.size() != list.size())
        port::PropertyList::WriteFile(path, kept);
}

void CVPopupView::Finish()
{
    deleteDifferentDateData();
    port::ui::NotificationCenter::RemoveObserver(m_orientationObserver);
    // Zero means that no observer is registered, so the destructor does not remove it a second
    // time.
    m_orientationObserver = 0;
    Report(kLastClosed);
    RemoveFromSuperview();
}

void CVPopupView::screenChange()
{
    const Size size = CVOverlayGeometry::Oriented(Application::MainScreenBounds());
    SetFrame(Rect::Make(0, 0, size.width, size.height));
    // The backdrop fills the overlay whatever its size.
    if (m_background)
        m_background->SetFrame(Rect::Make(0, 0, size.width, size.height));
    const Content c = ContentFor(size.width, size.height);
    // A visible status bar takes 20 points off the height, and the allowance moves page and bar
    // down together. On 480 x 320 with an allowance of 20, the popup's page runs from 36 to 259
    // and the bar starts at 16 + 268 - 45 + 20 = 259.
    const double contentHeight = Application::IsStatusBarHidden() ? c.ch : c.ch - kStatusBarHeight;
    const double sb = CVOverlayGeometry::StatusBarAllowance();
    const Rect content = Rect::Make(c.mx, c.my + sb, c.cw, contentHeight - kBarHeight);
    m_webView->SetFrame(content);
    m_scrollView->SetFrame(content);
    for (const std::shared_ptr<WebView>& webView : m_webViews)
        if (webView)
            webView->SetFrame(content);
    m_errorView->deviceOrientationDidChange(content);

    if (!m_scrollView->Subviews().empty()) {
        double y = 0;
        for (const std::shared_ptr<port::ui::View>& subview : m_scrollView->Subviews()) {
            // The scroll view may hold other subviews, and those are not part of the stack.
            if (!dynamic_cast<Button*>(subview.get()))
                continue;
            const Rect old = subview->Frame();
            // The old frame already has the picture's proportions, so the picture is not needed:
            // 288 x 144 at a new width of 432 becomes 216 high. The buttons are stacked afresh
            // from the top, since every height changes with the width.
            const double height = c.cw * old.height / old.width;
            subview->SetFrame(Rect::Make(0, y, c.cw, height));
            y += height;
        }
        m_scrollView->SetContentSize({c.cw, y});
        m_scrollView->SetBackgroundColor(Color::White());
    }
    PlaceBottomControls(c, contentHeight, sb);
}
