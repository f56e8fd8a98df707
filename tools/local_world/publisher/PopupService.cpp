/*
 * Answers popup and notice-board requests from content held in memory. The setters fill the lists
 * and maps; Answer picks a handler by method and path, and the handler copies what it found into a
 * PopupAnswer. The outcome is read from that answer: Kind::None for a request that fits no route,
 * found left false for a page or image that is not there, and a text in refusal for a request that
 * was turned down. Setters and handlers share m_mutex, so content can be replaced while requests
 * are being answered.
 */
#include "tools/local_world/publisher/PopupService.h"

#include "tests/support/net/CompactJson.h"
#include "tests/support/net/FakeCipher.h"

#include <json/json.h>

#include <sstream>

namespace localworld {
namespace {

constexpr const char* kJson = "application/json";
constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kPng = "image/png";

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string ValueOf(const std::map<std::string, std::string>& values, const char* name)
{
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
}

PopupAnswer JsonAnswer(PopupAnswer::Kind kind, std::string subject, const Json::Value& reply)
{
    PopupAnswer answer;
    answer.kind = kind;
    answer.subject = std::move(subject);
    answer.found = true;
    answer.body = testsupport::CompactJson::Write(reply);
    answer.contentType = kJson;
    return answer;
}

// A refusal also sets found, since the route exists; callers tell it from a success by the
// non-empty refusal, and body and contentType stay empty.
PopupAnswer Refused(PopupAnswer::Kind kind, std::string subject, std::string reason)
{
    PopupAnswer answer;
    answer.kind = kind;
    answer.subject = std::move(subject);
    answer.found = true;
    answer.refusal = std::move(reason);
    return answer;
}

} // namespace

Json::Value PopupEvent::ToJson() const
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

void PopupService::SetEvents(std::vector<PopupEvent> events)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events = std::move(events);
}

void PopupService::SetEventsIn(const std::string& language, std::vector<PopupEvent> events)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces the language's whole list. An empty list still counts as an entry, so that language
    // then gets no events instead of falling back to m_events.
    m_eventsByLanguage[language] = std::move(events);
}

void PopupService::SetPage(const std::string& name, const std::string& document)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pages[name] = document;
}

void PopupService::SetImage(const std::string& name, const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_images[name] = bytes;
}

void PopupService::SetGame(const std::string& gameCode, const std::string& googleSchema, const std::string& iosSchema)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Built afresh on each call, so setting a game code again replaces both of its schema names.
    Json::Value game(Json::objectValue);
    game["schemaName"]["googleSchema"] = googleSchema;
    game["schemaName"]["iosSchema"] = iosSchema;
    m_games[gameCode] = game;
}

void PopupService::SetNoticePage(const std::string& name, const std::string& document)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_noticePages[name] = document;
}

void PopupService::SetNoticePageIn(const std::string& language, const std::string& name, const std::string& document)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_noticePagesByLanguage[language][name] = document;
}

void PopupService::SetNoticeCount(int totalCount, int rtnCode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_totalCount = totalCount;
    m_rtnCode = rtnCode;
}

std::string PopupService::PageDocument(const std::vector<std::string>& imageSources,
                                       const std::vector<std::string>& links)
{
    std::string document = "<html>\n<head><title>Event</title></head>\n<body>\n";
    for (size_t i = 0; i < imageSources.size(); ++i) {
        const std::string image = "<img src=\"" + imageSources[i] + "\" width=\"100%\">";
        // Links pair with images by index: three sources and one link give one linked image
        // followed by two bare ones. Links beyond the last image are ignored.
        document += i < links.size() ? "<a href=\"" + links[i] + "\">" + image + "</a>\n" : image + "\n";
    }
    return document + "</body>\n</html>\n";
}

std::map<std::string, std::string> PopupService::QueryValues(const std::string& query)
{
    std::map<std::string, std::string> values;
    std::istringstream pieces(query);
    std::string piece;
    while (std::getline(pieces, piece, '&')) {
        const size_t equals = piece.find('=');
        // Only the first "=" splits a piece, and the name is kept as sent while the value is
        // decoded. "a=1&b&a=x=y" gives a -> "x=y" and b -> "": a later duplicate overwrites an
        // earlier one, and a name without "=" has an empty value.
        values[piece.substr(0, equals)] =
            equals == std::string::npos ? "" : testsupport::FakeCipher::PercentDecode(piece.substr(equals + 1));
    }
    return values;
}

