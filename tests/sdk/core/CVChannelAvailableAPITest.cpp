/*
 * Checks that the authentication type text picks one of three fixed lists of call names, and that
 * a lookup by name agrees with the picked list. The expected lists are written out in full at the
 * top, so a change to a table has to be repeated here on purpose. The tests build a table through
 * one helper, then compare the whole list, single names and near misses. The last test covers a
 * type that is absent, where no table comes back.
 */
#include "sdk/core/net/CVChannelAvailableAPI.h"

#include "sdk/core/CVConfiguration.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

// Expected for "corvanes" and for a type that matches neither "kakao" nor "facebook" exactly. The
// order counts, because the vectors are compared element by element.
const Names kPublisher = {
    "signUp",
    "signIn",
    "signInChannel",
    "persistedSignIn",
    "signOut",
    "withDraw",
    "modifyId",
    "modifyPassword",
    "modifyPhoneNumber",
    "setNickname",
    "showPolicy",
    "showStipulation",
    "access",
    "getUser",
    "getUserList",
    "getBuddyList",
    "addBuddyFromContacts",
    "execute",
    "sendTalk",
    "getInviteList",
    "getUserLinkedState",
    "setUser",
    "getPinId",
    "sendGameLog",
    "createAchievementView",
    "createCouponView",
    "unregister",
    "sendMessage",
    "getUserToken",
};
// The 29 publisher names in the same order, with four more: getChannelUserList,
// getChannelUserFacebook, addBuddyFromChannel and disconnectFromChannel. Three of them sit between
// the others, so appending to kPublisher would not give this order.
const Names kFacebook = {
    "signUp",
    "signIn",
    "signInChannel",
    "persistedSignIn",
    "signOut",
    "withDraw",
    "modifyId",
    "modifyPassword",
    "modifyPhoneNumber",
    "setNickname",
    "showPolicy",
    "showStipulation",
    "access",
    "getUser",
    "getUserList",
    "getChannelUserList",
    "getBuddyList",
    "addBuddyFromContacts",
    "getChannelUserFacebook",
    "addBuddyFromChannel",
    "execute",
    "sendTalk",
    "getInviteList",
    "getUserLinkedState",
    "setUser",
    "getPinId",
    "sendGameLog",
    "createAchievementView",
    "createCouponView",
    "unregister",
    "sendMessage",
    "getUserToken",
    "disconnectFromChannel",
};
// Shares 13 names with kPublisher but not their order: getUser, for example, comes after
// sendMessage here. Sign-in goes by login; signUp and signIn are absent.
const Names kKakao = {
    "login",
    "signInChannel",
    "persistedSignIn",
    "signOut",
    "sendPush",
    "getChannelUser",
    "getChannelBuddyList",
    "execute",
    "sendGameLog",
    "createAchievementView",
    "createCouponView",
    "unregister",
    "storyPost",
    "sendMessage",
    "getUser",
    "getBuddyList",
    "getUserToken",
    "getPinId",
};

class ChannelApi : public testsupport::TempHomeTest {
  protected:
    // Wrapping the text makes "" a present but empty type, which is a different case from
    // std::nullopt.
    static std::shared_ptr<CVChannelAvailableAPI> Table(const char* type)
    {
        return CVChannelAvailableAPI::initWithAuthType(std::string(type));
    }
};

TEST_F(ChannelApi, EachTypeGetsItsListInOrder)
{
    struct Case {
        const char* type;
        const Names* names;
    };
    // The match is case-sensitive: "Kakao" and "KAKAO" fall back to the publisher list, as the
    // empty text does.
    const Case cases[] = {
        {"kakao", &kKakao},     {"facebook", &kFacebook},  {"corvanes", &kPublisher}, {"Kakao", &kPublisher},
        {"KAKAO", &kPublisher}, {"Facebook", &kPublisher}, {"", &kPublisher},
    };
    // The sizes are pinned apart from the lists, so dropping the same name from both the table and
    // this file still fails.
    EXPECT_EQ(29u, kPublisher.size());
    EXPECT_EQ(33u, kFacebook.size());
    EXPECT_EQ(18u, kKakao.size());
    for (const Case& c : cases) {
        std::shared_ptr<CVChannelAvailableAPI> table = Table(c.type);
        // Has to be an assertion, since the next lines dereference the table.
        ASSERT_NE(nullptr, table) << c.type;
        EXPECT_EQ(*c.names, table->availableAPI()) << "type \"" << c.type << "\"";
        for (const std::string& name : *c.names)
            EXPECT_TRUE(table->isAvailable(name)) << c.type << " " << name;
    }
}

TEST_F(ChannelApi, ChannelOnlyNamesAreRefusedElsewhere)
{
    struct Case {
        const char* name;
        bool publisher, facebook, kakao;
    };
    const Case cases[] = {
        {"getChannelUserFacebook", false, true, false},
        {"disconnectFromChannel", false, true, false},
        {"storyPost", false, false, true},
        {"login", false, false, true},
        {"sendPush", false, false, true},
        {"signUp", true, true, false},
        {"access", true, true, false},
        {"withDraw", true, true, false},
        {"getPinId", true, true, true},
    };
    std::shared_ptr<CVChannelAvailableAPI> publisher = Table("corvanes");
    std::shared_ptr<CVChannelAvailableAPI> facebook = Table("facebook");
    std::shared_ptr<CVChannelAvailableAPI> kakao = Table("kakao");
    for (const Case& c : cases) {
        EXPECT_EQ(c.publisher, publisher->isAvailable(std::string(c.name))) << c.name;
        EXPECT_EQ(c.facebook, facebook->isAvailable(std::string(c.name))) << c.name;
        EXPECT_EQ(c.kakao, kakao->isAvailable(std::string(c.name))) << c.name;
    }
}

TEST_F(ChannelApi, NamesCompareExactly)
{
    for (const char* type : {"corvanes", "facebook", "kakao"}) {
        std::shared_ptr<CVChannelAvailableAPI> table = Table(type);
        EXPECT_TRUE(table->isAvailable(std::string("getUser"))) << type;
        // Wrong case, a trailing space and the empty text are all refused: there is no trimming
        // and no case folding.
        for (const char* name : {"getuser", "GetUser", "GETUSER", "getUser ", ""})
            EXPECT_FALSE(table->isAvailable(std::string(name))) << type << " \"" << name << "\"";
        EXPECT_FALSE(table->isAvailable(std::nullopt)) << type;
    }
}

TEST_F(ChannelApi, AnAbsentTypeGivesNoTableAndSaysSo)
{
    // Debug lines are written only while this flag is on, so it is set before the call whose
    // message is checked.
    CVConfiguration::sharedConfiguration()->setUseLog(true);
    testsupport::LogCapture log;
    EXPECT_EQ(nullptr, CVChannelAvailableAPI::initWithAuthType(std::nullopt));
    EXPECT_TRUE(log.Contains("initWithAuthType failed. type parameter is nil."));
}

} // namespace
