#pragma once
// The SDK's bridge to the Kakao client package for a game whose accounts are Kakao's:
// sign-in (interactive or from a still valid authorisation), the Kakao user and friends,
// link messages, story posts and unregistering. It keeps the package's tokens, client id
// and user id, and hands the package's dictionaries and errors on unchanged. The package
// answers on its own thread; every answer moves to the main thread before a field is
// written or a completion runs. Main thread.

#include "port/clients/KakaoClient.h"

#include <json/value.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CVKakaoAdapter : public std::enable_shared_from_this<CVKakaoAdapter> {
  public:
    using Text = std::optional<std::string>;
    using Error = port::KakaoClient::Error;
    using ErrorCompletion = std::function<void(const Error& error)>;
    using FlagCompletion = std::function<void(bool flag)>;
    // The error, if any, and the package's dictionary (null on an error).
    using DictionaryCompletion = std::function<void(const Error& error, const Json::Value& dictionary)>;
    using SuccessDictionaryCompletion = std::function<void(bool success, const Json::Value& dictionary)>;
    using SuccessErrorCompletion = std::function<void(bool success, const Error& error)>;

    static constexpr const char* kVersion = "1.0.2_r1";

    // Every field absent, the flag clear.
    static std::shared_ptr<CVKakaoAdapter> init();
    static std::string getVersion() { return kVersion; }

    // Completes before returning when the package is already authenticated, else on the
    // main thread once the interactive registration has ended.
    void internal_signIn(ErrorCompletion completion);
    // Completes before returning: true, with the authorisation copied, when the package
    // holds a valid one.
    void internal_persistedSignIn(FlagCompletion completion);
    void internal_signOut(ErrorCompletion completion);
    void internal_getUser(DictionaryCompletion completion);
    // Keeps "friends_info" and "app_friends_info" of a successful load.
    void internal_getBuddyList(DictionaryCompletion completion);
    // Type 0 sends a link message, 1 posts a story, 2 unregisters; any other type does
    // nothing and never completes.
    void internal_execute_parameters_metaInfo_completion(int type, const Json::Value& parameters,
                                                         const Json::Value& metaInfo, ErrorCompletion completion);

    // The same as flags; these call nothing without a completion.
    void signIn(FlagCompletion completion);
    // Like internal_persistedSignIn, but completes on a later main-loop turn.
    void persistedSignIn(FlagCompletion completion);
    void signOut(FlagCompletion completion);
    void getUser(SuccessDictionaryCompletion completion);
    void getBuddyList(SuccessDictionaryCompletion completion);
    void execute_parameters_metaInfo_completion(int type, const Json::Value& parameters, const Json::Value& metaInfo,
                                                SuccessErrorCompletion completion);

    // The steps the operations above are made of.
    void authenticate(ErrorCompletion completion);
    void localUser(DictionaryCompletion completion);
    // "receiverId" and "messageType" ("message", "linkMessage" or
    // "linkMessageExecuteUrl") choose the request; without them no request is built and
    // the package's error is passed on.
    void sendMessage_metaInfo_completion(const Json::Value& parameters, const Json::Value& metaInfo,
                                         ErrorCompletion completion);
    // Shows the story view with "image" and "message"; closes it once it has answered.
    void shareSns_completion(const Json::Value& parameters, ErrorCompletion completion);
    void unRegister(ErrorCompletion completion);

    const Json::Value& friends() const { return m_friends; }
    const Json::Value& appFriends() const { return m_appFriends; }
    bool bProgressLogin() const { return m_bProgressLogin; }
    const Text& userId() const { return m_userId; }
    void setUserId(const Text& value) { m_userId = value; }
    const Text& accessToken() const { return m_accessToken; }
    void setAccessToken(const Text& value) { m_accessToken = value; }
    const Text& refreshToken() const { return m_refreshToken; }
    void setRefreshToken(const Text& value) { m_refreshToken = value; }
    const Text& clientId() const { return m_clientId; }
    void setClientId(const Text& value) { m_clientId = value; }

  private:
    CVKakaoAdapter() = default;

    void CopyAuthorization();
    void OnRegistrationEnded(const Error& error, const ErrorCompletion& completion);
    void KeepUserId(const Json::Value& user);

    Json::Value m_friends;
    Json::Value m_appFriends;
    bool m_bProgressLogin = false;
    Text m_userId;
    Text m_accessToken;
    Text m_refreshToken;
    Text m_clientId;
};
