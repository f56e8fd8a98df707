// The social hub's friend ranking, offscreen at 800 x 480: one frame (update and draw) of
// the page with 300 friend rows, at rest and while the list flings up and down. Rows outside
// the clip are neither drawn nor pressable, and no picture is asked for while the list moves.
// Every frame ends with glFinish.

#include "bench/BenchEnvironment.h"
#include "bench/BenchGameTables.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/ui/Scroll.h"
#include "game/social/hub/PopupSocial.h"
#include "tests/support/player/SocialNetworkFixture.h"
#include "tests/support/sprites/SocialSpriteFixtures.h"

#include <GLES/gl.h>
#include <algorithm>
#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kFriends = 300;
// Points the list moves per frame during the fling, down to its end and back up.
constexpr double kFlingStep = 40.0;

void AddFriends()
{
    testsupport::SocialNetworkFixture::SetOwnUser(900, "Me", 42);
    for (int i = 0; i < kFriends; ++i) {
        SocialUser* user = testsupport::SocialNetworkFixture::AddFriend(1000 + i, "Friend", 100 + i);
        user->m_nInfinityScore = 1000 * i;
    }
    UserDataManager::GetInstance()->SetGiftEnabled(true);
}

// The renderer, the hub's sheets, the game tables and the friends, made once for the run.
bool Ready()
{
    static const bool ready = [] {
        const auto screenSheets = [](const std::string& bundle) {
            return testsupport::SocialSpriteFixtures::Write(bundle);
        };
        if (!bench::StartGameScreen("social_hub_bench", screenSheets))
            return false;
        AddFriends();
        return true;
    }();
    return ready;
}

PopupSocial* OpenRanking()
{
    PopupManager* popups = PopupManager::GetInstance();
    const PopupHandle handle = popups->OpenPopup(kPopupSocial, 24, "");
    PopupSocial* hub = popups->FindPopupAs<PopupSocial>(handle, kPopupSocial);
    if (hub)
        hub->SetMode(PopupSocial::kFriends);
    return hub;
}

void Frame(PopupSocial* hub)
{
    hub->OnUpdate();
    Vtgraphic_Clear(1.0, 1.0, 1.0);
    hub->OnDraw();
    glFinish();
}

int VisibleRows(const PopupSocial& hub)
{
    const std::vector<SocialRow*>& rows = hub.GetRows();
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const SocialRow* row) { return row->visible; }));
}

void RunFrames(benchmark::State& state, bool fling)
{
    if (!Ready()) {
        state.SkipWithError("no offscreen renderer or fixtures");
        return;
    }
    PopupSocial* hub = OpenRanking();
    if (!hub || !hub->GetScroll()) {
        state.SkipWithError("the hub did not open");
        return;
    }
    Scroll* scroll = hub->GetScroll();
    const double range = scroll->GetContentSize().y - hub->GetListRect().height;
    double offset = scroll->GetOffset().y;
    double step = kFlingStep;
    for (auto _ : state) {
        if (fling && range > 0.0) {
            offset = std::clamp(offset + step, 0.0, range);
            if (offset >= range || offset <= 0.0)
                step = -step;
            scroll->SetOffset(0.0, offset);
        }
        Frame(hub);
    }
    state.counters["rows"] = static_cast<double>(hub->GetRows().size());
    state.counters["drawn"] = VisibleRows(*hub);
    PopupManager::GetInstance()->CloseAll();
}

void BM_RankingPageAtRest(benchmark::State& state)
{
    RunFrames(state, false);
}
BENCHMARK(BM_RankingPageAtRest)->Unit(benchmark::kMicrosecond);

void BM_RankingPageFling(benchmark::State& state)
{
    RunFrames(state, true);
}
BENCHMARK(BM_RankingPageFling)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
