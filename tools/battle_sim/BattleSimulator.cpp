/*
 * Takes one battle through three stages that must run in order: set-up, the frame loop, then the
 * report. Set-up chooses the world, server and random seed before the scene starts. The loop feeds
 * touches in, runs a frame and copies the current scene's state into m_report over the previous
 * frame's, so the report ends with the last state seen. Totals kept in the user data and the
 * server's request log are added once, after the loop.
 */
#include "tools/battle_sim/BattleSimulator.h"

#include "engine/platform/system/VtRand.h"
#include "engine/platform/system/VtRandom.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "engine/scene/VtSceneEvent.h"
#include "game/battle/SceneGame.h"
#include "game/battle/result/SceneResult.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/units/UnitCharacter.h"
#include "port/graphics/PngWriter.h"
#include "tests/support/battle/BattleWorld.h"
#include "tests/support/net/GameServerFake.h"

#include <random>

namespace {

// A loopback address nothing listens on: every request fails and the offline paths run.
const char* const kClosedServer = "http://127.0.0.1:9/gs/";

bool InBattleOrResult()
{
    const int scene = testsupport::BattleWorld::SceneIndex();
    return scene == testsupport::BattleWorld::kBattleScene || scene == testsupport::BattleWorld::kResultScene;
}

} // namespace

BattleSimulator::BattleSimulator(const BattleSimOptions& options, const BattleScript& script)
    : m_options(options), m_script(script)
{
}

BattleSimulator::~BattleSimulator()
{
    // The source is set through a free function and would outlive this object. Without the reset,
    // later code in the process would go on drawing from this run's sequence.
    VtRand_SetSource({});
}

int BattleSimulator::Run(std::string* error)
{
    if (!SetUp(error))
        return kSetupFailure;
    Play();
    // The report is filled before either file is written, so it is complete in Report() even when
    // a write fails and Run returns kSetupFailure.
    FillResult();
    if (!m_options.trace.empty() && !m_trace.Save(m_options.trace)) {
        *error = "battle_sim : [" + m_options.trace + "] cannot be written";
        return kSetupFailure;
    }
    if (!m_options.screenshot.empty() && !SaveScreenshot()) {
        *error = "battle_sim : [" + m_options.screenshot + "] cannot be written";
        return kSetupFailure;
    }
    return 0;
}

bool BattleSimulator::SetUp(std::string* error)
{
    // The home folder is passed on only together with a bundle; without a bundle it has no effect
    // here.
    m_world = m_options.bundle.empty() ? std::make_unique<testsupport::BattleWorld>()
                                       : std::make_unique<testsupport::BattleWorld>(m_options.bundle, m_options.home);
    if (PlaysAsNewPlayer())
        m_world->UseSampleCampaign(m_options.world, m_options.stage);
    if (!m_world->Prepare(error))
        return false;
    // The record is looked up first, so an unknown stage never reaches LoadMap. UseServer relies
    // on this check: it reads the same record without testing for null.
    if (!StageTable::GetInstance()->FindStage(m_options.world, m_options.stage) ||
        !testsupport::BattleWorld::LoadMap(m_options.world, m_options.stage)) {
        *error = "battle_sim : no battle map for world " + std::to_string(m_options.world) + " stage " +
                 std::to_string(m_options.stage);
        return false;
    }
    // Server, seed and drawing are settled before Start, which brings up the battle scene, so
    // random numbers drawn while the scene starts already follow the seed.
    UseServer();
    SeedRandomness();
    // Nothing the report holds depends on drawing; a screenshot depends on every frame drawn
    // before it (the battle does not clear what earlier frames drew).
    RXProjectSceneMain::GetInstance()->EventEnable_Set(VtSceneEvent_Type_Draw, !m_options.screenshot.empty());
    m_world->Start();
    if (!testsupport::BattleWorld::Battle()) {
        *error = "battle_sim : the battle scene did not start";
        return false;
    }
    return true;
}

void BattleSimulator::SeedRandomness() const
{
    // The generator sits behind a shared pointer so that copies of the source advance one common
    // state instead of each repeating the sequence. Seeds 0 and 1 give the same sequence here,
    // because minstd_rand replaces a zero state with 1.
    auto source = std::make_shared<std::minstd_rand>(static_cast<std::minstd_rand::result_type>(m_options.seed));
    // The remainder maps each draw to 0 through VtRand_Max() inclusive. With a maximum of 32767,
    // the first draw of seed 1, 48271, would become 15503. The addition is unsigned so that a
    // maximum equal to the largest int does not overflow.
    VtRand_SetSource([source] { return static_cast<int>((*source)() % (static_cast<unsigned>(VtRand_Max()) + 1u)); });
    VtRandom::Initialize(static_cast<uint32_t>(m_options.seed));
}

