// The inventory page's hot path, offscreen at 800 x 480: one frame (update and draw) of the
// page on a full bag of 55 items of mixed kinds while its list scrolls, and one automatic
// equipping pass and one automatic selling pass over that bag. Every frame ends with glFinish.

#include "bench/BenchEnvironment.h"
#include "bench/BenchGameTables.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/player/InventoryRecord.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/ui/Scroll.h"
#include "game/items/AutoEquimentSimulation.h"
#include "game/items/EquipmentItemPage.h"
#include "game/items/EquipmentTabButton.h"
#include "game/items/ItemAutoSell.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kBagCapacity = 55;
constexpr int kKinds = 7;
constexpr int kIndexes = 8;
// Pixels the list moves per frame, down to its end and back up.
constexpr double kScrollStep = 7.0;

// Properties of every kind and index, levels and stats spread so the passes have choices.
void AddProperties()
{
    for (int kind = 0; kind < kKinds; ++kind) {
        for (int16_t index = 0; index < kIndexes; ++index) {
            ItemProperty property;
            property.kind = kind;
            property.index = index;
            property.itemLevel = static_cast<int16_t>(1 + index * 3);
            property.baseStat = static_cast<int16_t>(10 + index * 7 + kind);
            property.groupMask = 0xfff;
            property.upgradeLimit = 5;
            ItemPropertyManager::GetInstance()->AddItemProperty(&property);
        }
    }
}

void FillBag()
{
    UserDataManager* player = UserDataManager::GetInstance();
    player->GetPlayerValues()->level = 20;
    player->GetInventory(0)->capacity = kBagCapacity;
    for (int n = 0; n < kBagCapacity; ++n) {
        ItemData item;
        item.databaseSequenceNumber = 1000 + n;
        item.kind = n % kKinds;
        item.itemIndex = static_cast<int16_t>(n / kKinds % kIndexes);
        item.itemLevel = static_cast<int16_t>(1 + item.itemIndex * 3);
        item.grade = 1 + n % 3;
        item.wornBy = -1;
        item.statSlots[0] = static_cast<int16_t>(10 + n);
        item.statSlots[7] = static_cast<int16_t>(5 + n % 11);
        player->AddItem(item, n % 4 == 0);
    }
}

// The renderer, the lobby's sprite sets, the game tables and the bag, made once for the run.
bool Ready()
{
    static const bool ready = [] {
        const auto screenSheets = [](const std::string& bundle) {
            return testsupport::LobbySpriteFixtures::Write(bundle);
        };
        if (!bench::StartGameScreen("bench_equipment_page", screenSheets))
            return false;
        AddProperties();
        FillBag();
        return true;
    }();
    return ready;
}

void BM_InventoryFrameWhileScrolling(benchmark::State& state)
{
    if (!Ready()) {
        state.SkipWithError("no offscreen renderer or fixtures");
        return;
    }
    auto page = std::make_unique<EquipmentItemPage>();
    page->Init(EquimentInterface::kInventoryTab, false);
    Scroll* scroll = page->GetScroll();
    const double range = scroll ? scroll->GetContentSize().y - scroll->GetViewSize().y : 0.0;
    double offset = 0.0;
    double step = kScrollStep;
    for (auto _ : state) {
        if (scroll && range > 0.0) {
            offset += step;
            if (offset >= range || offset <= 0.0)
                step = -step;
            scroll->SetOffset(0.0, offset);
        }
        page->Update();
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        page->Draw();
        glFinish();
    }
    state.counters["cards"] = page->GetSubTabCount() > 0 ? page->GetSubTab(0)->GetCardCount() : 0;
    page->Release();
}
BENCHMARK(BM_InventoryFrameWhileScrolling)->Unit(benchmark::kMicrosecond);

void BM_AutomaticEquipPass(benchmark::State& state)
{
    if (!Ready()) {
        state.SkipWithError("no fixtures");
        return;
    }
    for (auto _ : state) {
        AutoEquimentSimulation pass;
        pass.Run();
        benchmark::DoNotOptimize(pass.IsUnchanged());
    }
}
BENCHMARK(BM_AutomaticEquipPass)->Unit(benchmark::kMicrosecond);

void BM_AutomaticSellPass(benchmark::State& state)
{
    if (!Ready()) {
        state.SkipWithError("no fixtures");
        return;
    }
    for (auto _ : state) {
        ItemAutoSell pass;
        pass.Run();
        benchmark::DoNotOptimize(pass.GetSellList());
    }
}
BENCHMARK(BM_AutomaticSellPass)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
