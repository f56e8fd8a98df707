// The public interface's shared steps (the debug line, the access check, the answers and
// the texts of the log lines), start-up, the getters, the game log and support.
#include "sdk/core/MobilePlatform.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/PlatformLog.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVResult.h"

#include <cstring>
#include <strings.h>
#include <utility>

void MobilePlatform::Write(const char* file, int line, const std::string& message)
{
    const char* slash = std::strrchr(file, '/');
    CVDebugLog(slash ? slash + 1 : file, line, message);
}

void MobilePlatform::Checked(Check check, const char* apiName, std::function<void()> forward, Completion refused)
{
    if (check == Check::kNone) {
        forward();
        return;
    }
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

MobilePlatform::Completion MobilePlatform::Answer(const char* file, int line, const std::string& name,
                                                  Completion completion)
{
    return [file, line, name, completion = std::move(completion)](const ResultPtr& result) {
        Write(file, line, name + " completion:" + Describe(result));
        if (completion)
            completion(result);
    };
}

void MobilePlatform::Forward(Check check, const char* apiName, void (CVManager::*operation)(Completion),
                             Completion completion)
{
    Write(__FILE__, __LINE__, apiName);
    const std::string name = apiName;
    Checked(
        check, apiName,
        [operation, name, completion] { (Manager().*operation)(Answer(__FILE__, __LINE__, name, completion)); },
        Refusal(__FILE__, __LINE__, name + " completion:", completion));
}

void MobilePlatform::Later(const ResultPtr& result, Completion pass)
{
    port::MainThreadQueue::Post([result, pass = std::move(pass)] { pass(result); });
}

MobilePlatform::ResultPtr MobilePlatform::Built(int32_t code, const std::string& message)
{
    return CVManager::result(code, message);
}

MobilePlatform::Text MobilePlatform::FacebookChannel()
{
    const Text channel = CVConfiguration::sharedConfiguration()->auth();
    return channel && strcasecmp(channel->c_str(), "facebook") == 0 ? channel : std::nullopt;
}

std::string MobilePlatform::Describe(const ResultPtr& result)
{
    return result ? result->description() : "(null)";
}

std::string MobilePlatform::Describe(const Text& text)
{
    return text.value_or("(null)");
}

std::string MobilePlatform::Describe(const Json::Value& value)
{
    return value.isNull() ? "(null)" : CVManager::LoggedJson(value);
}

std::string MobilePlatform::YesNo(bool flag)
{
    return flag ? "YES" : "NO";
}

std::string MobilePlatform::Describe(const std::vector<std::string>& texts)
{
    Json::Value array(Json::arrayValue);
    for (const std::string& text : texts)
        array.append(text);
    return Describe(array);
}

std::string MobilePlatform::Describe(const std::optional<std::vector<std::string>>& texts)
{
    return texts ? Describe(*texts) : "(null)";
}

std::string MobilePlatform::Describe(const std::optional<CVManager::PeopleList>& people)
{
    if (!people)
        return "(null)";
    return std::visit([](const auto& list) { return Describe(std::make_optional(list)); }, *people);
}

std::string MobilePlatform::Redacted(const Text& token)
{
    return token ? "(" + std::to_string(token->size()) + " characters)" : "(null)";
}

void MobilePlatform::initialize_pushRegistrationId_completion(const std::string& configurationName,
                                                              const Text& pushRegistrationId, Completion completion)
{
    Write(__FILE__, __LINE__,
          "initialize:" + configurationName + " pushRegistrationId:" + Redacted(pushRegistrationId));
    Start(configurationName, pushRegistrationId, std::move(completion));
}

void MobilePlatform::initialize_completion(const std::string& configurationName, Completion completion)
{
    Write(__FILE__, __LINE__, "initialize:" + configurationName);
    Start(configurationName, std::nullopt, std::move(completion));
}

void MobilePlatform::Start(const std::string& configurationName, const Text& pushRegistrationId, Completion completion)
{
    const std::string versions = "Corvane SDK Version : " + Describe(Manager().getVersions());
    port::PlatformLog::Write(versions.c_str());
    Manager().initialize_pushRegistrationId_completion(configurationName, pushRegistrationId,
                                                       Answer(__FILE__, __LINE__, "initialize", std::move(completion)));
}

Json::Value MobilePlatform::getVersions()
{
    return Manager().getVersions();
}

MobilePlatform::Text MobilePlatform::getCountryCode()
{
    const Text code = DIV2Controller::getCountryCode();
    Write(__FILE__, __LINE__, "getCountryCode return:" + Describe(code));
    return code;
}

bool MobilePlatform::isSigned()
{
    const bool signedIn = Manager().isSigned();
    Write(__FILE__, __LINE__, "isSigned return:" + YesNo(signedIn));
    return signedIn;
}

MobilePlatform::Text MobilePlatform::getUserKey()
{
    const Text key = Manager().getUserKey();
    Write(__FILE__, __LINE__, "getUserKey return:" + Describe(key));
    return key;
}

MobilePlatform::Text MobilePlatform::getUserToken()
{
    const Text token = Manager().getUserToken();
    Write(__FILE__, __LINE__, "getUserToken return:" + Redacted(token));
    return token;
}

MobilePlatform::Text MobilePlatform::getPinId()
{
    const Text pinId = Manager().getPinId();
    Write(__FILE__, __LINE__, "getPinId return:" + Describe(pinId));
    return pinId;
}

void MobilePlatform::sendGameLog(const Json::Value& record)
{
    Write(__FILE__, __LINE__, "sendGameLog:" + Describe(record));
    Checked(
        Check::kApiValidated, "sendGameLog", [record] { Manager().sendGameLog(record); }, Dropped());
}

void MobilePlatform::showConsult_completion(const std::string& configurationName, Completion completion)
{
    Write(__FILE__, __LINE__, "showConsult:" + configurationName);
    Manager().showConsult_completion(configurationName,
                                     Answer(__FILE__, __LINE__, "showConsult", std::move(completion)));
}

void MobilePlatform::showReview_completion(const std::string& configurationName, Completion completion)
{
    Write(__FILE__, __LINE__, "showReview:" + configurationName);
    Manager().showReview_completion(configurationName, Answer(__FILE__, __LINE__, "showReview", std::move(completion)));
}
