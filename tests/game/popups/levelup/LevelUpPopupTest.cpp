/*
 * Checks the level-up popup in its two forms, for an army and for a skill: level cap, costs,
 * comparison of stats, speed pips, skill values and the buttons on offer. Each test puts its
 * numbers into the game tables or the player's data first and then opens the popup, which receives
 * its target through the popup manager. Expected values are read from the popup's getters and from
 * the inspector's list of button ids; the frame's pixels are not used.
 */
#include "engine/graphics/StringUnit.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/text/TextScript.h"
#include "game/popups/levelup/ArmyStatPreview.h"
#include "game/popups/levelup/PopupLevelUp.h"
#include "tests/support/app/ScreenHostScene.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/text/TextTableWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class LevelUpPopup : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The scene comes first because Open runs its frames on it.
        m_scene = testsupport::ScreenHostScene::Install();
        ASSERT_NE(nullptr, m_scene);
        testsupport::TextTableWriter()
            .Add("skill_level", "Lv")
            .Add("skill_value", "Uses %d")
            .Write(env.Bundle(), "string_en.xml");
        // Loading follows the writing of the table, so the words used in the expected name text
        // come from the entries above.
        TextScript::GetInstance()->Load(0);
        CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(0);
        ASSERT_NE(nullptr, record);
        // These four numbers fix the army rules for the tests: the cap is 20 plus 10 per
        // awakening, a level costs 100 times the present level, and above level 20 half as much
        // again.
        record->baseMaximumLevel = 20;
        record->levelsPerEvolution = 10;
        record->levelUpPrice = 100;
        record->levelSurchargeRate = 0.5f;
    }
    void TearDown() override
    {
        // Popups are closed while the scene is still installed, and the scene is removed
        // afterwards.
        PopupManager::GetInstance()->CloseAll();
        testsupport::ScreenHostScene::Uninstall();
    }

    PopupLevelUp* Open(bool army, int index)
    {
        handle = PopupManager::GetInstance()->OpenPopup(kPopupLevelUp, 20, "");
        // The target is named between opening and the first frame. The flag picks the form: true
        // takes the index as an army, false as a skill.
        EXPECT_EQ(0, PopupManager::GetInstance()->SetLevelUpTarget(handle, army, index));
        env.Frames(*m_scene, 2);
        return PopupManager::GetInstance()->FindPopupAs<PopupLevelUp>(handle, kPopupLevelUp);
    }
    static void SetArmy(int level, int awakening)
    {
        ArmySlot* army = UserDataManager::GetInstance()->GetArmy(0);
        army->owned = 1;
        army->level = level;
        army->awakeLevel = awakening;
    }
    // Looks the popup up by the handle of the latest Open, so it can be called only while that
    // popup is open.
    std::vector<int> Buttons() const { return testsupport::PopupInspector::Find(handle)->ButtonIds(); }

    testsupport::LobbyTestEnvironment env{testsupport::LobbyTestEnvironment::Pixels::Unread};
    int handle = -1;

  private:
    testsupport::ScreenHostScene* m_scene = nullptr;
};

