#include "tests/support/net/publisher/FakePopupService.h"

#include "tests/support/net/CompactJson.h"
#include "tests/support/net/FakeCipher.h"
#include "tests/support/net/publisher/RequestText.h"

#include <json/json.h>

#include <sstream>

namespace testsupport {
namespace {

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
        request.values[name] = equals == std::string::npos ? "" : FakeCipher::PercentDecode(piece.substr(equals + 1));
    }
    return request;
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

void FakePopupService::SetGame(const std::string& gameCode, const std::string& googleSchema,
                               const std::string& iosSchema)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Json::Value game(Json::objectValue);
    game["schemaName"]["googleSchema"] = googleSchema;
    game["schemaName"]["iosSchema"] = iosSchema;
    m_games[gameCode] = game;
}

void FakePopupService::SetNoticePage(const std::string& name, const std::string& document)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_noticePages[name] = document;
}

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

void FakePopupService::SetNoticeCount(int totalCount, int rtnCode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_totalCount = totalCount;
    m_rtnCode = rtnCode;
}

std::optional<FakePopupService::Taken> FakePopupService::Take(const FakeRequestRecord& record)
{
    if (record.method == "POST")
        return TakeNoticeCount(record);
    if (record.method != "GET")
        return std::nullopt;
    if (record.path == kEventListPath)
        return TakeEventList(record);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (record.path == kGameInfoPath)
        return TakeGameInfo(record);
    if (RequestText::StartsWith(record.path, kPagePath))
        return TakePage(record, m_pages, record.path.substr(std::string(kPagePath).size()));
    if (RequestText::StartsWith(record.path, kNoticePath))
        return TakePage(record, m_noticePages, record.path.substr(std::string(kNoticePath).size()));
    if (RequestText::StartsWith(record.path, kImagePath))
        return TakeFile(m_images, record.path.substr(std::string(kImagePath).size()));
    return std::nullopt;
}

std::vector<FakeEventListRequest> FakePopupService::EventListRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_eventListRequests;
}

std::vector<std::string> FakePopupService::NoticeCountRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_noticeCountRequests;
}

std::vector<FakePageRequest> FakePopupService::PageRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pageRequests;
}

std::vector<std::string> FakePopupService::GameInfoRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_gameInfoRequests;
}

std::optional<FakePopupService::Taken> FakePopupService::TakePage(const FakeRequestRecord& record,
                                                                  const std::map<std::string, std::string>& pages,
                                                                  const std::string& name)
{
    m_pageRequests.push_back(FakePageRequest{record.path, record.Cookies()});
    return TakeFile(pages, name);
}

FakePopupService::Taken FakePopupService::TakeGameInfo(const FakeRequestRecord& record)
{
    const FakeEventListRequest query = ReadEventListRequest(record);
    auto code = query.values.find("gameCode");
    const std::string gameCode = code == query.values.end() ? std::string() : code->second;
    m_gameInfoRequests.push_back(gameCode);
    Json::Value reply(Json::objectValue);
    reply["games"] = Json::Value(Json::arrayValue);
    auto game = m_games.find(gameCode);
    if (game != m_games.end())
        reply["games"].append(game->second);
    return Taken{CompactJson::Write(reply), ""};
}

std::optional<FakePopupService::Taken> FakePopupService::TakeNoticeCount(const FakeRequestRecord& record)
{
    const std::string prefix = kNoticeCountPrefix;
    const std::string suffix = kNoticeCountSuffix;
    const std::string& path = record.path;
    if (!RequestText::StartsWith(path, prefix) || path.size() < prefix.size() + suffix.size() ||
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    if (record.body != "marketType=AppStore")
        return Taken{"", "a notice-count request with the body " + record.body};
    std::lock_guard<std::mutex> lock(m_mutex);
    m_noticeCountRequests.push_back(path.substr(prefix.size(), path.size() - prefix.size() - suffix.size()));
    Json::Value reply(Json::objectValue);
    reply["totalCount"] = m_totalCount;
    reply["rtnCode"] = m_rtnCode;
    return Taken{CompactJson::Write(reply), ""};
}

std::optional<FakePopupService::Taken> FakePopupService::TakeEventList(const FakeRequestRecord& record)
{
    const FakeEventListRequest request = ReadEventListRequest(record);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_eventListRequests.push_back(request);
    auto value = [&request](const char* name) {
        auto found = request.values.find(name);
        return found == request.values.end() ? std::string() : found->second;
    };
    if (value("osType") != "ios" || value("market") != "ios" || !record.HasHeader("corvapop_version"))
        return Taken{"", "an event-list request without osType, market or its version header"};
    Json::Value events(Json::arrayValue);
    for (const FakePopupEvent& event : m_events)
        events.append(event.ToJson());
    Json::Value reply(Json::objectValue);
    reply["webView"]["webViews"] = events;
    return Taken{CompactJson::Write(reply), ""};
}

std::optional<FakePopupService::Taken> FakePopupService::TakeFile(const std::map<std::string, std::string>& files,
                                                                  const std::string& name) const
{
    auto found = files.find(name);
    if (found == files.end())
        return std::nullopt;
    return Taken{found->second, ""};
}

} // namespace testsupport
