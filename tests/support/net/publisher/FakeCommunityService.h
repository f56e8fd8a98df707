#pragma once
// The publisher's profile and community services inside FakePublisher, under kProfileRoot
// (a configuration's "profile_url") and kCommunityRoot ("community_url"):
// - PUT kProfileRoot + "/v2-2/access/<game>": plain {"nickname": the access nickname};
// - GET kProfileRoot + "/v2-2/profiles?<cn|mobileNumbers|userId|displayCn>=<hex>": the
//   stored profiles whose "cn", "mobileNumber", "userId" or "displayCn" is among the
//   deciphered ","-separated values, as enciphered {"profiles": [...]}; plain {"code":5}
//   when the value does not decipher;
// - PUT kProfileRoot + "/v2-2/profile": a form of hex values; plain {"result":true} when
//   every value deciphers, else {"code":3,"msg":"m","error":"e"};
// - GET kProfileRoot + "/v2-1/users?channelCode=<code>&channelUserKey=<k1,k2>": plain
//   {"users": [{"cn", "channelUserKey"}]} of the known channel users among the keys;
// - every reply of the community service enciphered JSON: GET "/v2-3/buddies",
//   "/buddies/block" and "/buddies/deletion" ({"buddies": list}), "/buddies/count"
//   ({"buddyNum"}), "/buddies/play-games?<hex of serviceCode=<game>>" ({"buddies": the
//   play list}), "/buddies/play-games" with no query or "?serviceCode=<code>" (the games
//   object); POST "/buddies" ({"cn": key or keys} adds them, {"buddySeq"}) and
//   "/buddies/block" ({"cn": [key]} blocks it, {"blockSeq"}); DELETE "/buddies/<hex>" and
//   "/buddies/<hex>/block" ({"result":true}, or {"code":404} for a key the list lacks).
//   A value that does not decipher answers {"code":5}.
// - POST kCommunityRoot + "/v2-3/application/activate" (an enciphered body) and DELETE of
//   the same path with an enciphered query: enciphered {"result":true};
// - the talk service under kTalkRoot ("talk_url"): POST "/v2-3/groups" answers
//   enciphered {"groupSeq":17}, POST "/v2-3/groups/<seq>/talks" {"talkSeq":5}.
// Values are enciphered with the fake's own cipher under the key and vector given to
// SetCipher. Every request is kept with what it carried deciphered. Scripted replies of
// FakePublisher take the place of these answers. Thread-safe.

#include "tests/support/net/FakeRequestRecord.h"

#include <json/value.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct FakeCommunityCall {
    FakeRequestRecord request;
    // The deciphered query value, path key or body; absent when there is none or it does
    // not decipher.
    std::optional<std::string> plain;
    // A profile update's form fields, deciphered (absent: did not decipher).
    std::map<std::string, std::optional<std::string>> fields;
};

class FakeCommunityService {
  public:
    static constexpr const char* kProfileRoot = "/profile";
    static constexpr const char* kCommunityRoot = "/community";
    static constexpr const char* kTalkRoot = "/talk";
    static constexpr int kGroupSeq = 17;
    static constexpr int kTalkSeq = 5;
    // The refusal of a value that does not decipher.
    static constexpr int kRefusedCode = 5;
    static constexpr int kNotFoundCode = 404;

    // {"profile_url", "community_url"} on the fake.
    static Json::Value Configuration();
    // The same with "talk_url".
    static Json::Value ConfigurationWithTalk();
    // The same as the configuration service lists it: {"key", "value"} objects.
    static Json::Value CommonCsList();

    void SetCipher(const std::string& keyHex, const std::string& ivHex);
    // The fake's cipher: the text enciphered as upper-case hex, and back.
    std::string Encipher(const std::string& plain) const;
    std::optional<std::string> Decipher(const std::string& hex) const;

    // What the access call answers under "nickname" ("Neo" at first; null leaves it out).
    void SetAccessNickname(const Json::Value& nickname);
    // A profile entry as the lookups send it.
    void AddProfile(const Json::Value& entry);
    void AddChannelUser(const std::string& channelCode, const std::string& channelUserKey, const std::string& cn);
    // Buddy entries as the lists send them; the play list's entries are {"cn"} objects.
    void SetBuddies(const Json::Value& entries);
    void SetBlocked(const Json::Value& entries);
    void SetDeleted(const Json::Value& entries);
    void SetPlayBuddies(const Json::Value& entries);
    void SetPlayGames(const Json::Value& reply);

    // The service's answer when the request is one of its own.
    std::optional<std::string> Take(const FakeRequestRecord& record);

    std::vector<FakeCommunityCall> Calls() const;

  private:
    std::string Access();
    std::string Profiles(const FakeRequestRecord& record, FakeCommunityCall& call);
    std::string ProfileUpdate(FakeCommunityCall& call);
    std::string ChannelUsers(const FakeRequestRecord& record);
    std::optional<std::string> Community(const FakeRequestRecord& record, FakeCommunityCall& call);
    std::string PlayGames(const FakeRequestRecord& record, FakeCommunityCall& call);
    std::optional<std::string> Activation(const FakeRequestRecord& record, FakeCommunityCall& call);
    std::optional<std::string> Talk(const FakeRequestRecord& record, FakeCommunityCall& call);
    std::string Add(const std::string& body, bool block, FakeCommunityCall& call);
    std::string Delete(const std::string& hexKey, bool block, FakeCommunityCall& call);
    std::string Reply(const Json::Value& reply) const;
    std::string CodeReply(int code) const;

    mutable std::mutex m_mutex;
    std::string m_keyHex;
    std::string m_ivHex;
    Json::Value m_accessNickname{"Neo"};
    Json::Value m_profiles{Json::arrayValue};
    // channel code -> channel user key -> cn
    std::map<std::string, std::map<std::string, std::string>> m_channelUsers;
    Json::Value m_buddies{Json::arrayValue};
    Json::Value m_blocked{Json::arrayValue};
    Json::Value m_deleted{Json::arrayValue};
    Json::Value m_playBuddies{Json::arrayValue};
    Json::Value m_playGames{Json::objectValue};
    int m_nextSequence = 1;
    std::vector<FakeCommunityCall> m_calls;
};

} // namespace testsupport
