/*
 * Talks to the profile and community services for one game and passes contacts, merged buddy lists
 * and talk on to three helpers it owns. A typical request checks the cipher key, enciphers its
 * values, builds the address from the loaded table and calls Send(); the callback then tests the
 * transport error, decodes the reply and completes. Callbacks keep the client alive through
 * shared_from_this(), so a shared_ptr must own it. The address table, the game code and the cipher
 * pair are shared by the requests and have to be set before them.
 */
#include "sdk/community/CVCommunity.h"

#include "port/app/MainThreadQueue.h"
#include "port/clients/FacebookClient.h"
#include "port/core/JsonText.h"
#include "port/core/PlatformLog.h"
#include "port/net/HttpClient.h"
#include "port/net/HttpRequest.h"
#include "sdk/community/CVChannelAccess.h"
#include "sdk/community/CVCommunityContacts.h"
#include "sdk/community/CVCommunityMergedBuddies.h"
#include "sdk/community/CVCommunityReply.h"
#include "sdk/community/CVCommunityShared.h"
#include "sdk/community/CVCommunityTalk.h"
#include "sdk/community/CVProfile.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/core/device/Crypto.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVResult.h"

#include <algorithm>
#include <json/json.h>

#include <utility>

namespace {

constexpr const char* kProfileService = "profile_url";
constexpr const char* kProfileVersion = "v2-2";
constexpr const char* kChannelUserVersion = "v2-1";
constexpr const char* kCommunityVersion = "v2-3";
constexpr const char* kFormContent = "application/x-www-form-urlencoded";
// AES works on blocks of 16 bytes. HasSecurity() takes this as the least length of both the key
// and the initialization vector, which is 32 hex digits each.
constexpr size_t kCipherBlockBytes = 16;
// A reply with neither the expected value nor "code", for integer-coded completions.
constexpr int32_t kUnknownReply = CVResult::kUnknown;

using Text = CVCommunity::Text;
using ResultPtr = CVCommunity::ResultPtr;
using Body = std::optional<std::vector<uint8_t>>;

using CVCommunityReply::Complete;
using CVCommunityReply::NetworkUnavailable;
using CVCommunityReply::NoSecurity;
using CVCommunityReply::Result;
using CVCommunityReply::Success;
using CVJson::Holds;
using CVJson::Member;
using CVJson::TextOf;

// The service's own code survives only inside the message, while the result carries the general
// request-failed code: 42 gives "Profile error code: 42".
ResultPtr ProfileError(int32_t code)
{
    return Result(CVResult::kRequestFailed, "Profile error code: " + std::to_string(code));
}

// Runs the task on a later main-loop turn.
void Later(std::function<void()> task)
{
    // Used for refusals found before anything is sent, so that the completion does not run inside
    // the call that asked for it.
    port::MainThreadQueue::Post(std::move(task));
}

// JSON true and false are taken directly; another value counts as true when its integer form is
// not 0, so 1 gives true and 0 gives false.
bool FlagOf(const Json::Value& value)
{
    return value.isBool() ? value.asBool() : Custom::intValue(value) != 0;
}

// The reply's bytes as text; empty when they are not UTF-8.
std::string BodyText(const Body& body)
{
    if (!body)
        return std::string();
    std::string text(body->begin(), body->end());
    // One invalid sequence discards the whole text, so the JSON parser is not handed a damaged
    // part of a reply.
    return Custom::isUTF8(text) ? text : std::string();
}

Json::Value PlainJson(const Body& body)
{
    // For replies that arrive in the clear; enciphered ones go through Decipher().
    return Custom::jsonObject(BodyText(body));
}

// The comma goes before each text but the first: "7" and "8" give "7,8", one text stays as it is,
// and an empty list gives empty text.
std::string Joined(const std::vector<std::string>& texts)
{
    std::string joined;
    for (size_t i = 0; i < texts.size(); ++i)
        joined += (i == 0 ? "" : ",") + texts[i];
    return joined;
}

// Texts as they are, anything else as compact JSON.
std::string JsonText(const Json::Value& value)
{
    // Compact JSON would put quotes around a text, and they would then be enciphered as part of
    // the value.
    if (value.isString())
        return value.asString();
    return port::JsonText::Compact(value);
}

void LogUnexpectedReply(const char* operation)
{
    port::PlatformLog::Write((std::string("CVCommunity : unexpected reply to ") + operation).c_str());
}

// The code of an integer-coded reply: 0 when it holds its value, else its "code", else
// the unknown-reply code (logged).
int32_t CodeOf(const Json::Value& reply, bool holdsValue, const char* operation)
{
    // The expected value is looked at first, so a reply that holds both it and a "code" counts as
    // a success.
    if (holdsValue)
        return CVResult::kSuccess;
    if (Holds(reply, "code"))
        return Custom::intValue(reply["code"]);
    LogUnexpectedReply(operation);
    return kUnknownReply;
}

// A profile entry ("cn" text) as a user; null for an entry to skip.
std::shared_ptr<CVUser> UserFromProfileEntry(const Json::Value& entry)
{
    // Only a missing "cn" skips the entry. An empty "cn" is accepted here, unlike in a buddy
    // entry.
    const Text key = CVJson::MemberText(entry, "cn");
    if (!key)
        return nullptr;
    auto profile = std::make_shared<CVProfile>();
    profile->setNickname(TextOf(entry["nickname"]));
    profile->setProfileImageUrl(TextOf(entry["profileImage"]));
    profile->setProfileThumbnailImageUrl(TextOf(entry["profileThumbnailImage"]));
    profile->setAboutMe(TextOf(entry["introduceText"]));
    profile->setPhoneNumber(TextOf(entry["mobileNumber"]));
    std::shared_ptr<CVUser> user = CVUser::init();
    user->setUserKey(key);
    user->setProfile(profile);
    return user;
}

// A buddy entry (non-empty "cn" text) as a user; null for an entry to skip.
std::shared_ptr<CVUser> UserFromBuddyEntry(const Json::Value& entry)
{
    const Text key = CVJson::MemberText(entry, "cn");
    if (!key || key->empty())
        return nullptr;
    auto profile = std::make_shared<CVProfile>();
    profile->setNickname(TextOf(entry["nickname"]));
    profile->setProfileImageUrl(TextOf(entry["profileImage"]));
    // A buddy entry names its thumbnail "thumbnailImage", where a profile entry has
    // "profileThumbnailImage". The phone number is not set from a buddy entry, so it keeps the
    // value a new CVProfile has.
    profile->setProfileThumbnailImageUrl(TextOf(entry["thumbnailImage"]));
    profile->setAboutMe(TextOf(entry["introduceText"]));
    std::shared_ptr<CVUser> user = CVUser::init();
    user->setUserKey(key);
    user->setProfile(profile);
    return user;
}

// Keeps the order of the entries and leaves out those for which `build` returns null, so the list
// can be shorter than the array or empty. Callers make sure first that `entries` is an array.
CVUserList UsersFrom(const Json::Value& entries, std::shared_ptr<CVUser> (*build)(const Json::Value&))
{
    CVUserList users;
    for (const Json::Value& entry : entries)
        if (std::shared_ptr<CVUser> user = build(entry))
            users.push_back(user);
    return users;
}

} // namespace

