// A web page as the web views take it: the body arrives in pieces through the page loader
// (in place of its transfer, which is cancelled), and the page it finishes with goes to a
// page renderer of its own, as the web view hands it over: laid out and painted at two
// widths, scrolled, and clicked. The page stands on a loopback server that serves a
// one-pixel image, "a.png", and in the replay program the files beside the page replayed
// (an address's query string is not part of the file's name), so that a page kept as a
// regression can name many pictures. A page the renderer cannot show within its limits fails to load,
// as in the game: that is no finding. The limits are lower than the game's, so that such a
// page costs an input seconds rather than a call's whole deadline.
#include "fuzz/FuzzEnvironment.h"
#include "port/app/MainThreadQueue.h"
#include "port/core/Settings.h"
#include "port/net/HttpClient.h"
#include "port/net/HttpEvent.h"
#include "port/ui/web/WebPageLoader.h"
#include "tests/support/app/standins/WebPageRun.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/render/PngFixture.h"

#include <algorithm>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

// Pieces of the body of at most this many bytes, as a transfer hands them over.
constexpr size_t kPieceBytes = 1024;

std::optional<port::ui::WebPage> Load(const std::string& body)
{
    std::optional<port::ui::WebPage> finished;
    port::ui::WebPageLoader::Handlers handlers;
    handlers.finished = [&finished](port::ui::WebPage page) { finished = std::move(page); };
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

// A second of CPU time and a second a call (both times the renderer's slowdown under a
// sanitizer), and 512 MB.
void LimitRenderers()
{
    port::Settings::Set("web_renderer_cpu_seconds", "1");
    port::Settings::Set("web_renderer_call_seconds", "1");
    port::Settings::Set("web_renderer_max_megabytes", "512");
}

// The server the pages stand on, serving "a.png".
testsupport::FakeServer& PageServer()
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

// Pieces of a served file of at most this many bytes.
constexpr size_t kServedPieceBytes = 64 * 1024;

// Serves the bytes at the path in pieces, so that a client that goes away ends the answer.
void ServeInPieces(testsupport::FakeServer& server, const std::string& path, std::string bytes)
{
    auto shared = std::make_shared<const std::string>(std::move(bytes));
    server.Handle("GET", path, [shared](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(shared->size(), "application/octet-stream",
                                      [shared](size_t offset, size_t length, httplib::DataSink& sink) {
                                          return sink.write(shared->data() + offset,
                                                            std::min(length, kServedPieceBytes));
                                      });
    });
}

// Adds the files beside the input replayed to what the server serves, once a folder.
void ServeInputFolder(testsupport::FakeServer& server)
{
    static std::filesystem::path served;
    const std::filesystem::path folder = std::filesystem::path(FuzzEnvironment::InputPath()).parent_path();
    if (FuzzEnvironment::InputPath().empty() || folder == served)
        return;
    served = folder;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::ifstream in(entry.path(), std::ios::binary);
        if (entry.is_regular_file(error) && in)
            ServeInPieces(server, "/" + entry.path().filename().string(),
                          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

void Paint(const port::ui::WebPage& page)
{
    testsupport::FakeServer& server = PageServer();
    ServeInputFolder(server);
    testsupport::WebPageRun run(server.BaseUrl() + "/page.html", page.content);
    for (double width : {320.0, 800.0}) {
        const port::ui::Size viewport{width, 448};
        const port::ui::Size content = run.LayOut(viewport);
        run.Paint(viewport, {0, 0}, 1.0);
        const port::ui::Point end{0, std::max(0.0, std::min(content.height - viewport.height, 1.0e6))};
        run.Paint(viewport, end, 2.0);
        run.Click({10, 10}, {0, 0});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::Get();
    LimitRenderers();
    if (std::optional<port::ui::WebPage> page = Load(std::string(reinterpret_cast<const char*>(data), size)))
        Paint(*page);
    return 0;
}
