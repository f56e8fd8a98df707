// The public interface's users, buddies, channel actions and account links.
#include "sdk/community/CVBuddyList.h"
#include "sdk/core/MobilePlatform.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVUserLinkedState.h"

#include <utility>

namespace {

constexpr int32_t kSearchByUserKeys = 0;

} // namespace

void MobilePlatform::getUser(UserCompletion completion)
{
    Write(__FILE__, __LINE__, "getUser");
    Checked(
        Check::kApiValidated, "getUser",
        [completion] { Manager().getCorvaneUser(Passed(__FILE__, __LINE__, "getUser", "user", completion)); },
        Refusal(__FILE__, __LINE__, "getUser completion:", completion));
}

void MobilePlatform::getUserList_completion(const std::vector<std::string>& values, UserListCompletion completion)
{
    Write(__FILE__, __LINE__, "getUserList:" + Describe(values));
    Checked(
        Check::kApiValidated, "getUserList",
        [values, completion] {
            Manager().getUserList_params_completion(kSearchByUserKeys, values,
                                                    Passed(__FILE__, __LINE__, "getUserList", "userList", completion));
        },
        Refusal(__FILE__, __LINE__, "getUserList completion:", completion));
}

void MobilePlatform::getUserList_params_completion(int32_t type, const std::vector<std::string>& values,
                                                   UserListCompletion completion)
{
    Write(__FILE__, __LINE__, "getUserList:" + std::to_string(type) + " params:" + Describe(values));
    Checked(
        Check::kApiValidated, "getUserList",
        [type, values, completion] {
            Manager().getUserList_params_completion(type, values,
                                                    Passed(__FILE__, __LINE__, "getUserList", "userList", completion));
        },
        Refusal(__FILE__, __LINE__, "getUserList completion:", completion));
}

void MobilePlatform::getChannelUserList_userKeyList_completion(const Text& channelCode,
                                                               const std::vector<std::string>& channelUserKeys,
                                                               ChannelUserListCompletion completion)
{
    Write(__FILE__, __LINE__,
          "getChannelUserList:" + Describe(channelCode) + " userKeyList:" + Describe(channelUserKeys));
    Checked(
        Check::kApiValidated, "getChannelUserList",
        [channelCode, channelUserKeys, completion] {
            Manager().getChannelUserList_channelUserKeyList_completion(
                channelCode, channelUserKeys, Passed(__FILE__, __LINE__, "getChannelUserList", "userList", completion));
        },
        Refusal(__FILE__, __LINE__, "getChannelUserList completion:", completion));
}

void MobilePlatform::getChannelUser_completion(const Text& channelCode, ChannelUserCompletion completion)
{
    Write(__FILE__, __LINE__, "getChannelUser:" + Describe(channelCode));
    Checked(
        Check::kApiValidated, "getChannelUserFacebook",
        [channelCode, completion] {
            Manager().getChannelUser_channelCode_completion(
                Manager().getUserKey(), channelCode,
                Passed(__FILE__, __LINE__, "getChannelUser", "userProfile", completion));
        },
        Refusal(__FILE__, __LINE__, "getChannelUser completion:", completion));
}

void MobilePlatform::getChannelUser(DictionaryCompletion completion)
{
    Write(__FILE__, __LINE__, "getChannelUser");
    Checked(
        Check::kApiValidated, "getChannelUser",
        [completion] {
            Manager().getChannelUser(Passed(__FILE__, __LINE__, "getChannelUser", "userInfo", completion));
        },
        Refusal(__FILE__, __LINE__, "getChannelUser completion:", completion));
}

void MobilePlatform::getBuddyList(BuddyListCompletion completion)
{
    Write(__FILE__, __LINE__, "getBuddyList");
    Checked(
        Check::kApiValidated, "getBuddyList",
        [completion] {
            Manager().getCorvaneBuddies(Passed(__FILE__, __LINE__, "getBuddyList", "buddyList", completion));
        },
        Refusal(__FILE__, __LINE__, "getBuddyList completion:", completion));
}

void MobilePlatform::addBuddyFromContacts(Completion completion)
{
    Forward(Check::kApiValidated, "addBuddyFromContacts", &CVManager::addBuddyOnContacts, std::move(completion));
}