// The helpers are handed a reference to a client that is still being constructed, so their
// constructors cannot call shared_from_this() on it; no shared_ptr owns it yet.
CVCommunity::CVCommunity()
    : m_contacts(std::make_unique<CVCommunityContacts>(*this)),
      m_mergedBuddies(std::make_unique<CVCommunityMergedBuddies>(*this)),
      m_talk(std::make_unique<CVCommunityTalk>(*this))
{
}

// Defined here, where the three helper types are complete, because unique_ptr needs the full type
// to delete its object.
CVCommunity::~CVCommunity() = default;

std::string CVCommunity::getVersion()
{
    return kVersion;
}

// Created on the first call and kept for the life of the process. It comes from plain init(),
// which fills in neither the address table nor the game code; the two initWith methods make
// separate clients and do not configure this one.
std::shared_ptr<CVCommunity> CVCommunity::sharedInstance()
{
    static const std::shared_ptr<CVCommunity> shared = init();
    return shared;
}

std::shared_ptr<CVCommunity> CVCommunity::init()
{
    return std::make_shared<CVCommunity>();
}

bool CVCommunity::checkingConfig(const Json::Value& table)
{
    // The type is tested first because JsonCpp does not allow a lookup by name on an array, a
    // number or a text.
    return table.isObject() && !table[kProfileService].isNull() && !table[kCommunityService].isNull();
}

std::shared_ptr<CVCommunity> CVCommunity::initWithDictionary_gameCode(const Json::Value& table, const Text& gameCode)
{
    // Both inputs are checked before a client is made, so a caller gets either a client with its
    // table and game code or null.
    if (!checkingConfig(table) || !gameCode || gameCode->empty())
        return nullptr;
    std::shared_ptr<CVCommunity> client = init();
    client->m_gameCode = gameCode;
    client->m_urlDictionary = table;
    return client;
}

// Takes the game code from the named file, then asks getCommonCs for the address table under the
// same file name. A bad name or game code completes before this method returns; the remaining
// outcomes come from the table callback. The client is handed out only once its table has passed
// checkingConfig().
void CVCommunity::initWithConfig_completion(const Text& fileName, ConfigCompletion completion)
{
    if (!fileName || fileName->empty()) {
        Complete(completion, Result(CVResult::kInvalidArgument, "File name is empty"), nullptr);
        return;
    }
    std::shared_ptr<CVConfiguration> list = CVConfiguration::init();
    list->loadFromFile(fileName);
    const Text gameCode = list->gameCode();
    if (!gameCode || gameCode->empty()) {
        Complete(completion, Result(CVResult::kInvalidArgument, "GameCode in configuration file is empty"), nullptr);
        return;
    }
    std::shared_ptr<CVCommunity> client = init();
    client->m_gameCode = gameCode;
    // The callback carries the new client and its completion along. When the fetch or the check
    // fails, the half-configured client is dropped with the callback and the caller gets null.
    DIV2Controller::getCommonCs_completion(*fileName, [client, completion](bool success, const Json::Value& table) {
        if (!success) {
            Complete(completion, Result(CVResult::kRequestFailed, "Fail to get config"), nullptr);
        } else if (!checkingConfig(table)) {
            Complete(completion, Result(CVResult::kRequestFailed, "Fail to get sign url config, has no all urls"),
                     nullptr);
        } else {
            client->m_urlDictionary = table;
            Complete(completion, Success(), client);
        }
    });
}

