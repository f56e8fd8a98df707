#pragma once
// The client of the publisher's community services: the profile service ("profile_url")
// and the community service ("community_url"). Values that identify people and every body
// travel as enciphered hex text under the security key and vector; until those are set
// (or when either holds fewer than 16 bytes) an operation that must encipher sends
// nothing and completes on a later turn with 65538 "No security" (result completions) or
// 65537 (integer-coded completions). The session cookie "PublicToken" reaches the
// services from the shared cookie store. Completions run once per call on the main
// thread; results have the domain "REVAVURI_ZAZ". A pending request keeps the client
// alive. Main thread; the channel-user lookup blocks its calling thread.

#include "sdk/community/CVChannelUser.h"
#include "sdk/community/CVUser.h"
#include "sdk/core/CVRequest.h"
#include "sdk/core/CVURLConnection.h"

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CVResult;

class CVCommunity : public std::enable_shared_from_this<CVCommunity> {
  public:
    using Text = std::optional<std::string>;
    using ResultPtr = std::shared_ptr<CVResult>;

    using ConfigCompletion = std::function<void(const ResultPtr& result, const std::shared_ptr<CVCommunity>& client)>;
    // The result, a second argument that is always null, and the player's nickname.
    using AccessCompletion =
        std::function<void(const ResultPtr& result, const Json::Value& unused, const Text& nickname)>;
    using UsersCompletion = std::function<void(const ResultPtr& result, const std::optional<CVUserList>& users)>;
    // The result, the service's flag, its code (0 on success, -1 without one), "msg" and
    // "error".
    using SetProfileCompletion = std::function<void(const ResultPtr& result, bool updated, int32_t code,
                                                    const Text& message, const Text& error)>;
    using ChannelUsersCompletion =
        std::function<void(const ResultPtr& result, const std::optional<CVChannelUserList>& users)>;
    using ChannelUserCompletion =
        std::function<void(const ResultPtr& result, const std::shared_ptr<CVChannelUser>& user)>;

    // Integer-coded completions: 0 success (the payload is set), -1 a failed connection,
    // any other value the service's "code" or 65537 for a reply with neither.
    using KeysCompletion = std::function<void(int32_t code, const std::optional<std::vector<std::string>>& keys)>;
    using BuddiesCompletion = std::function<void(int32_t code, const std::optional<CVUserList>& buddies)>;
    using CountCompletion = std::function<void(int32_t code, int32_t count)>;
    // The sequence number as the service sends it (null when the code is not 0).
    using SequenceCompletion = std::function<void(int32_t code, const Json::Value& sequence)>;
    using FlagCompletion = std::function<void(int32_t code, bool result)>;
    using ObjectCompletion = std::function<void(int32_t code, const Json::Value& reply)>;
    using CodeCompletion = std::function<void(int32_t code)>;

    static constexpr const char* kVersion = "1.0.5_r3";
    // A connection failure of an integer-coded call.
    static constexpr int32_t kConnectionFailed = -1;

    static std::string getVersion();
    // One shared client, made with init on first use.
    static std::shared_ptr<CVCommunity> sharedInstance();
    // A client with every field absent.
    static std::shared_ptr<CVCommunity> init();
    // True when the table holds "profile_url" and "community_url".
    static bool checkingConfig(const Json::Value& table);
    // Null when the table fails checkingConfig or the game code is absent or empty.
    static std::shared_ptr<CVCommunity> initWithDictionary_gameCode(const Json::Value& table, const Text& gameCode);
    // Sets a client up from a configuration list of the bundle ("gamecode") and its
    // remote configuration. The key and vector are the caller's to set.
    static void initWithConfig_completion(const Text& fileName, ConfigCompletion completion);

    void setCryptoOption_initVector(const Text& cryptoKey, const Text& cryptoInitVector);
    const Text& getCryptoKey() const { return m_cryptoKey; }
    const Text& getCryptoInitVector() const { return m_cryptoInitVector; }

