/*
 * Pins down how the community records start out, how they describe themselves as text and what
 * they print to the log. Records are made empty, filled through setters and compared as whole
 * strings, so a changed field order, label or separator fails here. A record that holds another
 * embeds that record's own description, and the expectations mirror this by concatenation.
 * Printing depends on a switch in the shared configuration, which the last test sets itself before
 * it captures any lines.
 */
#include "sdk/community/CVBuddyList.h"
#include "sdk/community/CVChannelUser.h"
#include "sdk/community/CVProfile.h"
#include "sdk/community/CVUser.h"
#include "sdk/core/CVConfiguration.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An absent field shows as "(null)", unlike a present but empty string, which shows nothing
// between its parentheses. This is also the text of the profile that a new channel user already
// holds.
constexpr const char* kAbsentProfile =
    "<CVProfile : nickname((null)), profileImageUrl((null)), profileThumbnailImageUrl((null)), aboutMe((null)), "
    "phoneNumber((null)), isAppUser((null)), pinId((null)), hashedUserKey((null)), messageBlocked((null)), "
    "friendNickname((null)), supportedDevice((null)), messageUserKey((null))>";

// Fills only the nickname. The other eleven profile fields stay absent, so they still appear as
// "(null)" when the user is described or printed.
std::shared_ptr<CVUser> UserNamed(const std::string& key, const std::string& nickname)
{
    auto profile = std::make_shared<CVProfile>();
    profile->setNickname(nickname);
    std::shared_ptr<CVUser> user = CVUser::init();
    user->setUserKey(key);
    user->setProfile(profile);
    return user;
}

TEST(CVRecords, NewRecordsStartEmptyOrAbsent)
{
    std::shared_ptr<CVUser> user = CVUser::init();
    EXPECT_FALSE(user->userKey());
    EXPECT_FALSE(user->profile());

    // Unlike a plain user, a channel user starts with keys that are present but empty, and with a
    // profile object whose own fields are absent.
    std::shared_ptr<CVChannelUser> channelUser = CVChannelUser::init();
    EXPECT_EQ(std::optional<std::string>(""), channelUser->userKey());
    EXPECT_EQ(std::optional<std::string>(""), channelUser->channelUserKey());
    // Stops the test here on a null profile, because the next line dereferences it.
    ASSERT_TRUE(channelUser->profile());
    EXPECT_EQ(kAbsentProfile, channelUser->profile()->description());

    CVBuddyList buddies;
    EXPECT_FALSE(buddies.playedList());
    EXPECT_FALSE(buddies.unPlayedList());
}

