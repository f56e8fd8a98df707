#pragma once
// What the army page tests stand on: the lobby environment with the deck page's sprites,
// the loopback game server in the server list, a signed-in player with four open deck
// slots and known prices, and the page built at the screen's origin with its deck bar at
// (0, 380). A frame runs the popups, then the page, and draws both.

#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/stageselect/deck/ArmyCard.h"
#include "game/stageselect/deck/ArmyDeckPanel.h"
#include "game/stageselect/deck/ArmyDescription.h"
#include "port/core/Settings.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/player/PlayerFixtures.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/sounds/ItemSoundList.h"
#include "tests/support/sprites/StageSelectSpriteFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace armydeck {

using testsupport::LobbyTestEnvironment;
using testsupport::PopupInspector;
using testsupport::PopupListing;

constexpr int kUserSeq = 4242;
constexpr int kSlotPopup = 10;
constexpr int kLevelUpPopup = 12;
const VtPoint kStripOrigin = VtPoint::Make(0, 380);
// The level-up button's corner (the page origin is the screen's).
const VtPoint kLevelUpButton = VtPoint::Make(165, 95);

inline UserDataManager* Player()
{
    return UserDataManager::GetInstance();
}

inline PopupManager* Popups()
{
    return PopupManager::GetInstance();
}

inline int Blue()
{
    return Player()->GetPlayerValues()->blue;
}

inline int Leaf()
{
    return Player()->GetPlayerValues()->leaf;
}

inline int OpenSlots()
{
    return Player()->GetPlayerValues()->deckCount;
}

inline ArmySlot* Army(int index)
{
    return Player()->GetArmy(index);
}

class ArmyDeckTestBed : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::StageSelectSpriteFixtures::Write(env.Bundle(), 1));
        ASSERT_TRUE(testsupport::ItemSoundList::Write(env.Bundle()));
        SoundManager::GetInstance()->LoadSoundGroup("ALL_SOUND");
        port::Settings::Set("http_header_timeout", "1");
        ServerList::GetInstance()->AddServer(0, server.GameBase().c_str(), 0);
        testsupport::SetOwnSocialUser("p4242", -1);
        Player()->SetUserSeq(kUserSeq);
        testsupport::PlayerStateBuilder().DeckCount(4);
        for (int i = 0; i < ArmyDeckPanel::kArmyCount; ++i)
            testsupport::PlayerStateBuilder().Army(i, false, static_cast<uint8_t>(i), 1, 0).ArmyDeck(i, -1);
        int32_t* prices = Player()->GetDeckOpenPrices();
        prices[0] = 100;               // 100 blue
        prices[1] = (1 << 24) | 100;   // 100 leaf
        prices[2] = 300;
        prices[3] = 400;
        Player()->SetBlue(1000);
        Player()->SetLeaf(500);
    }
    void TearDown() override { panel.reset(); }

    // Owned armies in deck positions 0, 1, ... in the order given.
    static void Deck(const std::vector<int>& armies)
    {
        for (size_t p = 0; p < armies.size(); ++p)
            testsupport::PlayerStateBuilder().Army(armies[p], true, static_cast<uint8_t>(armies[p]), 1, 0).ArmyDeck(
                armies[p], static_cast<int>(p));
    }
    static void Own(int army, int level = 1, int awakening = 0)
    {
        testsupport::PlayerStateBuilder().Army(army, true, static_cast<uint8_t>(army), level, awakening);
    }
    static CharacterProperty* Record(int army) { return GameDataTable::GetInstance()->FindCharacter(army); }

    void Open()
    {
        panel = std::make_unique<ArmyDeckPanel>();
        ASSERT_TRUE(panel->Init(VtPoint::Make(0, 0), kStripOrigin, 0.0f));
        Frame();
    }
    void Frame()
    {
        env.Tick();
        Popups()->Update();
        panel->Update();
        Draw();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    void Draw()
    {
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        panel->Draw();
        panel->DrawDeck();
        Popups()->Draw();
    }
    void Touch(int phase, VtPoint at)
    {
        if (!env.Touch(phase, at))
            panel->Touch();
    }
    void Tap(VtPoint at)
    {
        Touch(LobbyTestEnvironment::kBegan, at);
        Frame();
        Touch(LobbyTestEnvironment::kEnded, at);
        Frame();
    }
    static VtPoint CentreOf(const VtRect& rect) { return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2); }
    void TapArmy(int index) { Tap(CentreOf(panel->GetArmyCard(index)->GetRect())); }
    void TapSlot(int index) { Tap(CentreOf(panel->GetDeckSlot(index)->GetRect())); }
    void TapLevelUp() { Tap(VtPoint::Make(kLevelUpButton.x + 20, kLevelUpButton.y + 20)); }
    // The armies the deck slots show, left to right (-1 for an empty slot).
    std::vector<int> SlotArmies() const
    {
        std::vector<int> armies;
        for (int k = 0; k < ArmyDeckPanel::kDeckSlots; ++k) {
            const ArmySlot* army = panel->GetDeckSlot(k)->GetArmy();
            armies.push_back(army ? army->unitIndex : -1);
        }
        return armies;
    }
    static std::optional<PopupListing> NewestOfType(int type)
    {
        std::optional<PopupListing> found;
        for (const PopupListing& popup : PopupInspector::List()) {
            if (popup.type == type)
                found = popup;
        }
        return found;
    }
    bool FramesUntil(const std::function<bool()>& done, double seconds = 5)
    {
        return testsupport::ReplyPump::Until(done, [this] { Frame(); }, seconds);
    }
    std::vector<testsupport::FakeRequestRecord> RequestsOf(const std::string& script) const
    {
        std::vector<testsupport::FakeRequestRecord> found;
        for (const testsupport::FakeRequestRecord& request : server.Requests()) {
            if (request.script == script)
                found.push_back(request);
        }
        return found;
    }

    LobbyTestEnvironment env;
    testsupport::FakeServer server;
    std::unique_ptr<ArmyDeckPanel> panel;
};

} // namespace armydeck