    // Tells the profile service the player accesses this game: always "Success" with the
    // reply's non-empty "nickname" unless the connection fails.
    void reqAccess(AccessCompletion completion);

    // Profiles by platform keys, phone numbers, e-mail addresses or PIN ids (the last
    // three joined with "," by the caller), users in the reply's order.
    void getProfiles_completion(const std::vector<std::string>& userKeys, UsersCompletion completion);
    void getProfilesForPhoneNumbers_completion(const Text& phoneNumbers, UsersCompletion completion);
    void getProfilesForEmail_completion(const Text& emails, UsersCompletion completion);
    void getProfilesForPinId_completion(const Text& pinIds, UsersCompletion completion);
    // Updates the player's profile with the fields (text values; others as JSON text).
    void setProfile_completion(const Json::Value& fields, SetProfileCompletion completion);
    // The platform users behind channel accounts; completes before it returns.
    void getChannelUserList_userKeyList_completion(const Text& channel, const std::vector<std::string>& channelUserKeys,
                                                   ChannelUsersCompletion completion);
    // The channel users of a plain {"users": [...]} reply; absent without a non-empty list.
    std::optional<CVChannelUserList> makeChannelUserList(const std::optional<std::vector<uint8_t>>& reply) const;
    // The signed-in player's own account on a channel, through the channel access.
    void getChannelUser_channelCode_completion(const Text& userKey, const Text& channel,
                                               ChannelUserCompletion completion);

    // The platform keys of the buddies who play this game.
    void getPlayBuddyList(KeysCompletion completion);
    void getBuddyList(BuddiesCompletion completion);
    void getBlockBuddyList(BuddiesCompletion completion);
    void getDeletedBuddyList(BuddiesCompletion completion);
    void getBuddyCount(CountCompletion completion);
    // Adds a buddy (a key text) or several (a list of keys).
    void addBuddy_completion(const Json::Value& userKeys, SequenceCompletion completion);
    void addBuddyByCnList_completion(const std::vector<std::string>& userKeys, CodeCompletion completion);
    void deleteBuddy_completion(const std::string& userKey, FlagCompletion completion);
    void addBlockBuddy_completion(const std::string& userKey, SequenceCompletion completion);
    void deleteBlockBuddy_completion(const std::string& userKey, FlagCompletion completion);
    // The buddies' games for a service code (none when absent or empty): the deciphered
    // reply as it is, null when it cannot be read.
    void getPlayGamesOfBuddy_completion(const Text& serviceCode, ObjectCompletion completion);

  private:
    using Body = std::optional<std::vector<uint8_t>>;

    // The channel code of a channel name ("corvane" "0", "facebook" "1", "kakao" "2",
    // "qihoo360" "360"); anything else unchanged.
    static Text ChannelCode(const Text& channel);

    std::string Address(const char* service, const char* version, const std::string& path) const;
    void Send(const std::string& url, const char* method, const CVRequest::Pairs& params, const Text& contentType,
              CVURLConnection::Event handler);
    bool HasSecurity() const;
    // Logs that the operation sends nothing without the key; true then.
    bool LacksSecurity(const char* operation) const;
    // The text's UTF-8 bytes enciphered, as upper-case hex.
    Text Encipher(const std::string& text) const;
    // An enciphered JSON reply; null when it does not decipher or parse.
    Json::Value Decipher(const std::string& hex) const;
    Json::Value Decipher(const Body& body) const;

    void LookUpProfiles(const char* operation, const char* queryName, const std::string& values,
                        const char* unknownMessage, bool emptyIsNoData, UsersCompletion completion);
    void GetBuddies(const char* operation, const char* path, BuddiesCompletion completion);
    void AddToList(const char* operation, const char* path, const Json::Value& body, const char* replyKey,
                   bool logRefusal, SequenceCompletion completion);
    void DeleteFromList(const char* operation, const std::string& userKey, const char* pathSuffix,
                        FlagCompletion completion);

    Text m_gameCode;
    Json::Value m_urlDictionary;
    Text m_cryptoKey;
    Text m_cryptoInitVector;
};