// Keeps both hex texts as given. Their length is judged by HasSecurity() each time they are used,
// so a bad pair shows up as a refused request and not here.
void CVCommunity::setCryptoOption_initVector(const Text& cryptoKey, const Text& cryptoInitVector)
{
    m_cryptoKey = cryptoKey;
    m_cryptoInitVector = cryptoInitVector;
}

void CVCommunity::reqAccess(AccessCompletion completion)
{
    std::shared_ptr<CVCommunity> self = shared_from_this();
    Send(Address(kProfileService, kProfileVersion, "/access/" + m_gameCode.value_or("(null)")), "PUT", {}, std::nullopt,
         [self, completion](const Body& body, const Json::Value&, int errorCode) {
             if (errorCode != 0) {
                 Complete(completion, NetworkUnavailable(), Json::Value(), std::nullopt);
                 return;
             }
             // This reply is read as plain JSON. Once a reply has arrived the call counts as a
             // success, and one without a nickname gives an absent nickname.
             Text nickname = CVJson::MemberText(PlainJson(body), "nickname");
             // An empty nickname is turned into an absent one, so that the caller has a single
             // case to test.
             if (nickname && nickname->empty())
                 nickname.reset();
             Complete(completion, Success(), Json::Value(), nickname);
         });
}

void CVCommunity::getProfiles_completion(const std::vector<std::string>& userKeys, UsersCompletion completion)
{
    if (userKeys.empty()) {
        Complete(completion, Result(CVResult::kInvalidArgument, "No cn on list"), std::nullopt);
        return;
    }
    // The false means that an empty "profiles" array is a success with an empty list. "cn" is the
    // query name under which the service looks up the values.
    LookUpProfiles("getProfiles", "cn", Joined(userKeys), "Unknown", false, std::move(completion));
}

void CVCommunity::getProfilesForPhoneNumbers_completion(const Text& phoneNumbers, UsersCompletion completion)
{
    if (!phoneNumbers || phoneNumbers->empty()) {
        Complete(completion, Result(CVResult::kRequestFailed, "No phone list"), std::nullopt);
        return;
    }
    LookUpProfiles("getProfilesForPhoneNumbers", "mobileNumbers", *phoneNumbers, "UNKNOWN", false,
                   std::move(completion));
}

void CVCommunity::getProfilesForEmail_completion(const Text& emails, UsersCompletion completion)
{
    if (!emails || emails->empty()) {
        Complete(completion, Result(CVResult::kInvalidArgument, "No email"), std::nullopt);
        return;
    }
    LookUpProfiles("getProfilesForEmail", "userId", *emails, "Unknown", false, std::move(completion));
}

void CVCommunity::getProfilesForPinId_completion(const Text& pinIds, UsersCompletion completion)
{
    if (!pinIds || pinIds->empty()) {
        Complete(completion, Result(CVResult::kInvalidArgument, "No PinId list"), std::nullopt);
        return;
    }
    // The true makes an empty "profiles" array a failure with "No data"; the other three lookups
    // report it as a success with no users.
    LookUpProfiles("getProfilesForPinId", "displayCn", *pinIds, "Unknown", true, std::move(completion));
}

// A plain reply with "code" is the service's refusal; anything else is deciphered.
void CVCommunity::LookUpProfiles(const char* operation, const char* queryName, const std::string& values,
                                 const char* unknownMessage, bool emptyIsNoData, UsersCompletion completion)
{
    // Without a usable key there is nothing to send, so the refusal is posted for a later turn and
    // the method returns.
    if (LacksSecurity(operation)) {
        Later([completion] { Complete(completion, NoSecurity(), std::nullopt); });
        return;
    }
    // The joined list is enciphered as one text, commas included; the query name stays readable.
    // For the keys "7" and "8" the text enciphered is "7,8". The result is hex, so it needs no
    // escaping in the URL.
    const std::string query = std::string("/profiles?") + queryName + "=" + Encipher(values).value_or("");
    std::shared_ptr<CVCommunity> self = shared_from_this();
    // The callback keeps `operation` and `unknownMessage` as bare pointers until the reply comes,
    // so callers must pass string literals or other text that lives as long.
    Send(Address(kProfileService, kProfileVersion, query), "GET", {}, std::nullopt,
         [self, completion, operation, unknownMessage, emptyIsNoData](const Body& body, const Json::Value&,
                                                                      int errorCode) {
             if (errorCode != 0) {
                 Complete(completion, NetworkUnavailable(), std::nullopt);
                 return;
             }
             const std::string text = BodyText(body);
             const Json::Value plain = Custom::jsonObject(text);
             if (Holds(plain, "code")) {
                 Complete(completion, ProfileError(Custom::intValue(plain["code"])), std::nullopt);
                 return;
             }
             // Decipher() gives null for a text it cannot turn into JSON. Null holds neither
             // "profiles" nor "code", so such a reply is logged and ends with the caller's unknown
             // message.
             const Json::Value reply = self->Decipher(text);
             const Json::Value& profiles = Member(reply, "profiles");
             if (profiles.isArray()) {
                 if (profiles.empty() && emptyIsNoData)
                     Complete(completion, Result(CVResult::kRequestFailed, "No data"), std::nullopt);
                 else
                     Complete(completion, Success(), UsersFrom(profiles, UserFromProfileEntry));
             } else if (Holds(reply, "code")) {
                 Complete(completion, ProfileError(Custom::intValue(reply["code"])), std::nullopt);
             } else {
                 LogUnexpectedReply(operation);
                 Complete(completion, Result(CVResult::kUnknown, unknownMessage), std::nullopt);
             }
         });
}

