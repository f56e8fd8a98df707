// The smaller scripts of a battle and the lobby against the world: revivals, the defence
// step purchases, the review reward, the credits' mini game, the event information, the
// withdrawal and its cancel, and the cross-promotion report.

#include "game/foundation/requests/RequestCipher.h"
#include "port/core/Clock.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/tables/StageFileRow.h"
#include "tests/tools/local_world/LocalWorld.h"
#include "tools/local_world/scripts/AppReviewScript.h"
#include "tools/local_world/scripts/CreditMiniGameScript.h"
#include "tools/local_world/scripts/RevivalScript.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/StageRules.h"
#include "tools/local_world/server/LoginCookie.h"
#include "tools/local_world/store/LoginSessions.h"
#include "tools/local_world/store/SampleAccounts.h"
#include "tools/local_world/store/WorldStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using localworld::AppReviewScript;
using localworld::CreditMiniGameScript;
using localworld::SampleAccounts;
using localworldtest::QueryInt;
using localworldtest::RunSql;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;

class LobbyScripts : public SignedInWorld {
  protected:
    void TearDown() override { port::Clock::SetRealTimeSource({}); }

    std::string Own() const { return Seq() + "&email=" + kEmail; }
};

// The sample stages cost no leaf to revive in: a revival or the pet form goes through with
// the player's currencies; another kind or a stage the tables lack is refused.
TEST_F(LobbyScripts, RevivalsAnswerWithThePlayersCurrencies)
{
    const struct {
        const char* what;
        std::string values;
        int ret;
    } revivals[] = {
        {"a revival", "&world=0&stage=1&alivetype=0", 1},
        {"the pet form", "&world=1&stage=2&alivetype=1", 1},
        {"another kind", "&world=0&stage=1&alivetype=2", 0},
        {"no kind", "&world=0&stage=1", 0},
        {"a stage the tables lack", "&world=0&stage=99&alivetype=0", 0},
    };
    for (const auto& revival : revivals) {
        const ScriptReply reply = Call("heroalivepacket.php", Own() + revival.values);
        ASSERT_NE(nullptr, reply.Server()) << revival.what << " " << reply.status;
        EXPECT_EQ(revival.ret, reply.Int("ret")) << revival.what;
        if (revival.ret == 1) {
            EXPECT_EQ("", reply.Text("retmsg")) << revival.what;
            EXPECT_EQ(100, reply.Int("leaf")) << revival.what;
            EXPECT_EQ(1000, reply.Int("blue")) << revival.what;
        } else {
            EXPECT_EQ(nullptr, reply.Server()->FirstChildElement("leaf")) << revival.what;
        }
    }
    EXPECT_EQ(100, PlayerData(m_seq).Int("nLeaf"));
}

// A stage with a revival price: the player's leaf at exactly that price pays for it down to
// 0, and one leaf short buys nothing and keeps the leaf, in the reply and in the store.
TEST(RevivalPrice, LeafAtThePriceIsEnoughAndOneShortIsNot)
{
    constexpr int64_t kPrice = 30;
    testsupport::TestRoots roots;
    localworld::WorldStore store;
    std::string error;
    ASSERT_TRUE(store.Open(roots.Base() + "/world.sqlite", &error)) << error;
    testsupport::StageFileRow stage;
    stage.world = 2;
    stage.stage = 3;
    stage.petRevivalPrice = kPrice;
    const localworld::StageRules rules({stage});
    localworld::RevivalScript script(store, rules);
    const localworld::ScriptParams params(
        std::map<std::string, std::string>{{"world", "2"}, {"stage", "3"}, {"alivetype", "0"}});

    const struct {
        int64_t leaf;
        int ret;
        const char* message;
        int64_t leafAfter;
    } cases[] = {
        {kPrice - 1, 0, "serv_msg_008", kPrice - 1},
        {kPrice, 1, "", 0},
        {kPrice + 1, 1, "", 1},
    };
    for (const auto& c : cases) {
        localworld::AccountRecord account;
        testsupport::XmlReply answer;
        store.InTransaction([&] {
            localworld::PlayerRecord player;
            player.leaf = c.leaf;
            account = store.CreateAccount("player-" + std::to_string(c.leaf), "Guest", player, {}, {}, {});
            script.Answer(account, params, &answer);
        });
        TiXmlDocument document;
        document.Parse(answer.Document().c_str());
        const TiXmlElement* server = document.FirstChildElement("server");
        ASSERT_NE(nullptr, server) << c.leaf;
        EXPECT_STREQ(std::to_string(c.ret).c_str(), server->FirstChildElement("ret")->GetText()) << c.leaf;
        const char* message = server->FirstChildElement("retmsg")->GetText();
        EXPECT_STREQ(c.message, message ? message : "") << c.leaf;
        EXPECT_STREQ(std::to_string(c.leafAfter).c_str(), server->FirstChildElement("leaf")->GetText()) << c.leaf;
        int64_t stored = -1;
        store.InTransaction([&] { stored = store.LoadPlayer(account.seq).leaf; });
        EXPECT_EQ(c.leafAfter, stored) << c.leaf;
    }
}