void BattleSimulator::UseServer()
{
    // Any value other than "fake" takes the closed address and leaves m_server null, which is how
    // CountRequests and FillResult know there is no request log.
    if (m_options.server != "fake") {
        testsupport::BattleWorld::UseServer(kClosedServer);
        return;
    }
    const StageRecord* stage = StageTable::GetInstance()->FindStage(m_options.world, m_options.stage);
    // The fake answers with the prices and the three-star time of the stage being played, so its
    // replies agree with the loaded tables.
    m_server = std::make_unique<testsupport::GameServerFake>();
    m_server->AnswerBattle(stage->soulCost, stage->petRevivalPrice);
    m_server->AnswerResult(stage->threeStarTime);
    testsupport::BattleWorld::UseServer(m_server->Server().GameBase());
}

void BattleSimulator::Play()
{
    testsupport::HostDriver& host = m_world->Host();
    long long frame = 0;
    bool settled = false;
    // All conditions are tested before a frame runs, so a limit of 0 runs none. LeftResult is
    // needed besides InBattleOrResult because going from the result back into a battle would still
    // satisfy the latter.
    while (frame < m_options.frames && !settled && InBattleOrResult() && !LeftResult()) {
        // Touches are looked up by the number of frames already run, while the observers get the
        // count after the frame. A touch scripted for frame 10 goes in before the eleventh Frame
        // call, and ObserveResult then sees 11.
        const std::vector<BattleScriptTouch> touches =
            PlaysAsNewPlayer() ? m_newPlayer.TouchesFor(testsupport::BattleWorld::Battle(), frame)
                               : m_script.TouchesAt(frame);
        for (const BattleScriptTouch& touch : touches)
            host.Touch(touch.finger, touch.phase, touch.x, touch.y);
        host.Frame();
        ++frame;
        // The frame may have changed the scene, so the test is made again before counting.
        if (InBattleOrResult())
            CountRequests();
        if (const SceneGame* battle = testsupport::BattleWorld::Battle())
            Observe(*battle);
        else if (const SceneResult* result = testsupport::BattleWorld::Result())
            settled = ObserveResult(*result, frame);
    }
    m_report.frames = frame;
}

// Only the battle's and the result's requests are reported: the next scene's (the lobby asks
// for friends) would reach the server at a time that depends on the machine.
void BattleSimulator::CountRequests()
{
    if (!m_server)
        return;
    // Waiting for open transfers makes the count independent of network timing. Only the count is
    // kept, since the log itself can still grow after the last counted frame.
    m_world->Host().AwaitTransfers();
    m_requestCount = m_server->Server().Requests().size();
}

// The result scene has changed to another scene (also back into the battle).
bool BattleSimulator::LeftResult() const
{
    // Until a result has been observed, being in another scene does not count as leaving it.
    return m_report.hasResult && testsupport::BattleWorld::SceneIndex() != testsupport::BattleWorld::kResultScene;
}

bool BattleSimulator::ObserveResult(const SceneResult& result, long long frame)
{
    m_report.hasResult = true;
    BattleSimReport::Result& shown = m_report.result;
    shown.presentState = result.GetPresentState();
    shown.flowStep = result.GetFlowStep();
    shown.stars = result.GetStars();
    shown.stageScore = result.GetStageScore();
    shown.scoreAttack = result.GetScoreAttack();
    shown.scoreSkill = result.GetScoreSkill();
    shown.scoreTime = result.GetScoreTime();
    shown.local = result.IsSettledLocally();
    shown.indicatorOpen = result.IsIndicatorOpen();
    shown.pendingResults = UserDataManager::GetInstance()->GetPendingBattleResultCount();
    shown.rewardEntries = result.GetRewardEntryCount();
    shown.leftTo = result.GetLeftTo();
    shown.kept = result.GetKeptCount();
    shown.sold = result.GetSoldCount();
    // The ready frame is set once and not moved if the state changes later. If the last touch is
    // at frame 900 and the result is interactive from 850, the ready frame is 901 and the result
    // settles at 1021, 120 frames on.
    if (m_resultReadyFrame < 0 && shown.presentState == SceneResult::kInteractive && frame > m_script.LastFrame())
        m_resultReadyFrame = frame;
    return m_resultReadyFrame >= 0 && frame - m_resultReadyFrame >= kResultSettleFrames;
}

