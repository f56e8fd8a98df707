/*
 * Packs a game request into a JSON object on the calling thread, posts it to the main thread, and
 * there turns it into the SDK's parameters and opens the view. The platform value read at
 * construction goes into each view's parameters. The state returns to idle as the handler starts,
 * before the SDK call, so idle does not tell whether a view is open.
 */
#include "engine/ios/VtCorvaPopiOS.h"

#include "game/social/bridges/VtKakao.h"
#include "port/app/MainThreadQueue.h"
#include "port/core/Paths.h"
#include "port/plist/PropertyList.h"
#include "port/ui/views/Window.h"
#include "sdk/core/MobilePlatform.h"

#include <utility>

namespace {

constexpr const char* kListName = "corvapop_configuration";
constexpr const char* kSdkConfiguration = "corvanes_configuration";
constexpr const char* kSdkVersion = "1.2.5";

// An absent text becomes JSON null, which ends the pairs in RequestOf; an empty text is still a
// string and is kept.
Json::Value ValueOf(const VtCorvaPopiOS::Text& text)
{
    return text ? Json::Value(*text) : Json::Value();
}

// The pairs in order up to the first missing (null) value.
Json::Value RequestOf(std::initializer_list<std::pair<const char*, Json::Value>> pairs)
{
    Json::Value request(Json::objectValue);
    for (const auto& pair : pairs) {
        // For example, a popup request without a user key keeps just "locType": "isPopup" and
        // "appId" are dropped although they have values.
        if (pair.second.isNull())
            break;
        request[pair.first] = pair.second;
    }
    return request;
}

Json::Value ExtraData(const Json::Value& appId)
{
    Json::Value extra(Json::objectValue);
    extra["appId"] = appId;
    extra["sdkVersion"] = kSdkVersion;
    // Read when the main-thread handler runs, so the token is the one current then, not at the
    // time of the request.
    const char* token = VtKakao::GetInstance()->AccessToken_Get();
    extra["accessToken"] = token ? token : "";
    return extra;
}

} // namespace

VtCorvaPopiOS::VtCorvaPopiOS()
{
    const std::optional<Json::Value> list =
        port::PropertyList::ReadFile(port::Paths::Bundle() + "/" + kListName + ".plist");
    // A list without "platform" leaves the value null, and Parameters then omits "channel".
    if (list && list->isObject())
        m_Platform = (*list)["platform"];
}

void VtCorvaPopiOS::createPopupViewWithPLIST_userKey_WillPopup_ClientID(int locationType, const Text& userKey,
                                                                        bool willPopup, const Text& clientId)
{
    // Set before the post, because the handler may run at once on the main thread and its reset to
    // idle must come last.
    eCorvaState = kPopupRequested;
    // The names shift here: userKey travels as "clientId", and the clientId argument as "appId",
    // which ends up inside "extraData".
    Json::Value request = RequestOf({{"locType", locationType},
                                     {"clientId", ValueOf(userKey)},
                                     {"isPopup", willPopup},
                                     {"appId", ValueOf(clientId)}});
    port::MainThreadQueue::Post([this, request = std::move(request)] { handleCreatePopupView(request); });
}

void VtCorvaPopiOS::createNoticeViewWithPLIST_userKey_ClientID(const Text& titleText, const Text& userKey,
                                                               const Text& clientId)
{
    eCorvaState = kNoticeRequested;
    Json::Value request =
        RequestOf({{"titleText", ValueOf(titleText)}, {"clientId", ValueOf(userKey)}, {"appId", ValueOf(clientId)}});
    port::MainThreadQueue::Post([this, request = std::move(request)] { handleCreateNoticeView(request); });
}

void VtCorvaPopiOS::handleCreatePopupView(const Json::Value& request)
{
    eCorvaState = kIdle;
    MobilePlatform::createPopupView_parameters_parent(std::string(kSdkConfiguration),
                                                      Parameters(request, {"locType", "clientId", "isPopup"}),
                                                      port::ui::Window::RootViewController());
}

void VtCorvaPopiOS::handleCreateNoticeView(const Json::Value& request)
{
    eCorvaState = kIdle;
    MobilePlatform::createNoticeView_parameters_parent(std::string(kSdkConfiguration),
                                                       Parameters(request, {"titleText", "clientId"}),
                                                       port::ui::Window::RootViewController());
}

Json::Value VtCorvaPopiOS::Parameters(const Json::Value& request, std::initializer_list<const char*> keys) const
{
    Json::Value parameters(Json::objectValue);
    for (const char* key : keys) {
        if (request.isMember(key))
            parameters[key] = request[key];
    }
    if (!m_Platform.isNull())
        parameters["channel"] = m_Platform;
    if (request.isMember("appId"))
        parameters["extraData"] = ExtraData(request["appId"]);
    return parameters;
}