// A step above the player's level is bought at its price, in leaf when it has one, and
// becomes the level the ranking shows to the player and to friends; a step at or below the
// level, or one the player cannot pay, is not bought, and one not on offer is refused.
TEST_F(LobbyScripts, DefenceStepsAboveTheLevelAreBoughtAtTheirPrice)
{
    ASSERT_GT(SampleFriendSeq(), 0);
    OpenLoginInTheStore(SampleFriendSeq(), SampleAccounts::kFriendEmail);
    const std::string sampleFriend =
        "?seq=" + std::to_string(SampleFriendSeq()) + "&email=" + SampleAccounts::kFriendEmail;
    const struct {
        const char* what;
        const char* step;
        int ret;
        const char* message;
        int blue;
        int leaf;
        int level;
        int leafBefore = -1;
    } purchases[] = {
        {"a step not on offer", "7", 1, "serv_msg_000", 1000, 100, 1},
        {"a step for blue", "10", 0, "", 0, 100, 10},
        {"a step below the level", "5", 1, "cant_defence_skip", 0, 100, 10},
        {"the level's own step", "10", 1, "cant_defence_skip", 0, 100, 10},
        {"a step for leaf", "15", 0, "", 0, 90, 15},
        {"a step past the leaf held", "30", 1, "serv_msg_008", 0, 20, 15, 20},
    };
    for (const auto& purchase : purchases) {
        if (purchase.leafBefore >= 0)
            RunSql(Database(), "UPDATE players SET leaf = " + std::to_string(purchase.leafBefore) +
                                   " WHERE seq = " + std::to_string(m_seq));
        const ScriptReply reply = Call("defense_buy.php", Own() + "&step=" + purchase.step);
        ASSERT_NE(nullptr, reply.Server()) << purchase.what << " " << reply.status;
        EXPECT_EQ(purchase.ret, reply.Int("ret")) << purchase.what;
        EXPECT_EQ(purchase.message, reply.Text("retmsg")) << purchase.what;
        if (purchase.ret == 0) {
            EXPECT_EQ(purchase.blue, reply.Int("blue")) << purchase.what;
            EXPECT_EQ(purchase.leaf, reply.Int("leaf")) << purchase.what;
            EXPECT_EQ(purchase.level, reply.Int("mygamelv")) << purchase.what;
            EXPECT_EQ(100, reply.Int("mygrade")) << purchase.what;
        }
        const ScriptReply rank = Call("defense_rank.php", Own());
        EXPECT_EQ(purchase.level, rank.Int("mygamelv")) << purchase.what;
        EXPECT_EQ(purchase.blue, rank.Int("blue")) << purchase.what;
        EXPECT_EQ(purchase.leaf, rank.Int("leaf")) << purchase.what;
        const auto seenByFriend = Call("defense_rank.php", sampleFriend).Rows(nullptr);
        ASSERT_EQ(1u, seenByFriend.size()) << purchase.what;
        EXPECT_EQ(std::to_string(purchase.level), seenByFriend[0].at("gamelv")) << purchase.what;
    }
}

