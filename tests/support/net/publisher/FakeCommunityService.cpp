/*
 * Plays the profile, buddy and talk services against lists the test fills, and keeps each answered
 * request for Calls. Take holds the one mutex for the whole request and picks a handler by method
 * and path; handlers decipher the input, read or change the lists and put the deciphered text into
 * the call record. Since the mutex is already held, they use PublisherCipher directly and not the
 * locking Encipher and Decipher. Buddy, talk and activation replies go out enciphered through
 * Reply, while profile, access and channel user replies are partly or wholly plain JSON. The
 * cipher has to be set before such requests come.
 */
#include "tests/support/net/publisher/FakeCommunityService.h"

#include "tests/support/net/CompactJson.h"
#include "tests/support/net/publisher/FakePublisher.h"
#include "tests/support/net/publisher/PublisherCipher.h"
#include "tests/support/net/publisher/PublisherConfiguration.h"
#include "tests/support/net/publisher/RequestText.h"

#include <json/json.h>

#include <memory>
#include <sstream>

namespace testsupport {
namespace {

constexpr const char* kProfileVersion = "/v2-2";
constexpr const char* kChannelUserVersion = "/v2-1";
constexpr const char* kCommunityVersion = "/v2-3";

// Empty pieces in the middle are kept and one after a final separator is not: "a,,b," gives "a",
// "" and "b". Empty text gives no pieces.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, separator))
        pieces.push_back(piece);
    return pieces;
}

// A value that is not a string never matches, so an entry lacking the searched field is passed
// over.
bool Contains(const std::vector<std::string>& texts, const Json::Value& value)
{
    if (!value.isString())
        return false;
    for (const std::string& text : texts)
        if (text == value.asString())
            return true;
    return false;
}

// The keys of a {"cn": key or [keys]} body; empty when it has none.
std::vector<std::string> KeysOf(const Json::Value& body)
{
    std::vector<std::string> keys;
    // The object check comes first because a member lookup on another JSON type is an error. A
    // missing "cn" reads as null and yields no keys.
    const Json::Value cn = body.isObject() ? body["cn"] : Json::Value();
    if (cn.isString())
        keys.push_back(cn.asString());
    // Anything but an array walks an empty list here, so a single string key is not added twice.
    // Array items that are not strings are skipped.
    for (const Json::Value& key : cn.isArray() ? cn : Json::Value(Json::arrayValue))
        if (key.isString())
            keys.push_back(key.asString());
    return keys;
}

// Removes the entry whose "cn" is the key; false when there is none.
bool RemoveEntry(Json::Value& entries, const std::string& key)
{
    for (Json::ArrayIndex i = 0; i < entries.size(); ++i) {
        // Entries that are not objects are skipped before the lookup, which would fail on them.
        if (entries[i].isObject() && entries[i]["cn"] == key) {
            Json::Value removed;
            entries.removeIndex(i, &removed);
            // Stops at the first match, since removal shifts the later entries down. If a key is
            // listed twice, its second entry stays.
            return true;
        }
    }
    return false;
}

// Holds the key alone, so a buddy that is blocked or deleted loses the other fields the test gave
// it.
Json::Value Entry(const std::string& key)
{
    Json::Value entry(Json::objectValue);
    entry["cn"] = key;
    return entry;
}

} // namespace

Json::Value FakeCommunityService::Configuration()
{
    Json::Value configuration(Json::objectValue);
    configuration["profile_url"] = FakePublisher::HttpUrl(kProfileRoot);
    configuration["community_url"] = FakePublisher::HttpUrl(kCommunityRoot);
    return configuration;
}

Json::Value FakeCommunityService::ConfigurationWithTalk()
{
    // Adds the talk address on top of the common ones; CommonCsList is built without it.
    Json::Value configuration = Configuration();
    configuration["talk_url"] = FakePublisher::HttpUrl(kTalkRoot);
    return configuration;
}

Json::Value FakeCommunityService::CommonCsList()
{
    return PublisherConfiguration::EntryList(Configuration());
}

void FakeCommunityService::SetCipher(const std::string& keyHex, const std::string& ivHex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_keyHex = keyHex;
    m_ivHex = ivHex;
}

// Locks for itself, as does Decipher, so neither may be called from code that runs under Take.
std::string FakeCommunityService::Encipher(const std::string& plain) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return PublisherCipher::EncipherHex(plain, m_keyHex, m_ivHex);
}

