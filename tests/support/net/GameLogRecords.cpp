#include "tests/support/net/GameLogRecords.h"

#include "port/app/MainThreadQueue.h"
#include "sdk/core/MobilePlatform.h"

namespace testsupport {

std::vector<std::string> GameLogEntry::Names() const
{
    std::vector<std::string> names;
    for (const auto& member : members)
        names.push_back(member.first);
    return names;
}

std::vector<GameLogEntry> SentGameLogs()
{
    port::MainThreadQueue::RunPending();
    std::vector<GameLogEntry> entries;
    for (int n = 0; n < MobilePlatform::GameLogCount(); ++n) {
        const Json::Value& record = MobilePlatform::GameLog(n);
        GameLogEntry entry;
        entry.logId = std::stoi(record["I_LogId"].asString());
        entry.detailId = std::stoi(record["I_LogDetailId"].asString());
        entry.accountSeq = std::stoi(record["I_PCSeq"].asString());
        const Json::Value& description = record["I_LogDes"];
        for (const std::string& name : description.getMemberNames())
            entry.members[name] = description[name];
        entries.push_back(entry);
    }
    return entries;
}

} // namespace testsupport
