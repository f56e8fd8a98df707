/*
 * Shows a web page over the game, with an optional close button, and passes load results and
 * button presses to the owning VtWebView. The frame, colour, URL and button are stored first;
 * Active_Set then posts the building or the removal of the view to the main thread. Those tasks
 * carry a plain pointer to this object, which is why Release posts the deletion as well instead of
 * deleting directly. The active flag and the owner pointer are atomic because both callers and
 * main-thread work use them.
 */
#include "engine/ios/VtWebViewMainThread.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/widgets/VtWebView.h"
#include "engine/platform/widgets/VtWebViewData.h"
#include "port/app/MainThreadQueue.h"
#include "port/core/DeviceInfo.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/ScrollView.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebView.h"

#include <cmath>

namespace {

// The body tags around document.body.outerHTML: "<body>" and "</body>".
constexpr size_t kOpeningTagLength = 6;
constexpr size_t kClosingTagLength = 7;

bool IsCharacterStart(unsigned char byte)
{
    return (byte & 0xC0) != 0x80;
}

// The byte offset at which the character `index` places from the front of `text` starts;
// npos when it has fewer characters.
size_t CharacterFromFront(const std::string& text, size_t index)
{
    // The index drops only at the start of a character, as the && skips the decrement on
    // continuation bytes. In "aéb" index 2 gives byte 3.
    for (size_t at = 0; at < text.size(); ++at)
        if (IsCharacterStart(static_cast<unsigned char>(text[at])) && index-- == 0)
            return at;
    return std::string::npos;
}

// The same counted from the back (0: the last character).
size_t CharacterFromBack(const std::string& text, size_t index)
{
    // Testing before decrementing lets the unsigned offset reach 0 without wrapping. Continuation
    // bytes are passed over, so the result is a character's first byte.
    for (size_t at = text.size(); at-- > 0;)
        if (IsCharacterStart(static_cast<unsigned char>(text[at])) && index-- == 0)
            return at;
    return std::string::npos;
}

// The body without its tags; shorter texts give "". Two scans, nothing held per character:
// a page's body may be megabytes.
std::string BodyContent(const std::string& outerHtml)
{
    // For "<body>Hi</body>" begin is 6 and end is 8, the offset of the closing tag, which leaves
    // "Hi".
    const size_t begin = CharacterFromFront(outerHtml, kOpeningTagLength);
    const size_t end = CharacterFromBack(outerHtml, kClosingTagLength - 1);
    // A text of 12 characters gives begin 6 and end 5, hence the order test; 13 characters give an
    // empty body.
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return "";
    return outerHtml.substr(begin, end - begin);
}

// Characters beyond the basic plane take two UTF-16 code units.
int32_t Utf16Length(const std::string& text)
{
    int32_t units = 0;
    // A first byte of 0xF0 or more opens a four-byte UTF-8 sequence, the form such characters
    // take: "é" adds 1, U+1F600 adds 2.
    for (unsigned char byte : text)
        if (IsCharacterStart(byte))
            units += byte >= 0xF0 ? 2 : 1;
    return units;
}

port::ui::Rect ViewRect(const VtRect& rect)
{
    return port::ui::Rect::Make(rect.x, rect.y, rect.width, rect.height);
}

constexpr double kNoBouncingFromVersion = 5.0;

} // namespace

VtWebViewMainThread::~VtWebViewMainThread() = default;

void VtWebViewMainThread::Release()
{
    // Done here and not in the task, so a load or press handled before the task runs finds no
    // owner to call.
    m_pBaseWebView = nullptr;
    VtWebViewMainThread* self = this;
    // This must be the last task posted for the object; callers may not use it after Release.
    port::MainThreadQueue::Post([self] {
        self->Unactive_WebView();
        delete self;
    });
}

void VtWebViewMainThread::BackgroundColor_Set(double red, double green, double blue, double alpha)
{
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_dAlpha = alpha;
}

void VtWebViewMainThread::ButtonSetWithRect(const VtRect& rect, const char* normalImage, const char* downImage)
{
    m_buttonRect = rect;
    m_sNormalBtnImageName = normalImage ? normalImage : "";
    m_sDownBtnImageName = downImage ? downImage : "";
    // The switch stays on, but Unactive_WebView clears the image names, so the button must be set
    // again before each showing that needs it.
    m_bButtonEnabled = true;
}

void VtWebViewMainThread::Active_Set(bool active)
{
    VtWebViewMainThread* self = this;
    // The flag flips before the task runs, so repeating the same request posts nothing.
    if (active && !m_bActive) {
        m_bActive = true;
        port::MainThreadQueue::Post([self] { self->Active_WebView(); });
    } else if (!active && m_bActive) {
        m_bActive = false;
        port::MainThreadQueue::Post([self] { self->Unactive_WebView(); });
    }
}

VtRect VtWebViewMainThread::ViewFrame() const
{
    const VtRect view = VtDevice_GetViewRect();
    const VtRect screen = VtDevice_GetScreenRect();
    // A screen size of 0 falls back to scale 1 instead of dividing by it. With a view half as wide
    // as the screen, x 101 becomes 50.5 + 0.5 = 51.
    const double horizontal = screen.width > 0 ? view.width / screen.width : 1;
    const double vertical = screen.height > 0 ? view.height / screen.height : 1;
    return VtRect::Make(std::floor(m_rect.x * horizontal + 0.5), std::floor(m_rect.y * vertical + 0.5),
                        std::floor(m_rect.width * horizontal + 0.5), std::floor(m_rect.height * vertical + 0.5));
}

