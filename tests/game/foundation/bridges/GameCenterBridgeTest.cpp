// The game-service bridge over a scripted service: where it is available, when the player
// counts as signed in, which reports go out, which views show over the root view
// controller and how they go, and the lists its controller keeps.

#include "game/foundation/bridges/GameCenterBridge.h"

#include "app/VantrelViewController.h"
#include "engine/ios/GameCenterController.h"
#include "engine/platform/system/VtEngine.h"
#include "port/clients/CallRecorder.h"
#include "port/clients/GameCenterClient.h"
#include "port/clients/GameCenterScreen.h"
#include "port/core/Settings.h"
#include "tests/support/app/LaunchedApp.h"
#include "tests/support/app/standins/GameCenterScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using port::GameCenterScreen;
using testsupport::GameCenterScript;

// The members are built in the order they are declared, so the app has launched before the script
// takes over the service, and the script goes away first. Tests that use the bridge share its one
// instance. Those that need a controller with nothing loaded make their own GameCenterController
// instead.
class GameCenterBridgeTest : public ::testing::Test {
  protected:
    static ::GameCenterBridge* Bridge() { return ::GameCenterBridge::GetInstance(); }

    // Signs in with the achievements 17 and 18 and the leaderboards 0, 1 and 2.
    void SignIn()
    {
        // The script must be ready before Login, which only starts the sign-in. The service's
        // answers arrive while the turns run, so IsLogin means something only after RunTurns.
        script.SignsIn({17, 18});
        Bridge()->Login(false);
        GameCenterScript::RunTurns();
    }

    // Runs the pending turns first, so that a view just presented or dismissed has settled. The
    // result is null when nothing is presented and also when the presented controller is not a
    // GameCenterScreen.
    static std::shared_ptr<GameCenterScreen> Shown()
    {
        GameCenterScript::RunTurns();
        return std::dynamic_pointer_cast<GameCenterScreen>(VtEngine_GetViewController()->PresentedViewController());
    }

    testsupport::LaunchedApp launched;
    GameCenterScript script;
};

