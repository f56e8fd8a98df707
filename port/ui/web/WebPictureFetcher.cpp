/*
 * Carries each picture address through three stages: m_waiting until a transfer is free, m_running
 * while its loader works, and m_ended until Take moves it out. Running and ended pictures share
 * one limit, so StartWaiting is called both when an address is added and when an ended picture is
 * taken. Accepts judges each piece of a body against the status, the signature and the page's byte
 * total.
 */
#include "port/ui/web/WebPictureFetcher.h"

#include "port/core/PlatformLog.h"
#include "port/net/UrlText.h"
#include "port/ui/web/WebPage.h"
#include "port/ui/web/WebPageLoader.h"

#include <utility>

namespace port {
namespace ui {
namespace {

// The literal carries a closing zero that is no part of the signature, hence the minus one: 8
// bytes are compared.
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr size_t kPngSignatureBytes = sizeof kPngSignature - 1;

// Whether the piece, following `received` bytes of the body, keeps to a PNG's signature.
bool KeepsToSignature(size_t received, const std::string& piece)
{
    // The signature may arrive split: with 3 bytes received, piece[0] is compared with byte 3 of
    // it. Once 8 bytes are in, the loop does not run and the piece passes.
    for (size_t at = received, i = 0; at < kPngSignatureBytes && i < piece.size(); ++at, ++i)
        if (piece[i] != kPngSignature[at])
            return false;
    return true;
}

} // namespace

WebPictureFetcher::WebPictureFetcher(std::string page, std::function<void()> arrived)
    : m_page(std::move(page)), m_arrived(std::move(arrived))
{
}

WebPictureFetcher::~WebPictureFetcher()
{
    // The loaders' handlers hold a bare `this`, so transfers still running are cancelled before
    // the fetcher goes.
    for (auto& running : m_running)
        running.second->Cancel();
}

void WebPictureFetcher::Want(const std::string& url)
{
    // Addresses stay in m_asked for good, so a picture that failed is not fetched again.
    if (m_asked.count(url))
        return;
    if (m_asked.size() >= kMaxPictures) {
        LogOnce(m_countLogged,
                "the page names more than " + std::to_string(kMaxPictures) + " pictures; the rest are not fetched");
        return;
    }
    m_asked.insert(url);
    m_waiting.push_back(url);
    StartWaiting();
}

bool WebPictureFetcher::Take(std::string* url, std::string* bytes)
{
    if (m_ended.empty())
        return false;
    *url = std::move(m_ended.front().first);
    *bytes = std::move(m_ended.front().second);
    m_ended.pop_front();
    StartWaiting();
    return true;
}

void WebPictureFetcher::StartWaiting()
{
    // m_bytesLogged doubles as the mark that the byte budget is spent. With 3 transfers running
    // and 1 ended picture not yet taken, nothing starts.
    while (!m_waiting.empty() && m_running.size() + m_ended.size() < kMaxTransfers && !m_bytesLogged) {
        const std::string url = std::move(m_waiting.front());
        m_waiting.pop_front();
        WebPageLoader::Handlers handlers;
        handlers.accept = [this](const WebPage& page, const std::string& piece) { return Accepts(page, piece); };
        handlers.finished = [this, url](WebPage page) { OnEnded(url, std::move(page.content)); };
        handlers.failed = [this, url](int) { OnEnded(url, std::string()); };
        m_running[url] = WebPageLoader::Start(url, std::move(handlers));
    }
}

bool WebPictureFetcher::Accepts(const WebPage& page, const std::string& piece)
{
    if (page.status != 200)
        return false;
    if (!KeepsToSignature(page.content.size(), piece)) {
        LogOnce(m_refusalLogged, "a picture is not a PNG, " + UrlText::WithoutQuery(page.url) + "; it is refused");
        return false;
    }
    // m_bodyBytes never passes the limit, so the subtraction cannot wrap. Bytes of a body that is
    // later refused or fails stay counted.
    if (piece.size() > kMaxBodyBytes - m_bodyBytes) {
        LogOnce(m_bytesLogged,
                "the page's pictures pass " + std::to_string(kMaxBodyBytes) + " bytes; the rest are not fetched");
        return false;
    }
    m_bodyBytes += piece.size();
    return true;
}

void WebPictureFetcher::OnEnded(const std::string& url, std::string bytes)
{
    // The loader reports from inside itself and keeps itself alive meanwhile.
    m_running.erase(url);
    m_ended.emplace_back(url, std::move(bytes));
    // The picture is queued first, so the handler can take it at once. No transfer starts here, as
    // the picture still holds its place.
    if (m_arrived)
        m_arrived();
}

void WebPictureFetcher::LogOnce(bool& logged, const std::string& what)
{
    if (logged)
        return;
    logged = true;
    const std::string line = "WebPictureFetcher : [" + m_page + "] " + what;
    PlatformLog::Write(line.c_str());
}

} // namespace ui
} // namespace port
