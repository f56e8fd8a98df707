// The battle's server requests on a loopback fake: each request's parameters in order, the
// replies' currencies, the local save uploaded first and its failure, replies of other
// screens left alone; and the settlement on the local data when the server cannot be
// reached or none is listed.

#include "game/battle/RevivalOverlay.h"
#include "game/battle/hud/HudCommand.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "port/core/Settings.h"
#include "tests/game/battle/BattleTestValues.h"
#include "tests/game/battle/scene/BattleSceneTest.h"
#include "tests/support/net/GameServerFake.h"
#include "tests/support/player/PlayerFixtures.h"

#include <algorithm>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::BattleWorld;
using testsupport::FakeRequestRecord;
using testsupport::XmlReply;

// The loading steps, then the loading marker's last walk along the bar (3 s).
constexpr int kBattleLoadingFrames = 260;
// Doubles as the index in the report's parameter name: uses of skill 2 travel as "si2".
constexpr int kUsedSkill = 2;

// A skill used twice, then the pause menu's quit.
void QuitAfterASkill(SceneGame* battle)
{
    // Two uses tell a count from a mere flag: the skill count case expects si2 to read "2" while
    // the unused si0 and si11 read "0".
    UserDataManager::GetInstance()->IncreaseUsageCounter(kUsedSkill);
    UserDataManager::GetInstance()->IncreaseUsageCounter(kUsedSkill);
    // The caller has to run frames after this, through AwaitRequest or RunToScene, before the
    // report or the change of scene can be seen.
    battle->GetHud()->PostCommandType(HudCommand::kQuit);
}

// Tests that do not call UseFake keep the base fixture's server, which cannot be reached, and so
// run the settlement on the local data.
class BattleRequestsTest : public BattleSceneTest {
  protected:
    // The assertion returns from this helper alone, so a test goes on after a failed start. The
    // scene has not updated yet when it returns; the soul is paid in the frames the test runs
    // next.
    void StartWalkover() { ASSERT_NE(nullptr, StartStage(1, 0)); }

    // The fake server answering the battle, listed as the game server.
    void UseFake()
    {
        m_fake.AnswerBattle(1, kRevivalPrice);
        // StartBattle reads m_server when it lists the server, so UseFake has to come before
        // StartWalkover, PlayStage or Fight. Called later it would leave the battle on the
        // unreachable default.
        m_server = m_fake.Server().GameBase();
    }

    // The time-limit stage (revival price kRevivalPrice), played into the fight.
    SceneGame* Fight()
    {
        // The hero's revival is charged this price too, whatever the field is called: after
        // RequestRevival the tests expect kLeaf - kRevivalPrice. It is set before the stage
        // starts, so that the battle runs with it from its first frame.
        StageTable::GetInstance()->FindStage(1, 1)->petRevivalPrice = kRevivalPrice;
        SceneGame* battle = PlayStage(1, 1);
        return battle && RunToFighting() ? battle : nullptr;
    }

    // Frames until the fake received a request of the script; its record.
    FakeRequestRecord AwaitRequest(const std::string& script)
    {
        // Running out of frames adds no failure here. The caller has to compare the record's
        // script, as the tests that rely on its contents do.
        FakeRequestRecord record;
        // A wait of 0.0 s makes WaitFor a poll. The battle sends from its frames, so the waiting
        // has to be done by running frames and not by blocking on the server.
        m_world.RunUntil([&] { return m_fake.Server().WaitFor(script, 0.0, &record); }, kLeaveFrames);
        return record;
    }

    // The scripts in the order the fake lists its requests. Comparing the whole list proves both
    // the order and that nothing else was sent.
    std::vector<std::string> Scripts() const
    {
        std::vector<std::string> scripts;
        for (const FakeRequestRecord& request : m_fake.Server().Requests())
            scripts.push_back(request.script);
        return scripts;
    }

    // googletest builds a new fixture for each test, so recorded requests and queued replies do
    // not carry over. As a member of the derived class it is destroyed before the base's m_world.
    testsupport::GameServerFake m_fake;
};