std::optional<std::string> FakeCommunityService::Decipher(const std::string& hex) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return PublisherCipher::DecipherHex(hex, m_keyHex, m_ivHex);
}

void FakeCommunityService::SetAccessNickname(const Json::Value& nickname)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_accessNickname = nickname;
}

void FakeCommunityService::AddProfile(const Json::Value& entry)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_profiles.append(entry);
}

void FakeCommunityService::AddChannelUser(const std::string& channelCode, const std::string& channelUserKey,
                                          const std::string& cn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Adding the same channel and user key again replaces the user number.
    m_channelUsers[channelCode][channelUserKey] = cn;
}

void FakeCommunityService::SetBuddies(const Json::Value& entries)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_buddies = entries;
}

void FakeCommunityService::SetBlocked(const Json::Value& entries)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_blocked = entries;
}

void FakeCommunityService::SetDeleted(const Json::Value& entries)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_deleted = entries;
}

void FakeCommunityService::SetPlayBuddies(const Json::Value& entries)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_playBuddies = entries;
}

void FakeCommunityService::SetPlayGames(const Json::Value& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_playGames = reply;
}

// Absent means the request belongs to none of these services. A refusal with a code is still an
// answer, so it is recorded like a success.
std::optional<std::string> FakeCommunityService::Take(const FakeRequestRecord& record)
{
    const std::string profile = std::string(kProfileRoot) + kProfileVersion;
    std::lock_guard<std::mutex> lock(m_mutex);
    FakeCommunityCall call;
    // Copied before the handlers run, because ProfileUpdate reads the form fields from the call
    // and not from the record.
    call.request = record;
    std::optional<std::string> answer;
    if (record.method == "PUT" && RequestText::StartsWith(record.path, profile + "/access/"))
        answer = Access();
    else if (record.method == "GET" && record.path == profile + "/profiles")
        answer = Profiles(record, call);
    else if (record.method == "PUT" && record.path == profile + "/profile")
        answer = ProfileUpdate(call);
    else if (record.method == "GET" && record.path == std::string(kProfileRoot) + kChannelUserVersion + "/users")
        answer = ChannelUsers(record);
    else
        answer = Community(record, call);
    // Recorded after the handler, which by then has filled in the deciphered parts.
    if (answer)
        m_calls.push_back(call);
    return answer;
}

std::vector<FakeCommunityCall> FakeCommunityService::Calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

// Replies in plain JSON; with no nickname set the object is empty.
std::string FakeCommunityService::Access()
{
    Json::Value reply(Json::objectValue);
    if (!m_accessNickname.isNull())
        reply["nickname"] = m_accessNickname;
    return CompactJson::Write(reply);
}

// The query is one name, an equals sign and an enciphered list of values parted by commas. With
// "cn=" and the enciphered form of "1,2", the entries whose "cn" is "1" or "2" are returned.
std::string FakeCommunityService::Profiles(const FakeRequestRecord& record, FakeCommunityCall& call)
{
    // Pairs the name used in the query with the field of a profile entry; they differ for
    // "mobileNumbers", which is matched against "mobileNumber".
    static const std::pair<const char*, const char*> kFields[] = {
        {"cn", "cn"}, {"mobileNumbers", "mobileNumber"}, {"userId", "userId"}, {"displayCn", "displayCn"}};
    const size_t equals = record.query.find('=');
    const std::string name = record.query.substr(0, equals);
    // Everything after the first equals sign is taken as hex. Without an equals sign there is
    // nothing to decipher and the request is refused below.
    call.plain = equals == std::string::npos
                     ? std::nullopt
                     : PublisherCipher::DecipherHex(record.query.substr(equals + 1), m_keyHex, m_ivHex);
    const char* field = nullptr;
    for (const auto& known : kFields)
        if (name == known.first)
            field = known.second;
    // This refusal is sent as plain JSON, unlike the one from CodeReply, though a successful
    // profile reply is enciphered.
    if (!call.plain || !field)
        return "{\"code\":" + std::to_string(kRefusedCode) + "}";
    const std::vector<std::string> values = Split(*call.plain, ',');
    Json::Value reply(Json::objectValue);
    reply["profiles"] = Json::Value(Json::arrayValue);
    // Walks the stored profiles and not the asked values, so the reply keeps the order of
    // AddProfile and a value asked twice does not repeat an entry.
    for (const Json::Value& entry : m_profiles)
        if (entry.isObject() && Contains(values, entry[field]))
            reply["profiles"].append(entry);
    return Reply(reply);
}