void VtWebViewMainThread::Active_WebView()
{
    if (!m_pUIWebView)
        m_pUIWebView = std::make_shared<port::ui::WebView>(ViewRect(ViewFrame()));
    m_pUIWebView->SetFrame(ViewRect(ViewFrame()));
    m_pUIWebView->SetBackgroundColor(port::ui::Color::Rgba(m_red, m_green, m_blue, m_dAlpha));
    m_pUIWebView->SetOpaque(false);
    if (m_bButtonEnabled && !m_sNormalBtnImageName.empty() && !m_sDownBtnImageName.empty())
        AddCloseButton();
    // Set before LoadRequest, so the callbacks of this load reach this object.
    m_pUIWebView->SetDelegate(this);
    m_pUIWebView->SetScalesPageToFit(m_bScalesPageToFit);
    port::ui::Window::GameViewController()->RootView()->AddSubview(m_pUIWebView);
    m_pUIWebView->LoadRequest(m_sCurrentURL);
}

void VtWebViewMainThread::AddCloseButton()
{
    m_pButton = std::make_shared<port::ui::Button>(ViewRect(m_buttonRect));
    m_pButton->SetImage(port::ui::Image::Named(m_sNormalBtnImageName), port::ui::Button::State::Normal);
    m_pButton->SetImage(port::ui::Image::Named(m_sDownBtnImageName), port::ui::Button::State::Highlighted);
    // The press arrives outside the main-loop turn's tasks; the event waits for one. The
    // web view lives exactly as long as this object shows it.
    VtWebViewMainThread* self = this;
    // A weak pointer keeps the button's action from holding the web view that contains the button.
    // Once it has expired, self may be deleted and must not be touched.
    std::weak_ptr<port::ui::WebView> shown = m_pUIWebView;
    m_pButton->AddAction([self, shown](port::ui::Button&) {
        port::MainThreadQueue::Post([self, shown] {
            if (shown.lock())
                self->ButtonAction();
        });
    });
    m_pUIWebView->AddSubview(m_pButton);
}

void VtWebViewMainThread::Unactive_WebView()
{
    // Needed for direct calls too: with the flag still set, the next Active_Set(true) would see no
    // change and post nothing.
    m_bActive = false;
    stopLoading();
    // Emptying the member first marks the view as gone, while the local keeps it alive until it is
    // detached below.
    std::shared_ptr<port::ui::WebView> view = std::move(m_pUIWebView);
    m_pUIWebView.reset();
    if (!view)
        return;
    if (m_pButton)
        m_pButton->RemoveFromSuperview();
    m_pButton.reset();
    m_sNormalBtnImageName.clear();
    m_sDownBtnImageName.clear();
    // The view may be held elsewhere for longer, so it must stop calling this object.
    view->SetDelegate(nullptr);
    view->RemoveFromSuperview();
}

void VtWebViewMainThread::stopLoading()
{
    if (m_pUIWebView)
        m_pUIWebView->StopLoading();
}

bool VtWebViewMainThread::ShouldStartLoad(port::ui::WebView&, const std::string&, port::ui::WebNavigationType)
{
    return true;
}

void VtWebViewMainThread::DidStartLoad(port::ui::WebView& webView)
{
    if (port::DeviceInfo::SystemVersionNumber() >= kNoBouncingFromVersion)
        webView.GetScrollView()->SetBounces(false);
}

void VtWebViewMainThread::DidFinishLoad(port::ui::WebView& webView)
{
    // Read once, so the test and the later calls use the same pointer even if Release clears the
    // member meanwhile.
    VtWebView* owner = m_pBaseWebView;
    if (!m_bActive || !owner)
        return;
    VtWebViewData* events = owner->Events();
    // The owner's record is filled in place, so the next load overwrites what a listener has not
    // copied. bodyLength counts UTF-16 units, not the bytes of body.
    events->URL = webView.RequestUrl();
    events->body = BodyContent(webView.EvaluateScript("document.body.outerHTML"));
    events->bodyLength = Utf16Length(events->body);
    owner->Event_Deliver(VtWebViewEvent_DidFinishLoad, events);
}

void VtWebViewMainThread::DidFailLoad(port::ui::WebView&, int)
{
    VtWebView* owner = m_pBaseWebView;
    if (!m_bActive || !owner)
        return;
    // Reports the URL that was asked for; the body fields keep what they held before.
    owner->Events()->URL = m_sCurrentURL;
    owner->Event_Deliver(VtWebViewEvent_DidFailLoad, owner->Events());
}

void VtWebViewMainThread::ButtonAction()
{
    // This event carries the owner itself as its data, not the record. Nothing here hides the
    // view; that takes Active_Set(false).
    if (VtWebView* owner = m_pBaseWebView)
        owner->Event_Deliver(VtWebViewEvent_ButtonAction, owner);
}
