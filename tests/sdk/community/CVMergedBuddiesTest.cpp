/*
 * Checks how the community client builds buddy lists from several service answers and from
 * Facebook friends, using a fake publisher and a scripted Facebook session. A test fills the
 * fakes, runs one client call through a fixture helper that waits for the completion, then
 * compares outcome, lists and recorded requests. Own-platform buddies are split by the play list
 * after blocked ones are left out. Facebook friends are first matched to own-platform keys in
 * chunks, and when adding, the keys already known as buddies, deleted or blocked are removed
 * before the rest is posted.
 */
#include "sdk/community/CVBuddyList.h"
#include "sdk/community/CVCommunity.h"
#include "sdk/community/CVProfile.h"
#include "tests/sdk/community/CommunityTest.h"
#include "tests/support/app/standins/FacebookScript.h"
#include "tests/support/net/publisher/FakeCommunityService.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using communitytest::kBuddiesPath;
using communitytest::Keys;
using communitytest::Outcome;
using communitytest::Parsed;
using communitytest::Recorded;

using BuddyListDone = Recorded<CVCommunity::BuddyListCompletion>;
using ChannelDone = Recorded<CVCommunity::ChannelBuddiesCompletion>;
using ResultDone = Recorded<CVCommunity::ResultCompletion>;
using KeysResultDone = Recorded<CVCommunity::KeysResultCompletion>;

constexpr const char* kPlayGamesPath = "/community/v2-3/buddies/play-games";
constexpr const char* kBlockPath = "/community/v2-3/buddies/block";
constexpr const char* kDeletedPath = "/community/v2-3/buddies/deletion";
constexpr const char* kChannelUsersPath = "/profile/v2-1/users";

// Own-platform users as "key/nickname", channel users as "channelKey:key:isAppUser".
std::string People(const std::optional<CVCommunity::PeopleList>& people)
{
    // An absent list is kept apart from an empty one, which would print as brackets with nothing
    // inside.
    if (!people)
        return "(absent)";
    // The list is a variant: own-platform users in one case, channel users in the other. The text
    // shows which of the two the client delivered.
    if (const CVUserList* users = std::get_if<CVUserList>(&*people))
        return Keys(*users);
    std::string text;
    for (const std::shared_ptr<CVChannelUser>& user : std::get<CVChannelUserList>(*people))
        text += (text.empty() ? "" : " ") + user->channelUserKey().value_or("(null)") + ":" +
                user->userKey().value_or("(null)") + ":" + user->profile()->isAppUser().value_or("(null)");
    return "[" + text + "]";
}

class CVMergedBuddies : public communitytest::CommunityTest {
  protected:
    // The helpers return a value, and ASSERT_TRUE works only in functions returning void. A
    // completion that never comes is therefore recorded with EXPECT_TRUE, and the helper goes on.
    BuddyListDone Merged()
    {
        BuddyListDone done;
        m_client->getBuddies(done.Callback());
        EXPECT_TRUE(done.Wait());
        return done;
    }

    ChannelDone ChannelList(const std::string& channel)
    {
        ChannelDone done;
        m_client->getChannelBuddyList_completion(channel, done.Callback());
        EXPECT_TRUE(done.Wait());
        return done;
    }

    ResultDone AddOnChannel(const std::string& channel)
    {
        ResultDone done;
        m_client->addBuddyOnChannel_completion(channel, done.Callback());
        EXPECT_TRUE(done.Wait());
        return done;
    }

    // Counts over the whole test so far, so a test with several rounds has to compare with a count
    // taken before the round.
    size_t Count(const std::string& method, const std::string& path) const
    {
        size_t count = 0;
        for (const testsupport::FakeRequestRecord& record : m_publisher.Requests())
            count += record.method == method && record.path == path ? 1 : 0;
        return count;
    }

    // The deciphered bodies of the add requests.
    std::vector<std::string> Adds() const
    {
        // Reading and adding buddies share one path, so the method has to match as well. A body
        // that could not be deciphered appears as a marker text and does not vanish from the
        // result.
        std::vector<std::string> bodies;
        for (const testsupport::FakeCommunityCall& call : m_publisher.Community().Calls())
            if (call.request.method == "POST" && call.request.path == kBuddiesPath)
                bodies.push_back(call.plain.value_or("(undeciphered)"));
        return bodies;
    }