// Deciphers each form field into the call and reports whether all could be read. The stored
// profiles are not changed, and a form without fields succeeds.
std::string FakeCommunityService::ProfileUpdate(FakeCommunityCall& call)
{
    bool readable = true;
    for (const auto& field : call.request.params) {
        // Stored before the outcome is judged, so a test can see which fields failed: those are
        // present without a value.
        call.fields[field.first] = PublisherCipher::DecipherHex(field.second, m_keyHex, m_ivHex);
        readable = readable && call.fields[field.first].has_value();
    }
    return readable ? "{\"result\":true}" : "{\"code\":3,\"msg\":\"m\",\"error\":\"e\"}";
}

std::string FakeCommunityService::ChannelUsers(const FakeRequestRecord& record)
{
    const auto channel = m_channelUsers.find(RequestText::QueryValue(record.query, "channelCode"));
    Json::Value reply(Json::objectValue);
    reply["users"] = Json::Value(Json::arrayValue);
    // The reply follows the order of the keys in the query; unknown keys are left out, and a key
    // sent twice is answered twice.
    for (const std::string& key : Split(RequestText::QueryValue(record.query, "channelUserKey"), ',')) {
        // The end check must stay first, as an unknown channel has no map to look into. Such a
        // channel gives an empty "users" array.
        if (channel == m_channelUsers.end() || !channel->second.count(key))
            continue;
        Json::Value user(Json::objectValue);
        user["cn"] = channel->second.at(key);
        user["channelUserKey"] = key;
        reply["users"].append(user);
    }
    return CompactJson::Write(reply);
}

std::optional<std::string> FakeCommunityService::Community(const FakeRequestRecord& record, FakeCommunityCall& call)
{
    // Activation and talk have paths of their own and are tried before the buddy paths, which are
    // cut down to the part after the root.
    if (std::optional<std::string> activation = Activation(record, call))
        return activation;
    if (std::optional<std::string> talk = Talk(record, call))
        return talk;
    const std::string root = std::string(kCommunityRoot) + kCommunityVersion + "/buddies";
    if (!RequestText::StartsWith(record.path, root))
        return std::nullopt;
    const std::string rest = record.path.substr(root.size());
    const std::string& method = record.method;
    // The rows refer to the member lists without copying them, which is fine because the lock is
    // held until the reply is built.
    const struct {
        const char* path;
        const Json::Value& entries;
    } lists[] = {{"", m_buddies}, {"/block", m_blocked}, {"/deletion", m_deleted}};
    for (const auto& list : lists) {
        if (method == "GET" && rest == list.path) {
            Json::Value reply(Json::objectValue);
            reply["buddies"] = list.entries;
            return Reply(reply);
        }
    }
    if (method == "GET" && rest == "/count") {
        Json::Value reply(Json::objectValue);
        // Counted from the live list, so it follows additions, blocks and deletions.
        reply["buddyNum"] = m_buddies.size();
        return Reply(reply);
    }
    if (method == "GET" && rest == "/play-games")
        return PlayGames(record, call);
    if (method == "POST" && (rest.empty() || rest == "/block"))
        return Add(record.body, rest == "/block", call);
    const std::string blockSuffix = "/block";
    // A lone slash carries no key and is left unanswered.
    if (method == "DELETE" && RequestText::StartsWith(rest, "/") && rest.size() > 1) {
        // The suffix counts only when a key stands before it. For "/AB/block" the length is 9, so
        // 9 - 1 - 6 = 2 characters from position 1 give "AB". For "/block" itself, "block" is
        // taken as the key of a plain deletion.
        const bool block = rest.size() > blockSuffix.size() + 1 &&
                           rest.compare(rest.size() - blockSuffix.size(), blockSuffix.size(), blockSuffix) == 0;
        return Delete(rest.substr(1, rest.size() - 1 - (block ? blockSuffix.size() : 0)), block, call);
    }
    return std::nullopt;
}

// The buddy list of the players of a game (an enciphered query), or the games object.
std::string FakeCommunityService::PlayGames(const FakeRequestRecord& record, FakeCommunityCall& call)
{
    // An empty query or a readable service code asks for the games object; any other query is
    // taken as enciphered as a whole.
    if (record.query.empty() || RequestText::StartsWith(record.query, "serviceCode=")) {
        if (!record.query.empty())
            call.plain = RequestText::QueryValue(record.query, "serviceCode");
        return Reply(m_playGames);
    }
    call.plain = PublisherCipher::DecipherHex(record.query, m_keyHex, m_ivHex);
    if (!call.plain)
        return CodeReply(kRefusedCode);
    Json::Value reply(Json::objectValue);
    // The deciphered query is kept for the test but does not select anything: each readable one
    // gets the same players.
    reply["buddies"] = m_playBuddies;
    return Reply(reply);
}

