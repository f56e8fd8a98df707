#pragma once
// What the skill page tests stand on: the deck page test bed with no skill owned, every use
// priced at 7 blue and a level-up at 300 blue, and the page built at the screen's origin
// with its deck bar at (0, 380).

#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/popups/PopupItemBase.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/stageselect/deck/DeckSlotButton.h"
#include "game/stageselect/deck/SkillDeckPanel.h"
#include "tests/game/stageselect/deck/DeckPageTestBed.h"

#include <algorithm>

#include <memory>

namespace skilldeck {

using namespace decktest;

// The skill the purchase and server tests buy for.
constexpr int kSkill = 2;
constexpr int kUsePrice = 7;
constexpr int kLevelUpPrice = 300;
constexpr int kLevelUpConfirmButton = 37;
// A point on the level-up button (the page origin is the screen's).
const VtPoint kLevelUpButton = VtPoint::Make(170, 110);

inline SkillSlot* Skill(int index)
{
    return Player()->GetSkill(index);
}

class SkillDeckTestBed : public DeckPageTestBed {
  protected:
    void SetUp() override
    {
        DeckPageTestBed::SetUp();
        for (int i = 0; i < UserDataManager::kSkillCount; ++i) {
            testsupport::PlayerStateBuilder().Skill(i, false, static_cast<uint8_t>(i), 0).SkillDeck(i, -1);
            SkillProperty* record = GameDataTable::GetInstance()->GetSkill(i);
            record->value3 = kUsePrice;
            record->value6 = kLevelUpPrice;
        }
    }
    void TearDown() override { panel.reset(); }

    // Owned skills in deck positions 0, 1, ... in the order given.
    static void Deck(const std::vector<int>& skills)
    {
        for (size_t p = 0; p < skills.size(); ++p) {
            Own(skills[p]);
            testsupport::PlayerStateBuilder().SkillDeck(skills[p], static_cast<int>(p));
        }
    }
    static void Own(int skill, int level = 1, int count = 5)
    {
        testsupport::PlayerStateBuilder().Skill(skill, true, static_cast<uint8_t>(skill), count);
        Skill(skill)->level = level;
    }

    void Open()
    {
        panel = std::make_unique<SkillDeckPanel>();
        ASSERT_TRUE(panel->Init(0, 0, 0, 380));
        Frame();
    }
    void UpdatePage() override
    {
        if (panel)
            panel->Update();
    }
    void DrawPage() override
    {
        if (!panel)
            return;
        panel->Draw();
        panel->DrawDeck();
    }
    void TouchPage() override
    {
        if (panel)
            panel->Touch();
    }
    void TapSkill(int index) { Tap(CentreOf(panel->GetSkillCard(index)->GetRect())); }
    void TapSlot(int index) { Tap(CentreOf(panel->GetDeckSlot(index)->GetRect())); }
    // The level-up popup of the selected skill, opened from the page.
    std::optional<PopupListing> OpenLevelUpPopup()
    {
        Tap(kLevelUpButton);
        return NewestOfType(kLevelUpPopup);
    }
    // Clicks a button of the level-up popup; a popup without a level-up button gets one, as
    // the player sees it.
    void ClickInLevelUpPopup(int button)
    {
        const std::optional<PopupListing> popup = OpenLevelUpPopup();
        ASSERT_TRUE(popup);
        const std::vector<int> ids = popup->ButtonIds();
        if (std::find(ids.begin(), ids.end(), button) == ids.end()) {
            auto* card = dynamic_cast<PopupItemBase*>(Popups()->FindPopup(popup->handle));
            ASSERT_NE(nullptr, card);
            card->CreateButtons();
            card->SetButtonId(button);
        }
        ASSERT_TRUE(PopupInspector::ClickButton(popup->handle, button));
        Frame();
    }
    // The skills the deck slots show, left to right (-1 for an empty slot).
    std::vector<int> SlotSkills() const
    {
        std::vector<int> skills;
        for (int k = 0; k < SkillDeckPanel::kDeckSlots; ++k) {
            const SkillSlot* skill = panel->GetDeckSlot(k)->GetRecord();
            skills.push_back(skill ? skill->skillIndex : -1);
        }
        return skills;
    }
    static std::vector<int> DeckPositions(const std::vector<int>& skills)
    {
        std::vector<int> positions;
        for (int skill : skills)
            positions.push_back(Skill(skill)->deckPosition);
        return positions;
    }

    std::unique_ptr<SkillDeckPanel> panel;
};

} // namespace skilldeck