PopupAnswer PopupService::Answer(const PopupRequest& request) const
{
    // Each POST goes to the notice count, which checks the path itself and returns a Kind::None
    // answer when it does not fit.
    if (request.method == "POST")
        return AnswerNoticeCount(request);
    if (request.method != "GET")
        return PopupAnswer();
    if (request.path == kEventListPath)
        return AnswerEventList(request);
    if (request.path == kGameInfoPath)
        return AnswerGameInfo(request);
    // Taken only after the event-list and game-info branches, because those handlers lock m_mutex
    // themselves and a std::mutex must not be locked twice by one thread. AnswerFile takes no lock
    // and relies on this one.
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string& path = request.path;
    if (StartsWith(path, kPagePath))
        return AnswerFile(PopupAnswer::Kind::Page, m_pages, path.substr(std::string(kPagePath).size()), kHtml);
    if (StartsWith(path, kNoticePath)) {
        const std::string name = path.substr(std::string(kNoticePath).size());
        const auto translated = m_noticePagesByLanguage.find(request.language);
        // The fallback is page by page: a language that was given only one page gets that one
        // translated and the others from m_noticePages.
        if (translated != m_noticePagesByLanguage.end() && translated->second.count(name))
            return AnswerFile(PopupAnswer::Kind::NoticePage, translated->second, name, kHtml);
        return AnswerFile(PopupAnswer::Kind::NoticePage, m_noticePages, name, kHtml);
    }
    if (StartsWith(path, kImagePath))
        return AnswerFile(PopupAnswer::Kind::Image, m_images, path.substr(std::string(kImagePath).size()), kPng);
    return PopupAnswer();
}

PopupAnswer PopupService::AnswerEventList(const PopupRequest& request) const
{
    const std::map<std::string, std::string> values = QueryValues(request.query);
    // Both values must be exactly "ios"; a missing one reads as "" and is refused the same way.
    if (ValueOf(values, "osType") != "ios" || ValueOf(values, "market") != "ios" || !request.hasVersionHeader)
        return Refused(PopupAnswer::Kind::EventList, "",
                       "an event-list request without osType, market or its version header");
    Json::Value events(Json::arrayValue);
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto translated = m_eventsByLanguage.find(request.language);
    // One list or the other is sent whole, never a mix of the two. The loop reads the stored list
    // by reference, so the lock has to last until it ends.
    for (const PopupEvent& event : translated != m_eventsByLanguage.end() ? translated->second : m_events)
        events.append(event.ToJson());
    Json::Value reply(Json::objectValue);
    reply["webView"]["webViews"] = events;
    return JsonAnswer(PopupAnswer::Kind::EventList, "", reply);
}

PopupAnswer PopupService::AnswerGameInfo(const PopupRequest& request) const
{
    const std::string gameCode = ValueOf(QueryValues(request.query), "gameCode");
    Json::Value reply(Json::objectValue);
    // Set to an array up front so that an unknown game code yields [] rather than a missing
    // member. The answer still counts as found.
    reply["games"] = Json::Value(Json::arrayValue);
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto game = m_games.find(gameCode);
    if (game != m_games.end())
        reply["games"].append(game->second);
    return JsonAnswer(PopupAnswer::Kind::GameInfo, gameCode, reply);
}

PopupAnswer PopupService::AnswerNoticeCount(const PopupRequest& request) const
{
    const std::string prefix = kNoticeCountPrefix;
    const std::string suffix = kNoticeCountSuffix;
    const std::string& path = request.path;
    // The prefix ends and the suffix begins with "/", so "/webview/mobileNotice/getNoticeCount"
    // passes both text tests by sharing one slash. The size test rejects it; without it the length
    // computed below would wrap around.
    if (!StartsWith(path, prefix) || path.size() < prefix.size() + suffix.size() || !EndsWith(path, suffix))
        return PopupAnswer();
    // With the 22-character prefix and 15-character suffix,
    // "/webview/mobileNotice/AB/getNoticeCount" (39 characters) leaves 39 - 22 - 15 = 2, the code
    // "AB".
    const std::string gameCode = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    // The body is compared as a whole, so an extra field or a different order is refused too.
    if (request.body != "marketType=AppStore")
        return Refused(PopupAnswer::Kind::NoticeCount, gameCode,
                       "a notice-count request with the body " + request.body);
    Json::Value reply(Json::objectValue);
    std::lock_guard<std::mutex> lock(m_mutex);
    reply["totalCount"] = m_totalCount;
    reply["rtnCode"] = m_rtnCode;
    return JsonAnswer(PopupAnswer::Kind::NoticeCount, gameCode, reply);
}

// Kind and subject are filled in before the lookup, so a miss still tells the caller which page or
// image was asked for.
PopupAnswer PopupService::AnswerFile(PopupAnswer::Kind kind, const std::map<std::string, std::string>& files,
                                     const std::string& name, const char* contentType)
{
    PopupAnswer answer;
    answer.kind = kind;
    answer.subject = name;
    const auto found = files.find(name);
    if (found == files.end())
        return answer;
    answer.found = true;
    answer.body = found->second;
    answer.contentType = contentType;
    return answer;
}

} // namespace localworld
