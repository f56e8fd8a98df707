/*
 * Logs an uncaught exception from a terminate hook and, separately, sends crash reports and keeps
 * those that fail. sendLog wraps a report in a game-log record, posts it and stores it again on an
 * error. reportSavedUnreportedLog replays the store through that same method, so a repeated
 * failure puts the report back. The log address and game code have to be set before sending,
 * because absent ones are used as empty text.
 */
#include "sdk/core/log/CVExceptionHandler.h"

#include "port/net/HttpClient.h"
#include "port/net/HttpRequest.h"
#include "port/plist/UserDefaults.h"
#include "sdk/core/Custom.h"
#include "sdk/core/device/ReportDeviceOs.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/log/CVGameLogRecord.h"

#include <cstdlib>
#include <execinfo.h>
#include <mutex>

namespace {

constexpr const char* kCVExceptionHandlerClassName = "CVExceptionHandler";
constexpr const char* kReportsKey = "callStackUnreportedLog";
constexpr const char* kSavedUserKeyKey = "crashReportSavedUserKey";
constexpr const char* kFrameLine = "*******************************************";
constexpr int kCrashLogId = 202;
constexpr int kCrashDetailId = 1;
constexpr int kMaxStackFrames = 128;

std::terminate_handler& PreviousHandler()
{
    static std::terminate_handler previous = nullptr;
    return previous;
}

void TerminateHook()
{
    CVExceptionHandler::sharedExceptionHandler()->didCatchUncaughtException(std::current_exception());
    // A terminate handler is not supposed to return; should the earlier one do so, the abort below
    // still ends the process.
    if (std::terminate_handler previous = PreviousHandler())
        previous();
    std::abort();
}

std::string ExceptionText(const std::exception_ptr& exception)
{
    // Terminate can run with no exception in flight, for example after a direct std::terminate
    // call, and rethrow_exception requires a non-null pointer.
    if (!exception)
        return "(none)";
    try {
        // Rethrowing is how the object behind an exception_ptr is reached; what() is copied into
        // the result before the catch block ends.
        std::rethrow_exception(exception);
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
        return "(not a std::exception)";
    }
}

std::string CallStackText()
{
    void* frames[kMaxStackFrames];
    // Frames beyond kMaxStackFrames are left out of the text.
    const int count = backtrace(frames, kMaxStackFrames);
    char** symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return "(unavailable)";
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(i ? "\n" : "") + symbols[i];
    // backtrace_symbols returns the array and its strings in one allocation, so this single free
    // releases everything; the strings must not be freed one by one.
    std::free(symbols);
    return text;
}

// The stored set; a stored value that is not a dictionary counts as none.
Json::Value StoredReports()
{
    const Json::Value stored = port::UserDefaults::Object(kReportsKey);
    if (stored.isObject())
        return stored;
    if (!stored.isNull())
        CVDebugLog(kCVExceptionHandlerClassName, __LINE__, std::string(kReportsKey) + " is not a dictionary.");
    return Json::Value(Json::objectValue);
}

// Gaps are filled first: with "0" and "2" taken the result is "1". The loop ends because the set
// is finite.
std::string FreeKey(const Json::Value& reports)
{
    for (unsigned index = 0;; ++index)
        if (!reports.isMember(std::to_string(index)))
            return std::to_string(index);
}

// An empty set removes the entry.
void WriteReports(const Json::Value& reports)
{
    port::UserDefaults::Set(kReportsKey, reports.empty() ? Json::Value() : reports);
    port::UserDefaults::Synchronize();
}

} // namespace

std::shared_ptr<CVExceptionHandler> CVExceptionHandler::sharedExceptionHandler()
{
    static std::shared_ptr<CVExceptionHandler> shared;
    static std::once_flag once;
    std::call_once(once, [] {
        shared.reset(new CVExceptionHandler());
        // set_terminate returns the handler it replaces, which TerminateHook calls later.
        // Installing twice would save TerminateHook as its own predecessor and make it call itself
        // without end, hence the call_once.
        PreviousHandler() = std::set_terminate(TerminateHook);
    });
    return shared;
}

void CVExceptionHandler::didCatchUncaughtException(const std::exception_ptr& exception) const
{
    CVDebugLog(kCVExceptionHandlerClassName, __LINE__, kFrameLine);
    CVDebugLog(kCVExceptionHandlerClassName, __LINE__, "didCatchUncaughtException");
    CVDebugLog(kCVExceptionHandlerClassName, __LINE__, "Exception - " + ExceptionText(exception));
    CVDebugLog(kCVExceptionHandlerClassName, __LINE__, "Call stack symbols");
    CVDebugLog(kCVExceptionHandlerClassName, __LINE__, CallStackText());
    CVDebugLog(kCVExceptionHandlerClassName, __LINE__, kFrameLine);
}

Json::Value CVExceptionHandler::makeGameLog_detailId_logDes(int logId, int detailId, const Json::Value& logDes) const
{
    Json::Value details = logDes.isObject() ? logDes : Json::Value(Json::objectValue);
    // Written to the copy, so a "DeviceOS" given by the caller is replaced in the record but not
    // in the caller's value.
    details["DeviceOS"] = kReportDeviceOs;
    return CVGameLogRecord::make(logId, detailId, details, m_gameCode.value_or(""), m_userKey);
}

void CVExceptionHandler::sendLog(const Json::Value& content)
{
    Json::Value details(Json::objectValue);
    details["ReportContent"] = content;
    const Json::Value record = makeGameLog_detailId_logDes(kCrashLogId, kCrashDetailId, details);

    port::HttpRequest request;
    request.method = port::HttpRequest::Method::Post;
    request.url = m_logUrl.value_or("");
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    request.body = "body=" + Custom::stringByEscapingFormValue(Custom::getJsonString(record).value_or(""));
    // The bare content is stored, not the finished record, so a resend builds a new record with
    // the user key and time of that moment.
    if (port::HttpClient::RunSync(request).errorCode != 0)
        saveUnreporedtLog(content);
}

void CVExceptionHandler::saveUnreporedtLog(const Json::Value& content)
{
    port::UserDefaults::Set(kSavedUserKeyKey, m_userKey ? Json::Value(*m_userKey) : Json::Value());
    port::UserDefaults::Synchronize();
    Json::Value reports = StoredReports();
    reports[FreeKey(reports)] = content;
    WriteReports(reports);
}

void CVExceptionHandler::reportSavedUnreportedLog()
{
    const Json::Value reports = StoredReports();
    if (reports.empty())
        return;
    // sendLog puts m_userKey into the record, so the saved key has to be loaded before the loop;
    // it stays in the member afterwards.
    m_userKey = port::UserDefaults::Text(kSavedUserKeyKey);
    for (const std::string& key : reports.getMemberNames()) {
        // The store is read anew in each pass, because a failed send may have just put a report
        // back. With "0" and "1" stored, a failing "0" returns under "0"; the second pass then
        // removes only "1", where writing from the first snapshot could lose that change.
        Json::Value remaining = StoredReports();
        remaining.removeMember(key);
        // Removal comes before sending so that a report saved again by sendLog is not deleted or
        // stored twice.
        WriteReports(remaining);
        sendLog(reports[key]);
    }
}
