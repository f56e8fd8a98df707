/*
 * Opens the achievement page and reports finished achievements, each as a chain of callbacks that
 * carries its inputs along by value. An opening asks the remote configuration for the page
 * addresses, then CVPageKeys for a key and vector, and only then creates the view; a failure at
 * either step ends in Fail. A report passes the parameter check, the per-code flag and the remote
 * configuration before it is sent, and TakeReply turns the answer into a result. The class holds
 * no state of its own: the flag in the user defaults is what links one report to a later one.
 */
#include "sdk/notices/CVAchievement.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/Clock.h"
#include "port/core/DeviceInfo.h"
#include "port/core/Paths.h"
#include "port/plist/PropertyList.h"
#include "port/plist/UserDefaults.h"
#include "port/ui/views/View.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/core/net/CVRequest.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/core/net/CVURLConnection.h"
#include "sdk/notices/CVAchievementView.h"
#include "sdk/notices/CVAchievementViewDelegate.h"
#include "sdk/notices/CVOverlayCaller.h"
#include "sdk/notices/CVOverlayCookies.h"
#include "sdk/notices/CVPageKeys.h"
#include "sdk/notices/CVPopup.h"

#include <cstdio>
#include <vector>

namespace {

constexpr const char* kVersion = "1.3.1_r1";
constexpr const char* kKakao = "kakao";
constexpr const char* kTaskStatementUrl = "task_statement_url";
// CVAchievementView reads its addresses under these same names, so a name changed here must change
// there too.
const char* const kPageAddresses[] = {"achievement_url", "game_log_url", "game_info_url"};

using Text = CVAchievement::Text;
using Completion = CVAchievement::Completion;

bool IsBlank(const Json::Value& value)
{
    // A value without a text form counts as blank, just as an empty text does.
    const Text text = Custom::textForm(value);
    return !text || text->empty();
}

// Reads the bundle's property list again on each call, with nothing cached. The name comes without
// its extension: "Game" leads to "Game.plist". A missing name, an unreadable file and a missing
// entry all come out as an absent text, so callers need one test only.
Text ConfigurationEntry(const Text& configurationName, const char* key)
{
    if (!configurationName)
        return std::nullopt;
    const std::optional<Json::Value> list =
        port::PropertyList::ReadFile(port::Paths::Bundle() + "/" + *configurationName + ".plist");
    return list ? CVJson::MemberText(*list, key) : std::nullopt;
}

bool IsKakao(const Text& configurationName)
{
    // An absent "auth" entry compares unequal to the text, so a configuration that cannot be read
    // is treated as not Kakao and gets channeling code "001".
    return CVAchievement::getAuth(configurationName) == std::string(kKakao);
}

std::string ChannelingCode(const Text& configurationName)
{
    return IsKakao(configurationName) ? "003" : "001";
}

// The completion is optional; without one the outcome is dropped and no result is built.
void Complete(const Completion& completion, int32_t response, const Text& message)
{
    if (completion)
        completion(*CVResult::initWithDomain_response_message(std::string(CVResult::kDomain), response, message));
}

using Caller = CVOverlayCaller;

void Fail(const Caller& caller)
{
    caller.Report(CVAchievement::kNotOpened, &CVAchievementViewDelegate::callbackAchievement);
}

// The page's addresses; null when one is missing or no text.
Json::Value PageAddresses(const Json::Value& commonCs)
{
    Json::Value urls(Json::objectValue);
    for (const char* key : kPageAddresses) {
        const Text address = Custom::textForm(commonCs[key]);
        if (!address)
            return Json::Value();
        // The result is all or nothing: either each of the three addresses is present or the
        // caller gets null, so the view is not created with a partial set.
        urls[key] = *address;
    }
    return urls;
}

// Works on a copy, so the caller's parameters stay unchanged. Parameters that are not an object
// are replaced by an empty one, and the values set here overwrite entries of the same name.
Json::Value PageParameters(const Text& configurationName, const Json::Value& parameters, const std::string& key,
                           const std::string& vector)
{
    Json::Value completed = parameters.isObject() ? parameters : Json::Value(Json::objectValue);
    // Without a game code in the configuration, a "gameCode" supplied by the caller stays in
    // place.
    if (const Text gameCode = CVAchievement::getGameCode(configurationName))
        completed["gameCode"] = *gameCode;
    completed["channelingCode"] = ChannelingCode(configurationName);
    // The key and vector travel with the page's parameters only as far as the view, which takes
    // them out again before it sets the cookies.
    completed["cryptoKey"] = key;
    completed["cryptoVector"] = vector;
    completed["marketType"] = "AppStore";
    completed["timeZone"] = CVAchievement::getTimeZone();
    return completed;
}

// The task statement; Kakao's three values only under Kakao.
Json::Value ReportBody(const Text& configurationName, const Json::Value& parameters)
{
    // A parameter without a text form is sent as an empty string, so the fields set without a
    // condition are present in the body.
    auto text = [&parameters](const char* key) { return Custom::textForm(parameters[key]).value_or(""); };
    Json::Value body(Json::objectValue);
    body["achievementCode"] = text("achievementCode");
    body["gameCode"] = CVAchievement::getGameCode(configurationName).value_or("");
    // The service's names differ from the parameters' here and at "sdkver": "userId" goes out as
    // "channelingUserId" and "sdkVer" as "sdkver".
    body["channelingUserId"] = text("userId");
    body["channelingCode"] = ChannelingCode(configurationName);
    if (IsKakao(configurationName)) {
        body["accessToken"] = text("accessToken");
        body["clientId"] = text("clientId");
        body["sdkver"] = text("sdkVer");
    }
    if (CVAchievement::checkingConfig_objectKey(parameters, "marketCode"))
        body["marketCode"] = text("marketCode");
    // The count is sent as a number, unlike the other fields, and is left out when the caller gave
    // none.
    if (parameters.isMember("achievedCount"))
        body["achievedCount"] = Custom::intValue(parameters["achievedCount"]);
    return body;
}

// The service's reply; a reply that is no JSON object counts as a failed transfer.
void TakeReply(const std::optional<std::vector<uint8_t>>& received, int errorCode, const std::string& flagKey,
               const Completion& completion)
{
    const std::string text = received ? std::string(received->begin(), received->end()) : std::string();
    // The connection reports code 0 for any HTTP status, so an error page sent with status 500
    // gets this far and is caught by the object test below. The bytes are checked as UTF-8 before
    // they are parsed.
    const Json::Value reply =
        errorCode == 0 && received && Custom::isUTF8(text) ? Custom::jsonObject(text) : Json::Value();
    if (!reply.isObject()) {
        Complete(completion, CVResult::kUnknown, std::string("Unknown"));
        return;
    }
    if (Custom::intValue(reply["resultCode"]) != 0) {
        // The service's own message is passed on, and it may be absent.
        Complete(completion, CVResult::kUnknown, Custom::textForm(reply["resultMessage"]));
        return;
    }
    Complete(completion, CVResult::kSuccess, std::string("Success"));
    // The flag is written only on the success path, so an achievement whose report failed can be
    // sent again. Writing it earlier would block that retry.
    port::UserDefaults::Set(flagKey, true);
    port::UserDefaults::Synchronize();
}

void SendReport(const std::string& address, const std::string& json, const std::string& flagKey,
                const Completion& completion)
{
    std::shared_ptr<CVRequest> request = CVRequest::initWithUrl(address);
    request->setContentType(std::string("application/json"));
    request->setParams({{"", json}});
    // The connection is already running when its event is set, which works because the outcome is
    // delivered on a later main-loop turn. No pointer needs to be kept, since the connection holds
    // itself until it has reported. The lambda copies the key and completion because it outlives
    // this call.
    CVURLConnection::initWithRequest(request)->setEvent(
        [flagKey, completion](const std::optional<std::vector<uint8_t>>& received, const Json::Value&, int errorCode) {
            TakeReply(received, errorCode, flagKey, completion);
        });
}

} // namespace

