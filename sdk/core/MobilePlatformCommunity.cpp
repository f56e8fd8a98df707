// The public interface's users, buddies, channel actions and account links.
#include "sdk/core/MobilePlatformCommunity.h"

#include "sdk/community/CVBuddyList.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVUserLinkedState.h"

#include <strings.h>
#include <utility>

namespace {

// Carries user, buddy, channel and message requests to CVManager and logs each answer before
// passing it on. Lookups that take only a completion share Fetch; requests with arguments write
// their own entry line and copy those arguments into the closure given to Checked. Two buddy
// operations depend on the configured channel instead: they answer "not supported" on a later turn
// unless it is Facebook, and otherwise need only a session check. No state is kept between calls.
constexpr int32_t kSearchByUserKeys = 0;

} // namespace

MobilePlatformCommunity::Text MobilePlatformCommunity::FacebookChannel()
{
    const Text channel = CVConfiguration::sharedConfiguration()->auth();
    // The first test keeps an absent channel from being dereferenced. A configured "FaceBook"
    // matches and is returned in that spelling; another channel name gives nullopt, which the
    // callers read as not supported.
    return channel && strcasecmp(channel->c_str(), "facebook") == 0 ? channel : std::nullopt;
}

// Value is deduced from both the manager operation and the completion, so the two must agree
// exactly, const and reference included, or the call does not compile. The definition can stay in
// this source file because the template is private and its uses are all here.
template <typename Value>
void MobilePlatformCommunity::Fetch(const char* apiName, const char* label,
                                    void (CVManager::*operation)(std::function<void(const ResultPtr&, Value)>),
                                    std::function<void(const ResultPtr&, Value)> completion)
{
    Write(__FILE__, __LINE__, apiName);
    const std::string name = apiName;
    // The name is copied into a string, but the label is captured as a bare pointer and read when
    // the answer arrives, so callers must pass a literal or other text that lives that long. A
    // refused check gives the completion a default-made value.
    Checked(
        Check::kApiValidated, apiName,
        [operation, name, label, completion] {
            (Manager().*operation)(Passed(__FILE__, __LINE__, name, label, completion));
        },
        Refusal(__FILE__, __LINE__, name + " completion:", completion));
}

void MobilePlatformCommunity::getUser(UserCompletion completion)
{
    Fetch("getUser", "user", &CVManager::getCorvaneUser, std::move(completion));
}

void MobilePlatformCommunity::getUserList_completion(const std::vector<std::string>& values,
                                                     UserListCompletion completion)
{
    Write(__FILE__, __LINE__, "getUserList:" + Describe(values));
    // Equivalent to calling getUserList_params_completion with type 0; only the entry line
    // differs.
    SearchUsers(kSearchByUserKeys, values, std::move(completion));
}

void MobilePlatformCommunity::getUserList_params_completion(int32_t type, const std::vector<std::string>& values,
                                                            UserListCompletion completion)
{
    Write(__FILE__, __LINE__, "getUserList:" + std::to_string(type) + " params:" + Describe(values));
    SearchUsers(type, values, std::move(completion));
}

// Writes no entry line itself: the two callers log different texts first. The values arrive by
// reference and are copied into the closure, since the check may answer after the caller's vector
// is gone.
void MobilePlatformCommunity::SearchUsers(int32_t type, const std::vector<std::string>& values,
                                          UserListCompletion completion)
{
    Checked(
        Check::kApiValidated, "getUserList",
        [type, values, completion] {
            Manager().getUserList_params_completion(type, values,
                                                    Passed(__FILE__, __LINE__, "getUserList", "userList", completion));
        },
        Refusal(__FILE__, __LINE__, "getUserList completion:", completion));
}

void MobilePlatformCommunity::getChannelUserList_userKeyList_completion(const Text& channelCode,
                                                                        const std::vector<std::string>& channelUserKeys,
                                                                        ChannelUserListCompletion completion)
{
    Write(__FILE__, __LINE__,
          "getChannelUserList:" + Describe(channelCode) + " userKeyList:" + Describe(channelUserKeys));
    // The channel code and the keys are captured by copy for the same reason: the manager call may
    // happen after this method has returned.
    Checked(
        Check::kApiValidated, "getChannelUserList",
        [channelCode, channelUserKeys, completion] {
            Manager().getChannelUserList_channelUserKeyList_completion(
                channelCode, channelUserKeys, Passed(__FILE__, __LINE__, "getChannelUserList", "userList", completion));
        },
        Refusal(__FILE__, __LINE__, "getChannelUserList completion:", completion));
}