    // 1001 is a buddy who plays, 1002 a buddy who does not, 1003 a buddy who plays but is blocked,
    // and 1009 is on the play list without being a buddy. Only 1001 and 1002 may therefore show up
    // in a result.
    void SetThreeBuddies()
    {
        m_publisher.Community().SetBuddies(
            Parsed(R"([{"cn": "1001", "nickname": "Ann"}, {"cn": "1002", "nickname": "Bo"},
                       {"cn": "1003", "nickname": "Cy"}])"));
        m_publisher.Community().SetBlocked(Parsed(R"([{"cn": "1003", "nickname": "Cy"}])"));
        m_publisher.Community().SetPlayBuddies(Parsed(R"([{"cn": "1001"}, {"cn": "1003"}, {"cn": "1009"}])"));
    }

    std::shared_ptr<CVCommunity> m_client = Client();
    testsupport::FacebookScript m_facebook;
};

TEST_F(CVMergedBuddies, APlayerWithoutBuddiesGetsNoBuddyListAsASuccess)
{
    BuddyListDone done = Merged();
    EXPECT_EQ("0 No buddy list", Outcome(done.Arg<0>()));
    // The code is 0 and yet there is no list, so a caller must check the list before using it.
    EXPECT_FALSE(done.Arg<1>());
    EXPECT_EQ(1u, Count("GET", kPlayGamesPath));
    EXPECT_EQ(1u, Count("GET", kBlockPath));
    EXPECT_EQ(1u, Count("GET", kBuddiesPath));
}

TEST_F(CVMergedBuddies, TheFullListSplitsByThePlayListWithBlockedAndUnknownKeysInNeither)
{
    SetThreeBuddies();
    BuddyListDone done = Merged();
    EXPECT_EQ("0 Success", Outcome(done.Arg<0>()));
    ASSERT_TRUE(done.Arg<1>());
    const CVBuddyList& list = *done.Arg<1>();
    EXPECT_EQ("[1001/Ann]", Keys(list.playedList()));
    EXPECT_EQ("[1002/Bo]", Keys(list.unPlayedList()));
    // The split is also written into each profile, as the text "1" for played and "0" for not
    // played.
    EXPECT_EQ(std::optional<std::string>("1"), (*list.playedList())[0]->profile()->isAppUser());
    EXPECT_EQ(std::optional<std::string>("0"), (*list.unPlayedList())[0]->profile()->isAppUser());
}

TEST_F(CVMergedBuddies, TheFirstFailingListEndsTheMergeWithItsCode)
{
    SetThreeBuddies();
    // The buddies row has an empty reply, which stands for a body that cannot be deciphered. It
    // ends in 65537 as the inner code, where the other rows carry the service's own code.
    const struct {
        const char* path;
        const char* reply;
        const char* outcome;
    } failures[] = {
        {kPlayGamesPath, R"({"code":7})", "65538 Community error code: 7"},
        {kBlockPath, R"({"code":8})", "65538 Community error code: 8"},
        {kBuddiesPath, "", "65538 Community error code: 65537"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.path);
        const size_t buddiesBefore = Count("GET", kBuddiesPath);
        // The leading character decides: a non-empty text is enciphered as a proper reply, an
        // empty one is replaced by "not hex".
        m_publisher.QueueReply("GET", failure.path, *failure.reply ? Enciphered(failure.reply) : "not hex");
        BuddyListDone done = Merged();
        EXPECT_EQ(failure.outcome, Outcome(done.Arg<0>()));
        EXPECT_FALSE(done.Arg<1>());
        // The buddies themselves are fetched only after the play and block lists have succeeded,
        // so this count rises by one in the last row and stays the same in the first two.
        EXPECT_EQ(buddiesBefore + (failure.path == std::string(kBuddiesPath) ? 1 : 0), Count("GET", kBuddiesPath));
    }
}

TEST_F(CVMergedBuddies, TheOwnPlatformsChannelNamesGiveTheMergedList)
{
    SetThreeBuddies();
    // Both spellings of the name and the code "0" must lead to the same merged list.
    for (const char* channel : {"corvanes", "corvane", "0"}) {
        SCOPED_TRACE(channel);
        ChannelDone done = ChannelList(channel);
        EXPECT_EQ("0 Success", Outcome(done.Arg<0>()));
        EXPECT_EQ("[1001/Ann]", People(done.Arg<1>()));
        EXPECT_EQ("[1002/Bo]", People(done.Arg<2>()));
    }
    m_publisher.Community().SetBuddies(Json::Value(Json::arrayValue));
    ChannelDone none = ChannelList("corvanes");
    // Here an empty buddy list is reported as "Success" with both lists absent, while getBuddies
    // says "No buddy list" for the same state.
    EXPECT_EQ("0 Success", Outcome(none.Arg<0>()));
    EXPECT_EQ("(absent)", People(none.Arg<1>()));
    EXPECT_EQ("(absent)", People(none.Arg<2>()));
}

