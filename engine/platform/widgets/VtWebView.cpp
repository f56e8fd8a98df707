/*
 * Keeps a web view's settings on the engine side and forwards each change to the platform half,
 * which is given a pointer back to this object. Events return through Event_Deliver to the single
 * listener, and are dropped when none is set.
 */
#include "engine/platform/widgets/VtWebView.h"

#include "engine/ios/VtWebViewMainThread.h"
#include "engine/platform/widgets/VtWebViewData.h"
#include "port/ui/DialogLayer.h"

VtWebView::VtWebView() : m_pEvents(new VtWebViewData()), m_pPlatform(new VtWebViewMainThread())
{
    m_pPlatform->BaseWebView_Set(this);
}

VtWebView::~VtWebView()
{
    // The platform half stops loading, hides the view and ends on the main thread.
    m_pPlatform->Release();
    // Only the event record is deleted here; the platform half has been told to release itself and
    // must not be deleted too.
    delete m_pEvents;
}

void VtWebView::Rect_Set(double x, double y, double width, double height)
{
    m_frame = VtRect::Make(x, y, width, height);
    m_pPlatform->Rect_Set(m_frame);
}

void VtWebView::URL_Set(const char* url)
{
    m_url = url ? url : "";
    m_pPlatform->URL_Set(m_url);
}

void VtWebView::BackgroundColor_Set(double red, double green, double blue, double alpha)
{
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_alpha = alpha;
    m_pPlatform->BackgroundColor_Set(red, green, blue, alpha);
}

void VtWebView::Button_Set(double x, double y, double width, double height, const char* normalImage,
                           const char* downImage)
{
    // Unlike the frame, URL and colour, the button's values are not kept in this object.
    m_pPlatform->ButtonSetWithRect(VtRect::Make(x, y, width, height), normalImage, downImage);
}

void VtWebView::Active_Set(bool active)
{
    m_pPlatform->Active_Set(active);
    m_active = active;
}

void VtWebView::OpenURL(const char* url)
{
    port::DialogLayer::OpenURL(url ? url : "");
}

void VtWebView::Event_Deliver(VtWebViewEvent event, void* data)
{
    if (m_pListener)
        m_pListener->OnEvent(event, 0, data);
}
