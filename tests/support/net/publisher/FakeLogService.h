#pragma once
// The publisher's log services inside FakePublisher, read on the wire's own terms:
// - game logs: POST kGameLogPath with one form field "body" holding one JSON record; a
//   body of other fields or a record that is not JSON is refused;
// - tracking logs: POST "/<log type>/tr", form fields kept in order as sent.
// Form values are read as a web server reads them: "+" is a space, "%XX" a byte.
// Thread-safe: the server threads add, the test reads.

#include "tests/support/net/FakeRequestRecord.h"

#include <json/value.h>

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct FakeTrackingLog {
    std::string logType;
    std::vector<std::pair<std::string, std::string>> fields;

    // The field names in order.
    std::vector<std::string> Names() const;
    // The value of the field; "(absent)" when it was not sent.
    std::string Field(const std::string& name) const;
};

class FakeLogService {
  public:
    static constexpr const char* kGameLogPath = "/gamelog";

    // The service's answer: a reply body when the request is one of its own, with a
    // reason when it was refused.
    struct Taken {
        std::string reply;
        std::string refusal;
    };
    std::optional<Taken> Take(const FakeRequestRecord& record);

    std::vector<Json::Value> GameLogs() const;
    std::vector<FakeTrackingLog> TrackingLogs() const;

  private:
    mutable std::mutex m_mutex;
    std::vector<Json::Value> m_gameLogs;
    std::vector<FakeTrackingLog> m_trackingLogs;
};

} // namespace testsupport