void MobilePlatformCommunity::getChannelUser_completion(const Text& channelCode, ChannelUserCompletion completion)
{
    Write(__FILE__, __LINE__, "getChannelUser:" + Describe(channelCode));
    // The check is asked about "getChannelUserFacebook", while the log lines say "getChannelUser".
    // The overload without a channel code is checked under the plain name, so the two can be
    // allowed or refused separately.
    Checked(
        Check::kApiValidated, "getChannelUserFacebook",
        [channelCode, completion] {
            // Reading the user key inside the closure matters: read before the check, it could
            // belong to a player who has since been replaced.
            Manager().getChannelUser_channelCode_completion(
                Manager().getUserKey(), channelCode,
                Passed(__FILE__, __LINE__, "getChannelUser", "userProfile", completion));
        },
        Refusal(__FILE__, __LINE__, "getChannelUser completion:", completion));
}

void MobilePlatformCommunity::getChannelUser(DictionaryCompletion completion)
{
    Fetch("getChannelUser", "userInfo", &CVManager::getChannelUser, std::move(completion));
}

void MobilePlatformCommunity::getBuddyList(BuddyListCompletion completion)
{
    Fetch("getBuddyList", "buddyList", &CVManager::getCorvaneBuddies, std::move(completion));
}

void MobilePlatformCommunity::addBuddyFromContacts(Completion completion)
{
    Forward(Check::kApiValidated, "addBuddyFromContacts", &CVManager::addBuddyOnContacts, std::move(completion));
}

void MobilePlatformCommunity::getChannelBuddyList_completion(const Text& channelCode,
                                                             ChannelBuddiesCompletion completion)
{
    Write(__FILE__, __LINE__, "getChannelBuddyList:" + Describe(channelCode));
    // Made before the channel test because both exits need it, the unsupported channel and the
    // failed session check. Each exit may move it, since the first one returns.
    Completion refused = Refusal(__FILE__, __LINE__, "getChannelBuddyList completion:", completion);
    const Text channel = FacebookChannel();
    // Later keeps the completion from running inside this call, so the caller's code after the
    // call runs before the answer. The caller then gets kNotSupported with empty values in place
    // of the two lists.
    if (!channel)
        return Later(
            Built(CVResult::kNotSupported, "This API funtion(getChannelBuddyList:completion:) is not supported"),
            std::move(refused));
    // kSession goes to checkValidAuth and never reads the API name, which is why nullptr is
    // allowed here. Changing the check to kApi or kApiValidated would require a real name.
    Checked(
        Check::kSession, nullptr,
        [channel, completion] {
            // The configured channel is sent, not the caller's code. The closure is written out
            // because Passed carries a single value, while this answer has two lists, played and
            // unplayed.
            Manager().getChannelBuddyList_completion(
                channel, [completion](const ResultPtr& result, const std::optional<CVManager::PeopleList>& played,
                                      const std::optional<CVManager::PeopleList>& unplayed) {
                    Write(__FILE__, __LINE__,
                          "getChannelBuddyList completion:" + Describe(result) + " playedUserList:" + Describe(played) +
                              " unplayedUserList:" + Describe(unplayed));
                    if (completion)
                        completion(result, played, unplayed);
                });
        },
        std::move(refused));
}

void MobilePlatformCommunity::getChannelBuddyList(DictionaryCompletion completion)
{
    Fetch("getChannelBuddyList", "buddyInfo", &CVManager::getChannelBuddyList, std::move(completion));
}

// Sends the caller's channel code to the manager as given, with no test that it is present or
// matches the configured channel. The overload without a code takes the configured channel and
// accepts only Facebook.
void MobilePlatformCommunity::addBuddyFromChannel_completion(const Text& channelCode, Completion completion)
{
    Write(__FILE__, __LINE__, "addBuddyFromChannel:" + Describe(channelCode));
    Checked(
        Check::kApiValidated, "addBuddyFromChannel",
        [channelCode, completion] {
            Manager().addBuddyOnChannel_completion(channelCode,
                                                   Answer(__FILE__, __LINE__, "addBuddyFromChannel", completion));
        },
        Refusal(__FILE__, __LINE__, "addBuddyFromChannel completion:", completion));
}

void MobilePlatformCommunity::addBuddyFromChannel(Completion completion)
{
    Write(__FILE__, __LINE__, "addBuddyFromChannel");
    Completion refused = Refusal(__FILE__, __LINE__, "addBuddyFromChannel completion:", completion);
    const Text channel = FacebookChannel();
    // As in getChannelBuddyList_completion, an unsupported channel is answered on a later turn,
    // without a check being made.
    if (!channel)
        return Later(Built(CVResult::kNotSupported, "This API funtion(addBuddyFromChannel:) is not supported"),
                     std::move(refused));
    // Only the session is checked here, whereas the overload with a channel code goes through the
    // API access check. Both end in the same manager operation.
    Checked(
        Check::kSession, nullptr,
        [channel, completion] {
            Manager().addBuddyOnChannel_completion(channel,
                                                   Answer(__FILE__, __LINE__, "addBuddyFromChannel", completion));
        },
        std::move(refused));
}

