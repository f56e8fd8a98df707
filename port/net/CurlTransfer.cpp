/*
 * Carries one HTTP request through a curl easy handle and turns what curl reports into HttpEvents
 * for the deliver callback. Prepare refuses unusable requests before a handle exists, then
 * Configure sets the options, body and headers. During the transfer the header callback gathers
 * one block per answer and posts the final one as the response, the body callback posts data, and
 * Report ends with a finished or failed event. m_headersDone marks the response as posted, and
 * m_redirectPending marks a redirect block held back because curl is expected to follow it.
 * Cookies are read from CookieStore when the headers are built and stored again at the end of
 * header blocks.
 */
#include "port/net/CurlTransfer.h"

#include "port/core/Settings.h"
#include "port/net/CookieStore.h"
#include "port/net/HttpRequest.h"
#include "port/net/Reachability.h"
#include "port/net/UrlError.h"
#include "port/net/UrlText.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstring>
#include <mutex>
#include <set>
#include <strings.h>

namespace port {
namespace {

// A sixth redirect makes curl fail with CURLE_TOO_MANY_REDIRECTS.
constexpr long kMaxRedirects = 5;

// curl's header lines have no terminating zero, so the length is checked before anything is
// compared.
bool StartsWithNoCase(const char* line, size_t length, const char* prefix)
{
    size_t n = std::strlen(prefix);
    return length >= n && strncasecmp(line, prefix, n) == 0;
}

bool SameNameNoCase(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

std::string TrimLineSpace(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Failures in the middle of an exchange all count as a lost connection; codes not listed become
// kUrlErrorUnknown.
int UrlErrorOf(CURLcode result)
{
    switch (result) {
    case CURLE_OPERATION_TIMEDOUT:
        return kUrlErrorTimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
        return kUrlErrorCannotFindHost;
    case CURLE_COULDNT_CONNECT:
        return kUrlErrorCannotConnectToHost;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return kUrlErrorNetworkConnectionLost;
    case CURLE_URL_MALFORMAT:
        return kUrlErrorBadUrl;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return kUrlErrorUnsupportedUrl;
    case CURLE_SSL_CONNECT_ERROR:
        return kUrlErrorSecureConnectionFailed;
    case CURLE_PEER_FAILED_VERIFICATION:
        return kUrlErrorServerCertificateUntrusted;
    case CURLE_TOO_MANY_REDIRECTS:
        return kUrlErrorTooManyRedirects;
    default:
        return kUrlErrorUnknown;
    }
}

struct ParsedUrl {
    bool parsed = false;
    std::string scheme;
    std::string host;
};

ParsedUrl ParseUrl(const std::string& url)
{
    ParsedUrl result;
    CURLU* handle = curl_url();
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        // The host is not asked for when the scheme fails, so either pointer can still be null
        // below.
        result.parsed = curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                        curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK;
        result.scheme = scheme ? scheme : "";
        result.host = host ? host : "";
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(handle);
    return result;
}

// A loopback address needs no network.
bool IsLoopbackHost(const std::string& host)
{
    // curl gives an IPv6 host with its brackets, hence "[::1]".
    return host == "localhost" || host.compare(0, 4, "127.") == 0 || host == "[::1]";
}

// The names of the "name=value" pairs of a Cookie header.
std::set<std::string> CookieNames(const std::string& header)
{
    std::set<std::string> names;
    size_t start = 0;
    while (start < header.size()) {
        size_t end = header.find(';', start);
        // "a=1; b=2" gives "a=1" and then " b=2", which end up as the names "a" and "b". A pair
        // without "=" counts as a name as a whole.
        const std::string pair = header.substr(start, end == std::string::npos ? end : end - start);
        names.insert(TrimLineSpace(pair.substr(0, pair.find('='))));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return names;
}

// The Location field of a header block, resolved against the address that answered.
std::string RedirectTarget(const std::string& base, const std::vector<std::pair<std::string, std::string>>& fields)
{
    // The first Location that is not empty is used.
    for (const auto& field : fields)
        if (SameNameNoCase(field.first, "location") && !field.second.empty())
            return UrlText::Resolve(base, field.second);
    return "";
}

bool NetworkReachable()
{
    return Reachability::Current().reachable;
}

// Reads a comma-separated setting and skips blank entries. Null when there are none; otherwise the
// caller owns the list.
curl_slist* ConnectToEntries()
{
    curl_slist* list = nullptr;
    const std::string entries = Settings::GetString("http_connect_to", "");
    size_t start = 0;
    // `start` may equal the size after a trailing comma; the entry is then empty and the loop
    // ends.
    while (start <= entries.size()) {
        size_t end = entries.find(',', start);
        std::string entry = TrimLineSpace(entries.substr(start, end == std::string::npos ? end : end - start));
        if (!entry.empty())
            list = curl_slist_append(list, entry.c_str());
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return list;
}

// Adds the extra CA of the setting to the store curl already trusts.
CURLcode AddExtraCa(CURL*, void* sslContext, void* user)
{
    // `user` is the transfer's m_caFile, set in Configure. The store still belongs to the SSL
    // context and must not be freed here. When the file does not load, the returned code makes
    // curl give up the connection.
    const auto* caFile = static_cast<const std::string*>(user);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    return X509_STORE_load_file(store, caFile->c_str()) == 1 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

} // namespace

// The functions curl calls during a transfer; `user` is the CurlTransfer that Configure
// registered. The header and body functions must return the full byte count, as curl treats any
// other number as a failed write.
struct CurlCallbacks {
    // A block that ends in a redirect with a location waits when curl follows it: curl goes
    // on to the next hop, or fails when the target is refused or too many came.
    static size_t OnHeaderLine(char* line, size_t size, size_t count, void* user)
    {
        auto* transfer = static_cast<CurlTransfer*>(user);
        size_t length = size * count;
        // Once the response is posted, later lines such as trailers after a chunked body are
        // dropped.
        if (transfer->m_headersDone)
            return length;
        // A status line opens a new block. The fields of an earlier one, from an interim answer or
        // a redirect, are forgotten so that they do not mix with this one.
        if (StartsWithNoCase(line, length, "HTTP/")) {
            transfer->m_sawLocation = false;
            transfer->m_blockHeaders.clear();
            return length;
        }
        // The empty line that ends a block is "\r\n" or a bare "\n".
        bool blockEnd = length <= 2 && (line[0] == '\r' || line[0] == '\n');
        if (blockEnd) {
            transfer->EndOfHeaderBlock();
            return length;
        }
        std::string field(line, length);
        size_t colon = field.find(':');
        if (colon == std::string::npos)
            return length;
        std::string name = TrimLineSpace(field.substr(0, colon));
        if (SameNameNoCase(name, "location"))
            transfer->m_sawLocation = true;
        transfer->m_blockHeaders.emplace_back(name, TrimLineSpace(field.substr(colon + 1)));
        return length;
    }

    static size_t OnBodyBytes(char* bytes, size_t size, size_t count, void* user)
    {
        auto* transfer = static_cast<CurlTransfer*>(user);
        // Makes sure the response event comes before the first data event; does nothing when the
        // header block has already posted it.
        transfer->PostResponse();
        HttpEvent event;
        event.kind = HttpEvent::Kind::Data;
        event.bytes.assign(bytes, size * count);
        transfer->Post(std::move(event));
        return size * count;
    }

    // Used only for the limit on waiting for the final header. The time runs from Prepare and goes
    // on across redirects, because m_headersDone is set only with the final response.
    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        auto* transfer = static_cast<CurlTransfer*>(user);
        if (transfer->m_headersDone || transfer->m_headerTimeoutSeconds <= 0)
            return 0;
        auto waited = std::chrono::steady_clock::now() - transfer->m_started;
        if (waited < std::chrono::seconds(transfer->m_headerTimeoutSeconds))
            return 0;
        // The return value of 1 makes curl abort with a general callback error; this flag lets
        // Report tell that it was a timeout.
        transfer->m_timedOut = true;
        return 1;
    }
};

CurlTransfer::CurlTransfer(uint64_t id, Deliver deliver) : m_id(id), m_deliver(std::move(deliver)) {}

CurlTransfer::~CurlTransfer()
{
    // The handle goes first because curl keeps pointers to both lists, not copies.
    curl_easy_cleanup(m_easy);
    curl_slist_free_all(m_headerList);
    curl_slist_free_all(m_connectTo);
}

void CurlTransfer::GlobalInit()
{
    static std::once_flag once;
    // Other threads that arrive during the first call wait until it is done, so none goes on with
    // curl half initialised.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// When this returns false the failed event has already been delivered and no handle was made, so
// the caller must not report the failure again.
bool CurlTransfer::Prepare(const HttpRequest& request)
{
    m_started = std::chrono::steady_clock::now();
    m_headerTimeoutSeconds = request.headerTimeoutSeconds;
    m_followRedirects = request.followRedirects;
    m_useCookies = request.useCookies;
    const ParsedUrl url = ParseUrl(request.url);
    if (!url.parsed) {
        Fail(kUrlErrorBadUrl, "malformed URL");
        return false;
    }
    if (url.scheme != "http" && url.scheme != "https") {
        Fail(kUrlErrorUnsupportedUrl, "unsupported URL scheme");
        return false;
    }
    // A server on this machine can be reached without a network, so the check is skipped for it.
    if (!IsLoopbackHost(url.host) && !NetworkReachable()) {
        Fail(kUrlErrorNotConnectedToInternet, "the network is not reachable");
        return false;
    }
    m_easy = curl_easy_init();
    Configure(request);
    return true;
}

void CurlTransfer::Configure(const HttpRequest& request)
{
    // curl stores the bare pointer, here and for the callbacks, so this object must not move or go
    // away while the handle is in use.
    curl_easy_setopt(m_easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(m_easy, CURLOPT_URL, request.url.c_str());
    // Keeps curl from using signals for its timeouts, which does not work well with several
    // threads.
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Also limits where a redirect may lead; another scheme makes the transfer fail.
    curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Local addresses are contacted directly even when the environment names a proxy.
    curl_easy_setopt(m_easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, CurlCallbacks::OnHeaderLine);
    curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, CurlCallbacks::OnBodyBytes);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    // curl leaves progress calls off by default; without this OnProgress would not run and the
    // header timeout would have no effect.
    curl_easy_setopt(m_easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_easy, CURLOPT_XFERINFOFUNCTION, CurlCallbacks::OnProgress);
    curl_easy_setopt(m_easy, CURLOPT_XFERINFODATA, this);
    // 30 seconds become 30000 ms. With zero or less the option stays unset and curl has no overall
    // limit.
    if (request.timeoutSeconds > 0)
        curl_easy_setopt(m_easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
    // Kept in a member because curl holds its address and AddExtraCa reads it later, when a TLS
    // connection is set up.
    m_caFile = Settings::GetString("http_ca_file", "");
    if (!m_caFile.empty()) {
        curl_easy_setopt(m_easy, CURLOPT_SSL_CTX_FUNCTION, AddExtraCa);
        curl_easy_setopt(m_easy, CURLOPT_SSL_CTX_DATA, &m_caFile);
    }
    m_connectTo = ConnectToEntries();
    if (m_connectTo)
        curl_easy_setopt(m_easy, CURLOPT_CONNECT_TO, m_connectTo);
    SetMethodAndBody(request);
    SetHeaders(request);
}

void CurlTransfer::SetMethodAndBody(const HttpRequest& request)
{
    // GET is curl's default, so a body in such a request is not sent.
    if (request.method == HttpRequest::Method::Get)
        return;
    // The size must be set before the fields: curl then copies exactly that many bytes, zero bytes
    // included, instead of stopping at the first zero. Because it copies, the request need not
    // outlive this call.
    curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    curl_easy_setopt(m_easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    // Setting the fields has already made this a POST; for PUT and DELETE only the method word is
    // replaced, and the body is sent the same way.
    if (request.method == HttpRequest::Method::Put)
        curl_easy_setopt(m_easy, CURLOPT_CUSTOMREQUEST, "PUT");
    else if (request.method == HttpRequest::Method::Delete)
        curl_easy_setopt(m_easy, CURLOPT_CUSTOMREQUEST, "DELETE");
}

void CurlTransfer::SetHeaders(const HttpRequest& request)
{
    // A name with nothing after the colon removes curl's own header. Without this curl may hold
    // back a larger body while it waits for a "100 Continue".
    m_headerList = curl_slist_append(m_headerList, "Expect:");
    bool hasContentType = false;
    std::string cookieHeader;
    bool hasCookieHeader = false;
    for (const auto& header : request.headers) {
        hasContentType = hasContentType || SameNameNoCase(header.first, "content-type");
        // With cookies on, the caller's Cookie headers are joined here and merged with the stored
        // ones below, so that one header goes out. With cookies off they pass through unchanged.
        if (m_useCookies && SameNameNoCase(header.first, "cookie")) {
            cookieHeader += (hasCookieHeader ? "; " : "") + header.second;
            hasCookieHeader = true;
            continue;
        }
        m_headerList = curl_slist_append(m_headerList, (header.first + ": " + header.second).c_str());
    }
    // Otherwise curl would label a posted body as form data.
    if (!hasContentType)
        m_headerList = curl_slist_append(m_headerList, "Content-Type:");
    if (m_useCookies) {
        // The caller's cookies win over stored ones of the same name: given "a=1", with a=2 and
        // b=3 in the store, "a=1; b=3" is sent.
        const std::set<std::string> given = CookieNames(cookieHeader);
        for (const Cookie& cookie : CookieStore::CookiesFor(request.url)) {
            if (given.count(cookie.name) == 0)
                cookieHeader += (cookieHeader.empty() ? "" : "; ") + cookie.name + "=" + cookie.value;
        }
        if (!cookieHeader.empty())
            m_headerList = curl_slist_append(m_headerList, ("Cookie: " + cookieHeader).c_str());
    }
    curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headerList);
}

void CurlTransfer::EndOfHeaderBlock()
{
    long status = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    // Interim answers such as 100 are not the response; the next status line starts a new block.
    if (status < 200)
        return;
    // Runs for redirects too, with the address that answered this hop, so cookies set on the way
    // are kept. It must come before PostResponse, which moves the header fields away.
    if (m_useCookies) {
        char* url = nullptr;
        curl_easy_getinfo(m_easy, CURLINFO_EFFECTIVE_URL, &url);
        std::vector<std::string> setCookies;
        for (const auto& header : m_blockHeaders)
            if (SameNameNoCase(header.first, "set-cookie"))
                setCookies.push_back(header.second);
        CookieStore::StoreFromResponse(url ? url : "", setCookies);
    }
    // A 302 with a Location waits when redirects are followed; a 304 without one is posted at
    // once.
    m_redirectPending = m_followRedirects && status >= 300 && status < 400 && m_sawLocation;
    if (!m_redirectPending)
        PostResponse();
}

// Reports the final header block once: status, declared length, effective URL, fields.
void CurlTransfer::PostResponse()
{
    // The header end, the body callback and Report can all lead here; only the first call posts.
    if (m_headersDone)
        return;
    m_headersDone = true;
    m_redirectPending = false;
    HttpEvent event;
    event.kind = HttpEvent::Kind::Response;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &event.httpStatus);
    // Stays -1 when the length is not known.
    curl_off_t contentLength = -1;
    curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &contentLength);
    event.contentLength = contentLength;
    char* effective = nullptr;
    curl_easy_getinfo(m_easy, CURLINFO_EFFECTIVE_URL, &effective);
    event.effectiveUrl = effective ? effective : "";
    // Callers that handle redirects themselves get the absolute target. This has to read
    // m_blockHeaders before the next step moves them into the event.
    if (!m_followRedirects && event.httpStatus >= 300 && event.httpStatus < 400)
        event.location = RedirectTarget(event.effectiveUrl, m_blockHeaders);
    event.headers = std::move(m_blockHeaders);
    Post(std::move(event));
}

// Takes curl's final result and closes the event sequence with finished or failed. A failure can
// still follow a response and some data, when the connection breaks in the middle of the body.
void CurlTransfer::Report(int curlResult)
{
    const auto result = static_cast<CURLcode>(curlResult);
    // curl ended without an error although a redirect was held back, so no further hop came and
    // that block is the answer.
    if (result == CURLE_OK && m_redirectPending)
        PostResponse();
    if (result == CURLE_OK && m_headersDone) {
        HttpEvent event;
        event.kind = HttpEvent::Kind::Finished;
        Post(std::move(event));
        return;
    }
    // Tested before the result code, which in this case says only that a callback aborted the
    // transfer.
    if (m_timedOut)
        Fail(kUrlErrorTimedOut, "no response header in time");
    else if (result == CURLE_OK)
        Fail(kUrlErrorNetworkConnectionLost, "no final response");
    else
        Fail(UrlErrorOf(result), curl_easy_strerror(result));
}

void CurlTransfer::Fail(int errorCode, const std::string& reason)
{
    HttpEvent event;
    event.kind = HttpEvent::Kind::Failed;
    event.error = reason;
    event.timedOut = m_timedOut;
    event.errorCode = errorCode;
    Post(std::move(event));
}

// All events pass through here and get the transfer's id. Those from the header and body callbacks
// are delivered while curl is still inside its call.
void CurlTransfer::Post(HttpEvent event)
{
    event.transferId = m_id;
    m_deliver(std::move(event));
}

} // namespace port