// Runs the walkover stage from its start to the result scene and looks at the first request the
// fake received.
TEST_F(BattleRequestsTest, UseSoulCarriesThePlayerAndStageAndTakesTheRepliedSouls)
{
    UseFake();
    UserDataManager* user = UserDataManager::GetInstance();
    user->SetUserSeq(42);
    // The characters &, =, # and % have a meaning of their own in an encoded request. Left
    // unescaped, the & alone would end the value after "a", so the comparison below proves the
    // escaping.
    user->SetEmail("a&b=c#%@x");
    StartWalkover();
    ASSERT_TRUE(RunToScene(kResultScene, 3000));

    // Kept in a local, since useSoul below is a reference into this vector.
    const std::vector<FakeRequestRecord> requests = m_fake.Server().Requests();
    ASSERT_FALSE(requests.empty());
    // The soul payment has to be the battle's very first request; anything sent ahead of it fails
    // the script check.
    const FakeRequestRecord& useSoul = requests.front();
    EXPECT_EQ("use_soul_for_game", useSoul.script);
    // at() throws when the parameter is missing, which googletest reports as a failure of the
    // test.
    EXPECT_EQ("42", useSoul.params.at("seq"));
    EXPECT_EQ("a&b=c#%@x", useSoul.params.at("email"));
    EXPECT_EQ("1", useSoul.params.at("world"));
    EXPECT_EQ("0", useSoul.params.at("stage"));
    EXPECT_EQ(BattleWorld::kSoul - 1, user->GetPlayerValues()->soul);
}

// One request and what it must carry. The names are compared as a complete set, so an extra
// parameter fails as surely as a missing one, while values needs to list just those worth
// checking.
struct RequestCase {
    const char* name;
    // Called once the battle is fighting. It does nothing for the soul payment, which has already
    // gone out during the loading.
    std::function<void(SceneGame*)> send;
    const char* script;
    // The battle's parameters (the client adds "language" to every request).
    std::set<std::string> names;
    // Values of some parameters.
    std::vector<std::pair<std::string, std::string>> values;
};

// googletest finds this overload through the namespace of its argument and names the case in its
// messages instead of dumping the bytes of the struct.
void PrintTo(const RequestCase& c, std::ostream* out)
{
    *out << c.name;
}

// Builds 14 names: the player's two and si0 to si11. World and stage are not among them, unlike in
// the soul and revival requests.
std::set<std::string> SkillCountNames()
{
    std::set<std::string> names = {"seq", "email"};
    // Skills without a use are reported as well, so the twelve names are expected whatever was
    // cast.
    for (int i = 0; i < 12; ++i)
        names.insert("si" + std::to_string(i));
    return names;
}

// The parameter names the request carried, without the client's "language".
std::set<std::string> BattleParameterNames(const FakeRequestRecord& request)
{
    // A set forgets the order, so the comparison is about which parameters are there and not about
    // their sequence.
    std::set<std::string> names;
    for (const auto& param : request.params) {
        if (param.first != "language")
            names.insert(param.first);
    }
    return names;
}

// WithParamInterface adds the parameter alone. TestWithParam would bring a second testing::Test
// base beside the one the fixture already has.
class BattleRequestParamsTest : public BattleRequestsTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(BattleRequestParamsTest, RequestCarriesExactlyItsParameters)
{
    const RequestCase& c = GetParam();
    UseFake();
    UserDataManager::GetInstance()->SetUserSeq(42);
    UserDataManager::GetInstance()->SetEmail("a&b=c#%@x");
    // Fight plays stage 1 of world 1, hence the "stage" value "1" in the cases, where the walkover
    // test expects "0".
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    c.send(battle);
    // The soul payment was received before send was called; the fake still has it on record, so
    // the wait ends at once for that case.
    const FakeRequestRecord request = AwaitRequest(c.script);
    // Fatal, because the lookups with at() below make no sense on a record that was never filled.
    ASSERT_EQ(c.script, request.script);
    EXPECT_EQ("", request.decodeError);
    EXPECT_EQ(c.names, BattleParameterNames(request));
    EXPECT_EQ("a&b=c#%@x", request.params.at("email"));
    for (const auto& value : c.values)
        EXPECT_EQ(value.second, request.params.at(value.first)) << value.first;
}

