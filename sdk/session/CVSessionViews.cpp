// The dispatcher's view facades: the banner, and the notice, popup, coupon and
// achievement views, opened by their modules with the caller's parameters completed by
// the session's identity and, in Kakao mode, the Kakao session.
#include "sdk/session/CVSessionViews.h"

#include "port/app/MainThreadQueue.h"
#include "port/clients/KakaoClient.h"
#include "sdk/community/CVKakaoAdapter.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/notices/CVAchievement.h"
#include "sdk/notices/CVCoupon.h"
#include "sdk/notices/CVPopup.h"
#include "sdk/notices/banner/CVBanner.h"
#include "sdk/session/CVManagerShared.h"
#include "sdk/session/CVSessionState.h"

#include <map>

namespace {

// Sent straight to the caller's handler without passing through an event table, so it is already
// one of the caller's values and not a module event.
constexpr int32_t kNotShown = 2;

using ModuleHandler = std::function<void(int code)>;

// What tells the four views apart.
struct ViewFacade {
    // Both texts are used for the debug log only: the name on each opening, the error when Kakao
    // mode has no token.
    const char* name;
    const char* kakaoError;
    // Coupon and achievement: the reward pages' keys; else the notice board's.
    bool rewardKeys;
    // Module event to the caller's value; other events are dropped.
    std::map<int, int32_t> events;
    // One opening calls exactly one of these two: withHandler reports events back and takes no
    // parent, while withParent takes a parent and reports nothing.
    void (*withHandler)(const CVManager::Text&, const Json::Value&, ModuleHandler);
    void (*withParent)(const CVManager::Text&, const Json::Value&, const CVManager::ViewControllerPtr&);
};

// The entries here and below are filled by position, so they must follow the order of the
// ViewFacade members. Each pair reads module event, then caller's value: event 3 reaches the
// caller as 0, event 5 as 2, and event 2 is not listed and so is dropped.
const ViewFacade kNotice = {"createNoticeView",
                            "Error: KAKAO is not signIn.",
                            false,
                            {{3, 0}, {1, 1}, {5, 2}},
                            &CVPopup::createModalViewWithConfig_parameters_popupHandler,
                            &CVPopup::createModalViewWithConfig_parameters_parent};
// Opened by the same module as the notice view, but with another event table: event 1 is reported
// there and dropped here, while event 0 is dropped there and reported here as 1.
const ViewFacade kPopup = {"createPopupView",
                           "createPopupView failed. - Kakao is not signIn.",
                           false,
                           {{2, 0}, {0, 1}, {4, 2}, {6, 3}},
                           &CVPopup::createPopupViewWithConfig_parameters_popupHandler,
                           &CVPopup::createPopupViewWithConfig_parameters_parent};
// Event numbers and caller's values overlap without matching: event 1 is passed on as 2, event 2
// as 3 and event 3 as 1. A handler must therefore compare against the translated values.
const ViewFacade kCoupon = {"createCouponView",
                            "createCouponView failed. - Kakao is not signIn.",
                            true,
                            {{0, 0}, {3, 1}, {1, 2}, {2, 3}},
                            &CVCoupon::createCouponView_parameters_couponHandler,
                            &CVCoupon::createCouponView_parameters_parent};
const ViewFacade kAchievement = {"createAchievementView",
                                 "createAchievementView failed. - Kakao is not signIn.",
                                 true,
                                 {{0, 0}, {3, 1}, {1, 2}, {2, 3}},
                                 &CVAchievement::createAchievementView_parameters_achievementHandler,
                                 &CVAchievement::createAchievementView_parameters_parent};

// The channel data: the Kakao session's values, or the same keys empty.
Json::Value ChannelData(const ViewFacade& facade, const CVKakaoAdapter* kakao)
{
    // Outside Kakao mode the adapter is null and all three values become "", so the page finds the
    // same set of keys in both modes.
    const std::string clientId = kakao ? kakao->clientId().value_or("") : "";
    const std::string version = kakao ? port::KakaoClient::Version() : "";
    const std::string token = kakao ? kakao->accessToken().value_or("") : "";
    Json::Value data(Json::objectValue);
    // The first two key names depend on the kind of page: "clientId" and "sdkVer" for coupon and
    // achievement, "appId" and "sdkVersion" for notice and popup. The token has one name in both.
    data[facade.rewardKeys ? "clientId" : "appId"] = clientId;
    data[facade.rewardKeys ? "sdkVer" : "sdkVersion"] = version;
    data["accessToken"] = token;
    return data;
}

Json::Value CompletedParameters(const ViewFacade& facade, const Json::Value& parameters, const std::string& userKey,
                                bool kakaoMode, const Json::Value& channelData)
{
    // Starts from a copy of the caller's object, or from an empty one if something else was
    // passed. The keys set below replace entries of the same name, so a caller cannot override the
    // session's identity, while its other entries are kept.
    Json::Value completed = parameters.isObject() ? parameters : Json::Value(Json::objectValue);
    if (facade.rewardKeys) {
        const CVManager::Text gameCode = CVConfiguration::sharedConfiguration()->gameCode();
        // An unset game code is written as an explicit JSON null, so the key is present in either
        // case.
        completed["gameCode"] = gameCode ? Json::Value(*gameCode) : Json::Value();
        completed["userId"] = userKey;
        // The reward pages receive the channel as text, "003" or "001", while the notice board
        // receives the number 1 or 0.
        completed["channelingCode"] = kakaoMode ? "003" : "001";
        completed["extra"] = channelData;
    } else {
        completed["channel"] = kakaoMode ? 1 : 0;
        // Here "clientId" is the player's key. On the reward pages the player's key is "userId",
        // and "clientId" appears inside "extra" with the Kakao value.
        completed["clientId"] = userKey;
        completed["extraData"] = channelData;
    }
    return completed;
}

ModuleHandler TranslatedEvents(const ViewFacade& facade, CVManager::ViewHandler handler)
{
    // The table and the handler are held by the returned function itself, so it can be called long
    // after OpenView has returned. For a popup, event 6 calls the handler with 3, and event 5
    // finds no entry and calls nothing. An empty handler is accepted and ignored.
    return [events = facade.events, handler = std::move(handler)](int event) {
        const auto found = events.find(event);
        if (found != events.end() && handler)
            handler(found->second);
    };
}

// The Kakao session's adapter when it holds a token; none (after the facade's error line
// and a "not shown" to a handler) without one.
const CVKakaoAdapter* SignedInKakao(const ViewFacade& facade, const CVKakaoAdapter* kakao, bool useHandler,
                                    const CVManager::ViewHandler& handler)
{
    // An adapter without a token and one with an empty token are treated alike, as not signed in.
    // The returned pointer is the one passed in, so the caller gains no ownership.
    if (kakao && kakao->accessToken() && !kakao->accessToken()->empty())
        return kakao;
    CVDebugLog(kCVManagerClassName, __LINE__, facade.kakaoError);
    // Posted to the main queue, so the handler does not run before the create call has returned.
    // When the view was requested with a parent, the log line is the only sign that nothing was
    // opened.
    if (useHandler && handler)
        port::MainThreadQueue::Post([handler] { handler(kNotShown); });
    return nullptr;
}

// The common path of the four views: check the Kakao session if that mode is on, make sure a user
// key exists, complete the parameters, then open through the handler or the parent. A missing
// Kakao token ends it before the key is touched or the module is called.
void OpenView(CVManager& manager, const ViewFacade& facade, const CVManager::Text& configurationName,
              const Json::Value& parameters, const CVManager::ViewControllerPtr& parent, int isCompletion,
              CVManager::ViewHandler handler)
{
    CVDebugLog(kCVManagerClassName, __LINE__, facade.name);
    // Only the exact value 1 selects the handler. Any other number, 2 for instance, opens the view
    // with the parent and leaves a given handler unused.
    const bool useHandler = isCompletion == 1;
    // Read once, so that the session check and the channel code written into the parameters are
    // based on the same answer.
    const bool kakaoMode = manager.isKakaoMode();
    const CVKakaoAdapter* kakao = nullptr;
    if (kakaoMode) {
        // Only a borrowed pointer is kept, so the manager has to hold on to its adapter until
        // ChannelData has read it. In other modes it stays null, which is what asks ChannelData
        // for empty values.
        kakao = SignedInKakao(facade, manager.kakaoAdapter().get(), useHandler, handler);
        if (!kakao)
            return;
    }
    // The key is dereferenced just below, which is undefined on an unset optional. The empty key
    // is set on the manager and not merely used locally, so the change lasts beyond this call.
    if (!manager.userKey())
        manager.setUserKey(std::string());
    const Json::Value completed =
        CompletedParameters(facade, parameters, *manager.userKey(), kakaoMode, ChannelData(facade, kakao));
    // The handler is moved into the translating function, which filters what the module reports.
    // On this path the parent is not used.
    if (useHandler)
        facade.withHandler(configurationName, completed, TranslatedEvents(facade, std::move(handler)));
    else
        facade.withParent(configurationName, completed, parent);
}

} // namespace

