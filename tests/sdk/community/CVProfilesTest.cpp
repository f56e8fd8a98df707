/*
 * Exercises the community client's profile lookups, the profile update and the lookups of channel
 * accounts against a fake service. The four profile lookups sit in one table of functions, so the
 * same checks run over all of them, and the expected values in those tests follow the table's
 * order. Lookup values and update fields travel enciphered, and the fake deciphers them for
 * comparison; the channel user lookup sends plain text and completes before it returns. Queued
 * replies stand in for the fake's own answers where a test needs a particular code or a malformed
 * body.
 */
#include "sdk/community/CVCommunity.h"
#include "sdk/community/CVProfile.h"
#include "sdk/core/net/CVResult.h"
#include "tests/sdk/community/CommunityTest.h"
#include "tests/support/app/standins/FacebookScript.h"
#include "tests/support/net/publisher/FakeCommunityService.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using communitytest::Keys;
using communitytest::Outcome;
using communitytest::Recorded;
using testsupport::FakeCommunityCall;
using testsupport::FakeRequestRecord;

using UsersDone = Recorded<CVCommunity::UsersCompletion>;
using UpdateDone = Recorded<CVCommunity::SetProfileCompletion>;
using ChannelUsersDone = Recorded<CVCommunity::ChannelUsersCompletion>;
using ChannelUserDone = Recorded<CVCommunity::ChannelUserCompletion>;
using Lookup = std::function<void(CVCommunity&, const std::optional<std::string>&, CVCommunity::UsersCompletion)>;

// A field that is not named is left out entirely, not set to null, so the profiles in the fake can
// lack fields.
Json::Value Entry(std::initializer_list<std::pair<const char*, const char*>> fields)
{
    Json::Value entry(Json::objectValue);
    for (const auto& field : fields)
        entry[field.first] = field.second;
    return entry;
}

// The four lookups, each given its values as one ","-joined text.
struct LookupCase {
    const char* name;
    // Gives the four client methods one common signature. The values are optional because missing
    // input is itself a case to test.
    Lookup run;
    // The query field under which the service expects this lookup's enciphered values.
    const char* queryName;
};

// The order matters: tests index this table together with their own arrays of four values and
// outcomes, so a new or moved row has to be matched there.
const LookupCase kLookups[] = {
    {"keys",
     [](CVCommunity& c, const std::optional<std::string>& values, CVCommunity::UsersCompletion done) {
         // This method takes a list, so the joined text goes in as a single key. Absent and empty
         // values both become an empty list, the missing input of this lookup.
         std::vector<std::string> keys;
         if (values && !values->empty())
             keys.push_back(*values);
         c.getProfiles_completion(keys, std::move(done));
     },
     "cn"},
    {"phone numbers",
     [](CVCommunity& c, const std::optional<std::string>& values, CVCommunity::UsersCompletion done) {
         c.getProfilesForPhoneNumbers_completion(values, std::move(done));
     },
     "mobileNumbers"},
    {"e-mail addresses",
     [](CVCommunity& c, const std::optional<std::string>& values, CVCommunity::UsersCompletion done) {
         c.getProfilesForEmail_completion(values, std::move(done));
     },
     "userId"},
    {"PIN ids",
     [](CVCommunity& c, const std::optional<std::string>& values, CVCommunity::UsersCompletion done) {
         c.getProfilesForPinId_completion(values, std::move(done));
     },
     "displayCn"},
};

class CVProfiles : public communitytest::CommunityTest {
  protected:
    CVProfiles()
    {
        // Only 1001 has every field. 1002 lacks images, text and e-mail, and 1003 has just a
        // nickname, so it can be found by its key alone.
        m_publisher.Community().AddProfile(Entry({{"cn", "1001"},
                                                  {"nickname", "Neo"},
                                                  {"profileImage", "http://img/1.png"},
                                                  {"profileThumbnailImage", "http://img/1s.png"},
                                                  {"introduceText", "hello"},
                                                  {"mobileNumber", "0101"},
                                                  {"userId", "neo@example.com"},
                                                  {"displayCn", "P-1001"}}));
        m_publisher.Community().AddProfile(
            Entry({{"cn", "1002"}, {"nickname", "Trin"}, {"mobileNumber", "0102"}, {"displayCn", "P-1002"}}));
        m_publisher.Community().AddProfile(Entry({{"cn", "1003"}, {"nickname", "Morph"}}));
    }