// The ranking offers the five steps, each with one price.
TEST_F(LobbyScripts, TheDefenceRankingOffersFiveStepsWithOnePriceEach)
{
    const ScriptReply rank = Call("defense_rank.php", Own());
    ASSERT_NE(nullptr, rank.Server()) << rank.status;
    std::vector<std::string> steps;
    for (const TiXmlElement* step = rank.Server()->FirstChildElement("stepbuydata"); step;
         step = step->NextSiblingElement("stepbuydata")) {
        steps.push_back(XmlGetChildText(step, "step"));
        const bool leaf = XmlGetChildInt(step, "priceleaf") > 0;
        const bool blue = XmlGetChildInt(step, "priceblue") > 0;
        EXPECT_NE(leaf, blue) << steps.back();
    }
    EXPECT_EQ((std::vector<std::string>{"5", "10", "15", "20", "30"}), steps);
}

// The review is rewarded once with the review message, its leaf kept with the player.
TEST_F(LobbyScripts, TheReviewIsRewardedOnce)
{
    const int rewarded = 100 + static_cast<int>(AppReviewScript::kRewardLeaf);
    const ScriptReply first = Call("appreview.php", Own());
    ASSERT_NE(nullptr, first.Server()) << first.status;
    EXPECT_EQ(1, first.Int("ret"));
    EXPECT_EQ("serv_msg_009", first.Text("retmsg"));
    EXPECT_EQ(rewarded, first.Int("leaf"));
    EXPECT_EQ(1000, first.Int("blue"));
    const ScriptReply again = Call("appreview.php", Own());
    EXPECT_EQ(0, again.Int("ret"));
    EXPECT_EQ(nullptr, again.Server()->FirstChildElement("leaf"));
    EXPECT_EQ(rewarded, PlayerData(m_seq).Int("nLeaf"));
}

// Each play adds its score to the blue and counts, up to the last play; an unsound score
// changes nothing.
TEST_F(LobbyScripts, TheCreditsMiniGamePaysItsScoreForEachPlayLeft)
{
    const struct {
        const char* what;
        std::string score;
        int success;
        int plays;
        int blue;
    } plays[] = {
        {"a negative score", "-5", 0, 0, 1000},
        {"a score past 32 bits", "2147483648", 0, 0, 1000},
        {"no score", "", 0, 0, 1000},
        {"the first play", "12", 1, 1, 1012},
        {"a play of no score", "0", 1, 2, 1012},
        {"the last play", "30", 1, 3, 1042},
        {"a play past the last", "30", 0, 3, 1042},
    };
    static_assert(CreditMiniGameScript::kMaxPlays == 3, "the table plays three times");
    for (const auto& play : plays) {
        const ScriptReply reply = Call("credit_mini_game.php", Seq() + "&nBonusBlue=" + play.score);
        ASSERT_NE(nullptr, reply.Server()) << play.what << " " << reply.status;
        EXPECT_EQ(play.success, reply.Int("bySuccess")) << play.what;
        if (play.success == 1) {
            EXPECT_EQ(3, reply.Int("nMaxPlayCount")) << play.what;
            EXPECT_EQ(play.plays, reply.Int("nUserPlayCount")) << play.what;
            EXPECT_EQ(play.blue, reply.Int("nBlue")) << play.what;
            EXPECT_EQ(100, reply.Int("nLeaf")) << play.what;
        }
        const ScriptReply data = PlayerData(m_seq);
        EXPECT_EQ(play.plays, data.Int("byUserMiniGamePlay")) << play.what;
        EXPECT_EQ(3, data.Int("byMaxMiniGamePlay")) << play.what;
        EXPECT_EQ(play.blue, data.Int("nBlue")) << play.what;
    }
}

// The event information carries the player data; the cross-promotion report is taken with
// nothing to promote; a withdrawal cancel that names an account by its e-mail alone, with no
// withdrawal cookie, is refused.
TEST_F(LobbyScripts, EventInformationCrossPromotionAndWithdrawalCancel)
{
    const ScriptReply event = Call("event_info.php", Seq() + "&type=0");
    ASSERT_NE(nullptr, event.Server()) << event.status;
    EXPECT_EQ(1, event.Int("bySuccess"));
    EXPECT_EQ(1000, event.Int("nBlue"));
    EXPECT_EQ(PlayerData(m_seq).Rows("stageinfo"), event.Rows("stageinfo"));

    const ScriptReply promotion = Call("crosspromotion_exp.php", Own() + "&type=1");
    ASSERT_NE(nullptr, promotion.Server()) << promotion.status;
    EXPECT_EQ(1, promotion.Int("ret"));
    EXPECT_EQ(nullptr, promotion.Server()->FirstChildElement("data"));

    const struct {
        const char* what;
        std::string query;
        int ret;
        const char* message;
    } cancels[] = {
        {"the player's e-mail", std::string("?seq=-1&email=") + kEmail, 0, "serv_msg_000"},
        {"an e-mail the world lacks", "?seq=-1&email=nobody", 0, "serv_msg_000"},
        {"no e-mail", "?seq=-1&email=", 0, "serv_msg_000"},
    };
    for (const auto& cancel : cancels) {
        const ScriptReply reply = Call("withdrawcancel.php", cancel.query);
        ASSERT_NE(nullptr, reply.Server()) << cancel.what << " " << reply.status;
        EXPECT_EQ(cancel.ret, reply.Int("ret")) << cancel.what;
        EXPECT_EQ(cancel.message, reply.Text("retmsg")) << cancel.what;
    }
}

