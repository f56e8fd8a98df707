#pragma once
// The publisher's account and device report services inside FakePublisher, read on the
// wire's own terms:
// - the key service: GET kKeyPath?kKeyQuery over TLS, answering
//   {"resCode":0,"result":[{"key":"key",..},{"key":"iv",..},{"key":"open",..}]} with the
//   values of SetKey (an absent one is left out; by default the known-answer key and
//   vector and "true"); a request over plain HTTP or with another query is refused;
// - the log server's root: POST "/" whose body is "body=" and one JSON record, taken raw
//   (nothing form-decoded), with the record's "I_LogDes" text read as JSON too; a body of
//   another form is refused.
// Scripted replies of FakePublisher take the place of these answers. Thread-safe.

#include "tests/support/net/FakeRequestRecord.h"
#include "tests/support/net/publisher/FakeLogService.h"

#include <json/value.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct FakeAccountReport {
    Json::Value record;
    // "I_LogDes" parsed; null when it is not a JSON object.
    Json::Value inner;
    std::string contentType;
};

class FakeAccountReportService {
  public:
    using Taken = FakeLogService::Taken;

    static constexpr const char* kKeyPath = "/v2/commonCs/getKey";
    static constexpr const char* kKeyQuery = "serviceCode=account&localeCode=ko_kr&version=common&zone=real";
    static constexpr const char* kLogPath = "/";

    FakeAccountReportService();

    void SetKey(const std::optional<std::string>& key, const std::optional<std::string>& iv,
                const std::optional<std::string>& open);

    std::optional<Taken> Take(const FakeRequestRecord& record);

    // The key requests answered, with the host each was sent to.
    std::vector<std::string> KeyRequestHosts() const;
    std::vector<FakeAccountReport> Reports() const;

  private:
    std::optional<Taken> TakeKeyRequest(const FakeRequestRecord& record);
    Taken TakeReport(const FakeRequestRecord& record);

    mutable std::mutex m_mutex;
    std::optional<std::string> m_key;
    std::optional<std::string> m_iv;
    std::optional<std::string> m_open;
    std::vector<std::string> m_keyRequestHosts;
    std::vector<FakeAccountReport> m_reports;
};

} // namespace testsupport