// Both revivals use the script heroalivepacket and differ in alivetype: 0 for the hero, 1 for the
// pet.
INSTANTIATE_TEST_SUITE_P(BattleRequests, BattleRequestParamsTest,
                         ::testing::Values(RequestCase{"use soul",
                                                       [](SceneGame*) {},
                                                       "use_soul_for_game",
                                                       {"seq", "email", "world", "stage"},
                                                       {{"seq", "42"}, {"world", "1"}, {"stage", "1"}}},
                                           RequestCase{"hero revival",
                                                       [](SceneGame* battle) { battle->RequestRevival(); },
                                                       "heroalivepacket",
                                                       {"seq", "email", "world", "stage", "alivetype"},
                                                       {{"alivetype", "0"}, {"stage", "1"}}},
                                           RequestCase{"pet revival",
                                                       [](SceneGame* battle) { battle->RequestPetRevival(); },
                                                       "heroalivepacket",
                                                       {"seq", "email", "world", "stage", "alivetype"},
                                                       {{"alivetype", "1"}}},
                                           RequestCase{"skill count",
                                                       [](SceneGame* battle) { QuitAfterASkill(battle); },
                                                       "skillcount_set",
                                                       SkillCountNames(),
                                                       {{"si2", "2"}, {"si0", "0"}, {"si11", "0"}}}));

struct CurrencyCase {
    const char* name;
    std::function<void(SceneGame*)> send;
    // The hero falls first, as before a hero revival.
    bool heroFalls;
};

void PrintTo(const CurrencyCase& c, std::ostream* out)
{
    *out << c.name;
}

class BattleRequestCurrencyTest : public BattleRequestsTest, public ::testing::WithParamInterface<CurrencyCase> {};

// The reply reports success but names no amounts. A missing leaf or blue must leave the player's
// currency as it was and not be read as zero.
TEST_P(BattleRequestCurrencyTest, ReplyWithoutLeafOrBlueKeepsBothCurrencies)
{
    UseFake();
    // Queued for this script alone, so the soul payment during the loading still gets the answer
    // set up by UseFake.
    m_fake.Server().QueueReply("heroalivepacket", XmlReply().Int("ret", 1).Text("retmsg", ""));
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    if (GetParam().heroFalls) {
        battle->GetHero()->SetAlive(false);
        // The battle notices the fall in its next frame; before that the phase would not be kLost
        // yet.
        m_world.Frame();
        ASSERT_EQ(SceneGame::kLost, battle->GetBattlePhase());
    }
    GetParam().send(battle);
    AwaitRequest("heroalivepacket");
    // AwaitRequest returns when the server has the request, which is before the client has handled
    // the reply. These frames let the reply arrive.
    m_world.Frames(3);
    EXPECT_EQ(BattleWorld::kLeaf, UserDataManager::GetInstance()->GetPlayerValues()->leaf);
    EXPECT_EQ(BattleWorld::kBlue, UserDataManager::GetInstance()->GetPlayerValues()->blue);
    ASSERT_NE(nullptr, battle->GetHero());
    // For the hero's case this is the way back from kLost; for the pet's case the fight was never
    // interrupted.
    EXPECT_EQ(SceneGame::kFighting, battle->GetBattlePhase());
}

INSTANTIATE_TEST_SUITE_P(
    BattleRequests, BattleRequestCurrencyTest,
    ::testing::Values(CurrencyCase{"hero revival", [](SceneGame* b) { b->RequestRevival(); }, true},
                      CurrencyCase{"pet revival", [](SceneGame* b) { b->RequestPetRevival(); }, false}));

// The hero fell on the time-limit stage and its revival offer was accepted; the answer to the
// accept is held past the offer's seconds, then let go.
class BattleLateRevivalAnswerTest : public BattleRequestsTest {
  protected:
    // The offer counts on the wall clock while the game clock stands, so its seconds pass in
    // frames a tenth of a second long, as on a busy machine: more than its 31 seconds.
    static constexpr double kSlowFrameSeconds = 0.1;
    // 400 frames of 0.1 s make 40 s, enough to outlast the offer's 31. The refusal test uses the
    // same bound for a countdown that starts anew.
    static constexpr int kOfferFrames = 400;

    // The settings outlive the fixture, so the long timeout set below would otherwise reach the
    // tests that follow.
    void TearDown() override { port::Settings::Reset(); }

