// The friend ranking with 1000 friends, offscreen at 800 x 480: reading a reply that names
// them all (XML parse and matching to the friend list), sorting it, and one draw of the
// clipped list (rows outside the list are skipped). Every draw ends with glFinish.

#include "bench/BenchGameTables.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/social/popups/FriendRankingList.h"
#include "tests/support/net/RankingReplies.h"
#include "tests/support/player/SocialNetworkFixture.h"
#include "tests/support/sprites/SocialSpriteFixtures.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

constexpr int kFriends = 1000;
// Friend i is registered under the sequence number 100 + i and the reply is built from the same
// numbers, so friend 7 and the eighth rank both carry 107 and can be matched. Change one side
// alone and the ranks no longer find their friends.
constexpr int kFirstSeq = 100;
constexpr double kListTopAboveCentre = 103.0;
constexpr int kStagePanel = 90;

bool Ready(benchmark::State& state)
{
    // The function-local static runs the setup on the first call and keeps its result, a failure
    // included. The 1000 friends are therefore added once, however often the library calls the
    // benchmarks, and a failed start makes each later benchmark skip instead of trying again.
    static const bool ready = [] {
        const auto screenSheets = [](const std::string& bundle) {
            return testsupport::SocialSpriteFixtures::Write(bundle);
        };
        if (!bench::StartGameScreen("ranking_bench", screenSheets))
            return false;
        testsupport::SocialNetworkFixture::SetOwnUser(900, "Me", 42);
        for (int i = 0; i < kFriends; ++i)
            testsupport::SocialNetworkFixture::AddFriend(1000 + i, "Friend", kFirstSeq + i);
        return true;
    }();
    if (!ready)
        state.SkipWithError("no offscreen renderer or fixtures");
    return ready;
}

// Scores in no order, so the sort has work to do.
std::string ReplyDocument()
{
    std::vector<testsupport::RankingReplies::Rank> ranks;
    // The scores jump about: i = 12 gives 95028, while i = 13 gives 102947 % 100000 = 2947. As
    // 7919 shares no factor with 100000, the 1000 scores are all different and the sort meets no
    // ties among the friends.
    for (int i = 0; i < kFriends; ++i)
        ranks.push_back({kFirstSeq + i, (i * 7919) % 100000});
    return testsupport::RankingReplies::StageRanking(50000, ranks).Document();
}

// The root element points into the local XML document, so the list has to take what it needs from
// it before this returns. A reply without a root element adds nothing, not even the own entry.
void ReadReply(FriendRankingList* list, const std::string& document)
{
    TiXmlDocument xml;
    xml.Parse(document.c_str());
    const TiXmlElement* server = xml.RootElement();
    if (!server)
        return;
    list->AddOwnEntry(50000);
    list->AddFriendEntries(*server, "rank");
}

void BM_ReadReply(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const std::string document = ReplyDocument();
    FriendRankingList list(kStagePanel, kListTopAboveCentre);
    for (auto _ : state) {
        list.Clear();
        ReadReply(&list, document);
    }
    state.counters["rows"] = static_cast<double>(list.GetEntries().size());
}
BENCHMARK(BM_ReadReply)->Unit(benchmark::kMicrosecond);

void BM_SortAndLayOut(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const std::string document = ReplyDocument();
    FriendRankingList list(kStagePanel, kListTopAboveCentre);
    for (auto _ : state) {
        // Each pass needs a freshly filled, unsorted list, because sorting the already sorted rows
        // of the pass before would measure a different case. The refill runs with the clock
        // stopped.
        state.PauseTiming();
        list.Clear();
        ReadReply(&list, document);
        state.ResumeTiming();
        list.SortAndLayOut();
    }
}
BENCHMARK(BM_SortAndLayOut)->Unit(benchmark::kMicrosecond);

void BM_Draw(benchmark::State& state)
{
    if (!Ready(state))
        return;
    FriendRankingList list(kStagePanel, kListTopAboveCentre);
    ReadReply(&list, ReplyDocument());
    list.SortAndLayOut();
    // One update outside the timed loop settles the list, so each pass draws the same rows at the
    // same place.
    list.Update();
    for (auto _ : state) {
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        list.DrawPanel();
        list.DrawRows();
        list.DrawThumb();
        // Waits until GL has carried out the draws; without it the figure would cover little more
        // than queuing them.
        glFinish();
    }
}
BENCHMARK(BM_Draw)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
