#pragma once
// Fetches one page (or one image of a page) through the platform HTTP client, hop by hop:
// each redirect's target is offered to `followRedirect` before it is requested (at most
// HttpRedirect::kMaxHops hops, then -1007), cookies go out and come back through the
// shared cookie store on every hop, every hop names the device's preferred language in
// "Accept-Language", and the final response of any status is the page.
// "about:blank" is an empty page; schemes other than http and https fail with -1002; a
// refused hop fails with -999 (cancelled). The setting "web_view_timeout_seconds"
// (default 60) bounds each hop; a body longer than "web_page_max_bytes" (default 4 MiB)
// fails with -1103 as soon as its announced length or its bytes pass the limit. The body is
// handed over moved, never copied. Every outcome arrives on a later main-loop turn, exactly
// once; after Cancel, or once the loader is gone, nothing more is reported.
// Contract: main thread.

#include "port/ui/web/WebPage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace port {

struct HttpEvent;
struct HttpRequest;

namespace ui {

class WebPageLoader : public std::enable_shared_from_this<WebPageLoader> {
  public:
    struct Handlers {
        // Asked with each redirect target; null follows every redirect.
        std::function<bool(const std::string& url)> followRedirect;
        // Asked with the final response (its body still empty, `piece` "") and then before
        // each piece of the body is kept, with the body so far; false refuses the body and
        // the load fails with -999. Null keeps every body.
        std::function<bool(const WebPage& page, const std::string& piece)> accept;
        std::function<void(WebPage page)> finished;
        std::function<void(int errorCode)> failed;
    };

    static std::shared_ptr<WebPageLoader> Start(const std::string& url, Handlers handlers);
    ~WebPageLoader();
    WebPageLoader(const WebPageLoader&) = delete;
    WebPageLoader& operator=(const WebPageLoader&) = delete;

    void Cancel();
    // The address being requested now (the current hop).
    const std::string& Url() const { return m_url; }
    // The transfer running now; 0 when none runs.
    uint64_t TransferId() const { return m_transferId; }
    // One event of the running transfer: the client's listener hands them over, and so may a
    // driver that answers in the server's place. Events of other transfers are dropped.
    void Receive(const HttpEvent& event);

  private:
    WebPageLoader(std::string url, Handlers handlers);

    static size_t MaxPageBytes();
    void Begin();
    void Request(const HttpRequest& request);
    void OnRedirect(long status, const std::string& location);
    void OnResponse(const HttpEvent& event);
    void OnData(const std::string& piece);
    bool Accepts(const std::string& piece) const;
    void Finish();
    void Fail(int errorCode);
    // Reports an outcome on a later main-loop turn (no transfer reports it).
    void ReportLater(std::function<void(WebPageLoader&)> report);
    void StopTransfer();

    std::string m_url;
    Handlers m_handlers;
    std::unique_ptr<HttpRequest> m_request;
    uint64_t m_transferId = 0;
    int m_hops = 0;
    bool m_ended = false;
    WebPage m_page;
};

} // namespace ui
} // namespace port
