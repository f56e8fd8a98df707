#include "sdk/core/MobilePlatform.h"

#include <json/value.h>

#include <vector>

namespace {

std::vector<Json::Value>& GameLogs()
{
    static std::vector<Json::Value> logs;
    return logs;
}

} // namespace

void MobilePlatform::sendGameLog(const Json::Value& record)
{
    GameLogs().push_back(record);
}

int MobilePlatform::GameLogCount()
{
    return static_cast<int>(GameLogs().size());
}

const Json::Value& MobilePlatform::GameLog(int n)
{
    static const Json::Value none;
    return n >= 0 && n < GameLogCount() ? GameLogs()[n] : none;
}