TEST_F(LevelUpPopup, TheCapFollowsTheAwakeningAndLevelsAboveTheBaseCapCostMore)
{
    struct Case {
        int level, awakening;
        int cap, cost;
        bool atCap;
    };
    // Level 20 costs 20 x 100 = 2000 without a surcharge; level 25 costs 2500 x 1.5 = 3750, and
    // level 30 costs 3000 x 1.5 = 4500. Level 20 appears twice: with one awakening the cap is 30
    // and there is room to rise, with none it is already the cap.
    const Case cases[] = {
        {20, 1, 30, 2000, false}, {25, 1, 30, 3750, false}, {30, 1, 30, 4500, true}, {20, 0, 20, 2000, true}};
    for (const Case& c : cases) {
        SetArmy(c.level, c.awakening);
        PopupLevelUp* popup = Open(true, 0);
        ASSERT_NE(nullptr, popup);
        EXPECT_EQ(c.cap, popup->GetCap()) << c.level;
        EXPECT_EQ(c.cost, popup->GetArmyCost()) << c.level;
        EXPECT_EQ(c.atCap, popup->IsAtCap()) << c.level;
        // At the cap button 11 takes the place of button 37, while 104 stays in both states.
        EXPECT_EQ(c.atCap ? std::vector<int>({11, 104}) : std::vector<int>({37, 104}), Buttons()) << c.level;
        ASSERT_NE(nullptr, popup->GetNameText());
        // The name must contain both numbers, for example "(Lv25 / Lv30)", with the "Lv" from the
        // text table written in SetUp.
        EXPECT_NE(std::string::npos, std::string(popup->GetNameText()->GetText())
                                         .find("(Lv" + std::to_string(c.level) + " / Lv" + std::to_string(c.cap) + ")"))
            << popup->GetNameText()->GetText();
        PopupManager::GetInstance()->CloseAll();
    }
}

TEST_F(LevelUpPopup, AtTheCapTheConfirmButtonAnswersAsEleven)
{
    // Level 30 with one awakening is exactly the cap, so the popup has the confirm button, and a
    // click must be reported under 11 and not as the purchase 37.
    SetArmy(30, 1);
    Open(true, 0);
    ASSERT_TRUE(testsupport::PopupInspector::ClickButton(handle, 11));
    EXPECT_FALSE(PopupManager::GetInstance()->IsButtonClicked(handle, 37));
    EXPECT_TRUE(PopupManager::GetInstance()->IsButtonClicked(handle, 11));
}

