#pragma once
// The account event log: one game-log record per account event (sign-up, sign-in,
// sign-out, user and buddy queries, messages, story posts, the game's start), each with
// its fixed log and detail ids, in the common record envelope, sent to the remote
// configuration's "game_log_url" without waiting for the outcome. Channel codes: "001"
// the publisher's accounts, "002" Facebook, "003" Kakao. Main thread.

#include <json/value.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CorvaneLog {
  public:
    using Text = std::optional<std::string>;

    static constexpr const char* kPublisherChannel = "001";
    static constexpr const char* kFacebookChannel = "002";
    static constexpr const char* kKakaoChannel = "003";

    // The address is the list's "game_log_url" (absent when it has none); the user key
    // starts as the empty text.
    static std::shared_ptr<CorvaneLog> initWithDictionary_gameCode(const Json::Value& commonCs, const Text& gameCode);

    // The complete record: the envelope around the own fields plus "Now" (unless given),
    // "GameCode", "TID" and "DeviceLocale".
    Json::Value makeGameLog_detailId_logDes(int32_t logId, int32_t detailId, const Json::Value& logDes) const;

    void signIn(const std::string& channelCode);
    void signOut();
    void unregister();
    void signUp();
    void getUserLinkedState_isMobileNumber_isEmailId_isFacebookId(int32_t buddyCount, bool isMobileNumber,
                                                                  bool isEmailId, bool isFacebookId);
    void setUser(int32_t type);
    void persistedSignIn(const std::string& channelCode);
    void gameStart(const std::string& channelCode);
    void getUser(const std::string& channelCode);
    void access();
    void setNickname();
    void getUserList(int32_t type);
    void getBuddyList_unplayedBuddyCount_channelCode(int32_t playedCount, int32_t unplayedCount,
                                                     const std::string& channelCode);
    // No "ReceiverId" without receivers; "ExecuteUri" is "" without an address.
    void sendMessage_executeUri_channelCode(const Text& receivers, const Text& executeUri,
                                            const std::string& channelCode);
    void postStory(const std::string& channelCode);
    void addBuddy(int32_t type);
    void getInviteList(int32_t count);

    const Text& gameLogUrl() const { return m_gameLogUrl; }
    void setGameLogUrl(const Text& value) { m_gameLogUrl = value; }
    const Text& gameCode() const { return m_gameCode; }
    void setGameCode(const Text& value) { m_gameCode = value; }
    const Text& userKey() const { return m_userKey; }
    void setUserKey(const Text& value) { m_userKey = value; }

  private:
    CorvaneLog() = default;

    static Json::Value DeviceFields();
    static Json::Value ChannelFields(Json::Value fields, const std::string& channelCode);
    void Send(int32_t logId, int32_t detailId, const Json::Value& logDes) const;

    Text m_gameLogUrl;
    Text m_gameCode;
    Text m_userKey{""};
};