// The enciphered text is in the body for POST and in the query for DELETE. Both succeed even when
// it does not decipher; the call then has no plain text, which is how a test can notice it.
std::optional<std::string> FakeCommunityService::Activation(const FakeRequestRecord& record, FakeCommunityCall& call)
{
    if (record.path != std::string(kCommunityRoot) + kCommunityVersion + "/application/activate")
        return std::nullopt;
    if (record.method == "POST")
        call.plain = PublisherCipher::DecipherHex(record.body, m_keyHex, m_ivHex);
    else if (record.method == "DELETE")
        call.plain = PublisherCipher::DecipherHex(record.query, m_keyHex, m_ivHex);
    else
        return std::nullopt;
    Json::Value reply(Json::objectValue);
    reply["result"] = true;
    return Reply(reply);
}

std::optional<std::string> FakeCommunityService::Talk(const FakeRequestRecord& record, FakeCommunityCall& call)
{
    const std::string groups = std::string(kTalkRoot) + kCommunityVersion + "/groups";
    // Only the group numbered kGroupSeq takes talks, the same number that creating a group hands
    // out.
    const std::string talks = groups + "/" + std::to_string(kGroupSeq) + "/talks";
    if (record.method != "POST" || (record.path != groups && record.path != talks))
        return std::nullopt;
    call.plain = PublisherCipher::DecipherHex(record.body, m_keyHex, m_ivHex);
    if (!call.plain)
        return CodeReply(kRefusedCode);
    Json::Value reply(Json::objectValue);
    // The path alone decides which number is returned; the deciphered body is not examined
    // further.
    if (record.path == groups)
        reply["groupSeq"] = kGroupSeq;
    else
        reply["talkSeq"] = kTalkSeq;
    return Reply(reply);
}

// Adds the keys of an enciphered body to the buddy or the blocked list. Keys already listed are
// appended again.
std::string FakeCommunityService::Add(const std::string& body, bool block, FakeCommunityCall& call)
{
    call.plain = PublisherCipher::DecipherHex(body, m_keyHex, m_ivHex);
    // A body that does not decipher is parsed as empty text, so it ends in the same refusal as one
    // without keys.
    const std::vector<std::string> keys = KeysOf(RequestText::ParseJson(call.plain.value_or("")));
    if (keys.empty())
        return CodeReply(kRefusedCode);
    for (const std::string& key : keys) {
        // Blocking moves a buddy over, so it must leave the buddy list; a key that was no buddy is
        // blocked all the same.
        if (block)
            RemoveEntry(m_buddies, key);
        (block ? m_blocked : m_buddies).append(Entry(key));
    }
    Json::Value reply(Json::objectValue);
    // One number is used per request, however many keys it has, and both kinds draw from the same
    // counter. A refused request uses none.
    reply[block ? "blockSeq" : "buddySeq"] = m_nextSequence++;
    return Reply(reply);
}

std::string FakeCommunityService::Delete(const std::string& hexKey, bool block, FakeCommunityCall& call)
{
    call.plain = PublisherCipher::DecipherHex(hexKey, m_keyHex, m_ivHex);
    if (!call.plain)
        return CodeReply(kRefusedCode);
    // A readable key missing from the list gets a code of its own, apart from the one for an
    // unreadable key.
    if (!RemoveEntry(block ? m_blocked : m_buddies, *call.plain))
        return CodeReply(kNotFoundCode);
    // Only a deleted buddy goes to the deletion list. Lifting a block just drops the entry and
    // does not bring the buddy back.
    if (!block)
        m_deleted.append(Entry(*call.plain));
    Json::Value reply(Json::objectValue);
    reply["result"] = true;
    return Reply(reply);
}

// Reads the key and vector without locking, so the caller must hold m_mutex.
std::string FakeCommunityService::Reply(const Json::Value& reply) const
{
    return PublisherCipher::EncipherHex(CompactJson::Write(reply), m_keyHex, m_ivHex);
}

// Enciphered like a success, so the client has to decipher the reply before it can see the code.
std::string FakeCommunityService::CodeReply(int code) const
{
    Json::Value reply(Json::objectValue);
    reply["code"] = code;
    return Reply(reply);
}

} // namespace testsupport