TEST_F(LevelUpPopup, TheNextColumnMarksBetterAndWorseRowsWithAShorterIntervalBetter)
{
    struct Case {
        int row, current, next, mark;
    };
    // Row 3 is the attack interval, where less is better: 1200 to 1100 gives 1 and the reverse -1.
    // In the other rows a rise gives 1 and a fall -1; equal values give 0 in row 2.
    const Case cases[] = {{3, 1200, 1100, 1}, {3, 1100, 1200, -1}, {0, 100, 120, 1}, {1, 10, 8, -1}, {2, 50, 50, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.mark, PopupLevelUp::Mark(c.row, c.current, c.next))
            << c.row << ": " << c.current << " -> " << c.next;

    SetArmy(5, 0);
    PopupLevelUp* popup = Open(true, 0);
    ASSERT_NE(nullptr, popup);
    // The first argument picks the column: false for the present level, true for the next one.
    EXPECT_LT(popup->GetStat(false, ArmyStatPreview::kMaxHp), popup->GetStat(true, ArmyStatPreview::kMaxHp));
    EXPECT_EQ(1, popup->GetMark(ArmyStatPreview::kMaxHp)) << "a level adds hit points";
}

TEST_F(LevelUpPopup, TheSlowestUnitHasOnePipAndSoDoesATableOfEqualSpeeds)
{
    GameDataTable* table = GameDataTable::GetInstance();
    // The speeds run from 1 to 12 over the twelve characters, so the slowest and the fastest mark
    // the two ends of the scale, one pip and five.
    for (int id = 0; id <= 11; ++id)
        table->FindCharacter(id)->moveSpeed = 1.0f + id;
    EXPECT_EQ(1, ArmyStatPreview::SpeedPips(1.0f));
    EXPECT_EQ(5, ArmyStatPreview::SpeedPips(12.0f));
    // With equal speeds there is no span between slowest and fastest to scale by, and the result
    // has to be one pip.
    for (int id = 0; id <= 11; ++id)
        table->FindCharacter(id)->moveSpeed = 2.0f;
    EXPECT_EQ(1, ArmyStatPreview::SpeedPips(2.0f));

    SetArmy(5, 0);
    PopupLevelUp* popup = Open(true, 0);
    EXPECT_EQ(1, popup->GetStat(false, ArmyStatPreview::kSpeedPips));
}

TEST_F(LevelUpPopup, SkillButtonsCostTenThirtyLessATenthAndAHundredLessThreeTenths)
{
    struct Case {
        int cost;
        int ten, thirty, hundred;
    };
    // For a cost of 7, ten cost 70, thirty cost 210 less a tenth, which is 189, and a hundred cost
    // 700 less three tenths, which is 490.
    for (const Case& c : {Case{7, 70, 189, 490}, Case{10, 100, 270, 700}}) {
        // The cost is written to the table before opening, as the popup takes it from the skill's
        // record.
        GameDataTable::GetInstance()->GetSkill(2)->value3 = c.cost;
        PopupLevelUp* popup = Open(false, 2);
        ASSERT_NE(nullptr, popup);
        EXPECT_EQ(c.cost, popup->GetSkillCost());
        EXPECT_EQ(c.ten, PopupLevelUp::SkillPrice(PopupLevelUp::kBuyTen, popup->GetSkillCost())) << c.cost;
        EXPECT_EQ(c.thirty, PopupLevelUp::SkillPrice(PopupLevelUp::kBuyThirty, popup->GetSkillCost())) << c.cost;
        EXPECT_EQ(c.hundred, PopupLevelUp::SkillPrice(PopupLevelUp::kBuyHundred, popup->GetSkillCost())) << c.cost;
        EXPECT_EQ((std::vector<int>{104, 108, 109, 110}), Buttons());
        PopupManager::GetInstance()->CloseAll();
    }
}

TEST_F(LevelUpPopup, ASkillValueIsItsBasePlusItsLevelsAndPerMilleTypesShowTenths)
{
    SkillProperty* property = GameDataTable::GetInstance()->GetSkill(3);
    // With the skill at level 2 the value is 100 + 2 x 20 = 140.
    property->basePower = 100;
    property->powerPerLevel = 20;
    UserDataManager::GetInstance()->GetSkill(3)->level = 2;
    struct Case {
        int type, value, icon;
        bool perMille;
    };
    // Types 1 and 7 show the 140 as it is, with icon 68. Types 3 and 6 hold it per mille and show
    // 140 / 10 = 14, with icons 70 and 181.
    for (const Case& c :
         {Case{1, 140, 68, false}, Case{3, 14, 70, true}, Case{6, 14, 181, true}, Case{7, 140, 68, false}}) {
        property->value2 = static_cast<uint8_t>(c.type);
        PopupLevelUp* popup = Open(false, 3);
        ASSERT_NE(nullptr, popup);
        EXPECT_EQ(c.value, popup->GetSkillValue()) << c.type;
        EXPECT_EQ(c.perMille, popup->IsSkillPerMille()) << c.type;
        EXPECT_EQ(c.icon, popup->GetSkillIcon()) << c.type;
        PopupManager::GetInstance()->CloseAll();
    }
}

TEST_F(LevelUpPopup, ATargetWithoutARecordShowsTitleAndButtonsOnly)
{
    // Index 12 lies just past the characters 0 to 11 used above. The popup still opens, with the
    // buttons of an army below its cap, but has no card and no name.
    PopupLevelUp* army = Open(true, 12);
    ASSERT_NE(nullptr, army);
    EXPECT_EQ((std::vector<int>{37, 104}), Buttons());
    EXPECT_EQ(nullptr, army->GetArmyCard());
    EXPECT_EQ(nullptr, army->GetNameText());
    PopupManager::GetInstance()->CloseAll();

    // The skill form behaves the same way: its price buttons are there, while slot and name stay
    // null.
    PopupLevelUp* skill = Open(false, 11);
    ASSERT_NE(nullptr, skill);
    EXPECT_EQ((std::vector<int>{104, 108, 109, 110}), Buttons());
    EXPECT_EQ(nullptr, skill->GetSkillSlot());
    EXPECT_EQ(nullptr, skill->GetNameText());
}

} // namespace
