/*
 * Runs one request from start to a single outcome, following redirects itself as a chain of
 * transfers called hops. Transfer events fill the body and header fields, and the end of a hop
 * leads to another hop, to completion or to failure. Either outcome first calls the event handler,
 * then reports to the latency manager, then releases the object. Until then the connection owns
 * itself through m_self, so a caller may drop its pointer while the call is running.
 */
#include "sdk/core/net/CVURLConnection.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/Clock.h"
#include "port/core/DeviceInfo.h"
#include "port/net/HttpClient.h"
#include "port/net/HttpEvent.h"
#include "port/net/HttpRedirect.h"
#include "port/net/UrlError.h"
#include "sdk/core/CVUtil.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVNetworkLatencyManager.h"
#include "sdk/core/net/CVRequest.h"

#include <strings.h>

namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

// Adds a field the way the platform's request does: a repeated name joins its values
// with "," in the first field of that name.
void AddValue(Headers& headers, const std::string& name, const std::string& value)
{
    // Field names are compared without letter case. If the request already carries "Locale" with
    // "en", adding "locale" with "ko" leaves one field "Locale" holding "en,ko".
    for (auto& header : headers) {
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0) {
            header.second += "," + value;
            return;
        }
    }
    headers.emplace_back(name, value);
}

std::string Joined(const CVRequest::Pairs& params, bool emptyKeyAlone)
{
    std::string text;
    for (const auto& param : params) {
        if (!text.empty())
            text += "&";
        // With emptyKeyAlone, a pair with an empty key contributes its bare value, which lets a
        // caller send a ready-made body; without it the same pair would give "=value". Names and
        // values are joined as they are, with no escaping.
        text += emptyKeyAlone && param.first.empty() ? param.second : param.first + "=" + param.second;
    }
    return text;
}

std::optional<port::HttpRequest::Method> MethodOf(const std::string& method)
{
    if (method == "GET")
        return port::HttpRequest::Method::Get;
    if (method == "POST")
        return port::HttpRequest::Method::Post;
    if (method == "PUT")
        return port::HttpRequest::Method::Put;
    if (method == "DELETE")
        return port::HttpRequest::Method::Delete;
    return std::nullopt;
}

// The response's fields by name; repeated names joined with ", ".
Json::Value HeaderDictionary(const Headers& fields)
{
    Json::Value dictionary(Json::objectValue);
    for (const auto& field : fields) {
        // Indexing creates a null entry for a new name, so isString tells a repeated field from a
        // first one. Unlike AddValue, this match respects letter case.
        Json::Value& entry = dictionary[field.first];
        entry = entry.isString() ? Json::Value(entry.asString() + ", " + field.second) : Json::Value(field.second);
    }
    return dictionary;
}

} // namespace

std::shared_ptr<CVURLConnection> CVURLConnection::initWithRequest(const std::shared_ptr<CVRequest>& request)
{
    return initWithRequest_json(request, false);
}

std::shared_ptr<CVURLConnection> CVURLConnection::initWithRequest_json(const std::shared_ptr<CVRequest>& request, bool)
{
    std::shared_ptr<CVURLConnection> connection(new CVURLConnection());
    // The self-reference has to be in place before the start, because callbacks hold only weak
    // pointers and would find nothing once the caller let go.
    connection->m_self = connection;
    if (request && request->url())
        connection->Start(*request);
    else
        connection->FailLater(port::kUrlErrorBadUrl);
    return connection;
}

void CVURLConnection::cancel()
{
    // The flag also silences a failure already waiting in the main-thread queue, which has no
    // transfer to cancel. A cancelled connection calls no handler and writes no latency record.
    m_cancelled = true;
    if (m_transferId)
        port::HttpClient::Cancel(m_transferId);
    Release();
}

void CVURLConnection::Start(const CVRequest& request)
{
    CVDebugLog("CVURLConnection", __LINE__, "initWithRequest:" + request.redactedDescription());
    m_url = *request.url();
    m_method = request.method();
    const bool get = m_method == "GET";
    if (get && !request.params().empty())
        m_url += "?" + Joined(request.params(), false);

    Headers headers;
    if (request.contentType())
        AddValue(headers, "Content-Type", *request.contentType());
    for (const auto& header : request.headers())
        AddValue(headers, header.first, header.second);
    AddValue(headers, "locale", port::DeviceInfo::LocaleIdentifier());
    AddValue(headers, "platform", "iOS");

    m_hop.url = m_url;
    m_hop.headers = headers;
    m_hop.timeoutSeconds = request.timeOut();
    // Redirects are left to OnHopFinished, which counts them and starts each next hop.
    m_hop.followRedirects = false;
    m_hop.useCookies = true;
    if (!get)
        m_hop.body = Joined(request.params(), true);

    // The start time and network status are taken before the method is checked, so the failure
    // record of an unsupported method has them too.
    m_startInterval = port::Clock::RealTime();
    m_networkStatus = CVUtil::networkStatusText(CVUtil::getNetworkStatus());
    std::optional<port::HttpRequest::Method> method = MethodOf(m_method);
    if (!method) {
        FailLater(port::kUrlErrorUnknown);
        return;
    }
    m_hop.method = *method;
    RunHop(m_hop);
}