// Keeps references only, so the manager and the state must outlive this object. The views reach
// the session through the manager, and only the banner reads the state directly.
CVSessionViews::CVSessionViews(CVManager& manager, CVSessionState& state) : m_manager(manager), m_state(state) {}

void CVSessionViews::reportAchievement_completionHandler(const Json::Value& parameters, Completion completion)
{
    // The caller supplies no configuration name here, unlike when opening a view, so the one held
    // by this object is used.
    CVAchievement::reportAchievement_paramters_completionHandler(
        m_configurationName, parameters, [completion = std::move(completion)](const CVResult& result) {
            // The module lends its result by reference, so it is copied into a shared object that
            // the caller may keep after the callback ends. An empty completion is allowed, and the
            // result is then discarded.
            if (completion)
                completion(std::make_shared<CVResult>(result));
        });
}

void CVSessionViews::createBanner_rotationType_positionType_skinType(const ViewControllerPtr& parent,
                                                                     int32_t rotationType, int32_t positionType,
                                                                     int32_t skinType)
{
    // The arguments are matched by position to the parts of this long name, so the player's key is
    // passed as the client id and the 0 after it as the channel. The call does not go through
    // OpenView: no Kakao session is checked and an unset user key is passed on as it is.
    CVBanner::
        createBannerWithDictionary_cryptoKey_cryptoInitVector_gameCode_clientId_channel_rotationType_positionType_skinType_parent(
            m_state.commonCs, m_manager.getCryptoKey(), m_manager.getCryptoIv(),
            CVConfiguration::sharedConfiguration()->gameCode(), m_state.userKey, 0, rotationType, positionType,
            skinType, parent);
}

