#pragma once
// What the army page tests stand on: the deck page test bed with no army owned and the page
// built at the screen's origin with its deck bar at (0, 380).

#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/stageselect/deck/ArmyCard.h"
#include "game/stageselect/deck/ArmyDeckPanel.h"
#include "game/stageselect/deck/ArmyDescription.h"
#include "tests/game/stageselect/deck/DeckPageTestBed.h"

#include <memory>

namespace armydeck {

using namespace decktest;

const VtPoint kStripOrigin = VtPoint::Make(0, 380);
// The level-up button's corner (the page origin is the screen's).
const VtPoint kLevelUpButton = VtPoint::Make(165, 95);

inline ArmySlot* Army(int index)
{
    return Player()->GetArmy(index);
}

class ArmyDeckTestBed : public DeckPageTestBed {
  protected:
    void SetUp() override
    {
        DeckPageTestBed::SetUp();
        for (int i = 0; i < ArmyDeckPanel::kArmyCount; ++i)
            testsupport::PlayerStateBuilder().Army(i, false, static_cast<uint8_t>(i), 1, 0).ArmyDeck(i, -1);
    }
    void TearDown() override { panel.reset(); }

    // Owned armies in deck positions 0, 1, ... in the order given.
    static void Deck(const std::vector<int>& armies)
    {
        for (size_t p = 0; p < armies.size(); ++p)
            testsupport::PlayerStateBuilder()
                .Army(armies[p], true, static_cast<uint8_t>(armies[p]), 1, 0)
                .ArmyDeck(armies[p], static_cast<int>(p));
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
    void UpdatePage() override { panel->Update(); }
    void DrawPage() override
    {
        panel->Draw();
        panel->DrawDeck();
    }
    void TouchPage() override { panel->Touch(); }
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

    std::unique_ptr<ArmyDeckPanel> panel;
};

} // namespace armydeck
