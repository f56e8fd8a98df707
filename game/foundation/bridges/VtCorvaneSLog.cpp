/*
 * Forwards each log call unchanged to the iOS logger, converting only the description from a C
 * string to an optional string.
 */
#include "game/foundation/bridges/VtCorvaneSLog.h"

#include "engine/ios/VtCorvaneSLogiOS.h"

#include <optional>
#include <string>

VtCorvaneSLog* VtCorvaneSLog::GetInstance()
{
    static VtCorvaneSLog* instance = new VtCorvaneSLog();
    return instance;
}

void VtCorvaneSLog::SendLog(int logId, int logDetailId, int accountSeq, const char* description)
{
    // A null description becomes nullopt, which stays distinct from an empty text and avoids
    // building a std::string from null.
    const std::optional<std::string> text = description ? std::optional<std::string>(description) : std::nullopt;
    VtCorvaneSLogiOS::sendLogWithLogID_LogDetailID_AccountSeq_LogDescription(logId, logDetailId, accountSeq, text);
}
