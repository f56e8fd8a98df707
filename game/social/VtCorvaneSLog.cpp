/*
 * Turns a log call into a JSON record for the platform. The description is parsed first: if that
 * fails, the error is logged and nothing is sent; otherwise the object is nested beside the three
 * ids and the record is queued for the main thread.
 */
#include "game/social/VtCorvaneSLog.h"

#include "engine/platform/system/VtDebug.h"
#include "port/app/MainThreadQueue.h"
#include "sdk/core/MobilePlatform.h"

#include <algorithm>
#include <json/json.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Parses an object strictly; on failure `error` holds the parser's message on one line.
bool ParseObject(const char* text, Json::Value* object, std::string* error)
{
    if (!text) {
        *error = "no description";
        return false;
    }
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    const bool parsed = reader->parse(text, text + std::strlen(text), object, error);
    // An array such as [1] also parses, so the type needs its own check to keep I_LogDes an
    // object.
    if (parsed && !object->isObject()) {
        *error = "description is not an object";
        return false;
    }
    std::replace(error->begin(), error->end(), '\n', ' ');
    return parsed;
}

} // namespace

VtCorvaneSLog* VtCorvaneSLog::GetInstance()
{
    static VtCorvaneSLog* instance = new VtCorvaneSLog();
    return instance;
}

void VtCorvaneSLog::SendLog(int logId, int logDetailId, int accountSeq, const char* description)
{
    Json::Value object;
    std::string error;
    if (!ParseObject(description, &object, &error)) {
        VtDebug_Log("VtCVSLog JsonError : %s", error.c_str());
        return;
    }
    Json::Value record(Json::objectValue);
    record["I_LogDes"] = std::move(object);
    // The ids travel as text: 42 becomes "42".
    record["I_LogId"] = std::to_string(logId);
    record["I_LogDetailId"] = std::to_string(logDetailId);
    record["I_PCSeq"] = std::to_string(accountSeq);
    // Captured by copy, because the local record is gone when the queue runs this.
    port::MainThreadQueue::Post([record] { MobilePlatform::sendGameLog(record); });
}
