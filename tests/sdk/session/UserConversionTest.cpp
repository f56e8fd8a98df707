/*
 * Runs the manager's converters over Kakao dictionaries, Facebook channel users and publisher
 * users, and checks the CVUser and profile that come out. Publisher users are completed in place
 * and handed back, while the other two sources yield a new user. Several checks compare the whole
 * description() text, where an unset field prints as (null) and an empty one as nothing between
 * the brackets, so the two states can't be swapped unnoticed. Filling in the player's pin id
 * depends on the session, so the test for it calls StartWithToken and then SignIn before
 * converting.
 */
#include "sdk/community/CVProfile.h"
#include "sdk/session/CVManager.h"
#include "tests/sdk/session/SdkPeopleTest.h"

#include <gtest/gtest.h>

namespace {

using sessiontest::Parsed;
using Text = std::optional<std::string>;

// Sets only the fields a publisher record brings. Thumbnail, friend nickname, hashed key, message
// key and the two flags stay untouched, so a later check on them shows what the conversion did.
// Both arguments may be nullopt, which differs from an empty text.
std::shared_ptr<CVUser> PublisherUser(const Text& key, const Text& pinId)
{
    auto profile = std::make_shared<CVProfile>();
    profile->setNickname(std::string("Neo"));
    profile->setProfileImageUrl(std::string("http://img/1.png"));
    profile->setAboutMe(std::string("hello"));
    profile->setPhoneNumber(std::string("0101"));
    profile->setIsAppUser(std::string("1"));
    profile->setPinId(pinId);
    std::shared_ptr<CVUser> user = CVUser::init();
    user->setUserKey(key);
    user->setProfile(profile);
    return user;
}

class UserConversion : public sessiontest::SessionTest {};

TEST_F(UserConversion, AKakaoDictionaryFillsEveryFieldFromItsKeys)
{
    // The id arrives as a JSON number and has to come out as the text 8801, in the user key, pinId
    // and messageUserKey alike. The single picture address fills both the image and the thumbnail
    // field.
    const std::shared_ptr<CVUser> user = Manager().getConvertedKakaoUser(Parsed(R"({
        "user_id": 8801, "hashed_talk_user_id": "h-1", "nickname": "kim", "profile_image_url": "http://k/p.png",
        "friend_nickname": "kimmy", "message_blocked": false, "supported_device": true})"));
    EXPECT_EQ(Text("8801"), user->userKey());
    EXPECT_EQ("<CVProfile : nickname(kim), profileImageUrl(http://k/p.png), profileThumbnailImageUrl(http://k/p.png), "
              "aboutMe(), phoneNumber(), isAppUser((null)), pinId(8801), hashedUserKey(h-1), messageBlocked(false), "
              "friendNickname(kimmy), supportedDevice(true), messageUserKey(8801)>",
              user->profile()->description());

    // With only user_id given, the fields read from absent keys stay unset, yet aboutMe and
    // phoneNumber are empty texts, just as with the full dictionary.
    const std::shared_ptr<CVUser> bare = Manager().getConvertedKakaoUser(Parsed(R"({"user_id": "k-2"})"));
    EXPECT_EQ("<CVProfile : nickname((null)), profileImageUrl((null)), profileThumbnailImageUrl((null)), aboutMe(), "
              "phoneNumber(), isAppUser((null)), pinId(k-2), hashedUserKey((null)), messageBlocked((null)), "
              "friendNickname((null)), supportedDevice((null)), messageUserKey(k-2)>",
              bare->profile()->description());
}

TEST_F(UserConversion, KakaoFlagsReadBooleansNumbersAndTexts)
{
    // Each value is pasted into the JSON as it stands, so 1 is a number and "1" in quotes a text.
    // Numbers other than zero count as true; of the texts, "TRUE" and "1" do, but "yes" and the
    // empty text don't. A null or an array reads as false, whereas an absent key leaves the flag
    // unset.
    const struct {
        const char* value;
        Text flag;
    } cases[] = {
        {"true", Text("true")},     {"false", Text("false")}, {"1", Text("true")},        {"0", Text("false")},
        {"-2", Text("true")},       {"0.0", Text("false")},   {"\"TRUE\"", Text("true")}, {"\"1\"", Text("true")},
        {"\"yes\"", Text("false")}, {"\"\"", Text("false")},  {"null", Text("false")},    {"[1]", Text("false")},
    };
    for (const auto& c : cases) {
        const std::string json = std::string(R"({"user_id": "k", "message_blocked": )") + c.value +
                                 R"(, "supported_device": )" + c.value + "}";
        const std::shared_ptr<CVUser> user = Manager().getConvertedKakaoUser(Parsed(json));
        EXPECT_EQ(c.flag, user->profile()->messageBlocked()) << c.value;
        EXPECT_EQ(c.flag, user->profile()->supportedDevice()) << c.value;
    }
}

TEST_F(UserConversion, AFacebookChannelUserBecomesAUserAddressedByItsChannelId)
{
    // The two keys differ so that a mix-up shows: 2001 has to become the user key and 100001 the
    // messageUserKey. The profile is used straight after init(), without being set first.
    std::shared_ptr<CVChannelUser> channelUser = CVChannelUser::init();
    channelUser->setUserKey(std::string("2001"));
    channelUser->setChannelUserKey(std::string("100001"));
    channelUser->profile()->setNickname(std::string("Friend 1"));
    channelUser->profile()->setProfileImageUrl(std::string("https://graph.example/pic/1.jpg"));
    // Given a value only so that the empty aboutMe() expected below proves the field is left out.
    channelUser->profile()->setAboutMe(std::string("not copied"));

    const std::shared_ptr<CVUser> user = Manager().getConvertedFacebookUser(*channelUser);
    EXPECT_EQ(Text("2001"), user->userKey());
    EXPECT_EQ("<CVProfile : nickname(Friend 1), profileImageUrl(https://graph.example/pic/1.jpg), "
              "profileThumbnailImageUrl((null)), aboutMe(), phoneNumber(), isAppUser((null)), pinId(), "
              "hashedUserKey(), messageBlocked(), friendNickname(Friend 1), supportedDevice(), "
              "messageUserKey(100001)>",
              user->profile()->description());
    // Compares pointers: the new user needs a profile of its own, or a later change to it would
    // also alter the channel user.
    EXPECT_NE(channelUser->profile(), user->profile());
}

TEST_F(UserConversion, PublisherUsersAreCompletedInPlaceWithThePlayersPinId)
{
    StartWithToken();
    SignIn();
    const struct {
        const char* name;
        Text key;
        Text pinId;
        // The pin id expected after conversion. P-1001 is filled in only when the key is the
        // signed-in player's 1001 and the pin id is unset or empty. Another user's unset pin id
        // turns into the empty text, and an existing one such as P-77 is kept.
        Text completed;
    } cases[] = {
        {"the player without pin id", Text("1001"), std::nullopt, Text("P-1001")},
        {"the player with an empty pin id", Text("1001"), Text(""), Text("P-1001")},
        {"another user", Text("1002"), std::nullopt, Text("")},
        {"a user without key", std::nullopt, std::nullopt, Text("")},
        {"a pin id of its own", Text("1002"), Text("P-77"), Text("P-77")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<CVUser> user = PublisherUser(c.key, c.pinId);
        // The very object passed in must come back, so callers see their own user changed.
        EXPECT_EQ(user.get(), Manager().getConvertedCorvaneUser(user).get());
        const CVProfile& profile = *user->profile();
        EXPECT_EQ(c.completed, profile.pinId());
        // The message key copies the user key even when that is nullopt, unlike the hashed key and
        // the flags below, which become empty texts.
        EXPECT_EQ(c.key, profile.messageUserKey());
        EXPECT_EQ(Text("Neo"), profile.friendNickname());
        EXPECT_EQ(Text(""), profile.hashedUserKey());
        EXPECT_EQ(Text(""), profile.messageBlocked());
        EXPECT_EQ(Text(""), profile.supportedDevice());
        EXPECT_EQ(Text("hello"), profile.aboutMe());
        EXPECT_EQ(Text("0101"), profile.phoneNumber());
        EXPECT_EQ(Text("1"), profile.isAppUser());
        // The image address isn't reused for the thumbnail here, in contrast to the Kakao
        // conversion.
        EXPECT_FALSE(profile.profileThumbnailImageUrl().has_value());
    }
}

TEST_F(UserConversion, NobodySignedInGivesThePlayersOwnRecordNoPinIdEither)
{
    // 1001 is the key that gets P-1001 once signed in, so only the lack of a sign-in explains the
    // empty pin id.
    const std::shared_ptr<CVUser> beforeStartUp = PublisherUser(std::string("1001"), std::nullopt);
    Manager().getConvertedCorvaneUser(beforeStartUp);
    EXPECT_EQ(Text(""), beforeStartUp->profile()->pinId());

    // Starting with a token isn't enough: until SignIn has run, the result is the same as before
    // start-up.
    StartWithToken();
    const std::shared_ptr<CVUser> signedOut = PublisherUser(std::string("1001"), std::nullopt);
    Manager().getConvertedCorvaneUser(signedOut);
    EXPECT_EQ(Text(""), signedOut->profile()->pinId());
}

TEST_F(UserConversion, ListsKeepTheirOrderAndOnlyPublisherListsStayTheSameArray)
{
    const CVUserList kakao =
        Manager().getConvertedKakaoUserList(Parsed(R"([{"user_id": "a"}, {"user_id": "b"}, {"user_id": "c"}])"));
    ASSERT_EQ(3u, kakao.size());
    EXPECT_EQ(Text("c"), kakao[2]->userKey());
    // A null JSON value and a missing channel list both give an empty list, not an error.
    EXPECT_TRUE(Manager().getConvertedKakaoUserList(Json::Value()).empty());
    EXPECT_TRUE(Manager().getConvertedFacebookUserList(std::nullopt).empty());

    CVChannelUserList channelUsers{CVChannelUser::init(), CVChannelUser::init()};
    // Only the second user gets a key, so finding it at index 1 shows that the order was kept.
    channelUsers[1]->setChannelUserKey(std::string("100002"));
    const CVUserList facebook = Manager().getConvertedFacebookUserList(channelUsers);
    ASSERT_EQ(2u, facebook.size());
    EXPECT_EQ(Text("100002"), facebook[1]->profile()->messageUserKey());

    // Needs a name, because the converter returns a reference and the address is compared below.
    // The list is const, but its users are still completed through their shared pointers.
    const std::optional<CVUserList> publisher =
        CVUserList{PublisherUser(std::string("1002"), std::nullopt), PublisherUser(std::string("1003"), std::nullopt)};
    const std::optional<CVUserList>& converted = Manager().getConvertedCorvaneUserList(publisher);
    EXPECT_EQ(&publisher, &converted);
    EXPECT_EQ(Text("1003"), (*publisher)[1]->profile()->messageUserKey());
    // A missing publisher list stays missing instead of becoming empty. The result is read within
    // the same expression because the argument is a temporary that ends with it.
    EXPECT_FALSE(Manager().getConvertedCorvaneUserList(std::nullopt).has_value());
}

} // namespace