    // The battle, still holding its offer; null (with a failure) when it moved on.
    SceneGame* AcceptWithTheAnswerHeldPastTheOffer(const XmlReply& answer)
    {
        // With a shorter timeout the held request could fail on its own, and a failed revival
        // request is settled on the local leaf instead of waiting for the answer.
        port::Settings::Set("http_header_timeout", "600");
        UseFake();
        testsupport::FakeReplyOptions held;
        held.held = true;
        m_fake.Server().QueueReply("heroalivepacket", answer, held);
        SceneGame* battle = Fight();
        if (!battle)
            return nullptr;
        battle->GetHero()->SetAlive(false);
        m_world.Frame();
        if (!battle->GetRevival())
            return nullptr;
        // Frames go on without waiting for the held answer, as a slow server's would; this
        // holds from the tap, as the fake may see the request only after a frame or two.
        m_world.Host().WaitForTransfers(false);
        // A copy, as the tap may change or close the overlay the rectangle belongs to.
        const VtRect accept = battle->GetRevival()->acceptButton;
        m_world.Host().Tap(accept.x + accept.width / 2, accept.y + accept.height / 2);
        AwaitRequest("heroalivepacket");
        m_world.Frames(kOfferFrames, kSlowFrameSeconds);
        m_world.Host().WaitForTransfers(true);
        // The order matters: once the scene has moved on, the pointer may be stale, so it is
        // compared with the running battle before it is used.
        if (BattleWorld::Battle() != battle || !battle->GetRevival()) {
            ADD_FAILURE() << "the offer ran out while its accept waited for the answer";
            return nullptr;
        }
        EXPECT_EQ(SceneGame::kLost, battle->GetBattlePhase());
        // Let go after the checks, so the answer takes effect in the frames the calling test runs.
        m_fake.Server().ReleaseHeld();
        return battle;
    }
};

// The reply names the leaf left after the payment. It has to be applied even though the offer's
// seconds have passed, with the hero back, the offer closed and the game clock running.
TEST_F(BattleLateRevivalAnswerTest, APaidRevivalAnsweredLateStillRevivesTheHero)
{
    SceneGame* battle = AcceptWithTheAnswerHeldPastTheOffer(
        XmlReply().Int("ret", 1).Text("retmsg", "").Int("leaf", BattleWorld::kLeaf - kRevivalPrice));
    ASSERT_NE(nullptr, battle);
    ASSERT_TRUE(m_world.RunUntil([battle] { return battle->GetHero() != nullptr; }, kLeaveFrames));
    EXPECT_EQ(SceneGame::kFighting, battle->GetBattlePhase());
    EXPECT_EQ(nullptr, battle->GetRevival());
    EXPECT_TRUE(TimeManager::GetInstance()->IsRunning());
    EXPECT_EQ(BattleWorld::kLeaf - kRevivalPrice, UserDataManager::GetInstance()->GetPlayerValues()->leaf);
}

TEST_F(BattleLateRevivalAnswerTest, ARefusalAnsweredLateOpensTheShopOverTheOfferWhichThenRunsOut)
{
    // A ret of 0 refuses the revival; with this message the battle opens the shop instead of
    // ending.
    SceneGame* battle = AcceptWithTheAnswerHeldPastTheOffer(XmlReply().Int("ret", 0).Text("retmsg", "serv_msg_008"));
    ASSERT_NE(nullptr, battle);
    ASSERT_TRUE(m_world.RunUntil([battle] { return battle->IsShopOpen(); }, kLeaveFrames));
    ASSERT_NE(nullptr, battle->GetRevival());
    // The shop's close corner, once it has opened.
    m_world.Frames(20);
    m_world.Host().Tap(30, 30);
    ASSERT_TRUE(m_world.RunUntil([battle] { return !battle->IsShopOpen(); }, kLeaveFrames));
    ASSERT_NE(nullptr, battle->GetRevival());
    // Closing the shop starts the countdown again at its full length, although more than that had
    // passed during the wait.
    EXPECT_EQ(RevivalOverlay::kSeconds, battle->GetRevival()->remaining);
    EXPECT_TRUE(RunToScene(kResultScene, kOfferFrames, kSlowFrameSeconds));
    EXPECT_EQ(0, UserDataManager::GetInstance()->GetBattle()->resultCode);
}

