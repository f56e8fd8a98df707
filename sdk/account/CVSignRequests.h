#pragma once
// The sign-in engine's account and device requests to the account service
// ("profile_url"): linking a publisher-wide id, a phone number or a Facebook id, cutting
// the Facebook link, counting and cutting off the account's devices, the buddies' last
// sign-ins, and reading the account's e-mail id and phone number anew. Owned by its
// engine, whose pending requests keep it alive. Main thread.

#include "sdk/account/CVSign.h"

#include <json/value.h>

#include <functional>
#include <string>

class CVSignRequests {
  public:
    using Text = CVSign::Text;
    using ResultPtr = CVSign::ResultPtr;
    using ResultCompletion = CVSign::ResultCompletion;

    explicit CVSignRequests(CVSign& sign) : m_sign(sign) {}

    void setUser_completion(int type, ResultCompletion completion);
    void setUserFacebookId_completion(const std::string& facebookId,
                                      std::function<void(int code, const Text& message)> completion);
    void disconnectFromChannel_completionHandler(const Text& channel, ResultCompletion completion);
    void getDeviceCountConnectedThisAccount(std::function<void(int code, int count)> completion);
    void disconnectOtherDevice(std::function<void(int code, bool done)> completion);
    void getLastLoginOfBuddy_completion(const std::string& userNumbers,
                                        std::function<void(int code, const Json::Value& reply)> completion);
    void getModifyUser(ResultCompletion completion);
    Text getEmail() const;
    Text getPhoneNumber() const;

  private:
    void LinkFacebookId(const ResultCompletion& completion);
    void ReceiveModifiedUser(const Text& body, int errorCode, const ResultCompletion& completion);

    CVSign& m_sign;
};
