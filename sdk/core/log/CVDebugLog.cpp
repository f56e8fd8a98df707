/*
 * Joins class name, line number and message into one platform log line, unless the configuration
 * has logging switched off.
 */
#include "sdk/core/log/CVDebugLog.h"

#include "port/core/PlatformLog.h"
#include "sdk/core/CVConfiguration.h"

void CVDebugLog(const char* className, int line, const std::string& message)
{
    if (!CVConfiguration::sharedConfiguration()->useLog())
        return;
    const std::string text = "[" + std::string(className) + ":(" + std::to_string(line) + ")] " + message;
    port::PlatformLog::Write(text.c_str());
}
