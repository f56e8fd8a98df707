#include "sdk/core/MobilePlatform.h"

#include "sdk/core/CVResult.h"
#include "port/app/MainThreadQueue.h"

#include <json/value.h>

#include <utility>
#include <vector>

namespace {

std::vector<Json::Value>& GameLogs()
{
    static std::vector<Json::Value> logs;
    return logs;
}

CVResult Success() { return *CVResult::initWithResponse_message(CVResult::kSuccess, std::string("Success")); }

CVResult NoAccountService()
{
    return *CVResult::initWithResponse_message(CVResult::kRequestFailed, std::string("Not available"));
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

void MobilePlatform::initialize_pushRegistrationId_completion(const char* /*configurationName*/,
                                                              const char* /*pushRegistrationId*/,
                                                              Completion completion)
{
    if (!completion)
        return;
    port::MainThreadQueue::Post([completion = std::move(completion)] { completion(Success()); });
}

void MobilePlatform::persistedSignIn(SignInCompletion completion)
{
    if (!completion)
        return;
    port::MainThreadQueue::Post([completion = std::move(completion)] { completion(NoAccountService(), nullptr); });
}

void MobilePlatform::signIn(SignInCompletion completion)
{
    persistedSignIn(std::move(completion));
}

void MobilePlatform::signIn_completion(const char* /*channel*/, SignInCompletion completion)
{
    persistedSignIn(std::move(completion));
}

void MobilePlatform::getUserToken(TokenCompletion completion)
{
    if (!completion)
        return;
    port::MainThreadQueue::Post([completion = std::move(completion)] { completion(NoAccountService(), nullptr); });
}
