#pragma once
// The public interface's users, buddies, channel actions and account links.
// Class operations only. Main thread.

#include "sdk/core/MobilePlatformCalls.h"

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

class MobilePlatformCommunity : MobilePlatformCalls {
  public:
    using UserCompletion = MobilePlatform::UserCompletion;
    using UserListCompletion = MobilePlatform::UserListCompletion;
    using ChannelUserCompletion = MobilePlatform::ChannelUserCompletion;
    using ChannelUserListCompletion = MobilePlatform::ChannelUserListCompletion;
    using DictionaryCompletion = MobilePlatform::DictionaryCompletion;
    using BuddyListCompletion = MobilePlatform::BuddyListCompletion;
    using ChannelBuddiesCompletion = MobilePlatform::ChannelBuddiesCompletion;
    using ErrorCompletion = MobilePlatform::ErrorCompletion;
    using ValueCompletion = MobilePlatform::ValueCompletion;
    using EntriesCompletion = MobilePlatform::EntriesCompletion;
    using LinkedStateCompletion = MobilePlatform::LinkedStateCompletion;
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

  private:
    // The configured sign-in channel, as written, when it is Facebook in any letter case.
    static Text FacebookChannel();
    // getUserList's check and answer.
    static void SearchUsers(int32_t type, const std::vector<std::string>& values, UserListCompletion completion);
    // The lookups that take only a completion, checked and logged under their API name, whose
    // answer logs the value under `label`.
    template <typename Value>
    static void Fetch(const char* apiName, const char* label,
                      void (CVManager::*operation)(std::function<void(const ResultPtr&, Value)>),
                      std::function<void(const ResultPtr&, Value)> completion);
};