    UsersDone Look(const LookupCase& lookup, const std::optional<std::string>& values)
    {
        UsersDone done;
        lookup.run(*m_client, values, done.Callback());
        EXPECT_TRUE(done.Wait());
        return done;
    }

    std::shared_ptr<CVCommunity> m_client = Client();
};

TEST_F(CVProfiles, KeysAreJoinedInOrderAndEnciphered)
{
    // The keys go out in the caller's order, 1003,1001,1002, but the users come back as 1001,
    // 1002, 1003. Results must be matched by key, not by position.
    const struct {
        std::vector<std::string> keys;
        const char* plain;
        const char* users;
    } cases[] = {
        {{"1002"}, "1002", "[1002/Trin]"},
        {{"1003", "1001", "1002"}, "1003,1001,1002", "[1001/Neo 1002/Trin 1003/Morph]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        UsersDone done;
        m_client->getProfiles_completion(c.keys, done.Callback());
        ASSERT_TRUE(done.Wait());
        EXPECT_EQ("0 Success", Outcome(done.Arg<0>()));
        EXPECT_EQ(c.users, Keys(done.Arg<1>()));
        const FakeCommunityCall call = LastCall();
        EXPECT_EQ("GET", call.request.method);
        EXPECT_EQ("/profile/v2-2/profiles", call.request.path);
        // The joined text is enciphered as a whole, commas included, and not key by key.
        EXPECT_EQ(std::string("cn=") + Enciphered(c.plain), call.request.query);
        // Comes from the fake's own deciphering, so it also shows that the service side can read
        // what the client sent.
        EXPECT_EQ(c.plain, call.plain.value_or("(does not decipher)"));
    }
}

TEST_F(CVProfiles, EachLookupQueriesItsOwnFieldAndBuildsUsersFromTheEntries)
{
    // One entry for each row of the lookup table. E-mail addresses are matched against "userId"
    // and PIN ids against "displayCn", so the values come from those fields of the stored
    // profiles.
    const char* values[] = {"1001", "0101,0102", "neo@example.com", "P-1001,P-1002"};
    const char* users[] = {"[1001/Neo]", "[1001/Neo 1002/Trin]", "[1001/Neo]", "[1001/Neo 1002/Trin]"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kLookups[i].name);
        UsersDone done = Look(kLookups[i], std::string(values[i]));
        EXPECT_EQ("0 Success", Outcome(done.Arg<0>()));
        EXPECT_EQ(users[i], Keys(done.Arg<1>()));
        EXPECT_EQ(std::string(kLookups[i].queryName) + "=" + Enciphered(values[i]), LastCall().request.query);
    }
    UsersDone done = Look(kLookups[0], std::string("1001"));
    // The whole description is compared, to show which reply field feeds which property:
    // "introduceText" becomes aboutMe and "mobileNumber" phoneNumber. The "displayCn" of this
    // entry does not fill pinId, which stays null.
    const std::shared_ptr<CVProfile> profile = (*done.Arg<1>())[0]->profile();
    EXPECT_EQ(
        "<CVProfile : nickname(Neo), profileImageUrl(http://img/1.png), profileThumbnailImageUrl(http://img/1s.png), "
        "aboutMe(hello), phoneNumber(0101), isAppUser((null)), pinId((null)), hashedUserKey((null)), "
        "messageBlocked((null)), friendNickname((null)), supportedDevice((null)), messageUserKey((null))>",
        profile->description());
}

TEST_F(CVProfiles, MissingInputIsReportedWithoutARequest)
{
    // The phone lookup reports 65538 where the other three report 86017, so a caller cannot
    // recognise missing input by one code.
    const char* outcomes[] = {"86017 No cn on list", "65538 No phone list", "86017 No email", "86017 No PinId list"};
    for (size_t i = 0; i < 4; ++i) {
        // An absent value and an empty text must be treated alike.
        for (const std::optional<std::string>& values :
             {std::optional<std::string>(), std::optional<std::string>("")}) {
            SCOPED_TRACE(kLookups[i].name);
            UsersDone done;
            kLookups[i].run(*m_client, values, done.Callback());
            // Checked without waiting, as the refusal has to come inside the call.
            ASSERT_EQ(1, done.Calls());
            EXPECT_EQ(outcomes[i], Outcome(done.Arg<0>()));
            EXPECT_FALSE(done.Arg<1>());
        }
    }
    EXPECT_TRUE(m_publisher.Requests().empty());
}

