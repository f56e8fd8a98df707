/*
 * Loads one address over at most one HTTP transfer at a time. Begin settles a blank page or an
 * unsupported scheme without the network; otherwise Request starts a transfer whose events come
 * back through Receive. A redirect ends that transfer and starts the next, while any other
 * response fills m_page until Finish or Fail. m_transferId tells the current transfer's events
 * from late ones, and m_ended lets a single outcome through.
 */
#include "port/ui/web/WebPageLoader.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/DeviceInfo.h"
#include "port/core/Settings.h"
#include "port/net/HttpClient.h"
#include "port/net/HttpEvent.h"
#include "port/net/HttpRedirect.h"
#include "port/net/HttpRequest.h"
#include "port/net/UrlError.h"
#include "port/net/UrlText.h"

#include <algorithm>

#include <utility>

namespace port {
namespace ui {
namespace {

constexpr long long kDefaultTimeoutSeconds = 60;
constexpr long long kDefaultMaxPageBytes = 4 * 1024 * 1024;
constexpr const char* kBlankPage = "about:blank";

} // namespace

std::shared_ptr<WebPageLoader> WebPageLoader::Start(const std::string& url, Handlers handlers)
{
    // Begin runs only once a shared_ptr owns the loader, since weak_from_this gives an empty
    // pointer before that.
    std::shared_ptr<WebPageLoader> loader(new WebPageLoader(url, std::move(handlers)));
    loader->Begin();
    return loader;
}

WebPageLoader::WebPageLoader(std::string url, Handlers handlers)
    : m_url(std::move(url)), m_handlers(std::move(handlers))
{
}

WebPageLoader::~WebPageLoader()
{
    StopTransfer();
}

void WebPageLoader::Cancel()
{
    // Set before the transfer stops, so an event delivered during the cancel is dropped by
    // Receive.
    m_ended = true;
    StopTransfer();
}

size_t WebPageLoader::MaxPageBytes()
{
    // A negative setting counts as 0, which refuses every non-empty body; cast directly it would
    // become a huge limit.
    return static_cast<size_t>(std::max(0LL, Settings::GetInt("web_page_max_bytes", kDefaultMaxPageBytes)));
}

void WebPageLoader::Begin()
{
    if (m_url == kBlankPage) {
        m_page.url = m_url;
        ReportLater([](WebPageLoader& loader) { loader.Finish(); });
        return;
    }
    const std::string scheme = UrlText::Scheme(m_url);
    if (scheme != "http" && scheme != "https") {
        ReportLater([](WebPageLoader& loader) { loader.Fail(kUrlErrorUnsupportedUrl); });
        return;
    }
    HttpRequest request;
    request.url = m_url;
    // Each redirect has to arrive here as a response, or followRedirect and the hop count would be
    // bypassed.
    request.followRedirects = false;
    request.useCookies = true;
    request.headers.emplace_back("Accept-Language", DeviceInfo::PreferredLanguage());
    request.timeoutSeconds = static_cast<double>(Settings::GetInt("web_view_timeout_seconds", kDefaultTimeoutSeconds));
    Request(request);
}

void WebPageLoader::Request(const HttpRequest& request)
{
    // Kept because OnRedirect builds the next hop from it.
    m_request = std::make_unique<HttpRequest>(request);
    m_url = request.url;
    m_page = WebPage();
    std::weak_ptr<WebPageLoader> weak = weak_from_this();
    m_transferId = HttpClient::Start(request, [weak](const HttpEvent& event) {
        if (std::shared_ptr<WebPageLoader> loader = weak.lock())
            loader->Receive(event);
    });
}

void WebPageLoader::Receive(const HttpEvent& event)
{
    // Id 0 means no transfer, so without its own test such an event would match an idle loader.
    if (m_ended || event.transferId == 0 || event.transferId != m_transferId)
        return;
    // The handlers may let go of this loader.
    std::shared_ptr<WebPageLoader> keep = shared_from_this();
    switch (event.kind) {
    case HttpEvent::Kind::Response:
        OnResponse(event);
        break;
    case HttpEvent::Kind::Data:
        OnData(event.bytes);
        break;
    case HttpEvent::Kind::Finished:
        // Cleared first, so the handlers see no running transfer.
        m_transferId = 0;
        Finish();
        break;
    case HttpEvent::Kind::Failed:
        m_transferId = 0;
        Fail(event.errorCode != 0 ? event.errorCode : kUrlErrorUnknown);
        break;
    }
}

void WebPageLoader::OnResponse(const HttpEvent& event)
{
    if (HttpRedirect::IsRedirect(event.httpStatus, event.location)) {
        OnRedirect(event.httpStatus, event.location);
        return;
    }
    m_page.url = event.effectiveUrl.empty() ? m_url : event.effectiveUrl;
    m_page.status = event.httpStatus;
    m_page.content.clear();
    // A length of 0 or less sets no early limit; OnData then does the counting.
    if (event.contentLength > 0 && static_cast<unsigned long long>(event.contentLength) > MaxPageBytes())
        Fail(kUrlErrorDataLengthExceedsMaximum);
    else if (!Accepts(""))
        Fail(kUrlErrorCancelled);
    else if (event.contentLength > 0)
        m_page.content.reserve(static_cast<size_t>(event.contentLength));
}

void WebPageLoader::OnData(const std::string& piece)
{
    // Compares with the room left: at a limit of 100 with 90 bytes held, a piece of 11 fails. The
    // min keeps the subtraction from wrapping if the setting drops below what is held.
    if (piece.size() > MaxPageBytes() - std::min(m_page.content.size(), MaxPageBytes()))
        Fail(kUrlErrorDataLengthExceedsMaximum);
    else if (!Accepts(piece))
        Fail(kUrlErrorCancelled);
    else
        m_page.content += piece;
}

bool WebPageLoader::Accepts(const std::string& piece) const
{
    return !m_handlers.accept || m_handlers.accept(m_page, piece);
}

void WebPageLoader::OnRedirect(long status, const std::string& location)
{
    StopTransfer();
    if (++m_hops > HttpRedirect::kMaxHops) {
        Fail(kUrlErrorTooManyRedirects);
        return;
    }
    if (m_handlers.followRedirect && !m_handlers.followRedirect(location)) {
        Fail(kUrlErrorCancelled);
        return;
    }
    // followRedirect may have called Cancel and still returned true.
    if (!m_ended)
        Request(HttpRedirect::NextHop(*m_request, status, location));
}

void WebPageLoader::Finish()
{
    if (m_ended)
        return;
    // Set before the handler runs, so nothing it calls can report a second outcome.
    m_ended = true;
    if (m_handlers.finished)
        m_handlers.finished(std::move(m_page));
}

void WebPageLoader::Fail(int errorCode)
{
    if (m_ended)
        return;
    m_ended = true;
    StopTransfer();
    if (m_handlers.failed)
        m_handlers.failed(errorCode);
}

void WebPageLoader::ReportLater(std::function<void(WebPageLoader&)> report)
{
    // Finish and Fail test m_ended, so a Cancel before the posted turn silences the report.
    std::weak_ptr<WebPageLoader> weak = weak_from_this();
    MainThreadQueue::Post([weak, report] {
        if (std::shared_ptr<WebPageLoader> loader = weak.lock())
            report(*loader);
    });
}

void WebPageLoader::StopTransfer()
{
    if (m_transferId != 0)
        HttpClient::Cancel(m_transferId);
    m_transferId = 0;
}

} // namespace ui
} // namespace port
