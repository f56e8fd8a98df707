#pragma once
// The client of the publisher's community services: the profile service ("profile_url"),
// the community service ("community_url") and the talk service ("talk_url"). Values that
// identify people and every body travel as enciphered hex text under the security key
// and vector; until those are set (or when either holds fewer than 16 bytes) an
// operation that must encipher sends nothing and completes on a later turn with 65538
// "No security" (result completions) or 65537 (integer-coded completions). The session
// cookie "PublicToken" reaches the services from the shared cookie store. Completions run
// once per call on the main thread; results have the domain "REVAVURI_ZAZ". A pending
// request keeps the client alive. Main thread; the channel-user lookup blocks its calling
// thread. Set-up, profiles and buddy lists are its own; merged buddy lists and channel
// adds, address-book contacts, and talk messages go to the parts it owns.

#include "sdk/community/CVChannelUser.h"
#include "sdk/community/CVUser.h"
#include "sdk/core/net/CVRequest.h"
#include "sdk/core/net/CVURLConnection.h"

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class CVBuddyList;
class CVCommunityContacts;
class CVCommunityMergedBuddies;
class CVCommunityTalk;
class CVResult;

namespace port {
class AddressBook;
struct AddressBookPerson;
} // namespace port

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

    using ResultCompletion = std::function<void(const ResultPtr& result)>;
    using KeyList = std::vector<std::string>;
    // The merged buddy list (null on a failure and for a player without buddies).
    using BuddyListCompletion = std::function<void(const ResultPtr& result, const std::shared_ptr<CVBuddyList>& list)>;
    // Buddies of the own platform, or friends on an outside channel.
    using PeopleList = std::variant<CVUserList, CVChannelUserList>;
    using ChannelBuddiesCompletion = std::function<void(
        const ResultPtr& result, const std::optional<PeopleList>& played, const std::optional<PeopleList>& unplayed)>;
    using KeysResultCompletion = std::function<void(const ResultPtr& result, const std::optional<KeyList>& keys)>;
    // A platform key to the phone number it was found by.
    using Contacts = std::map<std::string, std::string>;
    // Whether access was granted, and the contact entries (null unless granted): a list of
    // {"name", "phoneNumber", "iphone"} texts.
    using PhoneBookCompletion = std::function<void(bool granted, const Json::Value& entries)>;
    using InviteCompletion = std::function<void(const ResultPtr& result, const Json::Value& entries)>;
    using TalkGroupCompletion = std::function<void(const ResultPtr& result, const Text& groupSeq)>;
    // The result of a dialog, and the parameters it returned (null otherwise).
    using ExecuteInfoCompletion = std::function<void(const ResultPtr& result, const Json::Value& extraInfos)>;

    CVCommunity();
    ~CVCommunity();

    static constexpr const char* kVersion = "1.0.5_r3";
    // A connection failure of an integer-coded call.
    static constexpr int32_t kConnectionFailed = -1;
    // Platform keys looked up in one channel-user request at most.
    static constexpr size_t kChannelLookupChunk = 100;
    // Phone numbers in one profile look-up at most.
    static constexpr size_t kPhoneBatchSize = 100;
    // The content type of a talk message.
    static constexpr int kTalkContentType = 3;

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

    // The player's buddies split into those who play this game ("isAppUser" "1") and the
    // others ("0"), blocked ones left out: play list, blocked list, then the full list.
    void getBuddies(BuddyListCompletion completion);
    void getBlockBuddiesOnGetBuddy_completion(const KeyList& playKeys, BuddyListCompletion completion);
    void getAllBuddies_blockBuddyList_completion(const KeyList& playKeys, const KeyList& blockedKeys,
                                                 BuddyListCompletion completion);
    // Friends on a channel split by whether they play: the merged buddy list for "0"
    // ("corvane", "corvanes"), the Facebook friends with their platform keys for "1".
    void getChannelBuddyList_completion(const Text& channel, ChannelBuddiesCompletion completion);
    // Adds as buddies everyone the player knows on the channel (the address book for the
    // own platform) who has a platform account and is not a buddy, deleted or blocked.
    void addBuddyOnChannel_completion(const Text& channel, ResultCompletion completion);
    // The steps of the add, each appending to the exclusion list it is given.
    void getDeletedBuddies_channelCode_completion(const KeyList& exclusion, const Text& channelCode,
                                                  ResultCompletion completion);
    void getBlockBuddies_completion(const KeyList& exclusion, ResultCompletion completion);
    void getBlockChannelBuddies_channelCode_completion(const KeyList& exclusion, const Text& channelCode,
                                                       ResultCompletion completion);
    // The platform keys of the player's channel friends, the excluded ones left out.
    void checkingIsInSavedChannel_channelCode_completion(const KeyList& exclusion, const Text& channelCode,
                                                         KeysResultCompletion completion);
    // The address-book import's add step: adds the found keys, records them in the saved
    // contacts, then looks up the next batch.
    void addBuddyByCnList_allBuddies_completion(const Contacts& found, const KeyList& exclusion,
                                                ResultCompletion completion);

    // Imports the address book: every contact's platform user who is not a buddy, deleted
    // or blocked becomes a buddy and is remembered with the number it was found by. One
    // import at a time; another one started meanwhile fails at once with 65537.
    void addBuddyOnContacts(ResultCompletion completion);
    // The address book's contacts whose numbers match no saved number of a buddy who
    // plays this game.
    void getInviteListFromPhoneBook(InviteCompletion completion);
    // The saved contacts themselves, loaded first when absent.
    std::shared_ptr<Contacts> getBuddiesPhoneNumber();
    // Each saved platform key to the reversed tail of its number.
    Contacts getBuddiesPhoneNumberAfterReverse();
    // Replaces the saved contacts with those of the save file "contacts".
    void getSavedContacts();
    // Forgets every saved contact whose key is not in the list.
    void checkingIsInSavedContacts(const KeyList& keys);
    void readAddressBook_completion(const KeyList& exclusion, ResultCompletion completion);
    void sendProfilesForNumbers_completion(const KeyList& exclusion, ResultCompletion completion);
    // Reads the address book: the completion runs at once on the calling thread, or on
    // the address book's thread when it answers an access request.
    static void readPhoneBook(PhoneBookCompletion completion);
    static Json::Value fetchPeopleInAddressBook(const port::AddressBook& book);
    // The person's entry; null without a mobile or iPhone number.
    static Json::Value getContactDataFrom(const port::AddressBookPerson& person);
    static std::string reversedStringFromString(const std::string& text);
    // False only when the address book's authorisation is restricted or denied.
    static bool isAccessAddressBook();

    // Sends a talk message (content type 3) to one buddy through a new talk group.
    void sendTalk_message_object_completion(const Text& userKey, const Text& message, const Json::Value& object,
                                            ResultCompletion completion);
    void makeTalkGroup_completion(const Text& userKey, TalkGroupCompletion completion);
    // Of the object only "serviceCode" is sent.
    void sendMessage_groupSeq_contentType_object_completion(const Text& content, const Text& groupSeq, int contentType,
                                                            const Json::Value& object, ResultCompletion completion);
    // Tells the community service the game is activated (true) or deactivated: 0 when a
    // reply arrived, whatever it holds, else the platform's error code.
    void setActivate_completion(bool activate, CodeCompletion completion);
    // Hands a dialog request to the channel access of the channel, after the Facebook
    // session check when the channel is named "facebook".
    void execute_parameters_extra_channelCode_completion(int type, const Json::Value& parameters,
                                                         const Json::Value& extra, const Text& channel,
                                                         ResultCompletion completion);
    void execute_parameters_extraInfos_channelCode_completion(int type, const Json::Value& parameters,
                                                              const Json::Value& extra, const Text& channel,
                                                              ExecuteInfoCompletion completion);

  private:
    friend class CVCommunityContacts;
    friend class CVCommunityMergedBuddies;
    friend class CVCommunityTalk;

    using Body = std::optional<std::vector<uint8_t>>;

    // A part of this client that keeps the whole client alive while it is held.
    template <typename Part> std::shared_ptr<Part> KeptAlive(Part* part)
    {
        return std::shared_ptr<Part>(shared_from_this(), part);
    }

    // The channel code of a channel name ("corvane" "0", "facebook" "1", "kakao" "2",
    // "qihoo360" "360"); anything else unchanged.
    static Text ChannelCode(const Text& channel);
    // Whether the channel is "facebook" by name while no Facebook session is open.
    static bool FacebookClosed(const Text& channel);
    static bool IsListed(const KeyList& keys, const Text& key);

    std::string Address(const char* service, const char* version, const std::string& path) const;
    void Send(const std::string& url, const char* method, const CVRequest::Pairs& params, const Text& contentType,
              CVURLConnection::Event handler, float timeOut = CVRequest::kDefaultTimeOut);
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
    std::unique_ptr<CVCommunityContacts> m_contacts;
    std::unique_ptr<CVCommunityMergedBuddies> m_mergedBuddies;
    std::unique_ptr<CVCommunityTalk> m_talk;
};