void CVCommunity::setProfile_completion(const Json::Value& fields, SetProfileCompletion completion)
{
    if (LacksSecurity("setProfile")) {
        Later([completion] { Complete(completion, NoSecurity(), false, -1, std::nullopt, std::nullopt); });
        return;
    }
    CVRequest::Pairs params;
    // Each value is enciphered by itself while the field names stay in the clear. A value that is
    // not a text is written as compact JSON first. When `fields` is not an object no pairs are
    // added, and the request is sent all the same.
    if (fields.isObject())
        for (const std::string& key : fields.getMemberNames())
            params.emplace_back(key, Encipher(JsonText(fields[key])).value_or(""));
    std::shared_ptr<CVCommunity> self = shared_from_this();
    Send(Address(kProfileService, kProfileVersion, "/profile"), "PUT", params, std::string(kFormContent),
         [self, completion](const Body& body, const Json::Value&, int errorCode) {
             if (errorCode != 0) {
                 // The -1 fills the place of the service's code when the service gave none; a
                 // reply with "result" gets 0 there.
                 Complete(completion, NetworkUnavailable(), false, -1, std::nullopt, std::nullopt);
                 return;
             }
             const Json::Value reply = PlainJson(body);
             if (Holds(reply, "result")) {
                 // A reply with "result" is a success of the call even when the flag in it is
                 // false, so the caller has to read both.
                 Complete(completion, Success(), FlagOf(reply["result"]), 0, std::nullopt, std::nullopt);
             } else if (Holds(reply, "code")) {
                 const int32_t code = Custom::intValue(reply["code"]);
                 // The service's code goes out twice, inside the result's message and as a number,
                 // with its "msg" and "error" texts beside it.
                 Complete(completion, ProfileError(code), false, code, TextOf(reply["msg"]), TextOf(reply["error"]));
             } else {
                 LogUnexpectedReply("setProfile");
                 Complete(completion, Result(CVResult::kUnknown, "Unknown"), false, -1, std::nullopt, std::nullopt);
             }
         });
}

void CVCommunity::getChannelUserList_userKeyList_completion(const Text& channel,
                                                            const std::vector<std::string>& channelUserKeys,
                                                            ChannelUsersCompletion completion)
{
    port::HttpRequest request;
    request.method = port::HttpRequest::Method::Get;
    // The channel name is mapped to its code and the keys are joined, both in the clear:
    // "facebook" with "5" and "6" gives "/users?channelCode=1&channelUserKey=5,6".
    request.url = Address(kProfileService, kChannelUserVersion,
                          "/users?channelCode=" + ChannelCode(channel).value_or("(null)") +
                              "&channelUserKey=" + Joined(channelUserKeys));
    request.useCookies = true;
    // Runs synchronously: the calling thread waits for the reply, and the completion has been
    // called by the time this method returns. For that reason the request is built here and does
    // not go through Send().
    const port::HttpResult reply = port::HttpClient::RunSync(request);
    if (reply.errorCode != 0) {
        Complete(completion, NetworkUnavailable(), std::nullopt);
        return;
    }
    std::optional<CVChannelUserList> users =
        makeChannelUserList(std::vector<uint8_t>(reply.body.begin(), reply.body.end()));
    if (users)
        Complete(completion, Success(), users);
    else
        Complete(completion, Result(CVResult::kRequestFailed, "No user list"), std::nullopt);
}

std::optional<CVChannelUserList> CVCommunity::makeChannelUserList(const Body& reply) const
{
    const Json::Value object = PlainJson(reply);
    // `entries` refers into `object`, which therefore has to stay in scope until the loop is done.
    const Json::Value& entries = Member(object, "users");
    if (!object.isObject())
        LogUnexpectedReply("getChannelUserList");
    // A missing array and an empty one both give an absent list, which the caller reports as "No
    // user list". Entries that are not objects are skipped later, so a returned list can still be
    // empty.
    if (!entries.isArray() || entries.empty())
        return std::nullopt;
    CVChannelUserList users;
    for (const Json::Value& entry : entries) {
        if (!entry.isObject())
            continue;
        std::shared_ptr<CVChannelUser> user = CVChannelUser::init();
        // The key texts are taken as they come, so either may be absent in a record; the profile
        // stays the empty one that init() made.
        user->setUserKey(TextOf(entry["cn"]));
        user->setChannelUserKey(TextOf(entry["channelUserKey"]));
        users.push_back(user);
    }
    return users;
}

void CVCommunity::getChannelUser_channelCode_completion(const Text& userKey, const Text& channel,
                                                        ChannelUserCompletion completion)
{
    const Text code = ChannelCode(channel);
    // The check looks at the channel name as it was given, not at the mapped code, and completes
    // before this method returns.
    if (FacebookClosed(channel)) {
        Complete(completion, Result(CVResult::kNotAuthenticated, "Error - Please channel login"), nullptr);
        return;
    }
    // The access object is a temporary and is not kept: its user query captures the key and the
    // completion and does not need it. A success may carry a null user, when the query found no
    // row.
    CVChannelAccess::initWithChannelCode(code)->getChannelUser_completion(
        userKey, [completion](bool success, const std::shared_ptr<CVChannelUser>& user) {
            if (success)
                Complete(completion, Success(), user);
            else
                Complete(completion, Result(CVResult::kUnknown, "Error - Fail to getChannerUser"), nullptr);
        });
}

