/*
 * Shows a web page in a platform view placed over a frame and close button that the game draws.
 * Init must run before OpenUrl, because it sets the centre from which the page is placed. A click
 * on the button marks the popup finished in OnUpdate; the web view itself goes away in
 * CloseWebView, reached from OnClose or when another address is opened.
 */
#include "game/popups/web/PopupWebView.h"

#include "engine/platform/device/VtDevice.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/ButtonObject.h"

namespace {

constexpr int kWebFrameAnimation = 113;
constexpr int kCloseAnimation = 110;
constexpr double kPageWidth = 729.0, kPageHeight = 317.0;
constexpr double kPageAboveCentre = 24.0;
constexpr double kCloseRightInset = 15.0, kCloseBottomInset = 13.0;
constexpr double kHeldScale = 1.15;

} // namespace

PopupWebView::PopupWebView()
{
    m_frameShown = false;
}

PopupWebView::~PopupWebView()
{
    // Called here while this class's overrides are still in force; in the base destructor a
    // virtual call would no longer reach this OnClose.
    Close();
}

bool PopupWebView::Init(int /*param*/, const char* /*text*/)
{
    const VtRect screen = VtDevice_GetScreenRect();
    m_centre = VtPoint::Make(screen.width / 2, screen.height / 2);
    const VtRect frame = m_sheet ? m_sheet->GetAnimationFrameRect(kWebFrameAnimation, 0, 0) : VtRect();
    const VtRect close = m_sheet ? m_sheet->GetAnimationFrameRect(kCloseAnimation, 0, 0) : VtRect();
    // The button's right edge ends 15 inside the frame's right edge, and its bottom edge 13 above
    // the frame's bottom. ButtonObject takes the top left corner, while the sprite is drawn from
    // m_closeCentre.
    const double x = m_centre.x + frame.width / 2 - close.width - kCloseRightInset;
    const double y = m_centre.y + frame.height / 2 - close.height - kCloseBottomInset;
    m_closeButton = std::make_unique<ButtonObject>();
    m_closeButton->Create(x, y, close.width, close.height, true);
    m_closeCentre = VtPoint::Make(x + close.width / 2, y + close.height / 2);
    return true;
}

void PopupWebView::OpenUrl(const char* address)
{
    if (!address || !*address)
        return;
    CloseWebView();
    m_webView = std::make_unique<VtWebView>();
    m_webView->Listener_Set(this);
    // On a 960 x 640 screen the page's top left corner is at (115.5, 137.5), its middle 24 above
    // the screen's centre.
    m_webView->Rect_Set(m_centre.x - kPageWidth / 2, m_centre.y - kPageAboveCentre - kPageHeight / 2, kPageWidth,
                        kPageHeight);
    m_webView->URL_Set(address);
    m_webView->Active_Set(true);
    m_webView->BackgroundColor_Set(1.0, 1.0, 1.0, 0.0);
}

void PopupWebView::OnEvent(VtWebViewEvent /*event*/, int /*value*/, void* /*data*/) {}

void PopupWebView::OnUpdate()
{
    if (m_closeButton && m_closeButton->IsClicked())
        SetFinished(true);
}

void PopupWebView::OnDraw()
{
    if (!m_sheet)
        return;
    const double now = GameTime();
    m_sheet->DrawAnimation(kWebFrameAnimation, now, 0.0, m_centre.x, m_centre.y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                           SpriteDataManager::kFlipNone);
    if (!m_closeButton)
        return;
    // The picture grows by 15 percent while held; the touch area keeps its size.
    const double scale = m_closeButton->IsDown() ? kHeldScale : 1.0;
    m_sheet->DrawAnimation(kCloseAnimation, now, 0.0, m_closeCentre.x, m_closeCentre.y, 0.0, 0.0, 0.0, scale, scale,
                           1.0, SpriteDataManager::kFlipNone);
    m_closeButton->Draw();
}

bool PopupWebView::OnTouch()
{
    return m_closeButton && m_closeButton->Touch();
}

void PopupWebView::OnClose()
{
    CloseWebView();
}

void PopupWebView::CloseWebView()
{
    // Makes a repeated close harmless, for example OpenUrl with no page open yet.
    if (!m_webView)
        return;
    m_webView->Active_Set(false);
    m_webView.reset();
}