TEST_F(CVProfiles, AnEmptyProfileListSucceedsExceptForPinIds)
{
    // "nobody" matches no profile. Three lookups pass on the empty list as a success, while the
    // PIN lookup turns it into an error without a list, so its callers meet a failure where others
    // see no users.
    const char* outcomes[] = {"0 Success []", "0 Success []", "0 Success []", "65538 No data (absent)"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kLookups[i].name);
        UsersDone done = Look(kLookups[i], std::string("nobody"));
        EXPECT_EQ(outcomes[i], Outcome(done.Arg<0>()) + " " + Keys(done.Arg<1>()));
    }
}

TEST_F(CVProfiles, TheServiceCodeIsReadPlainOrDeciphered)
{
    // In a plain reply the code wins even if profiles are there; in an enciphered one the profiles
    // win over the code. An entry is skipped when it is not an object or its "cn" is missing or
    // not a string, but an empty "cn" is kept. That is why the last row yields two users, 1005 and
    // one with an empty key.
    const struct {
        const char* name;
        std::string reply;
        const char* outcome;
    } cases[] = {
        {"plain code", R"({"code":5})", "65538 Profile error code: 5 (absent)"},
        {"plain code with profiles", R"({"code":6,"profiles":[]})", "65538 Profile error code: 6 (absent)"},
        {"enciphered code", Enciphered(R"({"code":7})"), "65538 Profile error code: 7 (absent)"},
        {"profiles win over code", Enciphered(R"({"code":7,"profiles":[]})"), "0 Success []"},
        {"entries without cn are skipped",
         Enciphered(R"({"profiles":[{"nickname":"x"},{"cn":"1005"},{"cn":5,"nickname":"n"},"1006",{"cn":""}]})"),
         "0 Success [1005/(null) /(null)]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_publisher.QueueReply("GET", "/profile/v2-2/profiles", c.reply);
        UsersDone done = Look(kLookups[0], std::string("1001"));
        EXPECT_EQ(c.outcome, Outcome(done.Arg<0>()) + " " + Keys(done.Arg<1>()));
    }
    // The fake's refusal of a query it cannot decipher is a plain code too.
    m_client->setCryptoOption_initVector(std::string("000102030405060708090A0B0C0D0E0F"),
                                         std::string("000102030405060708090A0B0C0D0E0F"));
    // The lookup itself is the same as in the rows above; only the client's cipher settings have
    // changed, and the fake answers with code 5 of its own accord.
    UsersDone done = Look(kLookups[0], std::string("1001"));
    EXPECT_EQ("65538 Profile error code: 5", Outcome(done.Arg<0>()));
}

TEST_F(CVProfiles, AProfileUpdateSendsTheFieldsEncipheredAsAForm)
{
    Json::Value fields(Json::objectValue);
    fields["nickname"] = "Neo";
    UpdateDone done;
    m_client->setProfile_completion(fields, done.Callback());
    ASSERT_TRUE(done.Wait());
    EXPECT_EQ("0 Success", Outcome(done.Arg<0>()));
    // After the result come the service's flag, its code, its message and its error text. On
    // success the code is 0 and both texts are absent.
    EXPECT_TRUE(done.Arg<1>());
    EXPECT_EQ(0, done.Arg<2>());
    EXPECT_FALSE(done.Arg<3>());
    EXPECT_FALSE(done.Arg<4>());
    const FakeCommunityCall call = LastCall();
    EXPECT_EQ("PUT", call.request.method);
    EXPECT_EQ("/profile/v2-2/profile", call.request.path);
    // The field name stays readable and only the value is enciphered.
    EXPECT_EQ("nickname=" + Enciphered("Neo"), call.request.body);
    EXPECT_EQ("application/x-www-form-urlencoded", call.request.Header("Content-Type"));

    fields["aboutMe"] = "hi there";
    // A number is sent as its text, so 7 arrives as "7" after deciphering.
    fields["age"] = 7;
    UpdateDone two;
    m_client->setProfile_completion(fields, two.Callback());
    ASSERT_TRUE(two.Wait());
    // Compared as a map of deciphered fields, so the order in which the form lists them does not
    // matter. "aboutMe" goes out under that very name, although a lookup reply carries the same
    // property as "introduceText".
    const std::map<std::string, std::optional<std::string>> sent = {
        {"aboutMe", "hi there"}, {"age", "7"}, {"nickname", "Neo"}};
    EXPECT_EQ(sent, LastCall().fields);
}

TEST_F(CVProfiles, TheUpdateReplyGivesTheResultFlagCodeMessageAndError)
{
    // A "result" field settles the matter: the call succeeds even if the flag is false, and a code
    // beside it is ignored. Without it the code makes the call fail, with message and error passed
    // on. With neither, the outcome is unknown, the code -1, and even a message that was sent is
    // dropped.
    const struct {
        const char* reply;
        const char* expected;
    } cases[] = {
        {R"({"result":true})", "0 Success true 0 (absent) (absent)"},
        {R"({"result":false})", "0 Success false 0 (absent) (absent)"},
        {R"({"result":true,"code":3})", "0 Success true 0 (absent) (absent)"},
        {R"({"code":3,"msg":"m"})", "65538 Profile error code: 3 false 3 m (absent)"},
        {R"({"code":3,"msg":"m","error":"e"})", "65538 Profile error code: 3 false 3 m e"},
        {R"({"msg":"m"})", "65537 Unknown false -1 (absent) (absent)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        m_publisher.QueueReply("PUT", "/profile/v2-2/profile", c.reply);
        UpdateDone done;
        // An empty set of fields is still sent; there is no check for missing input as in the
        // lookups.
        m_client->setProfile_completion(Json::Value(Json::objectValue), done.Callback());
        ASSERT_TRUE(done.Wait());
        // Joins the five completion arguments with spaces so that each row needs a single
        // comparison. The first two words or more are the outcome, followed by flag, code, message
        // and error.
        EXPECT_EQ(c.expected, Outcome(done.Arg<0>()) + " " + (done.Arg<1>() ? "true" : "false") + " " +
                                  std::to_string(done.Arg<2>()) + " " + done.Arg<3>().value_or("(absent)") + " " +
                                  done.Arg<4>().value_or("(absent)"));
    }
}

TEST_F(CVProfiles, TheChannelUserLookupBlocksWithAPlainGetOfTheChannelCode)
{
    testsupport::FacebookScript facebook; // no session open
    SetSessionCookie();
    // 100044 belongs to channel 2, so the request for channel 1 must not return it although its
    // key is asked for.
    m_publisher.Community().AddChannelUser("1", "100042", "1001");
    m_publisher.Community().AddChannelUser("1", "100043", "1002");
    m_publisher.Community().AddChannelUser("2", "100044", "1003");

    ChannelUsersDone done;
    m_client->getChannelUserList_userKeyList_completion(std::string("facebook"), {"100043", "100044", "100042"},
                                                        done.Callback());
    ASSERT_EQ(1, done.Calls()); // completed before it returned
    EXPECT_EQ("0 Success", Outcome(done.Arg<0>()));
    ASSERT_TRUE(done.Arg<1>());
    // Collected in the order delivered, which here follows the requested keys: 100043 before
    // 100042.
    std::string users;
    for (const std::shared_ptr<CVChannelUser>& user : *done.Arg<1>())
        users += user->userKey().value_or("(null)") + "/" + user->channelUserKey().value_or("(null)") + " ";
    EXPECT_EQ("1002/100043 1001/100042 ", users);

    const FakeRequestRecord request = LastCall().request;
    EXPECT_EQ("GET", request.method);
    EXPECT_EQ("/profile/v2-1/users", request.path);
    // The channel name has been turned into its code, "facebook" into 1, and the keys go out
    // readable, joined by commas.
    EXPECT_EQ("channelCode=1&channelUserKey=100043,100044,100042", request.query);
    // This request carries neither locale nor platform header, but it does send the session cookie
    // set above.
    EXPECT_FALSE(request.HasHeader("locale"));
    EXPECT_FALSE(request.HasHeader("platform"));
    EXPECT_EQ(std::string("PublicToken=") + kPublicToken, request.Header("Cookie"));
    // Only the publisher is asked; the lookup needs no open Facebook session, and none was
    // started.
    EXPECT_TRUE(facebook.Calls().empty());
}

TEST_F(CVProfiles, AChannelUserReplyWithoutUsersIsNoUserList)
{
    // An empty key list is still sent, with nothing after the equals sign. An unknown key, a
    // "users" field that is not a list and a body that is not JSON all end in the same error, so
    // the caller cannot tell these cases apart.
    const struct {
        const char* reply; // nullptr: the fake's own answer
        std::vector<std::string> keys;
        const char* query;
    } cases[] = {
        {nullptr, {}, "channelCode=2&channelUserKey="},
        {nullptr, {"nobody"}, "channelCode=2&channelUserKey=nobody"},
        {R"({"users":{}})", {"k"}, "channelCode=2&channelUserKey=k"},
        {"users", {"k"}, "channelCode=2&channelUserKey=k"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        if (c.reply)
            m_publisher.QueueReply("GET", "/profile/v2-1/users", c.reply);
        ChannelUsersDone done;
        m_client->getChannelUserList_userKeyList_completion(std::string("kakao"), c.keys, done.Callback());
        ASSERT_EQ(1, done.Calls());
        EXPECT_EQ("65538 No user list", Outcome(done.Arg<0>()));
        EXPECT_FALSE(done.Arg<1>());
        EXPECT_EQ(c.query, m_publisher.Requests().back().query);
    }
}

TEST_F(CVProfiles, ThePlayersOwnChannelAccountComesThroughTheChannelAccess)
{
    testsupport::FacebookScript facebook;
    // Scripts one friend row, whose channel key is 100001. It stays unused until a call gets past
    // the session check.
    facebook.FqlRows(testsupport::FacebookScript::FriendRows(1));

    ChannelUserDone kakao;
    // The kakao channel fails here with a general error, unlike the closed Facebook session below,
    // which asks for a channel login.
    m_client->getChannelUser_channelCode_completion(std::string("1001"), std::string("kakao"), kakao.Callback());
    ASSERT_TRUE(kakao.Wait());
    EXPECT_EQ("65537 Error - Fail to getChannerUser", Outcome(kakao.Arg<0>()));
    EXPECT_FALSE(kakao.Arg<1>());

    ChannelUserDone closed;
    m_client->getChannelUser_channelCode_completion(std::string("1001"), std::string("facebook"), closed.Callback());
    ASSERT_TRUE(closed.Wait());
    EXPECT_EQ("65540 Error - Please channel login", Outcome(closed.Arg<0>()));
    EXPECT_FALSE(closed.Arg<1>());
    EXPECT_TRUE(facebook.Calls().empty());

    // The code itself skips the session check.
    ChannelUserDone byCode;
    m_client->getChannelUser_channelCode_completion(std::string("1001"), std::string("1"), byCode.Callback());
    ASSERT_TRUE(byCode.Wait());
    EXPECT_EQ("0 Success", Outcome(byCode.Arg<0>()));
    ASSERT_TRUE(byCode.Arg<1>());
    // The user key 1001 is the one handed in by the caller, while 100001 comes from the scripted
    // Facebook row. No channel user was registered with the fake service in this test.
    EXPECT_EQ("1001 100001",
              byCode.Arg<1>()->userKey().value_or("") + " " + byCode.Arg<1>()->channelUserKey().value_or(""));

    facebook.StartOpen("token");
    // With the session open but no rows, the call succeeds without a user. A caller therefore has
    // to check the user even when the outcome is "Success".
    facebook.FqlRows(Json::Value(Json::arrayValue));
    ChannelUserDone open;
    m_client->getChannelUser_channelCode_completion(std::string("1001"), std::string("facebook"), open.Callback());
    ASSERT_TRUE(open.Wait());
    EXPECT_EQ("0 Success", Outcome(open.Arg<0>()));
    EXPECT_FALSE(open.Arg<1>()); // nobody found
    // One call came from the lookup by code and one from the lookup with the session open; the
    // refused ones added none.
    EXPECT_EQ(2u, facebook.Calls().size());
}

} // namespace