// Passes 0 with an empty handler, so the caller learns nothing about the view, not even that a
// missing Kakao session kept it closed.
void CVSessionViews::createNoticeView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                        const ViewControllerPtr& parent)
{
    createNoticeView_parameters_parent_isCompletion_popupHandler(configurationName, parameters, parent, 0, {});
}

// Passes 1 with a null parent, which is harmless because the handler path never reads the parent.
void CVSessionViews::createNoticeView_parameters_popupHandler(const Text& configurationName,
                                                              const Json::Value& parameters, ViewHandler handler)
{
    createNoticeView_parameters_parent_isCompletion_popupHandler(configurationName, parameters, nullptr, 1,
                                                                 std::move(handler));
}

// The general form behind the two shorter ones. isCompletion decides which of parent and handler
// counts, so giving both is allowed, but one of them is ignored.
void CVSessionViews::createNoticeView_parameters_parent_isCompletion_popupHandler(const Text& configurationName,
                                                                                  const Json::Value& parameters,
                                                                                  const ViewControllerPtr& parent,
                                                                                  int isCompletion, ViewHandler handler)
{
    OpenView(m_manager, kNotice, configurationName, parameters, parent, isCompletion, std::move(handler));
}

void CVSessionViews::createPopupView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                       const ViewControllerPtr& parent)
{
    createPopupView_parameters_parent_isCompletion_popupHandler(configurationName, parameters, parent, 0, {});
}

// The handler receives 0 to 3 from the popup table, or 2 on its own if Kakao mode has no token.
// Since event 4 is also translated to 2, the value alone does not tell the two cases apart.
void CVSessionViews::createPopupView_parameters_popupHandler(const Text& configurationName,
                                                             const Json::Value& parameters, ViewHandler handler)
{
    createPopupView_parameters_parent_isCompletion_popupHandler(configurationName, parameters, nullptr, 1,
                                                                std::move(handler));
}

void CVSessionViews::createPopupView_parameters_parent_isCompletion_popupHandler(const Text& configurationName,
                                                                                 const Json::Value& parameters,
                                                                                 const ViewControllerPtr& parent,
                                                                                 int isCompletion, ViewHandler handler)
{
    OpenView(m_manager, kPopup, configurationName, parameters, parent, isCompletion, std::move(handler));
}

void CVSessionViews::createCouponView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                        const ViewControllerPtr& parent)
{
    createCouponView_parameters_parent_isCompletion_popupHanlder(configurationName, parameters, parent, 0, {});
}

void CVSessionViews::createCouponView_parameters_popupHanlder(const Text& configurationName,
                                                              const Json::Value& parameters, ViewHandler handler)
{
    createCouponView_parameters_parent_isCompletion_popupHanlder(configurationName, parameters, nullptr, 1,
                                                                 std::move(handler));
}

// Selects the coupon entry, and with it the reward keys: the parameters gain "gameCode", "userId",
// "channelingCode" and "extra" in place of the notice board's three.
void CVSessionViews::createCouponView_parameters_parent_isCompletion_popupHanlder(const Text& configurationName,
                                                                                  const Json::Value& parameters,
                                                                                  const ViewControllerPtr& parent,
                                                                                  int isCompletion, ViewHandler handler)
{
    OpenView(m_manager, kCoupon, configurationName, parameters, parent, isCompletion, std::move(handler));
}

void CVSessionViews::createAchievementView_parameters_parent(const Text& configurationName,
                                                             const Json::Value& parameters,
                                                             const ViewControllerPtr& parent)
{
    createAchievementView_parameters_parent_isCompletion_popupHanlder(configurationName, parameters, parent, 0, {});
}

void CVSessionViews::createAchievementView_parameters_popupHanlder(const Text& configurationName,
                                                                   const Json::Value& parameters, ViewHandler handler)
{
    createAchievementView_parameters_parent_isCompletion_popupHanlder(configurationName, parameters, nullptr, 1,
                                                                      std::move(handler));
}

// Uses the same reward keys and event numbers as the coupon view, so a handler written for one can
// read the values of the other. Only the module functions and the logged texts differ.
void CVSessionViews::createAchievementView_parameters_parent_isCompletion_popupHanlder(const Text& configurationName,
                                                                                       const Json::Value& parameters,
                                                                                       const ViewControllerPtr& parent,
                                                                                       int isCompletion,
                                                                                       ViewHandler handler)
{
    OpenView(m_manager, kAchievement, configurationName, parameters, parent, isCompletion, std::move(handler));
}
