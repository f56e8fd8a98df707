// The co-op view's lists offscreen at 800 x 480: one update and draw of the attack list
// holding 200 friends' attacks (most of them outside the view, so they only place their
// buttons), and of a participants list of 100 rows. The attack list is filled by a reply of
// the loopback game server. Every iteration ends with glFinish.

#include "bench/BenchEnvironment.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/coop/SNGAttackFriends.h"
#include "game/coop/SNGAttackPanel.h"
#include "game/coop/SNGJoinMember.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/GameDataTable.h"
#include "port/app/MainThreadQueue.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/SocialNetworkFixture.h"
#include "tests/support/sprites/CoopSpriteFixtures.h"
#include "tests/support/sprites/SocialSpriteFixtures.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Attack owners are numbered 5000 to 5199, clear of the player's own number 42, so no attack in
// the list belongs to the player.
constexpr int kAttacks = 200;
constexpr int kParticipants = 100;
constexpr int kPlayerSeq = 42;

// Runs its setup once and remembers the outcome, failure included, so after a failed start both
// benchmarks skip without trying again.
bool Ready()
{
    static const bool ready = [] {
        const std::string& bundle = BenchEnvironment::Get().Bundle();
        // The sprite files must be in the bundle before the renderer starts and the sprite files
        // are registered.
        testsupport::CoopSpriteFixtures::Write(bundle);
        testsupport::SocialSpriteFixtures::Write(bundle);
        if (!BenchEnvironment::Get().StartRenderer())
            return false;
        UserDataManager::Initialize();
        GameDataTable::GetInstance()->RegisterSpriteFiles();
        UserDataManager::GetInstance()->SetUserSeq(kPlayerSeq);
        return true;
    }();
    return ready;
}

// Rows vary with their number to mix the cases: row 61 has owner 5061, stage 1, complete 1 and 61
// of 200 hit points. Since hp_is stops at 199, it stays below hp_max in every row.
testsupport::XmlReply AttackList()
{
    std::vector<testsupport::XmlReply::Fields> attacks;
    for (int n = 0; n < kAttacks; ++n) {
        const std::string owner = std::to_string(5000 + n);
        attacks.push_back({{"gameidx", std::to_string(n + 1)},
                           {"world", "0"},
                           {"stage", std::to_string(n % 60)},
                           {"complete", std::to_string(n % 2)},
                           {"m_seq", owner},
                           {"m_name", "Friend " + owner},
                           {"m_email", owner},
                           {"exp", "100"},
                           {"hp_is", std::to_string(n)},
                           {"hp_max", "200"},
                           {"join_is", "2"},
                           {"join_max", "4"},
                           {"remain_time", "3725"},
                           {"needsoul", "3"}});
    }
    return testsupport::XmlReply().Int("ret", 1).Rows("tm_stage", "data", attacks);
}

// Drawing calls may only queue work; glFinish waits until it is done, so the time covers the
// rendering too. The clear gives every frame the same start.
void DrawFrame(const std::function<void()>& draw)
{
    Vtgraphic_Clear(1.0, 1.0, 1.0);
    draw();
    glFinish();
}

void BM_AttackListFrame(benchmark::State& state)
{
    if (!Ready()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    // Declared before the panel and therefore destroyed after it, so the server is there for as
    // long as the panel can be using it.
    testsupport::FakeServer server;
    ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
    // The friends get the same numbers as the m_seq and m_email fields of the rows in AttackList,
    // so each attack has a matching friend. Keep the two ranges in step.
    for (int n = 0; n < kAttacks; ++n)
        testsupport::SocialNetworkFixture::AddFriend(5000 + n, "Friend", 5000 + n);
    // The reply is queued before the panel is initialised, so it is ready when the request
    // arrives.
    server.QueueReply("coop_attack_information", AttackList());
    SNGAttackPanel panel;
    panel.Init(VtRect::Make(50, 130, 700, 300), SpriteDataManagerAtlas::GetInstance()->Get(kSheetSng), 0, 3);
    // No application loop runs here, so this loop does its part: it runs the work posted to the
    // main thread and updates the panel until the request is over. With 500 rounds of 10 ms it
    // gives up after about five seconds.
    for (int wait = 0; wait < 500 && panel.GetPendingRequest() != SNGAttackPanel::kNoRequest; ++wait) {
        port::MainThreadQueue::RunPending();
        panel.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The loop above ends on an answer or on running out of rounds; a request still pending means
    // the latter.
    if (panel.GetPendingRequest() != SNGAttackPanel::kNoRequest) {
        state.SkipWithError("the attack list did not arrive");
        return;
    }
    // Timing starts only now, so the request and the wait for it are left out.
    for (auto _ : state) {
        panel.Update();
        DrawFrame([&panel] { panel.Draw(); });
    }
    state.counters["rows"] = static_cast<double>(kAttacks);
}

// This list needs no server: its 100 rows are added directly, before the timed loop.
void BM_ParticipantsFrame(benchmark::State& state)
{
    if (!Ready()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    SNGAttackFriends list;
    list.Init();
    for (int n = 0; n < kParticipants; ++n) {
        SNGJoinMember member;
        member.seq = n;
        member.share = n;
        member.nickname = "Player " + std::to_string(n);
        list.AddFriend(member);
    }
    for (auto _ : state) {
        list.Update();
        // The position is the middle of the 800 x 480 screen.
        DrawFrame([&list] { list.Draw(400, 240); });
    }
}

} // namespace

BENCHMARK(BM_AttackListFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticipantsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
