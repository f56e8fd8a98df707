#pragma once
// The public interface's start-up, sign-in, account and token operations and the getters.
// Class operations only. Main thread.

#include "sdk/core/MobilePlatformCalls.h"

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

class MobilePlatformAccount : MobilePlatformCalls {
  public:
    using TextCompletion = MobilePlatform::TextCompletion;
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

  private:
    static void Start(const std::string& configurationName, const Text& pushRegistrationId, Completion completion);
    // The sign-in family's answer: the result and the user key go on, the rest is logged.
    static CVManager::SignInCompletion SignedIn(const char* file, int line, const std::string& name,
                                                TextCompletion completion);
    // The sign-in entries that take only a completion, checked under their name.
    static void SignInBy(const char* name, void (CVManager::*operation)(CVManager::SignInCompletion),
                         TextCompletion completion);
};
