#include "port/ui/web/WebView.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/Screen.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/ScrollView.h"
#include "port/ui/web/WebNavigator.h"
#include "port/ui/web/WebPagePainter.h"
#include "port/ui/web/WebScriptAnswers.h"

#include <algorithm>

namespace port {
namespace ui {
namespace {

// Never freed: a web view may still be released while the process exits (by a main-loop
// task that holds its screen).
std::vector<WebView*>& LiveViews()
{
    static std::vector<WebView*>* views = new std::vector<WebView*>();
    return *views;
}

WebView::ScriptAlertHook& AlertHook()
{
    static WebView::ScriptAlertHook hook;
    return hook;
}

uint64_t NextSurfaceId()
{
    static uint64_t next = 1;
    return next++;
}

} // namespace

bool WebView::Painted::operator==(const Painted& other) const
{
    return version == other.version && width == other.width && height == other.height && scale == other.scale &&
           offset.x == other.offset.x && offset.y == other.offset.y;
}

WebView::WebView(const Rect& frame)
    : View(frame), m_navigator(std::make_unique<WebNavigator>(*this)), m_scripts(std::make_unique<WebScriptAnswers>()),
      m_scrollView(std::make_shared<ScrollView>(Rect::Make(0, 0, frame.width, frame.height))),
      m_surfaceId(NextSurfaceId())
{
    AddSubview(m_scrollView);
    LiveViews().push_back(this);
}

WebView::~WebView()
{
    std::vector<WebView*>& views = LiveViews();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

void WebView::LoadRequest(const std::string& url)
{
    m_navigator->Load(url);
}

void WebView::Reload()
{
    m_navigator->Reload();
}

void WebView::StopLoading()
{
    m_navigator->Stop();
}

void WebView::GoBack()
{
    m_navigator->GoBack();
}

bool WebView::CanGoBack() const
{
    return m_navigator->CanGoBack();
}

bool WebView::IsLoading() const
{
    return m_navigator->IsLoading();
}

std::string WebView::RequestUrl() const
{
    return m_navigator->RequestUrl();
}

std::string WebView::EvaluateScript(const std::string& script)
{
    return m_scripts->Answer(script, *m_navigator);
}

bool WebView::FollowLink(const std::string& url)
{
    return m_navigator->FollowLink(url);
}

const std::vector<std::string>& WebView::ScriptsAsked() const
{
    return m_scripts->Asked();
}

void WebView::SetScriptAnswer(const std::string& script, const std::string& answer)
{
    m_scripts->SetAnswer(script, answer);
}

void WebView::SetScriptAlertHook(ScriptAlertHook hook)
{
    AlertHook() = std::move(hook);
}

void WebView::ShowScriptAlert(const std::string& message)
{
    if (ScriptAlertHook hook = AlertHook())
        hook(*this, message);
}

std::vector<WebView*> WebView::All()
{
    return LiveViews();
}

void WebView::WillDraw()
{
    m_scrollView->SetFrame(Rect::Make(0, 0, Frame().width, Frame().height));
    const WebPage* page = m_navigator->Page();
    if (!page || DialogLayer::CurrentBackend() != DialogLayer::Backend::Window) {
        m_picture.reset();
        return;
    }
    if (!m_painter)
        m_painter = std::make_unique<WebPagePainter>([] { View::Changed(); });
    if (m_paintedPage != m_navigator->PageNumber()) {
        m_painter->SetPage(*page);
        m_paintedPage = m_navigator->PageNumber();
        m_scrollView->SetContentOffset(Point());
    }
    Repaint();
}

void WebView::Repaint()
{
    const Size viewport{Frame().width, Frame().height};
    const Size content = m_painter->Layout(viewport);
    const Size& known = m_scrollView->ContentSize();
    if (content.width != known.width || content.height != known.height)
        m_scrollView->SetContentSize(content);
    const Point offset = m_scrollView->ContentOffset();
    const Point inside{std::clamp(offset.x, 0.0, std::max(0.0, content.width - viewport.width)),
                       std::clamp(offset.y, 0.0, std::max(0.0, content.height - viewport.height))};
    if (inside.x != offset.x || inside.y != offset.y)
        m_scrollView->SetContentOffset(inside);
    Painted now;
    now.version = m_painter->Version();
    now.width = viewport.width;
    now.height = viewport.height;
    now.scale = Screen::Scale();
    now.offset = inside;
    if (m_picture && now == m_painted)
        return;
    m_picture = m_painter->Paint(viewport, inside, now.scale);
    m_painted = now;
}

void WebView::AppendDrawing(DrawList& list, const DrawContext& context) const
{
    AppendBackground(list, context);
    if (!m_picture)
        return;
    DrawItem item = ItemAt(DrawItem::Kind::Image, context.frame, context);
    item.image = m_picture;
    item.surfaceId = m_surfaceId;
    item.color = Color::Rgba(1, 1, 1, context.alpha);
    list.push_back(item);
}

void WebView::TouchesBegan(const Point&)
{
    m_pressed = true;
}

void WebView::TouchesMoved(const Point&) {}

void WebView::TouchesEnded(const Point& point)
{
    const bool pressed = m_pressed;
    m_pressed = false;
    if (pressed && PointInside(point))
        ClickAt(point);
}

void WebView::TouchesCancelled(const Point&)
{
    m_pressed = false;
}

void WebView::ClickAt(const Point& point)
{
    if (!m_painter || !m_picture)
        return;
    const std::string url = m_painter->Click(point, m_scrollView->ContentOffset());
    View::Changed();
    if (url.empty())
        return;
    // Pointer events arrive outside the main-loop turn's tasks; the navigation waits for one.
    std::weak_ptr<View> weak = weak_from_this();
    MainThreadQueue::Post([weak, url] {
        if (std::shared_ptr<View> view = weak.lock())
            static_cast<WebView&>(*view).FollowLink(url);
    });
}

} // namespace ui
} // namespace port
