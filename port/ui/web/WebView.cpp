/*
 * Shows a web page as one picture over the view's background, leaving navigation to m_navigator
 * and scripts to m_scripts. A new page is laid out by a second painter while the old one stays on
 * screen: PreparePage makes it, its change report leads to ShowPrepared, which swaps it in and
 * calls the ready callback with true, and a failure calls that callback with false. On a draw,
 * WillDraw lays out and paints m_picture, which AppendDrawing then lists. Reports carry their
 * painter's number, checked before anything is swapped or dropped.
 */
#include "port/ui/web/WebView.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/Screen.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/ScrollView.h"
#include "port/ui/web/WebNavigator.h"
#include "port/ui/web/WebPage.h"
#include "port/ui/web/WebPagePainter.h"
#include "port/ui/web/WebScriptAnswers.h"

#include <algorithm>

#include <utility>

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
    // The list holds bare pointers, so a view has to leave it here or All would hand out a
    // dangling one.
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
    // The hook is copied before the call, so it may replace itself while running; with none set
    // the message is dropped.
    if (ScriptAlertHook hook = AlertHook())
        hook(*this, message);
}

std::vector<WebView*> WebView::All()
{
    // Returned as a copy, so views made or destroyed during a caller's walk don't disturb the
    // walk; the pointers in it own nothing.
    return LiveViews();
}

void WebView::PreparePage(WebPage page, std::function<void(bool shown)> ready)
{
    // A page still being prepared gives way to the new one, and its ready callback is discarded
    // without being called.
    DropPreparedPage();
    if (DialogLayer::CurrentBackend() != DialogLayer::Backend::Window) {
        ready(true);
        return;
    }
    m_ready = std::move(ready);
    m_preparing = MakePainter();
    // MakePainter has just raised m_painterCount, so the count is the new painter's own number.
    m_preparingNumber = m_painterCount;
    m_preparing->SetPage(std::move(page));
    m_preparing->Layout({Frame().width, Frame().height});
}

void WebView::DropPreparedPage()
{
    m_preparing.reset();
    m_ready = nullptr;
}

std::unique_ptr<WebPagePainter> WebView::MakePainter()
{
    // Painters are told apart by number: a report may come after its painter is gone.
    const uint64_t made = ++m_painterCount;
    // A failure is posted rather than handled at once because OnPainterFailed destroys the
    // painter, which would still be inside its own callback.
    WebPagePainter::Handlers handlers;
    handlers.changed = [this, made] { OnPainterChanged(made); };
    handlers.failed = [this, made] { Later([made](WebView& view) { view.OnPainterFailed(made); }); };
    handlers.linkClicked = [this](const std::string& url) {
        // Replies arrive outside the main-loop turn's callbacks; the navigation waits for one.
        Later([url](WebView& view) { view.FollowLink(url); });
    };
    return std::make_unique<WebPagePainter>(std::move(handlers));
}

void WebView::Later(std::function<void(WebView&)> task)
{
    // The queued task holds the view weakly: it is skipped if the view has gone by then, and
    // otherwise the locked pointer keeps the view alive until the task returns.
    std::weak_ptr<View> weak = weak_from_this();
    MainThreadQueue::Post([weak, task] {
        if (std::shared_ptr<View> view = weak.lock())
            task(static_cast<WebView&>(*view));
    });
}

// Several reports may each post ShowPrepared for the same painter; the first swaps it in and the
// later ones find nothing to do.
void WebView::OnPainterChanged(uint64_t painter)
{
    View::Changed();
    if (m_preparing && painter == m_preparingNumber && m_preparing->IsLaidOut())
        Later([painter](WebView& view) { view.ShowPrepared(painter); });
}

void WebView::ShowPrepared(uint64_t painter)
{
    if (!m_preparing || painter != m_preparingNumber)
        return;
    m_painter = std::move(m_preparing);
    m_shownNumber = m_preparingNumber;
    m_picture.reset();
    m_scrollView->SetContentOffset(Point());
    // Moved out and cleared before the call, so that a ready callback which prepares another page
    // can store a new m_ready without it being wiped afterwards.
    std::function<void(bool)> ready = std::move(m_ready);
    m_ready = nullptr;
    ready(true);
    // Read after ready has run, so a page number changed by the callback counts as painted and
    // WillDraw does not build a second painter for the same page.
    m_paintedPage = m_navigator->PageNumber();
}

void WebView::OnPainterFailed(uint64_t painter)
{
    // Losing the shown painter fails the page itself, whereas losing the one in preparation leaves
    // the shown page alone and only answers ready with false.
    if (m_painter && painter == m_shownNumber) {
        m_painter.reset();
        m_picture.reset();
        View::Changed();
        m_navigator->FailShownPage();
        return;
    }
    if (!m_preparing || painter != m_preparingNumber)
        return;
    // Taken first, since DropPreparedPage clears m_ready.
    std::function<void(bool)> ready = std::move(m_ready);
    DropPreparedPage();
    if (ready)
        ready(false);
}

void WebView::WillDraw()
{
    m_scrollView->SetFrame(Rect::Make(0, 0, Frame().width, Frame().height));
    if (DialogLayer::CurrentBackend() != DialogLayer::Backend::Window) {
        m_picture.reset();
        return;
    }
    // Repeated on each draw so that the page in preparation follows a change of the view's size.
    if (m_preparing)
        m_preparing->Layout({Frame().width, Frame().height});
    const WebPage* page = m_navigator->Page();
    if (page && !m_preparing && m_paintedPage != m_navigator->PageNumber()) {
        // A page shown while the view painted nothing (the recorded backend).
        m_painter = MakePainter();
        m_shownNumber = m_painterCount;
        m_painter->SetPage(*page);
        m_paintedPage = m_navigator->PageNumber();
        m_picture.reset();
        m_scrollView->SetContentOffset(Point());
    }
    if (m_painter)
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
    // With content 1000 high in a viewport of 400, an offset of 750 becomes 600. The inner max
    // keeps the upper bound at 0 when the content is smaller than the viewport, as std::clamp
    // needs bounds in order.
    const Point inside{std::clamp(offset.x, 0.0, std::max(0.0, content.width - viewport.width)),
                       std::clamp(offset.y, 0.0, std::max(0.0, content.height - viewport.height))};
    if (inside.x != offset.x || inside.y != offset.y)
        m_scrollView->SetContentOffset(inside);
    m_picture = m_painter->Paint(viewport, inside, Screen::Scale());
}

void WebView::AppendDrawing(DrawList& list, const DrawContext& context) const
{
    AppendBackground(list, context);
    if (!m_picture)
        return;
    // The surface id stays the same for the view's whole life while the image changes from one
    // paint to the next.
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
    // A click needs a press that began here and ends inside the view; movement in between does not
    // cancel it.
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
    // Clicks are ignored until a picture has been painted; the scroll offset goes along because
    // the point is relative to the view, not the page.
    if (m_painter && m_picture)
        m_painter->Click(point, m_scrollView->ContentOffset());
}

} // namespace ui
} // namespace port
