/*
 * Shows a web page through a platform web view that the popup owns from OpenUrl until OnClose.
 */
#include "game/popups/PopupWebView.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/widgets/VtWebView.h"

// Constructor and destructor are defined here because the unique_ptr needs the complete VtWebView
// type, which the header only declares.
PopupWebView::PopupWebView() = default;

PopupWebView::~PopupWebView()
{
    Close();
}

void PopupWebView::OpenUrl(const char* address)
{
    // Opening another address replaces and destroys the earlier web view.
    m_webView = std::make_unique<VtWebView>();
    // A frame without a width means no layout yet, so the page takes the whole screen.
    const VtRect frame = m_frameRect.width > 0 ? m_frameRect : VtDevice_GetScreenRect();
    m_webView->Rect_Set(frame.x, frame.y, frame.width, frame.height);
    m_webView->URL_Set(address);
    m_webView->Active_Set(true);
}

void PopupWebView::OnClose()
{
    m_webView.reset();
}
