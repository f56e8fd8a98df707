/*
 * Turns a URL and optional body into one HTTP transfer, gathers the answer in memory and reports
 * progress through a user callback. Download_Start consumes the URL, and the client's events then
 * pass through OnEvent to the handler for their kind. Every ending goes through StopWithStatus,
 * which detaches the transfer before it calls back. The generation counter and m_running decide
 * whether an arriving event still counts.
 */
#include "engine/ios/VtHttpDownloadIOS.h"

#include "engine/platform/system/VtDebug.h"
#include "port/core/PlatformLog.h"
#include "port/net/HttpClient.h"
#include "port/net/HttpRequest.h"

#include <climits>

// The event handler holds this weakly, so once the download is destroyed a late event finds no
// owner and is dropped.
struct VtHttpDownloadIOS::Link {
    VtHttpDownloadIOS* owner;
};

namespace {

std::string LossyAscii(const char* text)
{
    std::string out = text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) >= 0x80)
            c = '?';
    return out;
}

// Any other status, 403 for example, is accepted and its body is delivered; GetHttpStatus tells
// them apart.
bool IsRefusedStatus(long status)
{
    return status == 400 || status == 404 || status == 500;
}

} // namespace

VtHttpDownloadIOS::VtHttpDownloadIOS() : m_link(std::make_shared<Link>(Link{this})) {}

VtHttpDownloadIOS::~VtHttpDownloadIOS()
{
    Abandon();
}

void VtHttpDownloadIOS::URL_Set(const char* url)
{
    m_hasUrl = url != nullptr;
    m_url = url ? url : "";
    m_postData.clear();
}

void VtHttpDownloadIOS::URL_Set(const char* url, const char* body)
{
    URL_Set(url);
    if (!body)
        return;
    m_postString = LossyAscii(body);
    m_hasPostString = true;
}

void VtHttpDownloadIOS::URL_Set(const char* url, const unsigned char* bytes, int length)
{
    // Has to come first, because it clears m_postData.
    URL_Set(url);
    if (bytes && length > 0)
        m_postData.assign(bytes, bytes + length);
}

const char* VtHttpDownloadIOS::URL_Get() const
{
    // Download_Start has emptied m_url by now; the current address becomes the effective one once
    // a response is accepted.
    if (m_running)
        return m_currentUrl.c_str();
    return m_hasUrl ? m_url.c_str() : nullptr;
}

void VtHttpDownloadIOS::UserCallback_Set(VtHttpDownload_CallbackWithCaller callback, void* caller)
{
    m_userCallbackWithCaller = callback;
    m_pCaller = caller;
}

void VtHttpDownloadIOS::Download_Start()
{
    Abandon();
    m_receivedBuffer.clear();
    m_totalBytes = 0;
    m_receivedBytes = 0;
    m_httpStatus = 0;

    port::HttpRequest request;
    request.url = m_url;
    request.headerTimeoutSeconds = m_connectTimeout;
    // A text body wins over a binary one. The flag is tested, not the text, so an empty text body
    // still makes a POST.
    if (m_hasPostString) {
        request.method = port::HttpRequest::Method::Post;
        request.body = m_postString;
    } else if (!m_postData.empty()) {
        request.method = port::HttpRequest::Method::Post;
        request.body.assign(m_postData.begin(), m_postData.end());
    }
    // The form type the platform's URL loading gives a POST without one.
    if (request.method == port::HttpRequest::Method::Post)
        request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    // As the platform's URL loading does, the shared cookie store takes every answer's
    // cookies and hands back those of the address.
    request.useCookies = true;
    m_currentUrl = m_url;
    m_url.clear();
    m_hasUrl = false;
    m_postString.clear();
    m_hasPostString = false;

    // On a new object Abandon made this 1 and it now becomes 2; a cancel makes it 3, so events
    // captured with 2 no longer match.
    uint64_t generation = ++m_generation;
    std::weak_ptr<Link> link = m_link;
    // Set before the client starts, since the handler drops events while this is false.
    m_running = true;
    // The application runs main-thread tasks holding the frame mutex already.
    m_transferId = port::HttpClient::Start(request, [link, generation](const port::HttpEvent& event) {
        std::shared_ptr<Link> alive = link.lock();
        if (alive && alive->owner->m_generation == generation && alive->owner->m_running)
            alive->owner->OnEvent(event);
    });
}

void VtHttpDownloadIOS::Download_Cancel()
{
    StopWithStatus(4);
}

