#pragma once
// The publisher SDK's public interface: the one class through which the engine's bridges
// reach the SDK. Class operations only, no state. Each operation writes its debug line,
// asks the dispatcher whether the call is allowed (under a fixed API name, with or without
// the session check, or the session check alone), hands the call to the dispatcher or a
// module and passes its caller the values meant for it. A refused check reaches the
// completion as the refusing result with empty values; a missing completion is allowed
// everywhere. Completions run on the queue the check or the dispatcher answers on (the
// main queue, or the token renewal's); results built here are posted to the main queue.
// Debug lines only while the configuration's log switch is on, tokens never in clear.
// Main thread.

#include "sdk/session/CVManager.h"

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace port {
namespace ui {
class ViewController;
}
} // namespace port

class MobilePlatform {
  public:
    using Text = CVManager::Text;
    using ResultPtr = CVManager::ResultPtr;
    using ViewControllerPtr = std::shared_ptr<port::ui::ViewController>;

    using Completion = CVManager::Completion;
    // (result, a text: the user key, the user token or the pin id; none after a failure).
    using TextCompletion = std::function<void(const ResultPtr& result, const Text& text)>;
    // (result, user key, nickname).
    using AccessCompletion = std::function<void(const ResultPtr& result, const Text& userKey, const Text& nickname)>;
    using ViewHandler = std::function<void(int32_t code)>;
    using FlagCompletion = CVManager::FlagCompletion;
    using UserCompletion = CVManager::UserCompletion;
    using UserListCompletion = CVManager::UserListCompletion;
    using ChannelUserCompletion = CVManager::ChannelUserCompletion;
    using ChannelUserListCompletion = CVManager::ChannelUserListCompletion;
    using DictionaryCompletion = CVManager::KakaoDictionaryCompletion;
    using BuddyListCompletion = CVManager::BuddyListCompletion;
    using ChannelBuddiesCompletion = CVManager::ChannelBuddiesCompletion;
    using ErrorCompletion = CVManager::ErrorCompletion;
    using ValueCompletion = CVManager::ValueCompletion;
    using EntriesCompletion = CVManager::EntriesCompletion;
    using LinkedStateCompletion = CVManager::LinkedStateCompletion;

    // Start-up, sign-in and account.
    static void initialize_pushRegistrationId_completion(const std::string& configurationName,
                                                         const Text& pushRegistrationId, Completion completion);
    static void initialize_completion(const std::string& configurationName, Completion completion);
    static void signUp(TextCompletion completion);
    static void signIn(TextCompletion completion);
    // Through a channel ("facebook", ...).
    static void signIn_completion(const Text& channel, TextCompletion completion);
    static void persistedSignIn(TextCompletion completion);
    static void signOut_completion(const Text& option, Completion completion);
    static void disconnectFromChannel_completionHandler(const Text& channel, Completion completion);
    static void withDraw(Completion completion);
    static void modifyId(Completion completion);
    static void modifyPassword(Completion completion);
    static void modifyPhoneNumber(Completion completion);
    static void setNickname(Completion completion);
    static void showPolicy();
    static void showStipulation();
    static void clearKeychainData(Completion completion);
    // 0 "Success" with the token, or 65540 "User token is nil".
    static void getUserToken(TextCompletion completion);
    // 0 "Success" with the pin id, which may be none.
    static void getPinId(TextCompletion completion);
    static Json::Value getVersions();
    static Text getCountryCode();
    static bool isSigned();
    static Text getUserKey();
    static Text getUserToken();
    static Text getPinId();