TEST(CVRecords, DescriptionsShowEveryFieldAndNestRecordsByTheirOwnDescription)
{
    auto profile = std::make_shared<CVProfile>();
    profile->setNickname(std::string("Neo"));
    profile->setProfileImageUrl(std::string("http://p/1.png"));
    // Present but empty: the expected text has "profileThumbnailImageUrl()" and not "(null)".
    profile->setProfileThumbnailImageUrl(std::string(""));
    profile->setAboutMe(std::string("hi"));
    profile->setPhoneNumber(std::string("010"));
    profile->setIsAppUser(std::string("1"));
    profile->setPinId(std::string("P-1"));
    profile->setHashedUserKey(std::string("h"));
    // The flags are text as well, so "false", "true" and "1" must come out exactly as they were
    // set.
    profile->setMessageBlocked(std::string("false"));
    profile->setFriendNickname(std::string("N"));
    profile->setSupportedDevice(std::string("true"));
    profile->setMessageUserKey(std::string("m"));
    const std::string full =
        "<CVProfile : nickname(Neo), profileImageUrl(http://p/1.png), profileThumbnailImageUrl(), aboutMe(hi), "
        "phoneNumber(010), isAppUser(1), pinId(P-1), hashedUserKey(h), messageBlocked(false), friendNickname(N), "
        "supportedDevice(true), messageUserKey(m)>";
    EXPECT_EQ(full, profile->description());

    std::shared_ptr<CVUser> user = CVUser::init();
    EXPECT_EQ("<CVUser : userKey((null)), profile((null))>", user->description());
    user->setUserKey(std::string("1001"));
    user->setProfile(profile);
    EXPECT_EQ("<CVUser : userKey(1001), profile(" + full + ")>", user->description());

    std::shared_ptr<CVChannelUser> channelUser = CVChannelUser::init();
    EXPECT_EQ(std::string("<CVChannelUser : userKey(), channelUserKey(), profile(") + kAbsentProfile + ")>",
              channelUser->description());
    // Only two of the three fields are cleared. The channel user key keeps its initial empty
    // string, so one description shows both forms side by side.
    channelUser->setUserKey(std::nullopt);
    channelUser->setProfile(nullptr);
    EXPECT_EQ("<CVChannelUser : userKey((null)), channelUserKey(), profile((null))>", channelUser->description());

    CVBuddyList buddies;
    EXPECT_EQ("<CVBuddyList : playedList((null)), unPlayedList((null))>", buddies.description());
    std::shared_ptr<CVUser> first = UserNamed("1", "A");
    std::shared_ptr<CVUser> second = UserNamed("2", "B");
    // Each element stands on its own line behind four spaces, with a comma between elements.
    buddies.setPlayedList(CVUserList{first, second});
    // An empty list is present, not absent, so it leaves just a line break between its parentheses
    // instead of "(null)".
    buddies.setUnPlayedList(CVUserList{});
    EXPECT_EQ("<CVBuddyList : playedList((\n    " + first->description() + ",\n    " + second->description() +
                  "\n)), unPlayedList((\n))>",
              buddies.description());
}

TEST(CVRecords, PrintWritesOnlyWhileUseLogIsOn)
{
    // The printed labels differ from the field names in the descriptions: some begin with a
    // capital, such as "Nickname" and "IsAppUser". The order of the fields is the same.
    const std::vector<std::string> absentProfileLines = {
        "Nickname: (null)",       "ProfileImageUrl: (null)", "ProfileThumbnailImageUrl: (null)",
        "aboutMe: (null)",        "phoneNumber: (null)",     "IsAppUser: (null)",
        "pinId: (null)",          "hashedUserKey: (null)",   "messageBlocked: (null)",
        "friendNickname: (null)", "supportedDevice: (null)", "messageUserKey: (null)",
    };
    // Both keys print first with nothing after the colon, since they start empty. The twelve lines
    // of the nested profile follow.
    std::vector<std::string> channelUserLines = {"UserKey: ", "ChannelUserKey: "};
    channelUserLines.insert(channelUserLines.end(), absentProfileLines.begin(), absentProfileLines.end());

    // Set explicitly, since the configuration is shared and its current value may come from
    // elsewhere.
    CVConfiguration::sharedConfiguration()->setUseLog(false);
    {
        testsupport::LogCapture log;
        CVUser::init()->print();
        CVChannelUser::init()->print();
        UserNamed("1001", "Neo")->print();
        EXPECT_TRUE(log.Lines().empty());
    }

    CVConfiguration::sharedConfiguration()->setUseLog(true);
    {
        testsupport::LogCapture log;
        CVUser::init()->print();
        // With no profile to nest, the key line is the whole output.
        EXPECT_EQ(std::vector<std::string>{"UserKey: (null)"}, log.Lines());
    }
    {
        testsupport::LogCapture log;
        CVChannelUser::init()->print();
        EXPECT_EQ(channelUserLines, log.Lines());
    }
    {
        testsupport::LogCapture log;
        UserNamed("1001", "Neo")->print();
        // One key line plus twelve profile lines. The check must stop the test on a mismatch
        // because the next lines index into the result.
        ASSERT_EQ(13u, log.Lines().size());
        EXPECT_EQ("UserKey: 1001", log.Lines()[0]);
        EXPECT_EQ("Nickname: Neo", log.Lines()[1]);
    }
}

} // namespace
