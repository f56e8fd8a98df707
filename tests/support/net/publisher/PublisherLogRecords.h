#pragma once
// Reads the game-log records the fake publisher's log service received: log id, detail
// id, the envelope and the "I_LogDes" members (parsed when a builder sent them as JSON
// text). Waiting pumps the main-thread queue, so the SDK's transfers make progress.

#include "tests/support/app/WaitLimit.h"

#include <json/value.h>

#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

class FakePublisher;

struct PublisherLogRecord {
    int logId = 0;
    int detailId = 0;
    // The whole record as sent.
    Json::Value record;
    // "I_LogDes" as an object.
    Json::Value details;

    // The member names of "I_LogDes", sorted.
    std::vector<std::string> DetailNames() const;
};

class PublisherLogRecords {
  public:
    // Every record received so far, in arrival order.
    static std::vector<PublisherLogRecord> Read(const FakePublisher& publisher);
    // Pumps until at least `count` records arrived or `boundSeconds` passed, then reads.
    static std::vector<PublisherLogRecord> Await(const FakePublisher& publisher, size_t count,
                                                 double boundSeconds = kWaitLimitSeconds);
    // Pumps for `settleSeconds`, then reads: for tests that expect no (further) record.
    static std::vector<PublisherLogRecord> Settled(const FakePublisher& publisher, double settleSeconds = 0.4);
    // Pumps until `expected` records arrived, then reads after the settling, so one more than
    // expected shows too.
    static std::vector<PublisherLogRecord> AwaitAndSettle(const FakePublisher& publisher, size_t expected);
    // The same for the records of one detail id.
    static std::vector<PublisherLogRecord> WithDetail(const FakePublisher& publisher, int detailId, size_t expected);
};

} // namespace testsupport