std::string CVAchievement::getVersion()
{
    return kVersion;
}

// Passes no handler, so the codes can reach only a parent that implements
// CVAchievementViewDelegate.
void CVAchievement::createAchievementView_parameters_parent(const Text& configurationName,
                                                            const Json::Value& parameters,
                                                            const ViewControllerPtr& parent)
{
    createAchievementView_parameters_parent_isCompletion_achievementHandler(configurationName, parameters, parent,
                                                                            false, nullptr);
}

// Passes no parent, so the page goes over the top-most controller and the view, having no
// delegate, reports to the handler.
void CVAchievement::createAchievementView_parameters_achievementHandler(const Text& configurationName,
                                                                        const Json::Value& parameters, Handler handler)
{
    createAchievementView_parameters_parent_isCompletion_achievementHandler(configurationName, parameters, nullptr,
                                                                            true, std::move(handler));
}

void CVAchievement::createAchievementView_parameters_parent_isCompletion_achievementHandler(
    const Text& configurationName, const Json::Value& parameters, const ViewControllerPtr& parent, bool isCompletion,
    Handler handler)
{
    const Caller caller{parent, isCompletion, handler};
    const std::string name = configurationName.value_or("");
    // The lambdas capture copies, not references, so the caller's arguments need not outlive this
    // call.
    DIV2Controller::getCommonCs_completion(name, [=](bool success, const Json::Value& commonCs) {
        // A failed lookup and an incomplete set of addresses both become null, so one test covers
        // them.
        const Json::Value urls = success ? PageAddresses(commonCs) : Json::Value();
        if (urls.isNull()) {
            Fail(caller);
            return;
        }
        CVPageKeys::Ask(
            name, [caller] { Fail(caller); },
            [=](const std::string& key, const std::string& vector) {
                showModalView_parameters_parent_achievementHandler(
                    urls, PageParameters(configurationName, parameters, key, vector), caller.parent, caller.handler);
            });
    });
}