// A withdrawal holds the account's log-in at the question whether to cancel it, and that
// log-in hands the owner a withdrawal cookie; the cancel with it lets the account in again
// as the same player.
TEST_F(LobbyScripts, AWithdrawalHoldsTheLogInUntilItIsCancelled)
{
    const ScriptReply withdrawn = Call("withdraw.php", Own());
    ASSERT_NE(nullptr, withdrawn.Server()) << withdrawn.status;
    EXPECT_EQ(1, withdrawn.Int("ret"));
    std::string withdrawal;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const ScriptReply held = Login(kEmail);
        EXPECT_EQ(2, held.Int("bySuccess")) << attempt;
        EXPECT_EQ(nullptr, held.Server()->FirstChildElement("nSeq")) << attempt;
        EXPECT_TRUE(held.login.empty()) << attempt;
        EXPECT_FALSE(held.withdrawal.empty()) << attempt;
        withdrawal = held.withdrawal;
    }
    EXPECT_EQ(1, Login("guest-0002").Int("bySuccess")) << "another account";
    EXPECT_EQ(1, Call("withdraw.php", Own()).Int("ret")) << "asked again";

    const std::string cancel = std::string("?seq=-1&email=") + kEmail;
    const std::string cookie = std::string(localworld::LoginCookie::kWithdrawalName) + "=" + withdrawal;
    ASSERT_EQ(1, CallWithCookies("withdrawcancel.php", cancel, cookie).Int("ret"));
    const ScriptReply back = Login(kEmail);
    EXPECT_EQ(1, back.Int("bySuccess"));
    EXPECT_EQ(m_seq, back.Int("nSeq"));
    EXPECT_TRUE(back.withdrawal.empty());
    EXPECT_EQ(1, CallWithCookies("withdrawcancel.php", cancel, cookie).Int("ret")) << "nothing to cancel";
}

