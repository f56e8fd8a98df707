#pragma once
// The publisher's services for tests: cpp-httplib on 127.0.0.1 with a plain listener and
// a TLS one whose self-signed certificate becomes the client's extra trusted CA
// ("http_ca_file"). The client's "http_connect_to" sends every host's port 80 to the plain
// listener and 443 to the TLS one, so tests use names such as "sdk.publisher.test" and
// cookie domains behave as deployed. Construct it after the test's roots (they reset the
// settings).
// - Every request is kept as a FakeRequestRecord (headers with repeats, raw body, form
//   fields in `params`, `tls`).
// - Scripted replies per method and path, first in first out, with FakeReplyOptions.
// - The configuration service at kConfigurationPath: the list request answers
//   {"resCode":1,"geoLocation":"KR"} when its checksum matches the fake's own checksum of
//   the list's text, else the whole list with "result" last (plus a scripted trailer);
//   the security request ("serviceCode" "security") is answered over TLS only. Replies
//   queued per service code take the place of either answer (a failure, a refusal).
// - The log services (FakeLogService: game logs at kGameLogPath, tracking logs), the
//   push service (FakePushService), the event-popup service (FakePopupService: event
//   list, pages, images, notice count), the account service (FakeAccountService), the
//   account and device report's key service and log root (FakeAccountReportService), the
//   achievement and coupon services (FakeRewardService), the profile and community services
//   (FakeCommunityService), the customer-support services (FakeSupportService) and the
//   banner list and images (FakeBannerService), each keeping
//   the requests in its own terms; a scripted reply for their paths takes the place of their own answer.
// Anything else answers 404 and is listed in Unexpected(), as is a request that
// cpp-httplib refuses before routing (a target with a second "?", answered 400).

#include "tests/support/app/WaitLimit.h"
#include "tests/support/net/FakeReplyOptions.h"
#include "tests/support/net/FakeRequestRecord.h"
#include "tests/support/net/publisher/FakeAccountReportService.h"
#include "tests/support/net/publisher/FakeAccountService.h"
#include "tests/support/net/publisher/FakeBannerService.h"
#include "tests/support/net/publisher/FakeCommunityService.h"
#include "tests/support/net/publisher/FakeLogService.h"
#include "tests/support/net/publisher/FakePopupService.h"
#include "tests/support/net/publisher/FakePushService.h"
#include "tests/support/net/publisher/FakeRewardService.h"
#include "tests/support/net/publisher/FakeSupportService.h"

#include <json/value.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
struct Request;
struct Response;
class Server;
} // namespace httplib

namespace testsupport {

class TestCertificate;

class FakePublisher {
  public:
    using RawHandler = std::function<void(const httplib::Request&, httplib::Response&)>;

    static constexpr const char* kHost = "sdk.publisher.test";
    static constexpr const char* kConfigurationPath = "/div2/commonCs";
    static constexpr const char* kCountryCode = "KR";

    FakePublisher();
    ~FakePublisher();
    FakePublisher(const FakePublisher&) = delete;
    FakePublisher& operator=(const FakePublisher&) = delete;

    // "http://sdk.publisher.test" + path, and the https form.
    static std::string HttpUrl(const std::string& path);
    static std::string HttpsUrl(const std::string& path);
    // The game-log service's address, for a configuration's "game_log_url".
    static std::string GameLogUrl();
    // The event-popup service's addresses: the event list (a configuration's
    // "corvapop_url"), a page and an image by name.
    static std::string EventListUrl();
    static std::string PageUrl(const std::string& name);
    static std::string ImageUrl(const std::string& name);
    // The remote configuration of the notice modules: "corvapop_url", "game_log_url",
    // "game_info_url", "webview_url" and "notice_url" on this fake, as {"key", "value"}.
    static Json::Value NoticeCommonCs();
    // The notice modules' list with "achievement_url", "coupon_url" (pages "main" of the
    // reward service) and "task_statement_url".
    static Json::Value RewardCommonCs();