void CVCommunity::getPlayBuddyList(KeysCompletion completion)
{
    if (LacksSecurity("getPlayBuddyList")) {
        // This completion carries a bare integer and no CVResult, so a missing key is told with
        // the same code as a reply that makes no sense.
        Later([completion] { Complete(completion, kUnknownReply, std::nullopt); });
        return;
    }
    // The whole "serviceCode=..." pair is enciphered, name included, so what follows the "?" in
    // the address is a single hex text.
    const std::string query = Encipher("serviceCode=" + m_gameCode.value_or("(null)")).value_or("");
    std::shared_ptr<CVCommunity> self = shared_from_this();
    Send(Address(kCommunityService, kCommunityVersion, "/buddies/play-games?" + query), "GET", {}, std::nullopt,
         [self, completion](const Body& body, const Json::Value&, int errorCode) {
             if (errorCode != 0) {
                 Complete(completion, kConnectionFailed, std::nullopt);
                 return;
             }
             const Json::Value reply = self->Decipher(body);
             const Json::Value& buddies = Member(reply, "buddies");
             const int32_t code = CodeOf(reply, buddies.isArray(), "getPlayBuddyList");
             // CodeOf() can return success for a reply with "code" 0 and no array. The second test
             // keeps the loop below from running on such a reply, and the keys stay absent.
             if (code != CVResult::kSuccess || !buddies.isArray()) {
                 Complete(completion, code, std::nullopt);
                 return;
             }
             std::vector<std::string> keys;
             // Entries without a "cn" text are left out. An empty one is kept, unlike in the user
             // lists that UserFromBuddyEntry builds.
             for (const Json::Value& entry : buddies)
                 if (const Text key = CVJson::MemberText(entry, "cn"))
                     keys.push_back(*key);
             Complete(completion, code, keys);
         });
}

void CVCommunity::getBuddyList(BuddiesCompletion completion)
{
    GetBuddies("getBuddyList", "/buddies", std::move(completion));
}

void CVCommunity::getBlockBuddyList(BuddiesCompletion completion)
{
    GetBuddies("getBlockBuddyList", "/buddies/block", std::move(completion));
}

void CVCommunity::getDeletedBuddyList(BuddiesCompletion completion)
{
    GetBuddies("getDeletedBuddyList", "/buddies/deletion", std::move(completion));
}

// Serves the three list requests, which differ in path and log name alone. Nothing is enciphered
// on the way out, so the key is not tested first; without one Decipher() gives null and the
// completion gets the unknown-reply code. `operation` is held as a bare pointer until the reply,
// so it must be a string literal.
void CVCommunity::GetBuddies(const char* operation, const char* path, BuddiesCompletion completion)
{
    std::shared_ptr<CVCommunity> self = shared_from_this();
    Send(Address(kCommunityService, kCommunityVersion, path), "GET", {}, std::nullopt,
         [self, operation, completion](const Body& body, const Json::Value&, int errorCode) {
             if (errorCode != 0) {
                 Complete(completion, kConnectionFailed, std::nullopt);
                 return;
             }
             const Json::Value reply = self->Decipher(body);
             const Json::Value& buddies = Member(reply, "buddies");
             const int32_t code = CodeOf(reply, buddies.isArray(), operation);
             if (code == CVResult::kSuccess && buddies.isArray())
                 Complete(completion, code, UsersFrom(buddies, UserFromBuddyEntry));
             else
                 Complete(completion, code, std::nullopt);
         });
}

void CVCommunity::getBuddyCount(CountCompletion completion)
{
    std::shared_ptr<CVCommunity> self = shared_from_this();
    Send(Address(kCommunityService, kCommunityVersion, "/buddies/count"), "GET", {}, std::nullopt,
         [self, completion](const Body& body, const Json::Value&, int errorCode) {
             if (errorCode != 0) {
                 Complete(completion, kConnectionFailed, 0);
                 return;
             }
             const Json::Value reply = self->Decipher(body);
             const int32_t code = CodeOf(reply, Holds(reply, "buddyNum"), "getBuddyCount");
             // The count is 0 for a failure as well as for a player without buddies, so the code
             // has to be read first.
             Complete(completion, code, code == CVResult::kSuccess ? Custom::intValue(Member(reply, "buddyNum")) : 0);
         });
}

void CVCommunity::addBuddy_completion(const Json::Value& userKeys, SequenceCompletion completion)
{
    Json::Value body(Json::objectValue);
    // The value goes under "cn" as it is, so its JSON form is the caller's choice;
    // addBuddyByCnList_completion passes an array of texts.
    body["cn"] = userKeys;
    AddToList("addBuddy", "/buddies", body, "buddySeq", true, std::move(completion));
}

void CVCommunity::addBuddyByCnList_completion(const std::vector<std::string>& userKeys, CodeCompletion completion)
{
    Json::Value keys(Json::arrayValue);
    for (const std::string& key : userKeys)
        keys.append(key);
    // Shares the request of addBuddy_completion and drops the sequence value, leaving just the
    // code for the caller.
    addBuddy_completion(keys, [completion](int32_t code, const Json::Value&) { Complete(completion, code); });
}