void MobilePlatformCommunity::execute_parameters_extra_channelCode_completion(int32_t type,
                                                                              const Json::Value& parameters,
                                                                              const Json::Value& extra,
                                                                              const Text& channelCode,
                                                                              ErrorCompletion completion)
{
    Write(__FILE__, __LINE__,
          "execute:" + std::to_string(type) + " parameters:" + Describe(parameters) + " extra:" + Describe(extra) +
              " channelCode:" + Describe(channelCode));
    // The refusal closure is written by hand because Refusal would hand over an empty second
    // value. This completion expects an error there, so a refused check must be turned into one.
    Checked(
        Check::kApiValidated, "execute",
        [type, parameters, extra, channelCode, completion] {
            Manager().execute_parameters_extra_channelCode_completion(
                type, parameters, extra, channelCode, Passed(__FILE__, __LINE__, "execute", "error", completion));
        },
        [completion](const ResultPtr& refused) {
            // This line leaves out the error value, whereas the line written by Passed after a
            // completed call shows it under "error".
            Write(__FILE__, __LINE__, "execute completion:" + Describe(refused));
            if (completion)
                completion(refused, CVManager::ErrorValue(refused));
        });
}

void MobilePlatformCommunity::execute_parameters_extraInfos_channelCode_completion(int32_t type,
                                                                                   const Json::Value& parameters,
                                                                                   const Json::Value& extraInfos,
                                                                                   const Text& channelCode,
                                                                                   ValueCompletion completion)
{
    Write(__FILE__, __LINE__,
          "execute:" + std::to_string(type) + " parameters:" + Describe(parameters) +
              " extraInfos:" + Describe(extraInfos) + " channelCode:" + Describe(channelCode));
    // Shares the API name "execute" with the overload above, so one access decision covers both.
    // The second value here is response data rather than an error, so the plain Refusal with its
    // empty value is enough.
    Checked(
        Check::kApiValidated, "execute",
        [type, parameters, extraInfos, channelCode, completion] {
            Manager().execute_parameters_extraInfos_channelCode_completion(
                type, parameters, extraInfos, channelCode,
                Passed(__FILE__, __LINE__, "execute", "responseData", completion));
        },
        Refusal(__FILE__, __LINE__, "execute completion:", completion));
}

void MobilePlatformCommunity::sendMessage_message_object_completion(const Text& userKey, const Text& message,
                                                                    const Json::Value& object, Completion completion)
{
    Write(__FILE__, __LINE__,
          "sendMessage:" + Describe(userKey) + " message:" + Describe(message) + " object:" + Describe(object));
    // The operation is known to the check as "sendTalk" but to the log as "sendMessage"; searching
    // the log for the check's name will not find these lines.
    Checked(
        Check::kApiValidated, "sendTalk",
        [userKey, message, object, completion] {
            Manager().sendTalk_message_object_completion(userKey, message, object,
                                                         Answer(__FILE__, __LINE__, "sendMessage", completion));
        },
        Refusal(__FILE__, __LINE__, "sendMessage completion:", completion));
}

void MobilePlatformCommunity::getInviteList(EntriesCompletion completion)
{
    // The entry is logged and checked as "getInviteList", although the manager operation behind it
    // has a longer name. Fetch takes the two separately, so the public name can stay while the
    // operation changes.
    Fetch("getInviteList", "inviteList", &CVManager::getInviteListFromPhoneBook, std::move(completion));
}

void MobilePlatformCommunity::getUserLinkedState(LinkedStateCompletion completion)
{
    Fetch("getUserLinkedState", "userLinkedState", &CVManager::getUserLinkedState, std::move(completion));
}

void MobilePlatformCommunity::setUser_completion(int32_t type, Completion completion)
{
    Write(__FILE__, __LINE__, "setUser:" + std::to_string(type));
    // The type is not range-checked here, so whatever number the caller gives reaches the manager
    // once the check passes.
    Checked(
        Check::kApiValidated, "setUser",
        [type, completion] { Manager().setUser_completion(type, Answer(__FILE__, __LINE__, "setUser", completion)); },
        Refusal(__FILE__, __LINE__, "setUser completion:", completion));
}
