/*
 * Answers the GET requests for the popup event list, its pages and its images from content set
 * beforehand. Take picks the branch by path: an event-list request is parsed, logged and answered
 * with JSON built from the events, while pages and images are looked up by the rest of the path.
 * No value from Take means the request is not answered here. One mutex guards the content and the
 * request log, so setters and requests may run on different threads.
 */
#include "tests/support/net/FakePopupService.h"

#include <json/json.h>

#include <sstream>

namespace testsupport {
namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "%XX" escapes become bytes; anything else stays as sent.
std::string PercentDecoded(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must exist and be hexadecimal before anything is consumed; "%4" at the end
        // or "%G1" is copied character by character.
        const int high = text[i] == '%' && i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
        if (low >= 0) {
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Names keep their order and duplicates, while a repeated name keeps its last value: "a=1&b&a=2"
// gives names a, b, a and values a = "2", b = "". Only values are percent-decoded; names and the
// query stay as sent.
FakeEventListRequest ReadEventListRequest(const FakeRequestRecord& record)
{
    FakeEventListRequest request;
    request.query = record.query;
    request.version = record.Header("corvapop_version");
    std::istringstream pieces(record.query);
    std::string piece;
    while (std::getline(pieces, piece, '&')) {
        const size_t equals = piece.find('=');
        const std::string name = piece.substr(0, equals);
        request.names.push_back(name);
        request.values[name] = equals == std::string::npos ? "" : PercentDecoded(piece.substr(equals + 1));
    }
    return request;
}

std::string Compact(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    // An empty indentation makes jsoncpp write the document on one line.
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

Json::Value FakePopupEvent::ToJson() const
{
    Json::Value event(Json::objectValue);
    event["webViewLoc"] = webViewLoc;
    event["priority"] = priority;
    event["todayEnableFlag"] = todayEnableFlag;
    event["fileUrl"] = fileUrl;
    event["link"] = link;
    event["webViewTypeCd"] = webViewTypeCd;
    event["seq"] = seq;
    return event;
}

void FakePopupService::SetEvents(std::vector<FakePopupEvent> events)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces the whole list; events from an earlier call are not kept.
    m_events = std::move(events);
}

void FakePopupService::SetPage(const std::string& name, const std::string& document)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pages[name] = document;
}

void FakePopupService::SetImage(const std::string& name, const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_images[name] = bytes;
}

// Image i is wrapped in link i. Images beyond the last link stand alone, and links beyond the last
// image are ignored: three images and one link give one linked image and two plain ones.
std::string FakePopupService::PageDocument(const std::vector<std::string>& imageSources,
                                           const std::vector<std::string>& links)
{
    std::string document = "<html>\n<head><title>Event</title></head>\n<body>\n";
    for (size_t i = 0; i < imageSources.size(); ++i) {
        const std::string image = "<img src=\"" + imageSources[i] + "\" width=\"100%\">";
        document += i < links.size() ? "<a href=\"" + links[i] + "\">" + image + "</a>\n" : image + "\n";
    }
    return document + "</body>\n</html>\n";
}

std::optional<FakePopupService::Taken> FakePopupService::Take(const FakeRequestRecord& record)
{
    if (record.method != "GET")
        return std::nullopt;
    // Must come before the lock, since TakeEventList takes the same non-recursive mutex itself.
    if (record.path == kEventListPath)
        return TakeEventList(record);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (StartsWith(record.path, kPagePath))
        return TakeFile(m_pages, record.path.substr(std::string(kPagePath).size()));
    if (StartsWith(record.path, kImagePath))
        return TakeFile(m_images, record.path.substr(std::string(kImagePath).size()));
    return std::nullopt;
}

std::vector<FakeEventListRequest> FakePopupService::EventListRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_eventListRequests;
}

std::optional<FakePopupService::Taken> FakePopupService::TakeEventList(const FakeRequestRecord& record)
{
    const FakeEventListRequest request = ReadEventListRequest(record);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Logged before the check below, so refused requests also show up in EventListRequests.
    m_eventListRequests.push_back(request);
    auto value = [&request](const char* name) {
        auto found = request.values.find(name);
        return found == request.values.end() ? std::string() : found->second;
    };
    // A field that was not sent reads as empty and so fails the comparison. The header is tested
    // for presence, as an empty version would look the same as none through its value.
    if (value("osType") != "ios" || value("market") != "ios" || !record.HasHeader("corvapop_version"))
        return Taken{"", "an event-list request without osType, market or its version header"};
    // Created as an array so that no events are written as [] and not as null.
    Json::Value events(Json::arrayValue);
    for (const FakePopupEvent& event : m_events)
        events.append(event.ToJson());
    Json::Value reply(Json::objectValue);
    reply["webView"]["webViews"] = events;
    return Taken{Compact(reply), ""};
}

// The caller must hold m_mutex, because files refers to one of the guarded maps. The content is
// copied into the answer, so it stays valid after the lock is released.
std::optional<FakePopupService::Taken> FakePopupService::TakeFile(const std::map<std::string, std::string>& files,
                                                                  const std::string& name) const
{
    auto found = files.find(name);
    if (found == files.end())
        return std::nullopt;
    return Taken{found->second, ""};
}

} // namespace testsupport
