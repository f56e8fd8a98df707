#pragma once
// The publisher's customer-support services inside FakePublisher, read on the wire's own
// terms:
// - GET kGoodReviewPath?..: the good-review data, answering the reply SetReviewData gave
//   (by default DefaultReviewData());
// - POST kGoodReviewPath with a form body: the reward, answering SetRewardReply's reply
//   (by default {"errorCode":0,"errorMessage":"","rewardCode":"R100"});
// - GET kReviewPagePrefix + "<game code>/99": the good-review page;
// - GET kConsultPath?.. and kConsultHomePath: the consultation page and its home page.
// Each request is kept with its query or form pairs as sent and the cookies it carried.
// Scripted replies of FakePublisher take the place of these answers. Thread-safe.

#include "tests/support/net/FakeRequestRecord.h"
#include "tests/support/net/publisher/FakeLogService.h"

#include <json/value.h>

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// One request: its path, the "name=value" pairs of its query (GET) or body (POST) as
// sent, and the pairs of its Cookie header in order.
struct FakeSupportRequest {
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    std::string path;
    std::string query;
    Pairs pairs;
    Pairs cookies;

    std::vector<std::string> Names() const;
    // The first value of the name, percent-decoded; "(missing)" when absent.
    std::string Value(const std::string& name) const;
    std::string Cookie(const std::string& name) const;
};

class FakeSupportService {
  public:
    using Taken = FakeLogService::Taken;

    static constexpr const char* kGoodReviewBase = "/support";
    static constexpr const char* kGoodReviewPath = "/support/goodReview";
    static constexpr const char* kReviewPageBase = "/review";
    static constexpr const char* kReviewPagePrefix = "/review/reply/";
    static constexpr const char* kConsultPath = "/consult/page";
    static constexpr const char* kConsultHomePath = "/consult/home";
    static constexpr const char* kMarketUrl = "https://store.publisher.test/app/glimmerfolk";

    // A data reply with every member: open, period 1, not rewarded, kMarketUrl, texts
    // "Title", "Description", "Store", "Opinion", "Later", "Never", "Thanks", "Reward
    // given", "Close".
    static Json::Value DefaultReviewData();

    FakeSupportService();
    void SetReviewData(const Json::Value& reply);
    // A reply body as it is (for replies that are not JSON).
    void SetReviewDataText(const std::string& body);
    void SetRewardReply(const Json::Value& reply);
    void SetRewardReplyText(const std::string& body);

    std::optional<Taken> Take(const FakeRequestRecord& record);

    std::vector<FakeSupportRequest> DataRequests() const;
    std::vector<FakeSupportRequest> RewardRequests() const;
    std::vector<FakeSupportRequest> ReviewPageRequests() const;
    // Consultation and home page requests, oldest first.
    std::vector<FakeSupportRequest> ConsultRequests() const;

  private:
    mutable std::mutex m_mutex;
    std::string m_reviewData;
    std::string m_rewardReply;
    std::vector<FakeSupportRequest> m_dataRequests;
    std::vector<FakeSupportRequest> m_rewardRequests;
    std::vector<FakeSupportRequest> m_reviewPageRequests;
    std::vector<FakeSupportRequest> m_consultRequests;
};

} // namespace testsupport