void CVURLConnection::FailLater(int errorCode)
{
    // The failure is posted instead of raised at once, so the creator gets the connection back and
    // can set its handler first.
    std::weak_ptr<CVURLConnection> weak = shared_from_this();
    port::MainThreadQueue::Post([weak, errorCode] {
        if (std::shared_ptr<CVURLConnection> connection = weak.lock())
            if (!connection->m_cancelled)
                connection->Fail(errorCode, "the request cannot be sent");
    });
}

void CVURLConnection::RunHop(const port::HttpRequest& hop)
{
    m_hop = hop;
    // Status and location belong to a single hop and are cleared, so that a hop finishing without
    // a response is not taken for the previous redirect.
    m_hopStatus = 0;
    m_hopLocation.clear();
    std::weak_ptr<CVURLConnection> weak = shared_from_this();
    // Events must arrive after Start has returned, since OnEvent compares their id with the one
    // stored here. The locked pointer in the callback also keeps the object alive while a handler
    // runs, even if that handler cancels.
    m_transferId = port::HttpClient::Start(hop, [weak](const port::HttpEvent& event) {
        if (std::shared_ptr<CVURLConnection> connection = weak.lock())
            connection->OnEvent(event);
    });
}

void CVURLConnection::OnEvent(const port::HttpEvent& event)
{
    // A differing id marks a late event of an earlier hop.
    if (m_cancelled || event.transferId != m_transferId)
        return;
    switch (event.kind) {
    case port::HttpEvent::Kind::Response:
        // Each response starts the body afresh, so the text of a redirect page never mixes with
        // the final answer.
        m_receivedData.clear();
        m_headers = HeaderDictionary(event.headers);
        m_hopStatus = event.httpStatus;
        m_hopLocation = event.location;
        break;
    case port::HttpEvent::Kind::Data:
        m_receivedData.insert(m_receivedData.end(), event.bytes.begin(), event.bytes.end());
        break;
    case port::HttpEvent::Kind::Finished:
        OnHopFinished();
        break;
    case port::HttpEvent::Kind::Failed:
        Fail(event.errorCode, event.error);
        break;
    }
}

void CVURLConnection::OnHopFinished()
{
    if (!port::HttpRedirect::IsRedirect(m_hopStatus, m_hopLocation)) {
        Complete();
        return;
    }
    // The count is tested before it is raised, so exactly kMaxHops redirects are followed and the
    // next one fails.
    if (m_redirects >= port::HttpRedirect::kMaxHops) {
        Fail(port::kUrlErrorTooManyRedirects, "too many redirects");
        return;
    }
    ++m_redirects;
    RunHop(port::HttpRedirect::NextHop(m_hop, m_hopStatus, m_hopLocation));
}

void CVURLConnection::Complete()
{
    CVDebugLog("CVURLConnection", __LINE__, "connectionDidFinishLoading");
    // The end is read before the handler runs, which keeps the handler's own time out of the
    // latency.
    const double end = port::Clock::RealTime();
    if (m_event)
        m_event(m_receivedData, m_headers, 0);
    const double elapsedMilliseconds = (end - m_startInterval) * 1000;
    // A clock set back during the call would give a negative time, whose conversion to an unsigned
    // type is undefined, so it becomes 0. A start of 100.0 and an end of 100.25 give 250.
    auto latency = static_cast<uint32_t>(elapsedMilliseconds > 0 ? elapsedMilliseconds : 0);
    auto manager = CVNetworkLatencyManager::sharedNetworkLatencyManager();
    manager->sendLatencyDataWithNow_url_method_networkStatus_latency(m_startInterval, m_url, m_method, m_networkStatus,
                                                                     latency);
    manager->sendTimeoutDataArray();
    Release();
}

void CVURLConnection::Fail(int errorCode, const std::string& reason)
{
    CVDebugLog("CVURLConnection", __LINE__,
               "connectionDidFinishLoading:didFailWithError:" + reason + " (" + std::to_string(errorCode) + ")");
    // The absent body sets a failure apart from an empty answer. The header fields are those of
    // the last response received, if there was one.
    if (m_event)
        m_event(std::nullopt, m_headers, errorCode);
    // The record names the address first requested, not that of the hop that failed.
    CVNetworkLatencyManager::sharedNetworkLatencyManager()->addTimeoutDataWithNow_url_method_networkStatus(
        m_startInterval, m_url, m_method, m_networkStatus);
    Release();
}

// Lets the connection go once nothing more is to come; the caller may still hold it.
void CVURLConnection::Release()
{
    m_transferId = 0;
    // Moving the pointer into a local delays a possible destruction to the end of this function.
    // Callers therefore make this their last step and touch no member afterwards; a second call
    // finds the pointer empty and does nothing.
    std::shared_ptr<CVURLConnection> self = std::move(m_self);
}
