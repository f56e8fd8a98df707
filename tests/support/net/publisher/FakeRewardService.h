#pragma once
// The publisher's achievement and coupon services inside FakePublisher, read on the wire's
// own terms:
// - POST kTaskStatementPath with the content type "application/json" and one JSON object
//   as the whole body: answers {"resultCode":..,"resultMessage":..} as SetTaskReply gave
//   them (0 and "success" by default); another content type or body is refused;
// - GET of a page the test set under kAchievementPath or kCouponPath: the document, the
//   request kept with the cookies it carried.
// Scripted replies of FakePublisher take the place of these answers. Thread-safe.

#include "tests/support/net/FakeRequestRecord.h"
#include "tests/support/net/publisher/FakeLogService.h"
#include "tests/support/net/publisher/FakePopupService.h"

#include <json/value.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class FakeRewardService {
  public:
    using Taken = FakeLogService::Taken;

    static constexpr const char* kTaskStatementPath = "/achievement/taskStatement";
    static constexpr const char* kAchievementPath = "/achievement/pages/";
    static constexpr const char* kCouponPath = "/coupon/pages/";

    void SetTaskReply(int resultCode, const std::string& resultMessage);
    // A page at its whole path ("/achievement/pages/main").
    void SetPage(const std::string& path, const std::string& document);

    std::optional<Taken> Take(const FakeRequestRecord& record);

    // The task statements received, oldest first, and their raw bodies.
    std::vector<Json::Value> TaskStatements() const;
    std::vector<std::string> TaskStatementBodies() const;
    std::vector<FakePageRequest> PageRequests() const;

  private:
    Taken TakeTaskStatement(const FakeRequestRecord& record);

    mutable std::mutex m_mutex;
    int m_resultCode = 0;
    std::string m_resultMessage = "success";
    std::map<std::string, std::string> m_pages;
    std::vector<Json::Value> m_statements;
    std::vector<std::string> m_bodies;
    std::vector<FakePageRequest> m_pageRequests;
};

} // namespace testsupport
