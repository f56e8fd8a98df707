#include "engine/ios/VtWebViewMainThread.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/widgets/VtWebView.h"
#include "engine/platform/widgets/VtWebViewData.h"
#include "port/ui/DialogLayer.h"

#include <cmath>
#include <vector>

namespace {

// The body tags around document.body.outerHTML: "<body>" and "</body>".
constexpr size_t kOpeningTagLength = 6;
constexpr size_t kClosingTagLength = 7;

bool IsCharacterStart(unsigned char byte) { return (byte & 0xC0) != 0x80; }

// Byte offsets at which the UTF-8 characters of `text` start.
std::vector<size_t> CharacterStarts(const std::string& text)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
        if (IsCharacterStart(static_cast<unsigned char>(text[i])))
            starts.push_back(i);
    return starts;
}

// The body without its tags; shorter texts give "".
std::string BodyContent(const std::string& outerHtml)
{
    const std::vector<size_t> starts = CharacterStarts(outerHtml);
    if (starts.size() < kOpeningTagLength + kClosingTagLength)
        return "";
    const size_t begin = starts[kOpeningTagLength];
    const size_t end = starts[starts.size() - kClosingTagLength];
    return outerHtml.substr(begin, end - begin);
}

// Characters beyond the basic plane take two UTF-16 code units.
int32_t Utf16Length(const std::string& text)
{
    int32_t units = 0;
    for (unsigned char byte : text)
        if (IsCharacterStart(byte))
            units += byte >= 0xF0 ? 2 : 1;
    return units;
}

port::OverlayRect Overlay(const VtRect& rect)
{
    port::OverlayRect overlay;
    overlay.x = rect.x;
    overlay.y = rect.y;
    overlay.width = rect.width;
    overlay.height = rect.height;
    return overlay;
}

} // namespace

VtWebViewMainThread::~VtWebViewMainThread()
{
    if (m_webViewId)
        port::DialogLayer::RemoveWebView(m_webViewId);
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
    m_bButtonEnabled = true;
}

void VtWebViewMainThread::Active_Set(bool active)
{
    if (active && !m_bActive) {
        m_bActive = true;
        Active_WebView();
    } else if (!active && m_bActive) {
        m_bActive = false;
        Unactive_WebView();
    }
}

VtRect VtWebViewMainThread::ViewFrame() const
{
    const VtRect view = VtDevice_GetViewRect();
    const VtRect screen = VtDevice_GetScreenRect();
    const double horizontal = screen.width > 0 ? view.width / screen.width : 1;
    const double vertical = screen.height > 0 ? view.height / screen.height : 1;
    return VtRect::Make(std::floor(m_rect.x * horizontal + 0.5), std::floor(m_rect.y * vertical + 0.5),
                        std::floor(m_rect.width * horizontal + 0.5), std::floor(m_rect.height * vertical + 0.5));
}

void VtWebViewMainThread::Active_WebView()
{
    if (!m_webViewId) {
        VtWebViewMainThread* self = this;
        m_webViewId = port::DialogLayer::CreateWebView(
            [self](port::WebViewReport report, const std::string& url, const std::string& body) {
                if (report == port::WebViewReport::Finished)
                    self->webViewDidFinishLoad(url, body);
                else if (report == port::WebViewReport::Failed)
                    self->didFailLoadWithError();
                else
                    self->ButtonAction();
            });
    }
    port::WebViewOverlay shown;
    shown.url = m_sCurrentURL;
    shown.frame = Overlay(ViewFrame());
    shown.red = m_red;
    shown.green = m_green;
    shown.blue = m_blue;
    shown.alpha = m_dAlpha;
    shown.buttonEnabled = m_bButtonEnabled && !m_sNormalBtnImageName.empty() && !m_sDownBtnImageName.empty();
    if (shown.buttonEnabled) {
        shown.normalButtonImage = m_sNormalBtnImageName;
        shown.downButtonImage = m_sDownBtnImageName;
        shown.buttonFrame = Overlay(m_buttonRect);
    }
    port::DialogLayer::ShowWebView(m_webViewId, shown);
}

void VtWebViewMainThread::Unactive_WebView()
{
    m_bActive = false;
    stopLoading();
    if (!m_webViewId)
        return;
    port::DialogLayer::RemoveWebView(m_webViewId);
    m_webViewId = 0;
    m_sNormalBtnImageName.clear();
    m_sDownBtnImageName.clear();
}

void VtWebViewMainThread::webViewDidFinishLoad(const std::string& url, const std::string& outerHtml)
{
    if (!m_bActive || !m_pBaseWebView)
        return;
    VtWebViewData* events = m_pBaseWebView->Events();
    events->URL = url;
    events->body = BodyContent(outerHtml);
    events->bodyLength = Utf16Length(events->body);
    m_pBaseWebView->Event_Deliver(VtWebViewEvent_DidFinishLoad, events);
}

void VtWebViewMainThread::didFailLoadWithError()
{
    if (!m_bActive || !m_pBaseWebView)
        return;
    m_pBaseWebView->Events()->URL = m_sCurrentURL;
    m_pBaseWebView->Event_Deliver(VtWebViewEvent_DidFailLoad, m_pBaseWebView->Events());
}

void VtWebViewMainThread::ButtonAction()
{
    if (m_pBaseWebView)
        m_pBaseWebView->Event_Deliver(VtWebViewEvent_ButtonAction, m_pBaseWebView);
}
