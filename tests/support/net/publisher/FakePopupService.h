#pragma once
// The publisher's event-popup service inside FakePublisher: the local world's service
// (localworld::PopupService, whose header gives the requests and replies) with the
// test's content, keeping each request in the test's terms: event-list requests with
// their query, page and notice-page requests with the cookies they carried, the game
// codes of game-info and notice-count requests. A page or image that was not set answers
// 404 (and is unexpected). Scripted replies of FakePublisher take the place of these
// answers. Thread-safe.

#include "tests/support/net/FakeRequestRecord.h"
#include "tests/support/net/publisher/FakeLogService.h"
#include "tools/local_world/publisher/PopupService.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

using FakePopupEvent = localworld::PopupEvent;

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

class FakePopupService : public localworld::PopupService {
  public:
    using Taken = FakeLogService::Taken;

    std::optional<Taken> Take(const FakeRequestRecord& record);

    std::vector<FakeEventListRequest> EventListRequests() const;
    std::vector<FakePageRequest> PageRequests() const;
    // The game codes asked for, oldest first.
    std::vector<std::string> GameInfoRequests() const;
    // The game codes of the notice-count requests, oldest first.
    std::vector<std::string> NoticeCountRequests() const;

  private:
    void Keep(const FakeRequestRecord& record, const localworld::PopupAnswer& answer);

    mutable std::mutex m_mutex;
    std::vector<FakeEventListRequest> m_eventListRequests;
    std::vector<FakePageRequest> m_pageRequests;
    std::vector<std::string> m_gameInfoRequests;
    std::vector<std::string> m_noticeCountRequests;
};

} // namespace testsupport