void CVAchievement::showModalView_parameters_parent_achievementHandler(const Json::Value& urls,
                                                                       const Json::Value& parameters,
                                                                       const ViewControllerPtr& parent, Handler handler)
{
    std::shared_ptr<CVAchievementView> view = CVAchievementView::initWithUrl_parameters_parent_achievementHandler(
        urls, parameters, parent, std::move(handler));
    // The parent's own view takes precedence; the top-most controller is looked up only without a
    // parent, and it too may be null.
    port::ui::ViewController* host = parent ? parent.get() : topMostController();
    if (host)
        host->RootView()->AddSubview(view);
    // The posted lambda owns a reference, which keeps the view alive until that turn even if no
    // host took it.
    port::MainThreadQueue::Post([view] { view->showModalView(); });
}

void CVAchievement::reportAchievement_paramters_completionHandler(const Text& configurationName,
                                                                  const Json::Value& parameters, Completion completion)
{
    // This check has to come first: it proves that the parameters are an object, which the lookups
    // by name below rely on. When it fails, the completion runs before this method returns.
    const std::shared_ptr<CVResult> checked = checkParams_fileName(parameters, configurationName);
    if (!checked->isSuccess()) {
        if (completion)
            completion(*checked);
        return;
    }
    const std::string flagKey = reportedFlagKey(Custom::textForm(parameters["achievementCode"]).value_or(""));
    // Tested before the configuration is fetched, so a repeated code sends no report. The
    // completion again runs before the method returns, with kRequestFailed.
    if (port::UserDefaults::Flag(flagKey)) {
        Complete(completion, CVResult::kRequestFailed, std::string("Already user task statement"));
        return;
    }
    DIV2Controller::getCommonCs_completion(
        configurationName.value_or(""), [=](bool success, const Json::Value& commonCs) {
            if (!success) {
                Complete(completion, CVResult::kUnknown, std::string("DIV2 is fail"));
                return;
            }
            // An address that is no text counts as missing.
            const Text address = Custom::textForm(commonCs[kTaskStatementUrl]);
            if (!address) {
                Complete(completion, CVResult::kUnknown, std::string("Not contains task_statement_url"));
                return;
            }
            const std::string json = Custom::getJsonString(ReportBody(configurationName, parameters)).value_or("");
            SendReport(*address, json, flagKey, completion);
        });
}

