// The result scene's requests on the loopback fake: the stage result's parameters, the
// item choices, the local progress uploaded first and its failure, a failed or empty
// reply, replies of the lobby's requests, and no server at all. Whatever fails, the result
// is settled exactly once, on the server or on the device.

#include "game/foundation/player/ItemData.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/ui/ButtonObject.h"
#include "tests/game/battle/result/ResultTestBed.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/player/PlayerStateBuilder.h"

#include <functional>
#include <ostream>
#include <set>

namespace {

using testsupport::BattleWorld;
using testsupport::FakeReplyOptions;
using testsupport::FakeRequestRecord;
using testsupport::XmlReply;

// Extra frames run after the screen is interactive, to give a second settling or a repeated log
// line time to show up.
constexpr int kSettleFrames = 60;

// Fixture for the request tests. A test prepares the fake and the player data, calls Settle(), and
// then reads back what the fake recorded through Request() and Names(). Replies have to be queued
// before Settle(), because the stage result is sent and answered while it runs.
class ResultUploadTest : public ResultTestBed {
  protected:
    // Opens the scene and runs until the screen is interactive.
    SceneResult* Settle()
    {
        // EXPECT is used because ASSERT works only in functions returning void. The pointer can
        // therefore be null after a failure.
        SceneResult* result = Open();
        EXPECT_NE(nullptr, result);
        EXPECT_TRUE(RunToInteractive());
        return result;
    }

    // Returns the first request for the script, so a repeated one goes unnoticed here; the tests
    // that care about repeats compare Scripts(). Without a match the record is empty, and looking
    // up a parameter in it with at() fails.
    FakeRequestRecord Request(const std::string& script) const
    {
        for (const FakeRequestRecord& request : m_fake.Server().Requests()) {
            if (request.script == script)
                return request;
        }
        return {};
    }

