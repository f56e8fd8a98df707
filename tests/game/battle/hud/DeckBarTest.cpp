/*
 * Checks the deck bar of a battle, whose slots have an army side and a skill side, by touching it
 * and reading the events it queues. The fixture opens three slots, gives the player blue for
 * exactly one skill purchase, builds the bar and empties the event queue. From there a tap goes
 * either straight to a slot or through the touch system to the whole bar, and each test drains the
 * queue to see what was asked for.
 */
#include "engine/platform/input/VtTouch.h"
#include "game/battle/hud/BattleDeckBar.h"
#include "game/foundation/events/EventQueue.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/ui/TimeManager.h"
#include "port/app/TouchPoint.h"
#include "tests/game/battle/BattleTestValues.h"
#include "tests/support/app/testbeds/CharacterTestBed.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Event types a touched slot sends: 3 from its army side, 4 from its skill side.
constexpr int kSummon = 3;
constexpr int kSkillRequest = 4;
// Used both as the player's blue and as the price of each skill, so the first purchase leaves
// nothing for a second.
constexpr int kCardPrice = 30;
// The minimum data's army cost (its level-up price).
constexpr int kArmyCost = 100;

// Takes everything out of the queue, so each call returns only what has arrived since the last
// one. It is also called just to discard events.
std::vector<BattleEvent> Events()
{
    std::vector<BattleEvent> events;
    BattleEvent event;
    while (EventQueue::GetInstance()->Pop(&event))
        events.push_back(event);
    return events;
}

class DeckBarTest : public testing::Test {
  protected:
    void SetUp() override
    {
        // The player's slots and prices are written before the bar is built, so that it starts
        // from these values.
        UserDataManager* user = UserDataManager::GetInstance();
        user->GetPlayerValues()->deckCount = 3;
        user->SetBlue(kCardPrice);
        user->ResetBlueSpentInBattle();
        for (int slot = 0; slot < 3; ++slot) {
            *user->GetArmy(slot) = ArmySlot{1, static_cast<uint8_t>(slot), static_cast<int8_t>(slot), 0, -1, -1, 1, 0};
            SkillSlot* skill = user->GetSkill(slot);
            *skill = SkillSlot{1, static_cast<uint8_t>(slot), static_cast<int8_t>(slot), 0, 1, 0, 0};
            GameDataTable::GetInstance()->GetSkill(slot)->value3 = kCardPrice;
        }
        m_bed.ListSounds({kSoundRefused, kSoundReady, kSoundSwitch});
        m_bar = std::make_unique<BattleDeckBar>();
        // Drops anything queued so far, so that the tests count only their own events.
        Events();
    }

    // A touch at the slot's centre; true when the slot took it.
    bool Tap(int index) { return Slot(index).Touch(Slot(index).GetCentre()); }
    // The bar hands out const slots; the cast is valid because the bar itself is not const.
    BattleDeckSlot& Slot(int index) { return const_cast<BattleDeckSlot&>(m_bar->GetSlot(index)); }

    // A finger put down at the point, as the engine delivers it; true when the bar took it.
    bool Press(const VtPoint& at)
    {
        port::TouchPoint point;
        point.x = point.previousX = at.x;
        point.y = point.previousY = at.y;
        point.phase = 0;
        // The touch has to be dispatched before the bar is asked, since the bar's call takes no
        // point and reads the current touch. The release afterwards lets the next press begin as a
        // new one.
        VtTouch_Dispatch(0, {point});
        const bool taken = m_bar->Touch();
        point.phase = 3;
        VtTouch_Dispatch(3, {point});
        return taken;
    }

    VtPoint SwitchCentre() const
    {
        const VtRect& rect = m_bar->GetSwitchRect();
        return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }

    void RunBar(double seconds)
    {
        // Time and bar advance together, with mana held at 0 so that no army slot turns ready on
        // the way.
        for (double t = 0.0; t < seconds; t += testsupport::CharacterTestBed::kFrame) {
            m_bed.Frame();
            m_bar->Update(0);
        }
    }

    // Declared before the bar, so the bar is destroyed while its environment still exists.
    testsupport::CharacterTestBed m_bed;
    std::unique_ptr<BattleDeckBar> m_bar;
};

TEST_F(DeckBarTest, SlotsPastTheOpenCountAreLockedAndSwallowTouches)
{
    for (int index = 0; index < BattleDeckBar::kSlotCount; ++index) {
        EXPECT_EQ(index < 3, Slot(index).IsUnlocked()) << index;
        // Locked slots take the touch too, but only the three open ones queue an event, as the
        // count below shows.
        EXPECT_TRUE(Tap(index)) << index;
    }
    const std::vector<BattleEvent> events = Events();
    ASSERT_EQ(3u, events.size());
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(kSummon, events[index].type);
        // The slot's index sits in both the upper and the lower four bits; slot 2 gives 2 * 16 + 2
        // = 34.
        EXPECT_EQ((index << 4) | index, events[index].p1);
        EXPECT_EQ(kArmyCost, events[index].p2);
    }
}