// The order of the tests decides which message the caller sees when several values are missing.
// The game code comes from the bundle, so it can fail whatever the parameters hold.
std::shared_ptr<CVResult> CVAchievement::checkParams_fileName(const Json::Value& parameters,
                                                              const Text& configurationName)
{
    auto failure = [](const char* message) {
        return CVResult::initWithDomain_response_message(std::string(CVResult::kDomain), CVResult::kInvalidArgument,
                                                         std::string(message));
    };
    const Text gameCode = getGameCode(configurationName);
    if (!gameCode || gameCode->empty())
        return failure("Game Code is nil");
    // The object test must precede the lookups below, because jsoncpp's lookup by name on a
    // constant value accepts only an object or null.
    if (!parameters.isObject() || !parameters.isMember("achievementCode"))
        return failure("Achievement Code is nil");
    if (IsBlank(parameters["userId"]))
        return failure("User ID is nil");
    if (IsKakao(configurationName)) {
        // Each pair holds the parameter's name and the message for its absence, tested in this
        // order.
        const std::pair<const char*, const char*> kakaoValues[] = {
            {"accessToken", "accessToken is null"}, {"clientId", "clientId is null"}, {"sdkVer", "sdkVer is null"}};
        for (const auto& value : kakaoValues)
            if (IsBlank(parameters[value.first]))
                return failure(value.second);
    }
    return CVResult::initWithDomain_response_message(std::string(CVResult::kDomain), CVResult::kSuccess,
                                                     std::string("Success"));
}

// Flags live on in the user defaults under this key, so a changed suffix would make achievements
// already reported look new. The code "A1" gives "A1_already_task_statement".
std::string CVAchievement::reportedFlagKey(const std::string& achievementCode)
{
    return achievementCode + "_already_task_statement";
}

bool CVAchievement::checkingConfig_objectKey(const Json::Value& dictionary, const std::string& key)
{
    return CVPopup::checkingConfig_objectKey(dictionary, key);
}

CVAchievement::Text CVAchievement::getGameCode(const Text& configurationName)
{
    // The property list spells the entry "gamecode", while the page's parameters and the report
    // use "gameCode".
    return ConfigurationEntry(configurationName, "gamecode");
}

CVAchievement::Text CVAchievement::getAuth(const Text& configurationName)
{
    return ConfigurationEntry(configurationName, "auth");
}

std::string CVAchievement::getTimeZone()
{
    // The description is requested for the present moment, so the offset is the one in force now.
    return getTimeZoneFromDescription(port::DeviceInfo::TimeZoneDescription(port::Clock::RealTime()));
}

// Cuts the seconds out of the description and formats them as hours and minutes. For "offset
// 32400", 32400 / 60 is 540 minutes, which gives "GMT+09:00".
std::string CVAchievement::getTimeZoneFromDescription(const std::string& description)
{
    const size_t offset = description.find("offset");
    if (offset == std::string::npos)
        return "";
    // Skips the six letters of "offset" and the one character after them. A description that ends
    // there yields an empty text instead of a substr past the end.
    const size_t number = offset + 7;
    const long seconds = Custom::intValue(Json::Value(number < description.size() ? description.substr(number) : ""));
    long minutes = seconds / 60;
    char sign = '+';
    // Division drops the part below a minute, so -59 to -1 seconds give 0 minutes and keep the
    // plus sign. From -60 down the minutes are made positive and the sign is printed apart: -12600
    // becomes 210 minutes and "GMT-03:30".
    if (seconds < -59) {
        sign = '-';
        minutes = -minutes;
    }
    char text[32];
    std::snprintf(text, sizeof text, "GMT%c%02ld:%02ld", sign, minutes / 60, minutes % 60);
    return text;
}

port::ui::ViewController* CVAchievement::topMostController()
{
    return port::ui::Window::TopMostController();
}

std::string CVAchievement::URLEncodedString_ch(const std::string& text)
{
    return CVOverlayCookies::formEncoded(text);
}
