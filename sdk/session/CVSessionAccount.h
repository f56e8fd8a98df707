#pragma once
// The dispatcher's account operations and support entry points: the account screens,
// the other devices of the account, the game access, account linking and the linked
// state, through the sign-in engine and the community client.

#include "sdk/session/CVManager.h"

class CVSessionAccount {
  public:
    using Text = CVManager::Text;
    using ResultPtr = CVManager::ResultPtr;
    using Completion = CVManager::Completion;
    using CountCompletion = CVManager::CountCompletion;
    using AccessCompletion = CVManager::AccessCompletion;
    using LinkedStateCompletion = CVManager::LinkedStateCompletion;

    CVSessionAccount(CVManager& manager, CVSessionState& state);

    void disconnectFromChannel_completionHandler(const Text& channelCode, Completion completion);
    void withDraw(Completion completion);
    void modifyId(Completion completion);
    void modifyPassword(Completion completion);
    void modifyPhoneNumber(Completion completion);
    void setNickname(Completion completion);
    void setProfile_completion(const Json::Value& profile, Completion completion);
    void showPolicy();
    void showStipulation();
    void getDeviceCountConnectedThisAccount(CountCompletion completion);
    void disconnectOtherDevice(Completion completion);
    void access(AccessCompletion completion);
    void setUser_completion(int32_t type, Completion completion);
    void getUserLinkedState(LinkedStateCompletion completion);
    Text getEmail() const;
    Text getPhoneNumber() const;
    void getModifyUser(Completion completion);
    void showConsult_completion(const std::string& configurationName, Completion completion);
    void showReview_completion(const std::string& configurationName, Completion completion);

  private:
    CVManager& m_manager;
    CVSessionState& m_state;
};