TEST_F(DeckBarTest, ACoolingArmySlotIgnoresTouchesButOneShortOfManaStillAsks)
{
    // Mana is 0, below the cost of 100, and the tap still queues its request: the slot does not
    // hold it back. A cooling slot, by contrast, takes the touch and queues nothing.
    m_bar->Update(0);
    Tap(0);
    EXPECT_EQ(1u, Events().size());
    m_bar->StartCooldown(BattleDeckBar::kArmySide, 0);
    EXPECT_TRUE(Tap(0));
    EXPECT_TRUE(Events().empty());
    m_bar->ResetCooldown(BattleDeckBar::kArmySide, 0);
    Tap(0);
    EXPECT_EQ(1u, Events().size());
}

TEST_F(DeckBarTest, ASkillWithoutUsesIsBoughtWithSpareBlueOrRefusedWithASound)
{
    for (int index = 0; index < 3; ++index)
        Slot(index).BeginFlip(BattleDeckBar::kSkillSide);
    // 40 frames of 1/60 s are about 0.67 s, long enough for the slots to finish turning.
    for (int frame = 0; frame < 40; ++frame) {
        m_bed.Clock().Frame(1.0 / 60);
        m_bar->Update(0);
    }
    ASSERT_EQ(BattleDeckBar::kSkillSide, Slot(0).GetMode());
    UserDataManager* user = UserDataManager::GetInstance();
    // Slot 0 has two uses, so its tap takes one and spends no blue. Slot 1 has none and buys for
    // 30, which empties the purse; slot 2 is then refused and sends no event.
    user->GetSkill(0)->count = 2;
    Tap(0);
    EXPECT_EQ(1, user->GetSkill(0)->count);
    Tap(1);
    EXPECT_EQ(kCardPrice, user->GetBlueSpentInBattle());
    Tap(2);
    EXPECT_EQ(kCardPrice, user->GetBlueSpentInBattle());
    EXPECT_EQ(1, testsupport::CharacterTestBed::Heard(kSoundRefused));
    const std::vector<BattleEvent> events = Events();
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(kSkillRequest, events[0].type);
    EXPECT_EQ(0, events[0].p1);
    EXPECT_EQ((1 << 4) | 1, events[1].p1);
}

TEST_F(DeckBarTest, ArmySlotsTurnReadyWithTheirSoundAtTheCostAndWaitAgainBelowIt)
{
    int heard = 0;
    // Ready is reached at exactly 100 and lost at 99, so this sequence crosses the threshold
    // upwards twice.
    for (int mana : {0, kArmyCost, kArmyCost - 1, kArmyCost}) {
        m_bar->Update(mana);
        heard = testsupport::CharacterTestBed::Heard(kSoundReady);
    }
    // Three army slots each turned ready twice; the sound restarts, so one source plays.
    EXPECT_GE(heard, 1);
    EXPECT_TRUE(Slot(0).IsArmyReady());
    m_bar->Update(kArmyCost - 1);
    EXPECT_FALSE(Slot(0).IsArmyReady());
}

TEST_F(DeckBarTest, TheSwitchFlipsEverySlotAndASecondPressDuringTheFlipChangesNothing)
{
    ASSERT_TRUE(TimeManager::GetInstance()->IsRunning());
    ASSERT_TRUE(Press(SwitchCentre()));
    EXPECT_EQ(BattleDeckBar::kSkillSide, m_bar->GetMode());
    EXPECT_EQ(1, m_bed.Heard(kSoundSwitch));
    for (int index = 0; index < BattleDeckBar::kSlotCount; ++index)
        EXPECT_TRUE(m_bar->GetSlot(index).IsFlipping()) << index;

    // Still within the turn, so the second press is neither taken nor allowed to change the side.
    RunBar(0.1);
    EXPECT_FALSE(Press(SwitchCentre())) << "refused while the slots flip";
    EXPECT_EQ(BattleDeckBar::kSkillSide, m_bar->GetMode());
    EXPECT_TRUE(Events().empty());

    // The last slot starts 0.25 s late and turns in 0.3 s.
    RunBar(0.7);
    for (int index = 0; index < BattleDeckBar::kSlotCount; ++index) {
        EXPECT_FALSE(m_bar->GetSlot(index).IsFlipping()) << index;
        EXPECT_EQ(BattleDeckBar::kSkillSide, m_bar->GetSlot(index).GetMode()) << index;
    }
    // The skill side takes a press on a skill slot as a skill request.
    ASSERT_TRUE(Press(m_bar->GetSlot(0).GetCentre()));
    const std::vector<BattleEvent> events = Events();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(kSkillRequest, events[0].type);
    // With the flip over the switch works again and leads back to the army side.
    ASSERT_TRUE(Press(SwitchCentre()));
    EXPECT_EQ(BattleDeckBar::kArmySide, m_bar->GetMode());
}

} // namespace