TEST_F(CVMergedBuddies, ChannelsWithoutAPathOrWithAClosedFacebookSessionFailBeforeAnyRequest)
{
    const struct {
        const char* channel;
        const char* outcome;
    } channels[] = {
        {"facebook", "65540 Error - Facebook is not 'isOpen'"},
        {"kakao", "81921 This Channel Code is not available"},
        {"qihoo360", "81921 This Channel Code is not available"},
    };
    for (const auto& channel : channels) {
        SCOPED_TRACE(channel.channel);
        ChannelDone done;
        // Called directly and not through ChannelList, since that helper waits and would hide
        // whether the completion ran inside the call.
        m_client->getChannelBuddyList_completion(std::string(channel.channel), done.Callback());
        ASSERT_EQ(1, done.Calls());
        EXPECT_EQ(channel.outcome, Outcome(done.Arg<0>()));
        EXPECT_EQ("(absent)", People(done.Arg<1>()));
        EXPECT_EQ("(absent)", People(done.Arg<2>()));
    }
    ResultDone add;
    m_client->addBuddyOnChannel_completion(std::string("facebook"), add.Callback());
    ASSERT_EQ(1, add.Calls());
    EXPECT_EQ("65540 Error - Facebook is not 'isOpen'", Outcome(add.Arg<0>()));
    // Covers the add call as well: with the session closed, neither the publisher nor Facebook is
    // contacted.
    EXPECT_TRUE(m_publisher.Requests().empty());
    EXPECT_TRUE(m_facebook.Calls().empty());
}

TEST_F(CVMergedBuddies, TwoHundredFiftyFacebookFriendsAreLookedUpInChunksOfAHundred)
{
    m_facebook.StartOpen("token");
    m_facebook.FqlRows(testsupport::FacebookScript::FriendRows(250));
    // One match for each chunk: friend 1 falls in the first hundred, friend 150 in the second and
    // friend 250 in the last fifty. A chunk whose answer got lost would leave its friend without a
    // user key.
    m_publisher.Community().AddChannelUser("1", "100001", "2001");
    m_publisher.Community().AddChannelUser("1", "100150", "2150");
    m_publisher.Community().AddChannelUser("1", "100250", "2250");

    ChannelDone done = ChannelList("facebook");
    EXPECT_EQ("0 Success", Outcome(done.Arg<0>()));
    const std::vector<testsupport::FakeRequestRecord> lookups = m_publisher.RequestsTo(kChannelUsersPath);
    std::vector<size_t> chunkSizes;
    for (const testsupport::FakeRequestRecord& lookup : lookups) {
        // "channelUserKey=" is 15 characters long, so what remains is the comma-separated keys. A
        // chunk of 100 keys holds 99 commas, hence the 1 added to the count.
        const std::string keys = lookup.query.substr(lookup.query.find("channelUserKey=") + 15);
        chunkSizes.push_back(std::count(keys.begin(), keys.end(), ',') + 1);
    }
    EXPECT_EQ((std::vector<size_t>{100, 100, 50}), chunkSizes);
    ASSERT_TRUE(done.Arg<1>() && done.Arg<2>());
    const CVChannelUserList& played = std::get<CVChannelUserList>(*done.Arg<1>());
    const CVChannelUserList& unplayed = std::get<CVChannelUserList>(*done.Arg<2>());
    // Friends 1, 4, 7 and so on up to 250 are app users: 249 / 3 + 1 = 84, which leaves 250 - 84 =
    // 166 for the other list.
    EXPECT_EQ(84u, played.size()); // every third friend, the first included
    EXPECT_EQ(166u, unplayed.size());
    EXPECT_EQ("[100001:2001:1]", People(CVCommunity::PeopleList(CVChannelUserList{played[0]})));
    // Friends without an own-platform account stay in the list with an empty user key, shown as
    // nothing between the two colons.
    EXPECT_EQ("[100002::0 100003::0]",
              People(CVCommunity::PeopleList(CVChannelUserList{unplayed.begin(), unplayed.begin() + 2})));
    // The unplayed friends come in pairs, 2 and 3, 5 and 6, so index 99 is the second of pair 49:
    // 3 * 49 + 3 = 150. Having an own-platform key does not make a friend count as played.
    EXPECT_EQ(std::optional<std::string>("2150"), unplayed[99]->userKey());  // friend 150
    EXPECT_EQ(std::optional<std::string>("2250"), played.back()->userKey()); // friend 250
}

