/*
 * Collects the publisher fake's received log records as GameLogEntry values. SentAtLeast first
 * pumps until enough entries can be read, then until their number has held still for the quiet
 * period. Each check goes through Read, which rebuilds the list from the publisher of m_sdk, so no
 * entries are kept between calls.
 */
#include "tests/support/net/GameLogRecords.h"

#include "tests/support/app/WaitLimit.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/PublisherLogRecords.h"

#include <chrono>

namespace testsupport {
namespace {

// A record counts as settled once nothing new arrived for this long.
constexpr double kQuietSeconds = 0.5;

double Seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

std::vector<std::string> GameLogEntry::Names() const
{
    std::vector<std::string> names;
    for (const auto& member : members)
        names.push_back(member.first);
    return names;
}

GameLogRecords::GameLogRecords()
{
    m_sdk.Start(std::string("corvanes"), false);
}

std::vector<GameLogEntry> GameLogRecords::Read() const
{
    std::vector<GameLogEntry> entries;
    for (const PublisherLogRecord& arrived : PublisherLogRecords::Read(m_sdk.Publisher())) {
        const Json::Value& record = arrived.record;
        // The SDK's own records carry numbers there.
        if (!record["I_PCSeq"].isString())
            continue;
        GameLogEntry entry;
        // std::stoi throws on text that does not start with a number, so both ids must arrive as
        // decimal like I_PCSeq.
        entry.logId = std::stoi(record["I_LogId"].asString());
        entry.detailId = std::stoi(record["I_LogDetailId"].asString());
        entry.accountSeq = std::stoi(record["I_PCSeq"].asString());
        for (const std::string& name : arrived.details.getMemberNames())
            entry.members[name] = arrived.details[name];
        entry.record = record;
        entries.push_back(entry);
    }
    return entries;
}

std::vector<GameLogEntry> GameLogRecords::SentAtLeast(size_t count)
{
    // The outcome of this wait is not looked at, so the list returned may hold fewer than `count`
    // entries; callers check its size.
    ReplyPump::Until([&] { return Read().size() >= count; }, nullptr, kWaitLimitSeconds);
    size_t seen = Read().size();
    double quietSince = Seconds();
    ReplyPump::Until(
        [&] {
            const size_t now = Read().size();
            // Each change in the number restarts the quiet period: a record arriving 0.4 s into it
            // moves the earliest end to 0.9 s.
            if (now != seen) {
                seen = now;
                quietSince = Seconds();
            }
            return Seconds() - quietSince >= kQuietSeconds;
        },
        nullptr, kWaitLimitSeconds);
    return Read();
}

} // namespace testsupport
