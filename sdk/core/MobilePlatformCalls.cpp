// The shared steps of the public operations and the texts of their log lines.
#include "sdk/core/MobilePlatformCalls.h"

#include "port/app/MainThreadQueue.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVResult.h"

#include <cstring>
#include <utility>

// Supplies the plumbing under the public operations: log lines, the access check, and closures
// that log a result before handing it on. An operation typically writes its entry, calls Checked,
// and wraps the caller's completion in Answer or Refusal, whose texts come from the Describe
// overloads. No state is held here; the closures carry what a later answer needs.
void MobilePlatformCalls::Write(const char* file, int line, const std::string& message)
{
    // Keeps what follows the last slash: "sdk/core/A.cpp" is logged as "A.cpp", and a path without
    // a slash is logged whole.
    const char* slash = std::strrchr(file, '/');
    CVDebugLog(slash ? slash + 1 : file, line, message);
}

// For kApi and kApiValidated the apiName must not be null, because a std::string is built from it;
// kNone and kSession never read it.
void MobilePlatformCalls::Checked(Check check, const char* apiName, std::function<void()> forward, Completion refused)
{
    if (check == Check::kNone) {
        forward();
        return;
    }
    // A null result counts as a refusal and is passed on as null.
    Completion decide = [forward = std::move(forward), refused = std::move(refused)](const ResultPtr& result) {
        if (result && result->isSuccess())
            forward();
        else if (refused)
            refused(result);
    };
    if (check == Check::kSession)
        Manager().checkValidAuth(std::move(decide));
    else
        Manager().isAccessPermission_isCheckValidAuth_completion(
            std::string(apiName), check == Check::kApiValidated ? 1 : 0, std::move(decide));
}

MobilePlatformCalls::Completion MobilePlatformCalls::Answer(const char* file, int line, const std::string& name,
                                                            Completion completion)
{
    return [file, line, name, completion = std::move(completion)](const ResultPtr& result) {
        Write(file, line, name + " completion:" + Describe(result));
        if (completion)
            completion(result);
    };
}

// The log positions are those of this helper, so the API name is what tells the operations apart.
void MobilePlatformCalls::Forward(Check check, const char* apiName, void (CVManager::*operation)(Completion),
                                  Completion completion)
{
    Write(__FILE__, __LINE__, apiName);
    const std::string name = apiName;
    Checked(
        check, apiName,
        [operation, name, completion] { (Manager().*operation)(Answer(__FILE__, __LINE__, name, completion)); },
        Refusal(__FILE__, __LINE__, name + " completion:", completion));
}

// The pass is called without a test, so it must hold a function; a Refusal closure always does.
void MobilePlatformCalls::Later(const ResultPtr& result, Completion pass)
{
    port::MainThreadQueue::Post([result, pass = std::move(pass)] { pass(result); });
}

MobilePlatformCalls::ResultPtr MobilePlatformCalls::Built(int32_t code, const std::string& message)
{
    return CVManager::result(code, message);
}

std::string MobilePlatformCalls::Describe(const ResultPtr& result)
{
    return result ? result->description() : "(null)";
}

std::string MobilePlatformCalls::Describe(const Text& text)
{
    return text.value_or("(null)");
}

std::string MobilePlatformCalls::Describe(const Json::Value& value)
{
    return value.isNull() ? "(null)" : CVManager::LoggedJson(value);
}

std::string MobilePlatformCalls::YesNo(bool flag)
{
    return flag ? "YES" : "NO";
}

std::string MobilePlatformCalls::Describe(const std::vector<std::string>& texts)
{
    // Starting from an array value makes an empty list print as an empty array, not as "(null)".
    Json::Value array(Json::arrayValue);
    for (const std::string& text : texts)
        array.append(text);
    return Describe(array);
}

std::string MobilePlatformCalls::Describe(const std::optional<std::vector<std::string>>& texts)
{
    return texts ? Describe(*texts) : "(null)";
}

std::string MobilePlatformCalls::Describe(const std::optional<CVManager::PeopleList>& people)
{
    if (!people)
        return "(null)";
    // Wrapping the list in an optional selects the overload for optional lists of shared items.
    return std::visit([](const auto& list) { return Describe(std::make_optional(list)); }, *people);
}

std::string MobilePlatformCalls::Redacted(const Text& token)
{
    // An empty token gives "(0 characters)", which stays distinct from an absent one.
    return token ? "(" + std::to_string(token->size()) + " characters)" : "(null)";
}