void MobilePlatform::getChannelBuddyList_completion(const Text& channelCode, ChannelBuddiesCompletion completion)
{
    Write(__FILE__, __LINE__, "getChannelBuddyList:" + Describe(channelCode));
    Completion refused = Refusal(__FILE__, __LINE__, "getChannelBuddyList completion:", completion);
    const Text channel = FacebookChannel();
    if (!channel)
        return Later(
            Built(CVResult::kNotSupported, "This API funtion(getChannelBuddyList:completion:) is not supported"),
            std::move(refused));
    Checked(
        Check::kSession, nullptr,
        [channel, completion] {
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

void MobilePlatform::getChannelBuddyList(DictionaryCompletion completion)
{
    Write(__FILE__, __LINE__, "getChannelBuddyList");
    Checked(
        Check::kApiValidated, "getChannelBuddyList",
        [completion] {
            Manager().getChannelBuddyList(Passed(__FILE__, __LINE__, "getChannelBuddyList", "buddyInfo", completion));
        },
        Refusal(__FILE__, __LINE__, "getChannelBuddyList completion:", completion));
}

void MobilePlatform::addBuddyFromChannel_completion(const Text& channelCode, Completion completion)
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

void MobilePlatform::addBuddyFromChannel(Completion completion)
{
    Write(__FILE__, __LINE__, "addBuddyFromChannel");
    Completion refused = Refusal(__FILE__, __LINE__, "addBuddyFromChannel completion:", completion);
    const Text channel = FacebookChannel();
    if (!channel)
        return Later(Built(CVResult::kNotSupported, "This API funtion(addBuddyFromChannel:) is not supported"),
                     std::move(refused));
    Checked(
        Check::kSession, nullptr,
        [channel, completion] {
            Manager().addBuddyOnChannel_completion(channel,
                                                   Answer(__FILE__, __LINE__, "addBuddyFromChannel", completion));
        },
        std::move(refused));
}

void MobilePlatform::execute_parameters_extra_channelCode_completion(int32_t type, const Json::Value& parameters,
                                                                     const Json::Value& extra, const Text& channelCode,
                                                                     ErrorCompletion completion)
{
    Write(__FILE__, __LINE__,
          "execute:" + std::to_string(type) + " parameters:" + Describe(parameters) + " extra:" + Describe(extra) +
              " channelCode:" + Describe(channelCode));
    Checked(
        Check::kApiValidated, "execute",
        [type, parameters, extra, channelCode, completion] {
            Manager().execute_parameters_extra_channelCode_completion(
                type, parameters, extra, channelCode, Passed(__FILE__, __LINE__, "execute", "error", completion));
        },
        [completion](const ResultPtr& refused) {
            Write(__FILE__, __LINE__, "execute completion:" + Describe(refused));
            if (completion)
                completion(refused, CVManager::ErrorValue(refused));
        });
}

void MobilePlatform::execute_parameters_extraInfos_channelCode_completion(int32_t type, const Json::Value& parameters,
                                                                          const Json::Value& extraInfos,
                                                                          const Text& channelCode,
                                                                          ValueCompletion completion)
{
    Write(__FILE__, __LINE__,
          "execute:" + std::to_string(type) + " parameters:" + Describe(parameters) +
              " extraInfos:" + Describe(extraInfos) + " channelCode:" + Describe(channelCode));
    Checked(
        Check::kApiValidated, "execute",
        [type, parameters, extraInfos, channelCode, completion] {
            Manager().execute_parameters_extraInfos_channelCode_completion(
                type, parameters, extraInfos, channelCode,
                Passed(__FILE__, __LINE__, "execute", "responseData", completion));
        },
        Refusal(__FILE__, __LINE__, "execute completion:", completion));
}

void MobilePlatform::sendMessage_message_object_completion(const Text& userKey, const Text& message,
                                                           const Json::Value& object, Completion completion)
{
    Write(__FILE__, __LINE__,
          "sendMessage:" + Describe(userKey) + " message:" + Describe(message) + " object:" + Describe(object));
    Checked(
        Check::kApiValidated, "sendTalk",
        [userKey, message, object, completion] {
            Manager().sendTalk_message_object_completion(userKey, message, object,
                                                         Answer(__FILE__, __LINE__, "sendMessage", completion));
        },
        Refusal(__FILE__, __LINE__, "sendMessage completion:", completion));
}

void MobilePlatform::getInviteList(EntriesCompletion completion)
{
    Write(__FILE__, __LINE__, "getInviteList");
    Checked(
        Check::kApiValidated, "getInviteList",
        [completion] {
            Manager().getInviteListFromPhoneBook(Passed(__FILE__, __LINE__, "getInviteList", "inviteList", completion));
        },
        Refusal(__FILE__, __LINE__, "getInviteList completion:", completion));
}

void MobilePlatform::getUserLinkedState(LinkedStateCompletion completion)
{
    Write(__FILE__, __LINE__, "getUserLinkedState");
    Checked(
        Check::kApiValidated, "getUserLinkedState",
        [completion] {
            Manager().getUserLinkedState(
                Passed(__FILE__, __LINE__, "getUserLinkedState", "userLinkedState", completion));
        },
        Refusal(__FILE__, __LINE__, "getUserLinkedState completion:", completion));
}

void MobilePlatform::setUser_completion(int32_t type, Completion completion)
{
    Write(__FILE__, __LINE__, "setUser:" + std::to_string(type));
    Checked(
        Check::kApiValidated, "setUser",
        [type, completion] { Manager().setUser_completion(type, Answer(__FILE__, __LINE__, "setUser", completion)); },
        Refusal(__FILE__, __LINE__, "setUser completion:", completion));
}