// A local save has to be uploaded before the battle's own request may go out. These tests cover
// the upload that succeeds and what each request does when it fails.
class BattleSaveFirstTest : public BattleRequestsTest {
  protected:
    static constexpr const char* kUserId = "p9001";

    // An own user with a local save waiting for the upload.
    static void LeaveALocalSave()
    {
        testsupport::SetOwnSocialUser(kUserId, -1);
        UserDataManager::GetInstance()->SaveDataFile();
        // LoadDataFile also tells whether a save is there: true here, and false once an upload has
        // succeeded.
        ASSERT_TRUE(UserDataManager::GetInstance()->LoadDataFile());
    }

    // Queues one reply with status 500. It has to be in place before the frames in which the
    // upload is sent.
    void FailTheUpload()
    {
        testsupport::FakeReplyOptions failure;
        failure.status = 500;
        m_fake.Server().QueueReply("save_data", XmlReply(), failure);
    }
};

TEST_F(BattleSaveFirstTest, LocalSaveGoesUpBeforeTheSoulIsPaid)
{
    UseFake();
    m_fake.Server().AnswerAlways("save_data",
                                 [](const FakeRequestRecord&) { return XmlReply().Int("bySuccessUser", 1); });
    LeaveALocalSave();
    ASSERT_NE(nullptr, PlayStage(1, 0));
    // The parentheses keep the preprocessor from splitting the macro's argument at the comma
    // inside the braces.
    EXPECT_EQ((std::vector<std::string>{"save_data", "use_soul_for_game"}), Scripts());
    EXPECT_EQ(BattleWorld::kSoul - 1, UserDataManager::GetInstance()->GetPlayerValues()->soul);
    EXPECT_FALSE(UserDataManager::GetInstance()->LoadDataFile());
}

TEST_F(BattleSaveFirstTest, FailedUploadPaysTheSoulLocally)
{
    UseFake();
    FailTheUpload();
    LeaveALocalSave();
    ASSERT_NE(nullptr, PlayStage(1, 0));
    // The soul request is dropped and not sent after the failure; its price is taken from the
    // local data instead.
    EXPECT_EQ(std::vector<std::string>{"save_data"}, Scripts());
    EXPECT_EQ(BattleWorld::kSoul - 1, UserDataManager::GetInstance()->GetPlayerValues()->soul);
}

TEST_F(BattleSaveFirstTest, FailedUploadRevivesOnTheLocalLeaf)
{
    UseFake();
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    // The failure and the save come after Fight. Set up earlier, they would be used up by the soul
    // payment during the loading and not by the revival.
    FailTheUpload();
    LeaveALocalSave();
    battle->RequestRevival();
    // The revival is held back under its id while the save goes up, which shows that the upload
    // comes first.
    ASSERT_TRUE(
        m_world.RunUntil([] { return RXHttp::GetInstance()->GetDeferredRequestId() == HP_INGAME_HERO_ALIVE; }, 2));
    m_world.Frames(3);
    // Scripts() returns a new vector on each call, so begin and end have to come from one kept
    // copy.
    const std::vector<std::string> scripts = Scripts();
    EXPECT_EQ(0, std::count(scripts.begin(), scripts.end(), "heroalivepacket"));
    EXPECT_EQ(BattleWorld::kLeaf - kRevivalPrice, UserDataManager::GetInstance()->GetPlayerValues()->leaf);
}

// Unlike a payment, which is settled locally, the skill report is still sent after the failed
// upload, and the quit goes through to the lobby.
TEST_F(BattleSaveFirstTest, FailedUploadStillReportsTheSkillUsesAndLeaves)
{
    UseFake();
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    FailTheUpload();
    LeaveALocalSave();
    QuitAfterASkill(battle);
    EXPECT_EQ("skillcount_set", AwaitRequest("skillcount_set").script);
    EXPECT_TRUE(RunToScene(kLobbyScene, kLeaveFrames));
}

struct StrayCase {
    const char* name;
    int id;
};

void PrintTo(const StrayCase& c, std::ostream* out)
{
    *out << c.name;
}

class BattleStrayReplyTest : public BattleRequestsTest, public ::testing::WithParamInterface<StrayCase> {};