bool VtHttpDownloadIOS::Download_GetFinished() const
{
    // Compares counts, not state: true as soon as the last expected byte is in, before status 2,
    // and never true for an empty body.
    return m_receivedBytes != 0 && m_receivedBytes == m_totalBytes;
}

double VtHttpDownloadIOS::Download_GetProgess() const
{
    // An unknown (-1) or zero total gives 0.0; 512 of 2048 bytes gives 0.25.
    return m_totalBytes > 0 ? static_cast<double>(m_receivedBytes) / m_totalBytes : 0.0;
}

const unsigned char* VtHttpDownloadIOS::Buffer_Get() const
{
    return m_receivedBuffer.empty() ? nullptr : m_receivedBuffer.data();
}

void VtHttpDownloadIOS::Buffer_Free()
{
    m_receivedBuffer.clear();
    m_receivedBuffer.shrink_to_fit();
    m_totalBytes = 0;
    m_receivedBytes = 0;
}

void VtHttpDownloadIOS::URL_Free()
{
    if (m_running && !Download_GetFinished()) {
        VtDebug_Log("VtHttpDownload::URL_Free : Cannot Delete URL data. Http connection is not endded.");
        return;
    }
    m_url.clear();
    m_hasUrl = false;
    m_postString.clear();
    m_hasPostString = false;
    m_postData.clear();
    Buffer_Free();
}

void VtHttpDownloadIOS::OnEvent(const port::HttpEvent& event)
{
    switch (event.kind) {
    case port::HttpEvent::Kind::Response:
        OnResponse(event);
        break;
    case port::HttpEvent::Kind::Data:
        OnData(event);
        break;
    case port::HttpEvent::Kind::Finished:
        OnFinished();
        break;
    case port::HttpEvent::Kind::Failed:
        OnFailed(event);
        break;
    }
}

void VtHttpDownloadIOS::OnResponse(const port::HttpEvent& event)
{
    m_httpStatus = static_cast<int>(event.httpStatus);
    if (IsRefusedStatus(event.httpStatus)) {
        StopWithStatus(3);
        return;
    }
    m_currentUrl = event.effectiveUrl;
    // A missing or oversized length, such as 3000000000, is kept as -1 until OnFinished knows the
    // real count.
    bool fits = event.contentLength >= 0 && event.contentLength <= INT32_MAX;
    m_totalBytes = fits ? static_cast<int32_t>(event.contentLength) : -1;
    m_receivedBuffer.clear();
    m_receivedBytes = 0;
    DoCallBack(0);
}

void VtHttpDownloadIOS::OnData(const port::HttpEvent& event)
{
    // Checked before appending, so the 32-bit received count cannot overflow.
    if (m_receivedBuffer.size() + event.bytes.size() > static_cast<size_t>(INT32_MAX)) {
        VtDebug_Log("VtHttpDownload : body too large");
        StopWithStatus(3);
        return;
    }
    // Growing may move the storage, so a pointer from an earlier Buffer_Get must be fetched again.
    m_receivedBuffer.insert(m_receivedBuffer.end(), event.bytes.begin(), event.bytes.end());
    m_receivedBytes = static_cast<int32_t>(m_receivedBuffer.size());
    DoCallBack(1);
}

void VtHttpDownloadIOS::OnFinished()
{
    if (m_totalBytes == -1)
        m_totalBytes = m_receivedBytes;
    StopWithStatus(2);
}

void VtHttpDownloadIOS::OnFailed(const port::HttpEvent& event)
{
    // Drops the partial body before the callback runs; a cancel keeps it.
    Buffer_Free();
    if (event.timedOut) {
        port::PlatformLog::Write("VtHttpDownload : connection fail (timeout)");
        StopWithStatus(5);
        return;
    }
    StopWithStatus(3);
}

void VtHttpDownloadIOS::StopWithStatus(int status)
{
    // Must precede the callback, which may start a new transfer that a later Abandon would cancel.
    Abandon();
    DoCallBack(status);
}

void VtHttpDownloadIOS::Abandon()
{
    if (m_running)
        port::HttpClient::Cancel(m_transferId);
    m_running = false;
    ++m_generation;
}

void VtHttpDownloadIOS::DoCallBack(int status)
{
    if (m_userCallbackWithCaller)
        m_userCallbackWithCaller(m_pCaller, status);
    else if (m_userCallback)
        m_userCallback(status);
}