// Only the owner's withdrawal cookie cancels a withdrawal: a request with none, with another
// account's, with a made-up one or with a game log-in's token is refused with its usual
// failure and a log line naming why, and the account stays withdrawn; the owner's cookie,
// however, ends ten minutes after that log-in.
TEST_F(LobbyScripts, AWithdrawalIsCancelledOnlyWithItsOwnersCookie)
{
    const std::string kOther = "guest-0002";
    const ScriptReply otherLogin = Login(kOther);
    const int other = otherLogin.Int("nSeq");
    ASSERT_EQ(1, Call("withdraw.php", Own()).Int("ret"));
    ASSERT_EQ(1, Call("withdraw.php", "?seq=" + std::to_string(other) + "&email=" + kOther).Int("ret"));
    const std::string own = Login(kEmail).withdrawal;
    const std::string others = Login(kOther).withdrawal;
    ASSERT_FALSE(own.empty());
    ASSERT_FALSE(others.empty());
    const auto cookie = [](const std::string& token) {
        return std::string(localworld::LoginCookie::kWithdrawalName) + "=" + token;
    };
    const std::string cancel = std::string("?seq=-1&email=") + kEmail;
    const struct {
        const char* what;
        std::string query;
        std::string cookies;
        const char* refusal;
    } strangers[] = {
        {"no cookie", cancel, "", "no withdrawal cookie"},
        {"another account's cookie", cancel, cookie(others), "the withdrawal cookie is not that account's"},
        {"a made-up cookie", cancel, cookie(std::string(64, 'A')),
         "the withdrawal cookie has ended or was never given"},
        {"a game log-in's token", cancel, cookie(otherLogin.login),
         "the withdrawal cookie has ended or was never given"},
        // The same answer and reason as for an id that is taken: the cookie tells nothing of others.
        {"one's own cookie and an id nobody has", "?seq=-1&email=guest-9999", cookie(others),
         "the withdrawal cookie is not that account's"},
    };
    std::map<std::string, size_t> refusals;
    for (const auto& stranger : strangers) {
        const ScriptReply reply = CallWithCookies("withdrawcancel.php", stranger.query, stranger.cookies);
        EXPECT_EQ(0, reply.Int("ret")) << stranger.what;
        EXPECT_EQ("serv_msg_000", reply.Text("retmsg")) << stranger.what;
        const std::string line = std::string("POST /gs/withdrawcancel.php 200 refused: ") + stranger.refusal;
        EXPECT_TRUE(WaitForLogged(line, ++refusals[line])) << stranger.what;
    }
    EXPECT_EQ(1, QueryInt(Database(), "SELECT COUNT(*) FROM withdrawals WHERE seq = " + std::to_string(m_seq)));
    EXPECT_EQ(0, QueryInt(Database(), "SELECT COUNT(*) FROM withdrawal_logins WHERE token_hash = '" + own + "'"))
        << "kept only as its hash";

    const double start = port::Clock::RealTime();
    port::Clock::SetRealTimeSource([start] { return start + localworld::LoginSessions::kWithdrawalSeconds; });
    EXPECT_EQ(0, CallWithCookies("withdrawcancel.php", cancel, cookie(own)).Int("ret")) << "ten minutes later";
    port::Clock::SetRealTimeSource({});
    const std::string fresh = Login(kEmail).withdrawal;
    const ScriptReply owners = CallWithCookies("withdrawcancel.php", cancel, cookie(fresh));
    EXPECT_EQ(1, owners.Int("ret"));
    EXPECT_EQ("", owners.Text("retmsg"));
    EXPECT_EQ(0, QueryInt(Database(), "SELECT COUNT(*) FROM withdrawals WHERE seq = " + std::to_string(m_seq)));
    EXPECT_EQ(1, QueryInt(Database(), "SELECT COUNT(*) FROM withdrawals WHERE seq = " + std::to_string(other)))
        << "the other account stays withdrawn";
}

// A withdrawal cookie ends ten minutes after it was given, however often it was presented
// before: here in cancels it could not make, a minute after it was given and a second before
// its end.
TEST_F(LobbyScripts, AWithdrawalCookieEndsTenMinutesAfterItWasGivenThoughPresentedBefore)
{
    constexpr int64_t kLifetime = localworld::LoginSessions::kWithdrawalSeconds;
    ASSERT_EQ(1, Call("withdraw.php", Own()).Int("ret"));
    const double given = std::floor(port::Clock::RealTime()) + 0.5;
    const auto at = [given](int64_t seconds) {
        port::Clock::SetRealTimeSource([given, seconds] { return given + static_cast<double>(seconds); });
    };
    at(0);
    const std::string cookie = std::string(localworld::LoginCookie::kWithdrawalName) + "=" + Login(kEmail).withdrawal;
    const std::string othersCancel = "?seq=-1&email=guest-9999";
    for (int64_t presented : {localworld::LoginSessions::kUseNotedEverySeconds, kLifetime - 1}) {
        at(presented);
        EXPECT_EQ(0, CallWithCookies("withdrawcancel.php", othersCancel, cookie).Int("ret"));
        EXPECT_TRUE(
            WaitForLogged("POST /gs/withdrawcancel.php 200 refused: the withdrawal cookie is not that account's",
                          presented == kLifetime - 1 ? 2 : 1))
            << presented << " s after it was given";
    }
    at(kLifetime);
    EXPECT_EQ(0, CallWithCookies("withdrawcancel.php", std::string("?seq=-1&email=") + kEmail, cookie).Int("ret"));
    EXPECT_TRUE(
        WaitForLogged("POST /gs/withdrawcancel.php 200 refused: the withdrawal cookie has ended or was never given"));
    EXPECT_EQ(1, QueryInt(Database(), "SELECT COUNT(*) FROM withdrawals WHERE seq = " + std::to_string(m_seq)));
}

} // namespace