    // The language parameter is left out, so the expected sets and counts cover only what belongs
    // to the request itself. Being a set, it also hides a name sent twice.
    static std::set<std::string> Names(const FakeRequestRecord& request)
    {
        std::set<std::string> names;
        for (const auto& param : request.params) {
            if (param.first != "language")
                names.insert(param.first);
        }
        return names;
    }
};

// 22 fixed names plus bySkillUsed0 to bySkillUsed10, which are 11 more, make the 33 the test
// expects.
std::set<std::string> StageResultNames()
{
    std::set<std::string> names = {"seq",
                                   "email",
                                   "byClear",
                                   "byWorldIndex",
                                   "byStageIndex",
                                   "nGetExp",
                                   "nGetBlue",
                                   "nPlayTime",
                                   "byPetType",
                                   "nPetGetExp",
                                   "nInfinityScore",
                                   "byWithFriendsStage",
                                   "nWithFriendsGameIDX",
                                   "nWithFriendsDamage",
                                   "nSupportSoul_1",
                                   "nSupportSoul_2",
                                   "nStageScore",
                                   "nScoreAttack",
                                   "nScoreSkill",
                                   "nScoreTime",
                                   "nTutorialBit",
                                   "nBossPetBit"};
    for (int i = 0; i <= 10; ++i)
        names.insert("bySkillUsed" + std::to_string(i));
    return names;
}

// The sent scores follow from the outcome: 1200 damage gives 1200 for attack, 90 skill damage
// counts half as 45, and the time score is 1200, together 2445. A play time of 0 is sent as 9999,
// two uses of counter 3 become bySkillUsed3 = 2, and the bits 0x24 go out in decimal as 36.
TEST_F(ResultUploadTest, StageResultCarriesItsThirtyThreeParameters)
{
    UseFake();
    User()->SetUserSeq(42);
    // The characters & and = separate form fields, so this address arrives whole only if the value
    // is escaped when sent.
    User()->SetEmail("a&b=c");
    User()->SetAttackGame(7, 500, 300);
    User()->SetBossPetBits(0x24);
    Outcome(1, 0, true, 0.0, 1200, 90);
    User()->AddBattleBlue(17);
    User()->IncreaseUsageCounter(3);
    User()->IncreaseUsageCounter(3);
    Settle();
    const FakeRequestRecord request = Request("game_result_info");
    EXPECT_EQ("", request.decodeError);
    const std::set<std::string> names = Names(request);
    // The count is checked apart from the names, so a change to both the request and the list
    // above still has to face the number 33.
    EXPECT_EQ(33u, names.size());
    EXPECT_EQ(StageResultNames(), names);
    const std::vector<std::pair<std::string, std::string>> values = {{"seq", "42"},
                                                                     {"email", "a&b=c"},
                                                                     {"byClear", "1"},
                                                                     {"byWorldIndex", "1"},
                                                                     {"byStageIndex", "0"},
                                                                     {"nGetBlue", "17"},
                                                                     {"nPlayTime", "9999"},
                                                                     {"byPetType", "0"},
                                                                     {"byWithFriendsStage", "0"},
                                                                     {"nWithFriendsGameIDX", "7"},
                                                                     {"nSupportSoul_1", "-1"},
                                                                     {"nSupportSoul_2", "-1"},
                                                                     {"nScoreAttack", "1200"},
                                                                     {"nScoreSkill", "45"},
                                                                     {"nScoreTime", "1200"},
                                                                     {"nStageScore", "2445"},
                                                                     {"bySkillUsed3", "2"},
                                                                     {"bySkillUsed10", "0"},
                                                                     {"nBossPetBit", "36"}};
    for (const auto& value : values)
        EXPECT_EQ(value.second, request.params.at(value.first)) << value.first;
}

// One row of the play time test. defenceHp is measured against a maximum of 1000, which the test
// sets only for a defence battle.
struct PlayTimeCase {
    const char* name;
    bool defence;
    double playTime;
    int defenceHp;
    const char* sent;
};

// GoogleTest finds this by overload and prints the case's name in its messages instead of the
// struct's raw bytes.
void PrintTo(const PlayTimeCase& c, std::ostream* out)
{
    *out << c.name;
}

// Adds the parameter to the shared fixture. It is a separate class so that the plain TEST_F tests
// can stay on ResultUploadTest.
class ResultPlayTimeTest : public ResultUploadTest, public ::testing::WithParamInterface<PlayTimeCase> {};

TEST_P(ResultPlayTimeTest, PlayTimeFieldCarriesSecondsOrTheDefendedPercent)
{
    const PlayTimeCase& c = GetParam();
    UseFake();
    User()->SetDefenceMode(c.defence);
    Outcome(1, 0, true, c.playTime, 100);
    // Set after Outcome, since these values belong to the battle it begins.
    User()->GetBattle()->defenceMaxHp = c.defence ? 1000 : 0;
    User()->GetBattle()->defenceHp = c.defenceHp;
    Settle();
    EXPECT_EQ(c.sent, Request("game_result_info").params.at("nPlayTime"));
}

// Fractions are dropped, not rounded: 42.9 seconds go out as 42, and 705 of 1000 HP, 70.5 percent,
// as 70. In the defence case the 80 seconds played are not sent in this field at all. The names
// hold spaces, which GoogleTest does not allow in test names, so they are only printed.
INSTANTIATE_TEST_SUITE_P(ResultUpload, ResultPlayTimeTest,
                         ::testing::Values(PlayTimeCase{"no play time", false, 0.0, 0, "9999"},
                                           PlayTimeCase{"whole seconds", false, 42.9, 0, "42"},
                                           PlayTimeCase{"defended object", true, 80.0, 705, "70"}));

// Half of the HP left lies between the 30 and 70 percent marks and is worth two stars, so the
// score sent must be twice the base. The base is read from the scene, which keeps the test
// independent of how it is worked out.
TEST_F(ResultUploadTest, DefenceScoreIsMultipliedByTheStarEstimate)
{
    UseFake();
    User()->SetDefenceMode(true);
    ASSERT_TRUE(BattleWorld::LoadMap(1, 0));
    Outcome(1, 0, true, 80.0, 10000);
    User()->GetBattle()->defenceMaxHp = 1000;
    User()->GetBattle()->defenceHp = 500;
    SceneResult* result = Settle();
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(std::to_string(result->GetScoreBase() * 2), Request("game_result_info").params.at("nStageScore"));
}

// With no reward to decide on, the request still goes out, with a count of 0 and without the
// per-item lists. The two items in the bag are reported as userinven 2 and its capacity as
// maxinven 15.
TEST_F(ResultUploadTest, ItemChoicesWithoutRewardsSendOnlyTheCounts)
{
    UseFake();
    testsupport::PlayerStateBuilder().BagCapacity(15).InventoryItem(0, 11).InventoryItem(3, 12);
    User()->SetUserSeq(42);
    Outcome(1, 0, true, 30.0, 100);
    SceneResult* result = Settle();
    ASSERT_TRUE(RunToButtonsReady());
    ASSERT_NE(nullptr, result->GetNextButton());
    result->GetNextButton()->ForceClick();
    // The click is acted on in the frames that follow, so the request can be looked up only after
    // a few of them.
    m_world.Frames(3);
    const FakeRequestRecord request = Request("game_result_item");
    EXPECT_EQ((std::set<std::string>{"seq", "byItemCount", "userinven", "maxinven"}), Names(request));
    EXPECT_EQ("0", request.params.at("byItemCount"));
    EXPECT_EQ("2", request.params.at("userinven"));
    EXPECT_EQ("15", request.params.at("maxinven"));
}

TEST_F(ResultUploadTest, ItemChoicesListEachRewardInScreenOrder)
{
    UseFake();
    Outcome(1, 0, true, 30.0, 100);
    // The remainders of 501, 502 and 503 by 7 are 4, 5 and 6, so the three items differ and a
    // swapped order would be noticed. They are added before the scene opens, which then lists them
    // as its reward entries.
    for (int seq : {501, 502, 503}) {
        ItemData item = testsupport::PlayerStateBuilder::MakeItem(seq % 7, seq);
        User()->AddIncomingItem(item);
    }
    SceneResult* result = Settle();
    ASSERT_EQ(3, result->GetRewardEntryCount());
    ASSERT_TRUE(RunToButtonsReady());
    // Leaving without keeping asks first unless the player turned the question off.
    User()->SetOnceFlag(0, true);
    // The expected list is read from the entries as the scene holds them, joined by dots as in the
    // request, and before the click that makes the scene leave.
    std::string kinds;
    for (int i = 0; i < 3; ++i)
        kinds += (i ? "." : "") + std::to_string(result->GetRewardEntry(i)->item->kind);
    result->GetNextButton()->ForceClick();
    m_world.Frames(3);
    const FakeRequestRecord request = Request("game_result_item");
    EXPECT_EQ("3", request.params.at("byItemCount"));
    // One value for each reward, all 0 because none was chosen to be kept.
    EXPECT_EQ("0.0.0", request.params.at("byType"));
    EXPECT_EQ(kinds, request.params.at("byItemType"));
    // The four names of the request without rewards grow to twelve once there are items to
    // describe.
    EXPECT_EQ(12u, Names(request).size());
}

// Fixture for a player whose progress exists as a local save, which the scene has to upload before
// it may send the stage result.
class ResultSaveFirstTest : public ResultUploadTest {
  protected:
    // Writes the save and loads it back, so the scene meets player data that came from a file.
    // Call it before Outcome, as the tests do, so that the load does not come after the battle's
    // values are set.
    static void LeaveALocalSave()
    {
        testsupport::SetOwnSocialUser("p9001", -1);
        User()->SaveDataFile();
        ASSERT_TRUE(User()->LoadDataFile());
    }
};

TEST_F(ResultSaveFirstTest, LocalProgressGoesUpBeforeTheStageResult)
{
    UseFake();
    m_fake.Server().AnswerAlways("save_data",
                                 [](const FakeRequestRecord&) { return XmlReply().Int("bySuccessUser", 1); });
    LeaveALocalSave();
    Outcome(1, 0, true, 30.0, 100);
    SceneResult* result = Settle();
    // The whole list is compared, so it proves the order and also that neither request was sent
    // twice.
    EXPECT_EQ((std::vector<std::string>{"save_data", "game_result_info"}), Scripts());
    EXPECT_FALSE(result->IsSettledLocally());
    EXPECT_EQ(0, User()->GetPendingBattleResultCount());
}

// When the progress upload fails, the stage result must not follow it. The list of scripts
// therefore ends at save_data, and the battle is kept as one pending result on the device, with
// the waiting indicator closed again.
TEST_F(ResultSaveFirstTest, FailedProgressUploadSettlesOnTheDevice)
{
    UseFake();
    FakeReplyOptions failure;
    failure.status = 500;
    m_fake.Server().QueueReply("save_data", XmlReply(), failure);
    LeaveALocalSave();
    Outcome(1, 0, true, 30.0, 100);
    SceneResult* result = Settle();
    EXPECT_EQ(std::vector<std::string>{"save_data"}, Scripts());
    EXPECT_TRUE(result->IsSettledLocally());
    EXPECT_EQ(1, User()->GetPendingBattleResultCount());
    EXPECT_FALSE(result->IsIndicatorOpen());
}

// The reply is given as a function because the cases need different calls on the server: one
// queues a reply with a failure status, the other raw text.
struct BrokenReplyCase {
    const char* name;
    std::function<void(testsupport::FakeServer&)> queue;
};

void PrintTo(const BrokenReplyCase& c, std::ostream* out)
{
    *out << c.name;
}

class ResultBrokenReplyTest : public ResultUploadTest, public ::testing::WithParamInterface<BrokenReplyCase> {};

TEST_P(ResultBrokenReplyTest, SettlesOnceOnTheDeviceWithOneLogLine)
{
    UseFake();
    // Queued before the scene opens, so the broken reply is the one its stage request receives.
    GetParam().queue(m_fake.Server());
    Outcome(1, 0, true, 30.0, 100);
    SceneResult* result = Settle();
    ASSERT_NE(nullptr, result);
    m_world.Frames(kSettleFrames);
    // The count of 1 covers both dangers: 0 would mean the battle was lost, 2 that it was settled
    // again during the extra frames. The stars still come to 3, although no usable reply gave
    // them.
    EXPECT_TRUE(result->IsSettledLocally());
    EXPECT_EQ(1, User()->GetPendingBattleResultCount());
    EXPECT_EQ(1u, m_world.Log().Count("SceneResult : stage result reply missing"));
    EXPECT_FALSE(result->IsIndicatorOpen());
    EXPECT_EQ(3, result->GetStars());
}

INSTANTIATE_TEST_SUITE_P(
    ResultUpload, ResultBrokenReplyTest,
    ::testing::Values(BrokenReplyCase{"transfer fails",
                                      [](testsupport::FakeServer& server) {
                                          // The status alone makes this reply a failure; it is
                                          // queued as an ordinary XML reply otherwise.
                                          FakeReplyOptions failure;
                                          failure.status = 500;
                                          server.QueueReply("game_result_info", XmlReply(), failure);
                                      }},
                      BrokenReplyCase{"no server element", [](testsupport::FakeServer& server) {
                                          // This transfer succeeds and the XML is well formed,
                                          // even with bySuccess at 1, but the values sit under
                                          // another root element. It must count as missing, not as
                                          // a success.
                                          server.QueueRawReply(
                                              "game_result_info",
                                              "<?xml version=\"1.0\"?><other><bySuccess>1</bySuccess></other>");
                                      }}));

TEST_F(ResultUploadTest, RepliesOfTheLobbysRequestsAreDropped)
{
    UseFake();
    m_fake.Server().AnswerAlways("pet_shop_buy",
                                 [](const FakeRequestRecord&) { return XmlReply().Int("bySuccess", 1); });
    const std::string url = m_fake.Server().GameBase() + "pet_shop_buy.php";
    // Sent straight through RXHttp before the scene opens, as a request left over from the lobby
    // would be, so its reply comes in while the result scene is at work.
    RXHttp::GetInstance()->Request(HP_PETSHOP_BUY, url.c_str(), RequestParams());
    Outcome(1, 0, true, 30.0, 100);
    SceneResult* result = Settle();
    m_world.Frames(3);
    // Nothing is left to take, so the scene has removed the foreign reply. The next two checks
    // show that it was not mistaken for the stage result: the battle was settled on the server and
    // the screen went on as usual.
    EXPECT_EQ(nullptr, RXHttp::GetInstance()->TakeResponseById(HP_PETSHOP_BUY));
    EXPECT_FALSE(result->IsSettledLocally());
    EXPECT_EQ(SceneResult::kInteractive, result->GetPresentState());
}

// UseFake() is not called, so no game server is listed. The scene must not wait for a reply that
// cannot come: it logs the request it could not send, settles on the device and keeps the battle
// as one pending result.
TEST_F(ResultUploadTest, EmptyServerListSettlesAtOnceWithoutSending)
{
    Outcome(1, 0, true, 30.0, 100);
    SceneResult* result = Settle();
    EXPECT_TRUE(result->IsSettledLocally());
    EXPECT_TRUE(m_world.Log().Contains("SceneResult : no game server for request 72"));
    EXPECT_EQ(1, User()->GetPendingBattleResultCount());
}

} // namespace