void CVCommunity::addBlockBuddy_completion(const std::string& userKey, SequenceCompletion completion)
{
    Json::Value body(Json::objectValue);
    // A single key is still sent as an array, so the key "42" gives {"cn":["42"]} before it is
    // enciphered.
    body["cn"] = Json::Value(Json::arrayValue);
    body["cn"].append(userKey);
    AddToList("addBlockBuddy", "/buddies/block", body, "blockSeq", false, std::move(completion));
}

// Posts the enciphered body; the reply's value under `replyKey` is handed on as it is. A
// refusal is written to the debug log with the reply when `logRefusal` is set.
void CVCommunity::AddToList(const char* operation, const char* path, const Json::Value& body, const char* replyKey,
                            bool logRefusal, SequenceCompletion completion)
{
    // Tested before the body is built, so that a missing key ends in one refusal and not in a
    // request with an empty body.
    if (LacksSecurity(operation)) {
        Later([completion] { Complete(completion, kUnknownReply, Json::Value()); });
        return;
    }
    const std::string hex = Encipher(Custom::getJsonString(body).value_or("")).value_or("");
    std::shared_ptr<CVCommunity> self = shared_from_this();
    Send(Address(kCommunityService, kCommunityVersion, path), "POST", {{"", hex}}, std::string(kTextPlain),
         [self, operation, replyKey, logRefusal, completion](const Body& reply, const Json::Value&, int errorCode) {
             if (errorCode != 0) {
                 Complete(completion, kConnectionFailed, Json::Value());
                 return;
             }
             const Json::Value object = self->Decipher(reply);
             // `replyKey` decides what counts as an answer: "buddySeq" for a buddy and "blockSeq"
             // for a blocked one. Like `operation`, it is kept as a bare pointer by the callback
             // and must be a string literal.
             const int32_t code = CodeOf(object, Holds(object, replyKey), operation);
             if (code != CVResult::kSuccess && logRefusal)
                 CVDebugLog(kCVCommunityClassName, __LINE__,
                            std::string(operation) + " failed[" + (object.isNull() ? "(null)" : JsonText(object)) +
                                "].");
             // The value is passed on for a success only; with another code the caller gets null.
             Complete(completion, code, code == CVResult::kSuccess ? Member(object, replyKey) : Json::Value());
         });
}

void CVCommunity::deleteBuddy_completion(const std::string& userKey, FlagCompletion completion)
{
    DeleteFromList("deleteBuddy", userKey, "", std::move(completion));
}

void CVCommunity::deleteBlockBuddy_completion(const std::string& userKey, FlagCompletion completion)
{
    DeleteFromList("deleteBlockBuddy", userKey, "/block", std::move(completion));
}

// DELETE of "/buddies/<enciphered key><suffix>", "text/plain" without a body.
void CVCommunity::DeleteFromList(const char* operation, const std::string& userKey, const char* pathSuffix,
                                 FlagCompletion completion)
{
    if (LacksSecurity(operation)) {
        Later([completion] { Complete(completion, kUnknownReply, false); });
        return;
    }
    const std::string path = "/buddies/" + Encipher(userKey).value_or("") + pathSuffix;
    std::shared_ptr<CVCommunity> self = shared_from_this();
    Send(Address(kCommunityService, kCommunityVersion, path), "DELETE", {}, std::string(kTextPlain),
         [self, operation, completion](const Body& body, const Json::Value&, int errorCode) {
             if (errorCode != 0) {
                 Complete(completion, kConnectionFailed, false);
                 return;
             }
             const Json::Value reply = self->Decipher(body);
             const int32_t code = CodeOf(reply, Holds(reply, "result"), operation);
             // False can mean a failed call or the service's own answer; the code tells the two
             // apart.
             Complete(completion, code, code == CVResult::kSuccess && FlagOf(Member(reply, "result")));
         });
}

void CVCommunity::getPlayGamesOfBuddy_completion(const Text& serviceCode, ObjectCompletion completion)
{
    // The service code goes into the query in the clear here, whereas getPlayBuddyList enciphers
    // its pair. An absent or empty code leaves the query off.
    const std::string path = serviceCode && !serviceCode->empty() ? "/buddies/play-games?serviceCode=" + *serviceCode
                                                                  : "/buddies/play-games";
    std::shared_ptr<CVCommunity> self = shared_from_this();
    Send(Address(kCommunityService, kCommunityVersion, path), "GET", {}, std::nullopt,
         [self, completion](const Body& body, const Json::Value&, int errorCode) {
             // Once a reply has arrived the code is success, whatever the reply says. A body that
             // cannot be deciphered comes out as null, so callers have to look at the object too.
             if (errorCode != 0)
                 Complete(completion, kConnectionFailed, Json::Value());
             else
                 Complete(completion, CVResult::kSuccess, self->Decipher(body));
         });
}

CVCommunity::Text CVCommunity::ChannelCode(const Text& channel)
{
    static const std::pair<const char*, const char*> kCodes[] = {
        {"corvane", "0"},
        {"facebook", "1"},
        {"kakao", "2"},
        {"qihoo360", "360"},
    };
    // Names are compared exactly, upper and lower case included. A channel that is not in the
    // table passes through, so the code "1" stays "1" and an absent channel stays absent.
    for (const auto& code : kCodes)
        if (channel == std::string(code.first))
            return std::string(code.second);
    return channel;
}

