// Guessing what alone lets a player in is held back: a client whose guest log-ins could be
// guesses (an id of an account from a device that never logged in to it, or an id no guest
// may use) or whose withdrawal cancels carry no running withdrawal cookie waits after five
// of them, as the sign-in page's failures do, across a restart too; a new guest's first
// log-in and a guest's from its own device never wait. A guest's log-in naming a publisher
// account's e-mail id, which no world account has yet, is a guess too.

#include "port/core/Clock.h"
#include "tests/tools/local_world/LocalWorld.h"
#include "tools/local_world/publisher/SignInThrottle.h"
#include "tools/local_world/store/SampleAccounts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

using localworld::SampleAccounts;
using localworld::SignInThrottle;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;

constexpr double kStart = 1700000000.0;
constexpr const char* kHeld = "too many attempts without proof from this address; the next in ";

class GuessBrake : public SignedInWorld {
  protected:
    void SetUp() override
    {
        port::Clock::SetRealTimeSource([this] { return m_now.load(); });
        SignedInWorld::SetUp();
    }
    void TearDown() override { port::Clock::SetRealTimeSource({}); }

    // A guest's log-in from the stranger's device.
    ScriptReply StrangersLogin(const std::string& email) const
    {
        return CallWithLogin("login_kakao.php",
                             "?szEmail=" + email + "&szUID=strangers-device&szNickname=Guest&byGuest=1", "");
    }

    std::atomic<double> m_now{kStart};
};

TEST_F(GuessBrake, GuessesWaitAfterFiveWithoutSlowingPlayersOnTheirDevices)
{
    for (int attempt = 1; attempt <= SignInThrottle::kFreeAttempts; ++attempt) {
        const ScriptReply refused = StrangersLogin(SampleAccounts::kFriendEmail);
        EXPECT_EQ(0, refused.Int("bySuccess")) << attempt;
        ASSERT_TRUE(WaitForLogged("POST /gs/login_kakao.php 200 refused: the account is not a guest's")) << attempt;
    }
    const struct {
        const char* what;
        std::string script;
        std::string query;
    } held[] = {
        {"a guest's id from another device", "login_kakao.php",
         std::string("?szEmail=") + kEmail + "&szUID=strangers-device&szNickname=Guest&byGuest=1"},
        {"a guest's id with no device", "login_kakao.php", std::string("?szEmail=") + kEmail + "&byGuest=1"},
        {"a cancel without a withdrawal cookie", "withdrawcancel.php", std::string("?seq=-1&email=") + kEmail},
    };
    for (const auto& attempt : held) {
        const ScriptReply reply = CallWithLogin(attempt.script, attempt.query, "");
        EXPECT_TRUE(reply.login.empty()) << attempt.what;
        EXPECT_EQ(nullptr, reply.Server()->FirstChildElement("nSeq")) << attempt.what;
        EXPECT_TRUE(WaitForLogged("POST /gs/" + attempt.script + " 200 refused: " + kHeld + "1 s")) << attempt.what;
    }

    const ScriptReply player = Login(kEmail);
    EXPECT_EQ(1, player.Int("bySuccess")) << "the player on its own device";
    EXPECT_EQ(m_seq, player.Int("nSeq"));
    EXPECT_EQ(1, Login("guest-new").Int("bySuccess")) << "a new guest";

    m_world.reset();
    m_world = Start(Folder());
    ASSERT_NE(nullptr, m_world) << m_error;
    EXPECT_EQ(0, StrangersLogin(kEmail).Int("bySuccess")) << "still held after a restart";

    m_now = kStart + 1;
    EXPECT_EQ(0, StrangersLogin(SampleAccounts::kFriendEmail).Int("bySuccess")) << "taken after the wait";
    EXPECT_TRUE(WaitForLogged("POST /gs/login_kakao.php 200 refused: the account is not a guest's"));
    EXPECT_EQ(0, StrangersLogin(kEmail).Int("bySuccess"));
    EXPECT_TRUE(WaitForLogged(std::string("POST /gs/login_kakao.php 200 refused: ") + kHeld + "2 s"))
        << "twice as long after the next";
}

// Guest log-ins naming the e-mail id of a publisher account that never entered the world
// count as guesses: the sixth waits.
TEST_F(GuessBrake, GuestLogInsNamingAPublisherAccountsIdAreGuesses)
{
    constexpr const char* kPublisherId = "someone@example.com";
    ASSERT_FALSE(PublisherLogin(kPublisherId).empty());
    for (int attempt = 1; attempt <= SignInThrottle::kFreeAttempts; ++attempt) {
        const ScriptReply refused = StrangersLogin(kPublisherId);
        EXPECT_EQ(0, refused.Int("bySuccess")) << attempt;
        ASSERT_TRUE(WaitForLogged("POST /gs/login_kakao.php 200 refused: the id is a publisher account's", attempt))
            << attempt;
    }
    EXPECT_EQ(0, StrangersLogin(kPublisherId).Int("bySuccess"));
    EXPECT_TRUE(WaitForLogged(std::string("POST /gs/login_kakao.php 200 refused: ") + kHeld + "1 s"));
}

} // namespace
