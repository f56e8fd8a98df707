#pragma once
// The publisher's event-popup and notice-board services on the wire, from the content it
// is given; paths are under the service's root:
// - GET kEventListPath?osType=ios&market=ios&gameCode=..&version=..&clientId=..&platform=..
//   with the header "corvapop_version": {"webView":{"webViews":[...]}} with every event; a
//   request without "osType=ios", "market=ios" or the header is refused;
// - GET kPagePath + name and kImagePath + name: the event pages and their images;
// - GET kGameInfoPath?gameCode=..: {"games":[{"schemaName":{"googleSchema":..,
//   "iosSchema":..}}]} for a known game, {"games":[]} for any other;
// - GET kNoticePath + name: the notice board's pages ("<game code>/list", articles);
// - POST kNoticeCountPrefix + "<game code>" + kNoticeCountSuffix with the one form field
//   "marketType=AppStore": {"totalCount":..,"rtnCode":..}; another body is refused.
// The event list and the notice board's pages may differ by language: a request in a
// language it was given them for gets that language's, any other the ones given for every
// language. A page or image it was not given is not found. Thread-safe.

#include <json/value.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace localworld {

// One element of the event list, as the service sends it.
struct PopupEvent {
    int webViewLoc = 0;
    int priority = 0;
    std::string todayEnableFlag = "Y";
    std::string fileUrl;
    std::string link;
    // "0" marks a web page, which the client caches.
    std::string webViewTypeCd = "1";
    int seq = 0;

    Json::Value ToJson() const;
};

struct PopupRequest {
    std::string method;
    // Under the service's root.
    std::string path;
    // The query as sent, without "?".
    std::string query;
    bool hasVersionHeader = false;
    std::string body;
    // The language the client reads ("fr"); "" for none.
    std::string language;
};

struct PopupAnswer {
    enum class Kind { None, EventList, Page, Image, GameInfo, NoticePage, NoticeCount };

    // What the request asked for; None when it is not one of the service's requests.
    Kind kind = Kind::None;
    // The page, image or notice page's name; the game code of a game-info or notice-count
    // request.
    std::string subject;
    bool found = false;
    std::string body;
    std::string contentType;
    // Why a request of the service was refused; empty otherwise.
    std::string refusal;
};

class PopupService {
  public:
    static constexpr const char* kEventListPath = "/corvapop/webviews";
    static constexpr const char* kPagePath = "/corvapop/pages/";
    static constexpr const char* kImagePath = "/corvapop/images/";
    static constexpr const char* kGameInfoPath = "/gameinfo/extend";
    static constexpr const char* kNoticePath = "/notice/";
    // Under the remote configuration's "webview_url" ("/webview").
    static constexpr const char* kNoticeCountPrefix = "/webview/mobileNotice/";
    static constexpr const char* kNoticeCountSuffix = "/getNoticeCount";

    // The events for every language, and those for one language.
    void SetEvents(std::vector<PopupEvent> events);
    void SetEventsIn(const std::string& language, std::vector<PopupEvent> events);
    void SetPage(const std::string& name, const std::string& document);
    void SetImage(const std::string& name, const std::string& bytes);
    void SetGame(const std::string& gameCode, const std::string& googleSchema, const std::string& iosSchema);
    // A notice page for every language, and one's page in that language.
    void SetNoticePage(const std::string& name, const std::string& document);
    void SetNoticePageIn(const std::string& language, const std::string& name, const std::string& document);
    // 0 and 0 until set.
    void SetNoticeCount(int totalCount, int rtnCode);

    // An HTML page with one <img src="..."> per source, each inside <a href="..."> with the
    // link of the same index when there is one.
    static std::string PageDocument(const std::vector<std::string>& imageSources,
                                    const std::vector<std::string>& links = {});
    // A query's values by name, percent-decoded.
    static std::map<std::string, std::string> QueryValues(const std::string& query);

    PopupAnswer Answer(const PopupRequest& request) const;

  private:
    PopupAnswer AnswerEventList(const PopupRequest& request) const;
    PopupAnswer AnswerGameInfo(const PopupRequest& request) const;
    PopupAnswer AnswerNoticeCount(const PopupRequest& request) const;
    static PopupAnswer AnswerFile(PopupAnswer::Kind kind, const std::map<std::string, std::string>& files,
                                  const std::string& name, const char* contentType);

    mutable std::mutex m_mutex;
    std::vector<PopupEvent> m_events;
    std::map<std::string, std::vector<PopupEvent>> m_eventsByLanguage;
    std::map<std::string, std::string> m_pages;
    std::map<std::string, std::string> m_images;
    std::map<std::string, std::string> m_noticePages;
    // By language, then name.
    std::map<std::string, std::map<std::string, std::string>> m_noticePagesByLanguage;
    std::map<std::string, Json::Value> m_games;
    int m_totalCount = 0;
    int m_rtnCode = 0;
};

} // namespace localworld