void BattleSimulator::Observe(const SceneGame& battle)
{
    m_report.battle.phase = battle.GetBattlePhase();
    m_report.battle.summons = battle.GetSummonCount();
    m_report.battle.waves = battle.GetWavesFired();
    // Layers the scene does not have are reported as 0 units.
    for (int layer = 0; layer < BattleSimReport::kLayers; ++layer)
        m_report.units[layer] = layer < battle.GetLayerCount() ? battle.GetObjectCount(layer) : 0;
    const UnitCharacter* hero = battle.GetHero();
    m_report.hasHero = hero != nullptr;
    // Without a hero, position and hp keep the values last seen; hasHero tells whether they are
    // current.
    if (hero) {
        m_report.heroX = hero->GetPosition().x;
        m_report.heroHp = hero->GetHp();
    }
    if (battle.GetState() != SceneGame::kPlaying)
        return;
    // Only frames in the playing state count, so time spent in other states does not shift the
    // samples. They fall on playing frames 60, 120 and so on, and the trace carries this number,
    // not the loop's.
    ++m_playingFrames;
    if (m_playingFrames % kTraceInterval != 0)
        return;
    m_trace.Sample(m_playingFrames, battle);
    // Each sample replaces the previous picture. It has to be kept now because the run may end on
    // the result scene.
    if (!m_options.screenshot.empty() && battle.GetBattlePhase() <= SceneGame::kFighting)
        m_battleFrame = m_world->Gl().ReadPixels();
}

bool BattleSimulator::SaveScreenshot() const
{
    const testsupport::GlTestContext& gl = m_world->Gl();
    // No picture was kept if, for example, the battle played for fewer than 60 frames; the current
    // frame is read instead.
    return port::PngWriter::Write(m_options.screenshot, gl.PixelWidth(), gl.PixelHeight(),
                                  m_battleFrame.empty() ? gl.ReadPixels() : m_battleFrame);
}

void BattleSimulator::FillResult()
{
    m_report.world = m_options.world;
    m_report.stage = m_options.stage;
    m_report.seed = m_options.seed;
    m_report.server = m_options.server;
    m_report.scene = testsupport::BattleWorld::SceneIndex();

    // These values come from the user data rather than the scene, so they can be read after the
    // battle scene has gone.
    UserDataManager* user = UserDataManager::GetInstance();
    const BattleRecord* record = user->GetBattle();
    BattleSimReport::Battle& battle = m_report.battle;
    battle.cleared = record->resultCode;
    battle.playTime = record->endTime;
    battle.exp = record->exp;
    battle.petExp = record->secondGain;
    battle.blue = user->GetBattleBlue();
    battle.damageScore = user->GetBattleDamage();
    battle.skillScore = user->GetSkillDamage();
    battle.objectScore = user->GetThirdBattleCounter();
    const int16_t* uses = user->GetUsageMirror();
    for (int i = 0; i < BattleSimReport::kSkillCount; ++i)
        battle.skillUses[i] = uses[i];
    battle.incomingItems = user->GetIncomingItemCount();
    // Only enemies killed at least once get an entry, so an id missing from the map means zero
    // kills.
    for (int id = UserDataManager::kFirstCountedEnemy;
         id < UserDataManager::kFirstCountedEnemy + UserDataManager::kKillCounterCount; ++id) {
        if (user->GetKillCount(id) > 0)
            battle.kills[id] = user->GetKillCount(id);
    }

    const PlayerValues* values = user->GetPlayerValues();
    m_report.player = {values->soul, values->bonusSoul, values->leaf, values->blue, user->GetLevel()};

    if (m_server) {
        const std::vector<testsupport::FakeRequestRecord> requests = m_server->Server().Requests();
        // Requests logged after the last count are left out: with 5 counted and 7 logged, the
        // first 5 are reported.
        for (size_t i = 0; i < m_requestCount && i < requests.size(); ++i)
            m_report.requests.push_back(requests[i].script);
    }
    m_report.samples = m_trace.Samples();
    m_report.traceHash = m_trace.Hash();
}