    // Views.
    static void createBannerView_rotationType_positionType_skinType(const ViewControllerPtr& parent,
                                                                    int32_t rotationType, int32_t positionType,
                                                                    int32_t skinType);
    static void removeBannerView(const ViewControllerPtr& parent);
    static void hideBannerView(const ViewControllerPtr& parent);
    static void showBannerView(const ViewControllerPtr& parent);
    static void createNoticeView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                   const ViewControllerPtr& parent);
    static void createNoticeView_parameters_viewHandler(const Text& configurationName, const Json::Value& parameters,
                                                        ViewHandler viewHandler);
    static void createPopupView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                  const ViewControllerPtr& parent);
    static void createPopupView_parameters_viewHandler(const Text& configurationName, const Json::Value& parameters,
                                                       ViewHandler viewHandler);
    static void createCouponView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                   const ViewControllerPtr& parent);
    static void createCouponView_parameters_viewHandler(const Text& configurationName, const Json::Value& parameters,
                                                        ViewHandler viewHandler);
    static void createAchievementView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                        const ViewControllerPtr& parent);
    static void createAchievementView_parameters_viewHandler(const Text& configurationName,
                                                             const Json::Value& parameters, ViewHandler viewHandler);
    // Reports a completed achievement task ({"achievementCode", ...}).
    static void reportAchievement_completionHandler(const Json::Value& achievement, Completion completion);

    // Push and access.
    static void getPushNotification(FlagCompletion completion);
    static void enablePushNotification_completion(bool enable, Completion completion);
    static void sendPush_completion(const Json::Value& payload, Completion completion);
    // {"message": {"alert", "badge" and "sound" when given}, "to": the keys}; a missing
    // message answers 86017 "Message is nil", missing keys 86017 "userKeyArray is nil".
    static void
    sendPushWithUserKeyArray_message_extraInfos_completion(const std::optional<std::vector<std::string>>& userKeys,
                                                           const Text& message, const Json::Value& extraInfos,
                                                           Completion completion);
    static void access(AccessCompletion completion);

    // Community.
    static void getUser(UserCompletion completion);
    // Searches by user keys.
    static void getUserList_completion(const std::vector<std::string>& values, UserListCompletion completion);
    static void getUserList_params_completion(int32_t type, const std::vector<std::string>& values,
                                              UserListCompletion completion);
    static void getChannelUserList_userKeyList_completion(const Text& channelCode,
                                                          const std::vector<std::string>& channelUserKeys,
                                                          ChannelUserListCompletion completion);
    // The signed-in player's channel user, by the user key current when the check passes.
    static void getChannelUser_completion(const Text& channelCode, ChannelUserCompletion completion);
    static void getChannelUser(DictionaryCompletion completion);
    static void getBuddyList(BuddyListCompletion completion);
    static void addBuddyFromContacts(Completion completion);
    // Facebook configurations only; the channel code is written to the log only.
    static void getChannelBuddyList_completion(const Text& channelCode, ChannelBuddiesCompletion completion);
    static void getChannelBuddyList(DictionaryCompletion completion);
    static void addBuddyFromChannel_completion(const Text& channelCode, Completion completion);
    // Facebook configurations only.
    static void addBuddyFromChannel(Completion completion);
    // A refused check gives the error value {"domain": "corvanes", "code", "description"}.
    static void execute_parameters_extra_channelCode_completion(int32_t type, const Json::Value& parameters,
                                                                const Json::Value& extra, const Text& channelCode,
                                                                ErrorCompletion completion);
    static void execute_parameters_extraInfos_channelCode_completion(int32_t type, const Json::Value& parameters,
                                                                     const Json::Value& extraInfos,
                                                                     const Text& channelCode,
                                                                     ValueCompletion completion);
    static void sendMessage_message_object_completion(const Text& userKey, const Text& message,
                                                      const Json::Value& object, Completion completion);
    static void getInviteList(EntriesCompletion completion);
    static void getUserLinkedState(LinkedStateCompletion completion);
    static void setUser_completion(int32_t type, Completion completion);

    // Game log and support.
    // The record: {"I_LogDes": object, "I_LogId", "I_LogDetailId", "I_PCSeq": decimal texts}.
    static void sendGameLog(const Json::Value& record);
    static void showConsult_completion(const std::string& configurationName, Completion completion);
    static void showReview_completion(const std::string& configurationName, Completion completion);
};