    FakeLogService& Logs() { return m_logs; }
    const FakeLogService& Logs() const { return m_logs; }
    FakePushService& Push() { return m_push; }
    const FakePushService& Push() const { return m_push; }
    FakeAccountService& Accounts() { return m_accounts; }
    const FakeAccountService& Accounts() const { return m_accounts; }
    FakePopupService& Popups() { return m_popups; }
    const FakePopupService& Popups() const { return m_popups; }
    FakeCommunityService& Community() { return m_community; }
    const FakeCommunityService& Community() const { return m_community; }
    FakeRewardService& Rewards() { return m_rewards; }
    const FakeRewardService& Rewards() const { return m_rewards; }
    FakeAccountReportService& AccountReports() { return m_accountReports; }
    const FakeAccountReportService& AccountReports() const { return m_accountReports; }
    FakeSupportService& Support() { return m_support; }
    const FakeSupportService& Support() const { return m_support; }
    FakeBannerService& Banners() { return m_banners; }
    const FakeBannerService& Banners() const { return m_banners; }

    void QueueReply(const std::string& method, const std::string& path, const std::string& body,
                    const FakeReplyOptions& options = {});
    void Handle(const std::string& method, const std::string& path, RawHandler handler);

    // The "result" list of a service code: {"key", "value"} objects.
    void SetCommonCs(const std::string& serviceCode, const Json::Value& resultList);
    // The list's text as the service sends it (compact JSON).
    std::string CommonCsText(const std::string& serviceCode) const;
    // Appended to every whole-list reply (none by default).
    void SetConfigurationTrailer(const std::string& trailer);
    // The next configuration-service reply for the service code ("security" for the
    // security request), first in first out.
    void QueueConfigurationReply(const std::string& serviceCode, const std::string& body,
                                 const FakeReplyOptions& options = {});
    // The values of the security reply; an absent one is left out of it.
    void SetSecurity(const std::optional<std::string>& key, const std::optional<std::string>& iv);

    std::vector<FakeRequestRecord> Requests() const;
    std::vector<FakeRequestRecord> RequestsTo(const std::string& path) const;
    std::vector<std::string> Unexpected() const;
    bool WaitForRequests(size_t count, double timeoutSeconds) const;

    // Closes both listeners and cuts delays short.
    void Stop();

  private:
    struct Reply {
        std::string body;
        FakeReplyOptions options;
    };
    struct Listener;

    void OnRequest(const httplib::Request& request, httplib::Response& response, bool tls);
    bool AnswerScripted(const FakeRequestRecord& record, httplib::Response& response);
    bool AnswerService(const FakeRequestRecord& record, httplib::Response& response);
    std::optional<Reply> TakeScripted(const FakeRequestRecord& record);
    std::optional<Reply> TakeQueued(const std::string& queueName);
    bool AnswerRaw(const httplib::Request& request, httplib::Response& response);
    void AnswerConfiguration(const FakeRequestRecord& record, httplib::Response& response);
    std::string ListReply(const FakeRequestRecord& record);
    std::string SecurityReply();
    void Send(const Reply& reply, httplib::Response& response);
    // Records an unexpected request; answers 404 when a response is given.
    void NotFound(const FakeRequestRecord& record, httplib::Response* response);
    // Records a request a service refused, with the reason; answers 400.
    void Refuse(const FakeRequestRecord& record, const std::string& reason, httplib::Response& response);
    void Record(const FakeRequestRecord& record);
    bool Pause(int milliseconds);

    FakeLogService m_logs;
    FakePushService m_push;
    FakeAccountService m_accounts;
    FakePopupService m_popups;
    FakeCommunityService m_community;
    FakeAccountReportService m_accountReports;
    FakeRewardService m_rewards;
    FakeSupportService m_support;
    FakeBannerService m_banners;
    std::unique_ptr<TestCertificate> m_certificate;
    std::unique_ptr<Listener> m_plain;
    std::unique_ptr<Listener> m_tls;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_stopped = false;
    std::map<std::string, std::deque<Reply>> m_replies;
    std::map<std::string, RawHandler> m_raw;
    std::map<std::string, Json::Value> m_commonCs;
    std::string m_trailer;
    std::optional<std::string> m_securityKey;
    std::optional<std::string> m_securityIv;
    std::vector<FakeRequestRecord> m_records;
    std::vector<std::string> m_unexpected;
};

} // namespace testsupport