bool CVCommunity::FacebookClosed(const Text& channel)
{
    // The session is asked about for "facebook" alone; another channel gives false without a call
    // to the Facebook client.
    return channel == std::string("facebook") && !port::FacebookClient::IsActiveSessionOpen();
}

bool CVCommunity::IsListed(const KeyList& keys, const Text& key)
{
    // An absent key is never listed. The test before the "&&" also guards the dereference after
    // it.
    return key && std::find(keys.begin(), keys.end(), *key) != keys.end();
}

// The path must bring its own "/" or "?": a table entry "B" with "v2-2" and "/profile" gives
// "B/v2-2/profile".
std::string CVCommunity::Address(const char* service, const char* version, const std::string& path) const
{
    return CVJson::MemberText(m_urlDictionary, service).value_or("(null)") + "/" + version + path;
}

// The request gets its pairs and content type before the connection is made from it, and the
// handler is attached in the same statement as the connection. The callers here read the raw body
// and the error code, where 0 means that a reply arrived, and ignore the JSON value between them.
void CVCommunity::Send(const std::string& url, const char* method, const CVRequest::Pairs& params,
                       const Text& contentType, CVURLConnection::Event handler, float timeOut)
{
    std::shared_ptr<CVRequest> request = CVRequest::initWithUrl_method_timeOut(url, std::string(method), timeOut);
    request->setParams(params);
    request->setContentType(contentType);
    CVURLConnection::initWithRequest(request)->setEvent(std::move(handler));
}

bool CVCommunity::HasSecurity() const
{
    // Both texts are tested for presence before they are dereferenced. Two hex digits make one
    // byte, so a key of 30 digits decodes to 15 bytes and is refused, while 32 digits or more
    // pass.
    return m_cryptoKey && m_cryptoInitVector && Crypto::dataFromHexString(*m_cryptoKey).size() >= kCipherBlockBytes &&
           Crypto::dataFromHexString(*m_cryptoInitVector).size() >= kCipherBlockBytes;
}

// Writes the log line itself, so that callers have only to complete and return. The text names the
// operation because the reason is the same for all of them.
bool CVCommunity::LacksSecurity(const char* operation) const
{
    if (HasSecurity())
        return false;
    port::PlatformLog::Write((std::string("CVCommunity : no security key; ") + operation + " sends nothing").c_str());
    return true;
}

// Absent when the key is unusable or the cipher fails. Callers that have already passed
// LacksSecurity() can meet only a failing cipher.
CVCommunity::Text CVCommunity::Encipher(const std::string& text) const
{
    if (!HasSecurity())
        return std::nullopt;
    std::optional<std::vector<uint8_t>> cipher = Crypto::AES256EncryptWithKey_initializationVector(
        std::vector<uint8_t>(text.begin(), text.end()), *m_cryptoKey, *m_cryptoInitVector);
    // Hex makes the cipher bytes plain ASCII digits and letters, fit for a path, a query or a text
    // body.
    return cipher ? Text(Crypto::toHexString(*cipher)) : std::nullopt;
}

// Undoes Encipher() step by step, from hex to bytes to plain text, and then parses that text. A
// missing key, a failing cipher and text that is not UTF-8 all give null, so callers cannot tell
// these apart.
Json::Value CVCommunity::Decipher(const std::string& hex) const
{
    if (!HasSecurity())
        return Json::Value();
    std::optional<std::vector<uint8_t>> plain = Crypto::AES256DecryptWithKey_initializationVector(
        Crypto::dataFromHexString(hex), *m_cryptoKey, *m_cryptoInitVector);
    if (!plain)
        return Json::Value();
    const std::string text(plain->begin(), plain->end());
    // Tested before parsing, since deciphering with a key that does not match can leave arbitrary
    // bytes.
    return Custom::isUTF8(text) ? Custom::jsonObject(text) : Json::Value();
}

Json::Value CVCommunity::Decipher(const Body& body) const
{
    // BodyText() turns an absent body into empty text, so the text overload needs no case for it.
    return Decipher(BodyText(body));
}

void CVCommunity::getBuddies(BuddyListCompletion completion)
{
    // The merged-list methods from here on hand their arguments to the helper unchanged and move
    // the completion, which must not be used here afterwards.
    m_mergedBuddies->getBuddies(std::move(completion));
}

void CVCommunity::getBlockBuddiesOnGetBuddy_completion(const KeyList& playKeys, BuddyListCompletion completion)
{
    m_mergedBuddies->getBlockBuddiesOnGetBuddy_completion(playKeys, std::move(completion));
}

void CVCommunity::getAllBuddies_blockBuddyList_completion(const KeyList& playKeys, const KeyList& blockedKeys,
                                                          BuddyListCompletion completion)
{
    m_mergedBuddies->getAllBuddies_blockBuddyList_completion(playKeys, blockedKeys, std::move(completion));
}

void CVCommunity::getChannelBuddyList_completion(const Text& channel, ChannelBuddiesCompletion completion)
{
    // The channel is passed on as given; ChannelCode() is not applied at this point.
    m_mergedBuddies->getChannelBuddyList_completion(channel, std::move(completion));
}

void CVCommunity::addBuddyOnChannel_completion(const Text& channel, ResultCompletion completion)
{
    m_mergedBuddies->addBuddyOnChannel_completion(channel, std::move(completion));
}

void CVCommunity::getDeletedBuddies_channelCode_completion(const KeyList& exclusion, const Text& channelCode,
                                                           ResultCompletion completion)
{
    m_mergedBuddies->getDeletedBuddies_channelCode_completion(exclusion, channelCode, std::move(completion));
}

