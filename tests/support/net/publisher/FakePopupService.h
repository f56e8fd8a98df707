#pragma once
// The publisher's event-popup service inside FakePublisher, read on the wire's own terms:
// - GET kEventListPath?osType=ios&market=ios&gameCode=..&version=..&clientId=..&platform=..
//   with the header "corvapop_version": answers {"webView":{"webViews":[...]}} with the
//   test's events; a request without "osType=ios", "market=ios" or the header is refused;
// - GET kPagePath + name: the page documents the test set;
// - GET kImagePath + name: the image bytes the test set;
// - GET kGameInfoPath?gameCode=..: the game-info service, answering
//   {"games":[{"schemaName":{"googleSchema":..,"iosSchema":..}}]} for a game the test set
//   and {"games":[]} for any other;
// - GET kNoticePath + name: the notice board's pages ("<game code>/list", articles);
// - POST kNoticeCountPrefix + "<game code>" + kNoticeCountSuffix with the one form field
//   "marketType=AppStore": {"totalCount":..,"rtnCode":..} as SetNoticeCount gave them
//   (0 and 0 by default); another body is refused.
// Page and notice-page requests are kept with the cookies they carried. A page or image
// that was not set answers 404 (and is unexpected). Scripted replies of FakePublisher take
// the place of these answers. Thread-safe.

#include "tests/support/net/publisher/FakeLogService.h"
#include "tests/support/net/FakeRequestRecord.h"

#include <json/value.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// One element of the event list, as the service sends it.
struct FakePopupEvent {
    int webViewLoc = 0;
    int priority = 0;
    std::string todayEnableFlag = "Y";
    std::string fileUrl;
    std::string link;
    std::string webViewTypeCd = "1";
    int seq = 0;

    Json::Value ToJson() const;
};

// A page request and the cookies it carried, by name.
struct FakePageRequest {
    std::string path;
    std::map<std::string, std::string> cookies;
};

struct FakeEventListRequest {
    // The query as sent, its names in order, and its values percent-decoded.
    std::string query;
    std::vector<std::string> names;
    std::map<std::string, std::string> values;
    // The "corvapop_version" header; empty when absent.
    std::string version;
};

class FakePopupService {
  public:
    using Taken = FakeLogService::Taken;

    static constexpr const char* kEventListPath = "/corvapop/webviews";
    static constexpr const char* kPagePath = "/corvapop/pages/";
    static constexpr const char* kImagePath = "/corvapop/images/";
    static constexpr const char* kGameInfoPath = "/gameinfo/extend";
    static constexpr const char* kNoticePath = "/notice/";
    // Under the remote configuration's "webview_url" ("/webview").
    static constexpr const char* kNoticeCountPrefix = "/webview/mobileNotice/";
    static constexpr const char* kNoticeCountSuffix = "/getNoticeCount";

    void SetEvents(std::vector<FakePopupEvent> events);
    void SetPage(const std::string& name, const std::string& document);
    void SetImage(const std::string& name, const std::string& bytes);
    void SetGame(const std::string& gameCode, const std::string& googleSchema, const std::string& iosSchema);
    void SetNoticePage(const std::string& name, const std::string& document);
    void SetNoticeCount(int totalCount, int rtnCode);

    // An HTML page with one <img src="..."> per source, each inside <a href="..."> with the
    // link of the same index when there is one.
    static std::string PageDocument(const std::vector<std::string>& imageSources,
                                    const std::vector<std::string>& links = {});

    std::optional<Taken> Take(const FakeRequestRecord& record);

    std::vector<FakeEventListRequest> EventListRequests() const;
    std::vector<FakePageRequest> PageRequests() const;
    // The game codes asked for, oldest first.
    std::vector<std::string> GameInfoRequests() const;
    // The game codes of the notice-count requests, oldest first.
    std::vector<std::string> NoticeCountRequests() const;

  private:
    std::optional<Taken> TakeEventList(const FakeRequestRecord& record);
    std::optional<Taken> TakeFile(const std::map<std::string, std::string>& files, const std::string& name) const;
    std::optional<Taken> TakePage(const FakeRequestRecord& record, const std::map<std::string, std::string>& pages,
                                  const std::string& name);
    Taken TakeGameInfo(const FakeRequestRecord& record);
    std::optional<Taken> TakeNoticeCount(const FakeRequestRecord& record);

    mutable std::mutex m_mutex;
    std::vector<FakePopupEvent> m_events;
    std::map<std::string, std::string> m_pages;
    std::map<std::string, std::string> m_images;
    std::map<std::string, std::string> m_noticePages;
    std::map<std::string, Json::Value> m_games;
    std::vector<FakeEventListRequest> m_eventListRequests;
    std::vector<FakePageRequest> m_pageRequests;
    std::vector<std::string> m_gameInfoRequests;
    int m_totalCount = 0;
    int m_rtnCode = 0;
    std::vector<std::string> m_noticeCountRequests;
};

} // namespace testsupport
