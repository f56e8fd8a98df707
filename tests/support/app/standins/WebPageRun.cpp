/*
 * Makes a painter's asynchronous work look synchronous: the constructor hands over the page, and
 * each layout, click or paint then turns the main loop in Settle until the painter is idle, has
 * failed, or the wait runs out. The failed handler sets the one flag that ends both the wait and
 * the paint rounds.
 */
#include "tests/support/app/standins/WebPageRun.h"

#include "port/ui/views/Image.h"
#include "port/ui/web/WebPage.h"
#include "port/ui/web/WebPagePainter.h"
#include "tests/support/app/standins/WebScript.h"

#include <utility>

namespace testsupport {

WebPageRun::WebPageRun(const std::string& url, const std::string& content)
{
    port::ui::WebPagePainter::Handlers handlers;
    // The handler keeps this, so the run must stay at its address while the painter can call back.
    handlers.failed = [this] { m_failed = true; };
    m_painter = std::make_unique<port::ui::WebPagePainter>(handlers);
    port::ui::WebPage page;
    page.url = url;
    page.status = 200;
    page.content = content;
    m_painter->SetPage(std::move(page));
}

WebPageRun::~WebPageRun() = default;

void WebPageRun::Settle()
{
    WebScript::Pump([this] { return m_failed || (!m_painter->IsWorking() && !m_painter->IsFetching()); });
}

port::ui::Size WebPageRun::LayOut(const port::ui::Size& viewport)
{
    m_painter->Layout(viewport);
    Settle();
    // The first call may answer before the renderer has replied, so the size comes from a second
    // call.
    return m_painter->Layout(viewport);
}

void WebPageRun::Click(const port::ui::Point& point, const port::ui::Point& offset)
{
    m_painter->Click(point, offset);
    Settle();
}

std::shared_ptr<const port::ui::Image> WebPageRun::Paint(const port::ui::Size& viewport, const port::ui::Point& offset,
                                                         double scale)
{
    // A reply can make the picture out of date (a layout of another size, a picture that
    // arrived): ask again until nothing changes.
    constexpr int kMaxRounds = 16;
    for (int round = 0; round < kMaxRounds && !m_failed; ++round) {
        std::shared_ptr<const port::ui::Image> before = m_painter->Paint(viewport, offset, scale);
        Settle();
        std::shared_ptr<const port::ui::Image> after = m_painter->Paint(viewport, offset, scale);
        // Pointers are compared: null before and picture A after means another round, and A before
        // and after ends the loop.
        if (!m_painter->IsWorking() && after == before && after)
            return after;
    }
    // Also reached after 16 rounds without a stable picture; Failed tells the two cases apart.
    return nullptr;
}

} // namespace testsupport
