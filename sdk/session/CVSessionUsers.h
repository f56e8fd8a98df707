#pragma once
// The dispatcher's user queries: the signed-in player, user searches, channel users, the
// invite list and talk messages, each writing its account event after a success.

#include "sdk/session/CVManager.h"

class CVSessionUsers {
  public:
    using ResultPtr = CVManager::ResultPtr;
    using Text = CVManager::Text;
    using Completion = CVManager::Completion;
    using KakaoDictionaryCompletion = CVManager::KakaoDictionaryCompletion;
    using UserCompletion = CVManager::UserCompletion;
    using UserListCompletion = CVManager::UserListCompletion;
    using ChannelUserCompletion = CVManager::ChannelUserCompletion;
    using ChannelUserListCompletion = CVManager::ChannelUserListCompletion;
    using EntriesCompletion = CVManager::EntriesCompletion;

    CVSessionUsers(CVManager& manager, CVSessionState& state);

    void getUser(UserCompletion completion);
    void getCorvaneUser(UserCompletion completion);
    void getUserList_params_completion(int32_t type, const std::vector<std::string>& values,
                                       UserListCompletion completion);
    void getChannelUserList_channelUserKeyList_completion(const Text& channelCode,
                                                          const std::vector<std::string>& channelUserKeys,
                                                          ChannelUserListCompletion completion);
    void getChannelUser_channelCode_completion(const Text& channelUserKey, const Text& channelCode,
                                               ChannelUserCompletion completion);
    void getChannelUser(KakaoDictionaryCompletion completion);
    void getInviteListFromPhoneBook(EntriesCompletion completion);
    void sendTalk_message_object_completion(const Text& userKey, const Text& message, const Json::Value& object,
                                            Completion completion);

  private:
    // The player's own profile: (R, the first user with a key, or none); a success
    // without users answers 65538 "No result, user information" to `completion`.
    void FetchOwnProfile(const std::shared_ptr<CVCommunity>& community, const UserCompletion& completion);
    void FetchUser(bool facebookBranch, UserCompletion completion);
    void AnswerOwnChannelUser(const ResultPtr& result, const std::shared_ptr<CVUser>& user,
                              const ChannelUserCompletion& completion);

    CVManager& m_manager;
    CVSessionState& m_state;
};
