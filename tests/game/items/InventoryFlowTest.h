#pragma once
// The ground of the inventory page's flow tests: the page hosted as the lobby hosts it, the
// loopback game server first in the server list, the item sounds, and helpers to own items,
// open the page, answer its requests and run its wheel to the end.

#include "engine/platform/system/VtRandom.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/InventoryRecord.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/items/EquipmentItemPage.h"
#include "game/items/EquipmentTabButton.h"
#include "game/items/Item.h"
#include "port/core/Settings.h"
#include "tests/support/app/BagCards.h"
#include "tests/support/app/ScreenHostScene.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/recorders/SoundStateReader.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/scripts/TutorialScriptWriter.h"
#include "tests/support/sounds/ItemSoundList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace inventoryflow {

using testsupport::LobbyTestEnvironment;
using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::XmlReply;

constexpr int kInventory = EquimentInterface::kInventoryTab;
constexpr int kHeroTab = EquimentInterface::kHeroTab;

class InventoryFlowTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_scene = testsupport::ScreenHostScene::Install();
        ASSERT_NE(nullptr, m_scene);
        ASSERT_TRUE(testsupport::ItemSoundList::Write(env.Bundle()));
        SoundManager::GetInstance()->LoadSoundGroup("ALL_SOUND");
        port::Settings::Set("http_header_timeout", "1");
        ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
        testsupport::SetOwnSocialUser("p5150", -1);
        Player()->SetUserSeq(5150);
        Player()->GetPlayerValues()->level = 20;
    }
    void TearDown() override
    {
        Close();
        testsupport::ScreenHostScene::Uninstall();
    }

    static ItemData* Own(int kind, int32_t seq, int32_t baseValue = 0, int32_t wornBy = -1)
    {
        testsupport::OwnedItemSpec owned;
        owned.kind = kind;
        owned.seq = seq;
        owned.wornBy = wornBy;
        testsupport::PlayerStateBuilder().OwnedItem(owned);
        ItemData* item = Player()->FindItemBySeq(seq);
        if (item)
            item->baseValue = baseValue;
        return item;
    }
    static void SetBalances(int blue, int leaf)
    {
        Player()->SetBlue(blue);
        Player()->SetLeaf(leaf);
    }
    // A reply sent with that HTTP status (a failed transfer for anything but 200).
    static testsupport::FakeReplyOptions Status(int status)
    {
        testsupport::FakeReplyOptions options;
        options.status = status;
        return options;
    }
    static int Blue() { return Player()->GetPlayerValues()->blue; }
    static int Leaf() { return Player()->GetPlayerValues()->leaf; }
    static int Capacity() { return Player()->GetInventory(0)->capacity; }

    // Categories 2 and 8 of the tutorial each have one step; `done` completes both.
    void UseSaleTutorial(bool done)
    {
        testsupport::TutorialScriptWriter script;
        script.Step(2, 0, 0, {{"SKIP_STAGE", "9"}});
        script.Step(8, 0, 0, {{"SKIP_STAGE", "9"}});
        env.UseTutorialScript(script.Document());
        if (!done)
            return;
        TutorialManager* tutorial = TutorialManager::GetInstance();
        for (int category : {2, 8}) {
            tutorial->SetCategory(category);
            tutorial->CompleteStep();
        }
    }

    void Open(int tab = kInventory)
    {
        page = std::make_unique<EquipmentItemPage>();
        page->Init(kInventory, false);
        if (tab != kInventory)
            page->SetTab(tab);
        m_scene->Host(page.get());
        Frame();
    }
    void Close()
    {
        if (m_scene)
            m_scene->Host(static_cast<EquimentInterface*>(nullptr));
        page.reset();
    }
    void Frame() { env.Frame(*m_scene); }
    void Frames(int count) { env.Frames(*m_scene, count); }
    void Tap(VtPoint at) { env.Tap(*m_scene, at); }

    // Where the card of an owned item is on the screen now; nullopt when the list has none.
    std::optional<VtPoint> CardCentre(int32_t seq) const
    {
        const VtRect card = testsupport::BagCardOnScreen(*page, seq);
        if (card.width <= 0)
            return std::nullopt;
        return VtPoint::Make(card.x + card.width / 2, card.y + card.height / 2);
    }
    // Taps the item's card and presses a button of the item popup that opens.
    void PressItemButton(int32_t seq, int button)
    {
        const std::optional<VtPoint> card = CardCentre(seq);
        ASSERT_TRUE(card) << seq;
        Tap(*card);
        ASSERT_NE(-1, page->GetItemPopup()) << seq;
        ASSERT_TRUE(PopupInspector::ClickButton(page->GetItemPopup(), button)) << seq << " has no " << button;
        Frame();
    }

    bool FramesUntil(const std::function<bool()>& done)
    {
        return testsupport::ReplyPump::Until(done, [this] { Frame(); });
    }
    bool SawRequest(const std::string& script) const
    {
        for (const testsupport::FakeRequestRecord& request : server.Requests()) {
            if (request.script == script)
                return true;
        }
        return false;
    }
    std::optional<testsupport::FakeRequestRecord> LastRequest(const std::string& script) const
    {
        std::optional<testsupport::FakeRequestRecord> last;
        for (const testsupport::FakeRequestRecord& request : server.Requests()) {
            if (request.script == script)
                last = request;
        }
        return last;
    }
    // Frames until the wheel has stopped and gone (bounded).
    bool RunWheelToEnd()
    {
        for (int i = 0; i < 3000 && page->IsRouletteShowing(); ++i)
            Frame();
        return !page->IsRouletteShowing();
    }
    // The newest popup of that type, if one is open.
    static std::optional<PopupListing> NewestOfType(int type)
    {
        std::optional<PopupListing> found;
        for (const PopupListing& popup : PopupInspector::List()) {
            if (popup.type == type)
                found = popup;
        }
        return found;
    }
    static bool Heard(int sound)
    {
        return testsupport::SoundStateReader::PlayingCount(testsupport::ItemSoundList::FileName(sound).c_str()) > 0;
    }
    // A seed whose first draw modulo 1000 is (or, with `zero` false, is not) 0.
    static uint32_t SeedForDraw(bool zero)
    {
        for (uint32_t seed = 1;; ++seed) {
            VtRandom::Initialize(seed);
            if ((VtRandom::Next() % 1000 == 0) == zero)
                return seed;
        }
    }

    LobbyTestEnvironment env{LobbyTestEnvironment::Pixels::Unread};
    testsupport::FakeServer server;
    std::unique_ptr<EquipmentItemPage> page;

  private:
    testsupport::ScreenHostScene* m_scene = nullptr;
};

} // namespace inventoryflow
