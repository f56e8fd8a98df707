/*
 * Turns one game-log text into JSON and passes it to the SDK. Parsing happens on the calling
 * thread, so a bad text is dropped before anything is queued.
 */
#include "engine/ios/VtCorvaneSLogiOS.h"

#include "engine/platform/system/VtDebug.h"
#include "port/app/MainThreadQueue.h"
#include "port/core/JsonText.h"
#include "sdk/core/MobilePlatform.h"

#include <algorithm>
#include <json/json.h>

#include <memory>

namespace {

// Parses an object strictly; on failure `error` holds the parser's message on one line.
bool ParseObject(const std::optional<std::string>& text, Json::Value* object, std::string* error)
{
    if (!text) {
        *error = "no description";
        return false;
    }
    Json::CharReaderBuilder builder;
    // Strict mode refuses comments, text after the root, repeated keys and a root that is neither
    // object nor array. The isObject check below is thus left to catch arrays such as [1].
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    const bool parsed = port::JsonText::Parse(*text, object, error, &builder);
    if (parsed && !object->isObject()) {
        *error = "description is not an object";
        return false;
    }
    // The parser's messages contain line breaks, which would split the log entry.
    std::replace(error->begin(), error->end(), '\n', ' ');
    return parsed;
}

} // namespace

void VtCorvaneSLogiOS::sendLogWithLogID_LogDetailID_AccountSeq_LogDescription(
    int logId, int logDetailId, int accountSeq, const std::optional<std::string>& description)
{
    Json::Value details;
    std::string error;
    if (!ParseObject(description, &details, &error)) {
        VtDebug_Log("VtCVSLog JsonError : %s", error.c_str());
        return;
    }
    // The parsed value moves into the task, so the caller's text may be gone by the time it runs.
    port::MainThreadQueue::Post([details = std::move(details), logId, logDetailId, accountSeq] {
        Json::Value record(Json::objectValue);
        record["I_LogDes"] = details;
        record["I_LogId"] = std::to_string(logId);
        record["I_LogDetailId"] = std::to_string(logDetailId);
        record["I_PCSeq"] = std::to_string(accountSeq);
        MobilePlatform::sendGameLog(record);
    });
}