// Sends a request past the battle and checks that its response is still there to be taken after
// five frames of fighting.
TEST_P(BattleStrayReplyTest, ReplyOfARequestTheBattleDidNotSendIsLeftForItsOwner)
{
    UseFake();
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    RXHttp* http = RXHttp::GetInstance();
    const std::string url = m_fake.Server().GameBase() + "other_screen.php";
    http->Request(GetParam().id, url.c_str(), RequestParams().SetInt("seq", 1));
    m_world.Frames(5);
    EXPECT_NE(nullptr, http->TakeResponseById(GetParam().id));
    EXPECT_EQ(SceneGame::kFighting, battle->GetBattlePhase());
}

// The second id is one the battle handles itself when it has a request waiting behind an upload.
// With nothing held back, it has to leave that reply alone too.
INSTANTIATE_TEST_SUITE_P(BattleRequests, BattleStrayReplyTest,
                         ::testing::Values(StrayCase{"another screen's id", HP_SEND_SOUL},
                                           StrayCase{"a save upload the battle did not hold", HP_SAVE_DATA}));

// Without UseFake the report goes to a server that cannot be reached, and the player must not be
// kept in the battle by that.
TEST_F(BattleRequestsTest, FailedSkillCountReportStillLeavesForTheLobby)
{
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    QuitAfterASkill(battle);
    EXPECT_TRUE(RunToScene(kLobbyScene, kLeaveFrames));
}

TEST_F(BattleRequestsTest, EmptyServerListPaysTheSoulLocally)
{
    // An empty name makes StartBattle skip UseServer, so no server is listed at all. That differs
    // from the default, which is listed but does not answer.
    m_server.clear();
    StartWalkover();
    m_world.Frames(kBattleLoadingFrames);
    EXPECT_EQ(BattleWorld::kSoul - 1, UserDataManager::GetInstance()->GetPlayerValues()->soul);
    EXPECT_EQ(SceneGame::kPlaying, BattleWorld::Battle()->GetState());
    EXPECT_TRUE(m_world.Log().Contains("no game server"));
}

// The price and the two kinds of souls before the start, then what is left of each and whether the
// battle gets past its loading.
struct OfflineSoulCase {
    int price;
    int soul;
    int bonus;
    int soulAfter;
    int bonusAfter;
    bool starts;
};

void PrintTo(const OfflineSoulCase& c, std::ostream* out)
{
    *out << "price " << c.price << ", soul " << c.soul << " + bonus " << c.bonus;
}

class OfflineSoulTest : public BattleRequestsTest, public ::testing::WithParamInterface<OfflineSoulCase> {};

TEST_P(OfflineSoulTest, BonusSoulsArePaidFirstAndAShortfallSpendsNothing)
{
    const OfflineSoulCase& c = GetParam();
    // Written to the stage's record before the start, since the payment is made during the
    // loading. The field takes 8 bits, so a price must stay within 255.
    StageTable::GetInstance()->FindStage(1, 0)->soulCost = static_cast<uint8_t>(c.price);
    UserDataManager* user = UserDataManager::GetInstance();
    user->SetSoul(c.soul, c.bonus, 5, -1);
    StartWalkover();
    m_world.Frames(kBattleLoadingFrames);
    EXPECT_EQ(c.soulAfter, user->GetPlayerValues()->soul);
    EXPECT_EQ(c.bonusAfter, user->GetPlayerValues()->bonusSoul);
    ASSERT_NE(nullptr, BattleWorld::Battle());
    // The cases that can pay are playing after the same number of frames, so kLoading here means
    // held back and not merely slow.
    EXPECT_EQ(c.starts ? SceneGame::kPlaying : SceneGame::kLoading, BattleWorld::Battle()->GetState());
}

// With a price of 3, 2 + 2 bonus leaves 1 + 0: the bonus goes first and one soul makes up the
// rest. With 5 bonus, 2 + 2 remain. With no bonus, 2 souls fall short and stay untouched.
INSTANTIATE_TEST_SUITE_P(BattleRequests, OfflineSoulTest,
                         ::testing::Values(OfflineSoulCase{3, 2, 2, 1, 0, true}, OfflineSoulCase{3, 2, 5, 2, 2, true},
                                           OfflineSoulCase{3, 2, 0, 2, 0, false},
                                           OfflineSoulCase{1, 5, 0, 4, 0, true}));

} // namespace