// Each case breaks one condition and keeps the other good, so either one alone must silence the
// bridge. In the second case the service is present and only 4.0.9, below 4.1, stands in the way.
TEST_F(GameCenterBridgeTest, UnavailableServiceHearsNothing)
{
    struct Case {
        const char* what;
        bool available;
        const char* systemVersion;
    };
    const Case cases[] = {
        {"the service is missing", false, "7.0"},
        {"the system is older than 4.1", true, "4.0.9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The script would accept the sign-in, so the silence checked below has to come from the
        // bridge and not from a service that refuses.
        script.SignsIn({17});
        port::Settings::Set("game_center_available", c.available ? "true" : "false");
        port::Settings::Set("system_version", c.systemVersion);
        Bridge()->Login(false);
        GameCenterScript::RunTurns();
        Bridge()->Report(1, 17, 100);
        Bridge()->Report(2, 0, 10);
        Bridge()->ShowUI(0, 0);
        EXPECT_FALSE(Bridge()->IsLogin());
        // Not even an authenticate call is made: availability is decided before the service is
        // touched.
        EXPECT_TRUE(script.Calls().empty());
        EXPECT_EQ(nullptr, Shown());
    }
}

// Holds back one answer to show that the other alone is not enough. The sign-in counts only when
// both lists have arrived, whichever comes last.
TEST_F(GameCenterBridgeTest, SignedInOnlyOnceLeaderboardsAndAchievementsAreLoaded)
{
    script.SignsIn({17});
    // 4.10 has to pass the 4.1 minimum, or the sign-in at the end of this test would never happen.
    port::Settings::Set("system_version", "4.10");
    // The hold must be set before Login, or the leaderboards would be answered in the same turns
    // as everything else. Release later supplies the list that the held request is still waiting
    // for.
    script.Hold("leaderboards");
    Bridge()->Login(false);
    GameCenterScript::RunTurns();
    EXPECT_FALSE(Bridge()->IsLogin()) << "achievements loaded, leaderboards still loading";

    script.Release("leaderboards", GameCenterScript::Leaderboards({0, 1, 2}));
    GameCenterScript::RunTurns();
    EXPECT_TRUE(Bridge()->IsLogin());
    // The exact order is checked, not just the set of calls. Authentication comes first, the
    // players are asked for after the friends, and the player's achievements after their
    // descriptions.
    EXPECT_EQ((std::vector<std::string>{"authenticate", "load friends", "load achievement descriptions",
                                        "load leaderboards", "load players", "load achievements"}),
              script.Calls());
}

// Sorts the loads into those the sign-in depends on and those it does not. A failure of the
// descriptions, the player's achievements or the leaderboards leaves the player signed out, while
// a failure of the friends does not. The first case changes nothing and shows that the plain
// script signs in.
TEST_F(GameCenterBridgeTest, ServiceErrorsAndRefusalsLeaveThePlayerSignedOut)
{
    struct Case {
        const char* what;
        std::function<void(GameCenterScript&)> script;
        bool signedIn;
    };
    const Case cases[] = {
        {"no achievements on the service yet", [](GameCenterScript&) {}, true},
        {"the descriptions fail", [](GameCenterScript& s) { s.LoadError("achievementDescriptions", 3, "down"); },
         false},
        {"the player's achievements fail", [](GameCenterScript& s) { s.LoadError("achievements", 3, "down"); }, false},
        {"the leaderboards fail", [](GameCenterScript& s) { s.LoadError("leaderboards", 3, "down"); }, false},
        {"the friends fail", [](GameCenterScript& s) { s.LoadError("friends", 3, "down"); }, true},
        {"sign-in refused", [](GameCenterScript& s) { s.Authentication("refused"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a controller and a script of its own, so lists loaded in one case cannot
        // make the next one look signed in.
        auto controller = std::make_shared<GameCenterController>();
        GameCenterScript fresh;
        fresh.SignsIn({17});
        // Applied after SignsIn, so the case's error or refusal overrides the working answers, and
        // before the login, so the first request already meets it.
        c.script(fresh);
        controller->LoginGameCenter(false);
        GameCenterScript::RunTurns();
        EXPECT_EQ(c.signedIn, controller->IsGameCenterLogin());
    }
}

// Kind 1 reports an achievement and kind 2 a score, and each is checked against its own list: 17
// is listed and 99 is not, leaderboards 0 and 2 exist and 3 does not. Kind 3 sends nothing. The
// value is not filtered, so a score of -5 goes out as it is.
TEST_F(GameCenterBridgeTest, ReportsGoOnlyToWhatTheServiceListed)
{
    SignIn();
    ASSERT_TRUE(Bridge()->IsLogin());
    struct Case {
        int kind, id, value;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {1, 17, 100, {"report achievement 17 100"}},
        {1, 99, 100, {}},
        {2, 3, 500, {}},
        {2, 0, -5, {"report score 0 -5"}},
        {2, 2, 7, {"report score 2 7"}},
        {3, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.id));
        // Empties the recorder so that each case is compared with its own report alone. Without
        // this the first case's line would show up in all the later ones.
        port::GameCenterClient::Recorder().Clear();
        Bridge()->Report(c.kind, c.id, c.value);
        EXPECT_EQ(c.sent, script.Reports());
    }
}

// Signing in turns the game's reports on: what the game reports before it goes nowhere; what
// it reports after is kept, and a relaunch's sign-in loads it back.
TEST_F(GameCenterBridgeTest, SigningInTurnsReportsOnAndARelaunchLoadsThemBack)
{
    // The service is ready to accept the player, but Login has not been called, so only the
    // missing sign-in can stop the two reports below.
    script.SignsIn({17, 18});
    Bridge()->Report(2, 1, 500);
    Bridge()->Report(1, 18, 100);
    GameCenterScript::RunTurns();
    EXPECT_TRUE(script.Reports().empty()) << "before the sign-in";

    Bridge()->Login(false);
    GameCenterScript::RunTurns();
    ASSERT_TRUE(Bridge()->IsLogin());
    // The same two calls as before the sign-in. The list checked below holds them once each, which
    // shows that the earlier pair was dropped and not queued for later.
    Bridge()->Report(2, 1, 500);
    Bridge()->Report(1, 18, 100);
    GameCenterScript::RunTurns();
    EXPECT_EQ((std::vector<std::string>{"report score 1 500", "report achievement 18 100"}), script.Reports());

    // The new controller starts with empty lists, so the 500 and the 100 percent found below can
    // only have come back from the service. The script is set up again after the restart and
    // before the login that needs it.
    port::GameCenterClient::Restart();
    script.SignsIn({17, 18});
    auto relaunched = std::make_shared<GameCenterController>();
    relaunched->LoginGameCenter(false);
    GameCenterScript::RunTurns();
    ASSERT_TRUE(relaunched->IsGameCenterLogin());
    ASSERT_EQ(3u, relaunched->GetLeaderboards().size());
    // The lists keep the service's order: position 1 is leaderboard 1 among 0, 1 and 2, and
    // position 1 is achievement 18 among 17 and 18.
    EXPECT_EQ(500, relaunched->GetLeaderboards()[1].score);
    ASSERT_EQ(2, relaunched->GetAchievementCount());
    EXPECT_EQ(100.0, relaunched->GetGetAchievementObject(1)->percentComplete);
}

// The kind picks the view: 2 the leaderboard, 1 the achievements, 0 the general view. The index
// matters only for a leaderboard, where 1 becomes the category "1"; the other two have an empty
// category. Kind 3 shows nothing even while signed in.
TEST_F(GameCenterBridgeTest, ViewsShowOverTheRootWhileSignedInAndDoneDismissesThem)
{
    Bridge()->ShowUI(2, 1);
    EXPECT_EQ(nullptr, Shown()) << "signed out";

    SignIn();
    struct Case {
        int kind, index;
        GameCenterScreen::Kind shown;
        std::string category;
    };
    const Case cases[] = {
        {2, 1, GameCenterScreen::Kind::Leaderboard, "1"},
        {1, 0, GameCenterScreen::Kind::Achievements, ""},
        {0, 0, GameCenterScreen::Kind::GameCenter, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Bridge()->ShowUI(c.kind, c.index);
        std::shared_ptr<GameCenterScreen> screen = Shown();
        ASSERT_NE(nullptr, screen);
        EXPECT_EQ(c.shown, screen->GetKind());
        EXPECT_EQ(c.category, screen->Category());
        // Done has to take the view down before the next case, or Shown would still find the old
        // screen there.
        screen->Done();
        EXPECT_EQ(nullptr, Shown());
    }
    Bridge()->ShowUI(3, 0);
    EXPECT_EQ(nullptr, Shown());
}

// Login(false) never puts a view on screen; it only keeps the one the service hands over.
// Login(true) presents a kept view, once, and does nothing when there is none.
TEST_F(GameCenterBridgeTest, TheLobbysSignInPresentsOnlyAStoredSignInView)
{
    script.SignsIn({17});
    // Set after SignsIn to override it: the service answers with neither a signed-in player nor a
    // view, so nothing is stored.
    script.Authentication("none");
    Bridge()->Login(false);
    GameCenterScript::RunTurns();
    Bridge()->Login(true);
    EXPECT_EQ(nullptr, Shown()) << "no sign-in view was handed over";

    // The view arrives through a later change of authentication, with no new Login call, and still
    // must not appear by itself.
    script.AuthenticationChangesTo("signInView");
    GameCenterScript::RunTurns();
    EXPECT_EQ(nullptr, Shown()) << "the start-up sign-in keeps the view";
    Bridge()->Login(true);
    std::shared_ptr<GameCenterScreen> signIn = Shown();
    ASSERT_NE(nullptr, signIn);
    EXPECT_EQ(GameCenterScreen::Kind::SignIn, signIn->GetKind());
    signIn->Done();
    EXPECT_EQ(nullptr, Shown());
    // Presenting the view used it up, so a second request finds nothing to show.
    Bridge()->Login(true);
    EXPECT_EQ(nullptr, Shown()) << "the view was forgotten";

    // No Login call comes before this change. The handler from the first sign-in is still
    // listening and finishes the job, loads included.
    script.AuthenticationChangesTo("authenticated");
    GameCenterScript::RunTurns();
    EXPECT_TRUE(Bridge()->IsLogin()) << "a later change signs in";
}

// The composer gets the player as its recipient and the message as its text. Null for both is
// allowed: the composer still opens, with no recipients.
TEST_F(GameCenterBridgeTest, InviteOpensTheComposerForThePlayerWithTheMessage)
{
    SignIn();
    Bridge()->Invite("Join me", "G:2");
    std::shared_ptr<GameCenterScreen> composer = Shown();
    ASSERT_NE(nullptr, composer);
    EXPECT_EQ(GameCenterScreen::Kind::FriendRequest, composer->GetKind());
    EXPECT_EQ(std::vector<std::string>{"G:2"}, composer->Recipients());
    EXPECT_EQ("Join me", composer->Message());
    composer->Done();
    EXPECT_EQ(nullptr, Shown());

    Bridge()->Invite(nullptr, nullptr);
    composer = Shown();
    ASSERT_NE(nullptr, composer);
    EXPECT_TRUE(composer->Recipients().empty());
    // An invitation is recorded as the message, a bar and the player, so the null call leaves both
    // sides of the bar empty.
    EXPECT_EQ((std::vector<std::string>{"invite Join me|G:2", "invite |"}), script.Reports());
}

// Feeds the controller overlapping data: the local player is also among the friends, and the
// achievement 17 is listed twice. Players are merged, while achievements are kept as listed.
TEST_F(GameCenterBridgeTest, ControllerListsPlayersOnceAndTakesThePlayersPercentages)
{
    script.SignsIn({17, 18, 17});
    script.Friends({"G:me", "G:2", "G:3"});
    Json::Value players(Json::arrayValue);
    for (const char* id : {"G:me", "G:2", "G:3"}) {
        Json::Value player(Json::objectValue);
        player["playerID"] = id;
        player["displayName"] = std::string("Name ") + id;
        // Only G:2 is marked as a friend. G:3 is in the friends list too but must come out as
        // another player, so the kind follows this flag and not the list.
        player["isFriend"] = std::string(id) == "G:2";
        players.append(player);
    }
    script.Players(players);
    // Only 17 has progress. 18 gets no entry.
    Json::Value achievements(Json::arrayValue);
    Json::Value done(Json::objectValue);
    done["identifier"] = "17";
    done["percentComplete"] = 50;
    achievements.append(done);
    script.Achievements(achievements);

    auto controller = std::make_shared<GameCenterController>();
    controller->LoginGameCenter(false);
    GameCenterScript::RunTurns();
    const std::vector<USER_OBJECT>& users = controller->GetFriends();
    ASSERT_EQ(3u, users.size()) << "the local player is not appended twice";
    // The local player comes first and is named "Me", not the "Name G:me" that the service gave.
    EXPECT_EQ(USER_OBJECT::kLocalPlayer, users[0].kind);
    EXPECT_EQ("Me", users[0].displayName);
    EXPECT_EQ(USER_OBJECT::kFriend, users[1].kind);
    EXPECT_EQ(USER_OBJECT::kOtherPlayer, users[2].kind);
    EXPECT_TRUE(controller->IsGetFriendsList());
    // Both entries for 17 stay, at positions 0 and 2. The 50 percent goes to the first match and
    // the search stops there, so position 2 keeps 0.
    ASSERT_EQ(3, controller->GetAchievementCount());
    EXPECT_EQ(50.0, controller->GetGetAchievementObject(0)->percentComplete);
    EXPECT_EQ(0.0, controller->GetGetAchievementObject(2)->percentComplete) << "only the first record takes it";
    // Valid positions are 0 to 2. One past the end and a negative one both give null, so callers
    // have to check the result.
    EXPECT_EQ(nullptr, controller->GetGetAchievementObject(3));
    EXPECT_EQ(nullptr, controller->GetGetAchievementObject(-1));
    ASSERT_EQ(3u, controller->GetLeaderboards().size());
    EXPECT_EQ(200, controller->GetLeaderboards()[2].score);
}

} // namespace
