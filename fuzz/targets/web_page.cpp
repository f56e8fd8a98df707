// A web page as the web views take it: the body arrives in pieces through the page loader
// (in place of its transfer, which is cancelled), and the page it finishes with is laid
// out and painted by the painter at two widths, scrolled, and clicked. The page stands on
// a loopback server that serves a one-pixel image, "a.png", which the painter holds from
// the start, so pages that name it draw it at once. What litehtml's HTML parser builds of the
// page held to its budget is checked against the budget's limits: a page the budget misjudged
// stops the target there.
#include "fuzz/FuzzEnvironment.h"
#include "port/app/MainThreadQueue.h"
#include "port/net/HttpClient.h"
#include "port/net/HttpEvent.h"
#include "port/ui/web/WebPageBudget.h"
#include "port/ui/web/WebPageLoader.h"
#include "port/ui/web/WebPagePainter.h"
#include "tests/support/app/standins/WebScript.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/render/PngFixture.h"

#include <algorithm>

#include <cstdlib>
#include <gumbo.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Pieces of the body of at most this many bytes, as a transfer hands them over.
constexpr size_t kPieceBytes = 1024;

std::optional<port::ui::WebPage> Load(const std::string& body)
{
    std::optional<port::ui::WebPage> finished;
    port::ui::WebPageLoader::Handlers handlers;
    handlers.finished = [&finished](const port::ui::WebPage& page) { finished = page; };
    std::shared_ptr<port::ui::WebPageLoader> loader =
        port::ui::WebPageLoader::Start("http://127.0.0.1:9/page.html", handlers);
    const uint64_t transfer = loader->TransferId();
    port::HttpClient::Cancel(transfer);
    port::HttpEvent event;
    event.transferId = transfer;
    event.kind = port::HttpEvent::Kind::Response;
    event.httpStatus = 200;
    loader->Receive(event);
    event.kind = port::HttpEvent::Kind::Data;
    for (size_t at = 0; at < body.size(); at += kPieceBytes) {
        event.bytes = body.substr(at, kPieceBytes);
        loader->Receive(event);
    }
    event.kind = port::HttpEvent::Kind::Finished;
    event.bytes.clear();
    loader->Receive(event);
    port::MainThreadQueue::RunPending();
    return finished;
}

// The server the pages stand on, serving "a.png".
const testsupport::FakeServer& ImageServer()
{
    static testsupport::FakeServer* server = [] {
        auto* made = new testsupport::FakeServer();
        const uint8_t grey[4] = {128, 128, 128, 255};
        made->ServeFile("/a.png",
                        testsupport::PngFixture::Encode(1, 1, testsupport::PngFixture::kRgba,
                                                        testsupport::PngFixture::MarkedRgba(1, 1, grey, 0, 0, grey)));
        return made;
    }();
    return *server;
}

// The painter, once it holds the served image.
port::ui::WebPagePainter& Painter()
{
    static bool arrived = false;
    static port::ui::WebPagePainter* painter = [] {
        auto* made = new port::ui::WebPagePainter([] { arrived = true; });
        port::ui::WebPage page;
        page.url = ImageServer().BaseUrl() + "/page.html";
        page.status = 200;
        page.content = "<img src=\"a.png\">";
        made->SetPage(page);
        made->Layout({320, 448});
        testsupport::WebScript::Pump([] { return arrived; });
        return made;
    }();
    return *painter;
}

void Paint(port::ui::WebPage page)
{
    port::ui::WebPagePainter* painter = &Painter();
    page.url = ImageServer().BaseUrl() + "/page.html";
    painter->SetPage(page);
    for (double width : {320.0, 800.0}) {
        const port::ui::Size viewport{width, 448};
        const port::ui::Size content = painter->Layout(viewport);
        painter->Paint(viewport, {0, 0}, 1.0);
        const port::ui::Point end{0, std::max(0.0, std::min(content.height - viewport.height, 1.0e6))};
        painter->Paint(viewport, end, 2.0);
        painter->Click({10, 10}, {0, 0});
    }
}

// The parser's tree of the page held to its budget: no deeper than one token can carry it
// past the depth limit (an adoption moving a block under a deeper element), and no more
// elements than one token can add past the element limit.
void CheckBudget(const std::string& content)
{
    using port::ui::WebPageBudget;
    const WebPageBudget::Result bounded = WebPageBudget::Apply(content);
    GumboOutput* output = gumbo_parse(bounded.page.c_str());
    size_t elements = 0;
    size_t deepest = 0;
    std::vector<std::pair<const GumboNode*, size_t>> pending{{output->document, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (node->type == GUMBO_NODE_COMMENT)
            ++elements;
        const bool element = node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
        if (!element && node->type != GUMBO_NODE_DOCUMENT)
            continue;
        const GumboVector& children = element ? node->v.element.children : node->v.document.children;
        elements += element ? 1 : 0;
        deepest = std::max(deepest, element ? depth : 0);
        for (unsigned i = 0; i < children.length; ++i)
            pending.emplace_back(static_cast<const GumboNode*>(children.data[i]), depth + 1);
    }
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    constexpr size_t kOneTokensElements = 64;
    if (deepest > 2 * WebPageBudget::kMaxDepth || elements > WebPageBudget::kMaxElements + kOneTokensElements)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    if (std::optional<port::ui::WebPage> page = Load(std::string(reinterpret_cast<const char*>(data), size))) {
        CheckBudget(page->content);
        Paint(*page);
    }
    return 0;
}