TEST_F(CVMergedBuddies, AFacebookFriendListThatFailsOrIsEmptyGivesNoLists)
{
    m_facebook.StartOpen("token");
    const struct {
        bool fails;
        const char* outcome;
    } cases[] = {
        {true, "81921 Error - Fail to getChannerUser"},
        {false, "0 channel buddies is not founded"},
    };
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.outcome);
        // A failing query gives an error code, while an empty answer gives code 0 with a message.
        // Both leave the lists absent and stop before the lookup at the publisher.
        if (failure.fails)
            m_facebook.GraphError("/fql", 190, "expired");
        else
            m_facebook.FqlRows(Json::Value(Json::arrayValue));
        ChannelDone done = ChannelList("facebook");
        EXPECT_EQ(failure.outcome, Outcome(done.Arg<0>()));
        EXPECT_EQ("(absent)", People(done.Arg<1>()));
        EXPECT_EQ("(absent)", People(done.Arg<2>()));
    }
    EXPECT_TRUE(m_publisher.RequestsTo(kChannelUsersPath).empty());
}

TEST_F(CVMergedBuddies, AddingFromFacebookLeavesOutBuddiesDeletedAndBlockedOnes)
{
    m_facebook.StartOpen("token");
    // Pairs friend 100001 with 2001 and so on up to 100004 with 2004. The three lists below then
    // rule out one key each, leaving 2004.
    for (int n = 1; n <= 4; ++n)
        m_publisher.Community().AddChannelUser("1", std::to_string(100000 + n), std::to_string(2000 + n));
    m_publisher.Community().SetBuddies(Parsed(R"([{"cn": "2001"}])"));
    m_publisher.Community().SetDeleted(Parsed(R"([{"cn": "2002"}])"));
    m_publisher.Community().SetBlocked(Parsed(R"([{"cn": "2003"}])"));

    // With three friends each key is ruled out by one of the lists. Nothing is left to add, which
    // counts as a success and sends no POST.
    m_facebook.FqlRows(testsupport::FacebookScript::FriendRows(3));
    EXPECT_EQ("0 Success", Outcome(AddOnChannel("facebook").Arg<0>()));
    EXPECT_TRUE(Adds().empty());
    EXPECT_EQ(1u, Count("GET", kDeletedPath));

    // The fourth friend brings in 2004, the one key that none of the lists holds, so the body
    // carries it alone.
    m_facebook.FqlRows(testsupport::FacebookScript::FriendRows(4));
    EXPECT_EQ("0 Success", Outcome(AddOnChannel("facebook").Arg<0>()));
    EXPECT_EQ((std::vector<std::string>{R"({"cn":["2004"]})"}), Adds());

    m_publisher.QueueReply("POST", kBuddiesPath, Enciphered(R"({"code":12})"));
    // Puts the buddy list back to 2001 alone, so that 2004 is again left to add. Without a key to
    // post, the queued code 12 would not be reached.
    m_publisher.Community().SetBuddies(Parsed(R"([{"cn": "2001"}])"));
    EXPECT_EQ("65538 Community error code: 12", Outcome(AddOnChannel("facebook").Arg<0>()));
}

TEST_F(CVMergedBuddies, TheChannelFriendsKeysLoseOnlyWhatTheExclusionListHolds)
{
    m_facebook.StartOpen("token");
    m_facebook.FqlRows(testsupport::FacebookScript::FriendRows(3));
    m_publisher.Community().AddChannelUser("1", "100001", "2001");
    m_publisher.Community().AddChannelUser("1", "100003", "2003");
    const struct {
        // An unknown key and a repeated one in the exclusion are harmless: from 2001 and 2003 only
        // 2003 is taken away. Friend 100002 has no own-platform key and so is missing from both
        // results.
        CVCommunity::KeyList exclusion;
        std::vector<std::string> found;
    } cases[] = {
        {{}, {"2001", "2003"}},
        {{"2003", "9999", "2003"}, {"2001"}},
    };
    for (const auto& row : cases) {
        KeysResultDone done;
        m_client->checkingIsInSavedChannel_channelCode_completion(row.exclusion, std::string("1"), done.Callback());
        ASSERT_TRUE(done.Wait());
        EXPECT_EQ("0 Success", Outcome(done.Arg<0>()));
        EXPECT_EQ(row.found, done.Arg<1>().value_or(std::vector<std::string>{"(absent)"}));
    }
    KeysResultDone refused;
    // For code "2" no friend list can be had, and the failure is passed on with absent keys, not
    // an empty list.
    m_client->checkingIsInSavedChannel_channelCode_completion({}, std::string("2"), refused.Callback());
    ASSERT_TRUE(refused.Wait());
    EXPECT_EQ("65537 Error - getChannelBuddyList Fail", Outcome(refused.Arg<0>()));
    EXPECT_FALSE(refused.Arg<1>());
}

} // namespace