void CVCommunity::getBlockBuddies_completion(const KeyList& exclusion, ResultCompletion completion)
{
    m_mergedBuddies->getBlockBuddies_completion(exclusion, std::move(completion));
}

void CVCommunity::getBlockChannelBuddies_channelCode_completion(const KeyList& exclusion, const Text& channelCode,
                                                                ResultCompletion completion)
{
    m_mergedBuddies->getBlockChannelBuddies_channelCode_completion(exclusion, channelCode, std::move(completion));
}

void CVCommunity::checkingIsInSavedChannel_channelCode_completion(const KeyList& exclusion, const Text& channelCode,
                                                                  KeysResultCompletion completion)
{
    m_mergedBuddies->checkingIsInSavedChannel_channelCode_completion(exclusion, channelCode, std::move(completion));
}

void CVCommunity::addBuddyByCnList_allBuddies_completion(const Contacts& found, const KeyList& exclusion,
                                                         ResultCompletion completion)
{
    // The contact methods go to the helper that this client owns, so its state lasts as long as
    // the client.
    m_contacts->addBuddyByCnList_allBuddies_completion(found, exclusion, std::move(completion));
}

void CVCommunity::addBuddyOnContacts(ResultCompletion completion)
{
    m_contacts->addBuddyOnContacts(std::move(completion));
}

void CVCommunity::getInviteListFromPhoneBook(InviteCompletion completion)
{
    m_contacts->getInviteListFromPhoneBook(std::move(completion));
}

std::shared_ptr<CVCommunity::Contacts> CVCommunity::getBuddiesPhoneNumber()
{
    // Hands out a shared pointer, which may be null, where the variant after the reverse lookup
    // returns its contacts by value.
    return m_contacts->getBuddiesPhoneNumber();
}

CVCommunity::Contacts CVCommunity::getBuddiesPhoneNumberAfterReverse()
{
    return m_contacts->getBuddiesPhoneNumberAfterReverse();
}

void CVCommunity::getSavedContacts()
{
    m_contacts->getSavedContacts();
}

void CVCommunity::checkingIsInSavedContacts(const KeyList& keys)
{
    m_contacts->checkingIsInSavedContacts(keys);
}

void CVCommunity::readAddressBook_completion(const KeyList& exclusion, ResultCompletion completion)
{
    m_contacts->readAddressBook_completion(exclusion, std::move(completion));
}

void CVCommunity::sendProfilesForNumbers_completion(const KeyList& exclusion, ResultCompletion completion)
{
    m_contacts->sendProfilesForNumbers_completion(exclusion, std::move(completion));
}

void CVCommunity::readPhoneBook(PhoneBookCompletion completion)
{
    // Calls a static function of the helper, as do the four methods below, so none of them depends
    // on the client's table, game code or cipher key.
    CVCommunityContacts::readPhoneBook(std::move(completion));
}

Json::Value CVCommunity::fetchPeopleInAddressBook(const port::AddressBook& book)
{
    return CVCommunityContacts::fetchPeopleInAddressBook(book);
}

Json::Value CVCommunity::getContactDataFrom(const port::AddressBookPerson& person)
{
    return CVCommunityContacts::getContactDataFrom(person);
}

std::string CVCommunity::reversedStringFromString(const std::string& text)
{
    return CVCommunityContacts::reversedStringFromString(text);
}

bool CVCommunity::isAccessAddressBook()
{
    return CVCommunityContacts::isAccessAddressBook();
}

void CVCommunity::sendTalk_message_object_completion(const Text& userKey, const Text& message,
                                                     const Json::Value& object, ResultCompletion completion)
{
    // Talk requests are handed to their own helper in the same way, with the completion moved
    // along.
    m_talk->sendTalk_message_object_completion(userKey, message, object, std::move(completion));
}

void CVCommunity::makeTalkGroup_completion(const Text& userKey, TalkGroupCompletion completion)
{
    m_talk->makeTalkGroup_completion(userKey, std::move(completion));
}

void CVCommunity::sendMessage_groupSeq_contentType_object_completion(const Text& content, const Text& groupSeq,
                                                                     int contentType, const Json::Value& object,
                                                                     ResultCompletion completion)
{
    m_talk->sendMessage_groupSeq_contentType_object_completion(content, groupSeq, contentType, object,
                                                               std::move(completion));
}

void CVCommunity::setActivate_completion(bool activate, CodeCompletion completion)
{
    m_talk->setActivate_completion(activate, std::move(completion));
}

void CVCommunity::execute_parameters_extra_channelCode_completion(int type, const Json::Value& parameters,
                                                                  const Json::Value& extra, const Text& channel,
                                                                  ResultCompletion completion)
{
    // The type and the channel are passed on without being checked or mapped here.
    m_talk->execute_parameters_extra_channelCode_completion(type, parameters, extra, channel, std::move(completion));
}

void CVCommunity::execute_parameters_extraInfos_channelCode_completion(int type, const Json::Value& parameters,
                                                                       const Json::Value& extra, const Text& channel,
                                                                       ExecuteInfoCompletion completion)
{
    // Differs from the method above in its completion type, which is why the helper has a separate
    // entry for it.
    m_talk->execute_parameters_extraInfos_channelCode_completion(type, parameters, extra, channel,
                                                                 std::move(completion));
}
