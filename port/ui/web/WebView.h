#pragma once
// The web view of the view layer. It loads pages (GET) through port/net with the shared
// cookie store and offers every navigation to its delegate first (WebNavigator: decisions,
// history, callbacks that never re-enter); scripts are answered from a table, since no
// script engine runs (WebScriptAnswers). In the window backend a fetched page is handed to
// a page renderer process of its own (WebPagePainter), and the load finishes once the page
// is laid out at the view's width, or fails when the renderer could not show it; a page
// whose renderer fails once it is shown is let go and its failure reported as a load's
// (unless another load is pending). The page shown is painted at the screen scale, drawn in
// the view's frame under its subviews (a close button added to it stays on top); a click on
// a link becomes a link navigation on a later main-loop turn, and the mouse wheel scrolls
// its scroll view, which holds no subviews. In the recorded backend nothing is painted and
// a fetched page shows at once. Page script alerts go to one hook shared by every web view.
// Live web views can be listed, in creation order, for test drivers.
// Contract: main thread.

#include "port/ui/views/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace port {
namespace ui {

class Image;
class ScrollView;
class WebNavigator;
class WebPagePainter;
class WebScriptAnswers;
class WebViewDelegate;
struct WebPage;

class WebView : public View {
  public:
    using ScriptAlertHook = std::function<void(WebView& webView, const std::string& message)>;

    explicit WebView(const Rect& frame);
    ~WebView() override;

    // Not owned; callbacks run on the main thread.
    WebViewDelegate* Delegate() const { return m_delegate; }
    void SetDelegate(WebViewDelegate* delegate) { m_delegate = delegate; }

    // A GET of the URL.
    void LoadRequest(const std::string& url);
    void Reload();
    void StopLoading();
    void GoBack();
    bool CanGoBack() const;
    bool IsLoading() const;
    // The address requested now, else the page's address.
    std::string RequestUrl() const;
    // Answers at once and never calls back.
    std::string EvaluateScript(const std::string& script);
    // A link navigation to the address; the delegate's decision.
    bool FollowLink(const std::string& url);

    const std::shared_ptr<ScrollView>& GetScrollView() const { return m_scrollView; }
    // Kept only: pages are laid out at the view's width either way.
    bool ScalesPageToFit() const { return m_scalesPageToFit; }
    void SetScalesPageToFit(bool scales) { m_scalesPageToFit = scales; }

    // The navigation state: the pending address and loader, the page shown, the history.
    const WebNavigator& Navigation() const { return *m_navigator; }
    // Scripts answered from the table, in order, and the table's answers.
    const std::vector<std::string>& ScriptsAsked() const;
    void SetScriptAnswer(const std::string& script, const std::string& answer);

    static void SetScriptAlertHook(ScriptAlertHook hook);
    // A page's script alert with its text (no page script runs here, so only a driver raises
    // one); dropped when no hook is set.
    void ShowScriptAlert(const std::string& message);

    static std::vector<WebView*> All();

    // Hands a fetched page to a renderer of its own; `ready` runs on a later main-loop turn,
    // with true once the page is laid out, or false when it could not be shown (in the
    // recorded backend: at once, with true). A new page, or Drop, forgets the one prepared
    // before.
    void PreparePage(WebPage page, std::function<void(bool shown)> ready);
    void DropPreparedPage();

    void WillDraw() override;
    void AppendDrawing(DrawList& list, const DrawContext& context) const override;
    bool ClipsToBounds() const override { return true; }
    void TouchesBegan(const Point& point) override;
    void TouchesMoved(const Point& point) override;
    void TouchesEnded(const Point& point) override;
    void TouchesCancelled(const Point& point) override;

  private:
    std::unique_ptr<WebPagePainter> MakePainter();
    void OnPainterChanged(uint64_t painter);
    void OnPainterFailed(uint64_t painter);
    // The prepared page, laid out, becomes the page shown, and its load finishes.
    void ShowPrepared(uint64_t painter);
    // Runs `task` on a later main-loop turn while this view lives.
    void Later(std::function<void(WebView&)> task);
    void Repaint();
    void ClickAt(const Point& point);

    WebViewDelegate* m_delegate = nullptr;
    std::unique_ptr<WebNavigator> m_navigator;
    std::unique_ptr<WebScriptAnswers> m_scripts;
    std::shared_ptr<ScrollView> m_scrollView;
    bool m_scalesPageToFit = false;
    // Window backend only: the page shown and the page being prepared.
    std::unique_ptr<WebPagePainter> m_painter;
    std::unique_ptr<WebPagePainter> m_preparing;
    std::function<void(bool shown)> m_ready;
    uint64_t m_painterCount = 0;
    uint64_t m_preparingNumber = 0;
    // The number of the painter shown, and the navigator's page it shows.
    uint64_t m_shownNumber = 0;
    uint64_t m_paintedPage = 0;
    std::shared_ptr<const Image> m_picture;
    uint64_t m_surfaceId;
    bool m_pressed = false;
};

} // namespace ui
} // namespace port
