// Friend support and pet revival in a running battle: a tapped portrait brings the friend's
// units in one by one from 3 s later, in the order of its army deck, their number by the
// friend's level; the friend's support cooldown (none for the stand-by friends of the early
// tutorial stages); the revival button from the price minus one leaf, and the notice once below.

#include "engine/platform/device/VtDevice.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/InfiniteModeTable.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "tests/game/battle/BattleTestValues.h"
#include "tests/game/battle/scene/BattleSceneTest.h"
#include "tests/support/tables/MinimumGameData.h"

#include <box2d/box2d.h>

#include <set>
#include <vector>

namespace {

using testsupport::MinimumGameData;

// One day, added to the real time at which a friend is used; the cooldown test subtracts it again.
constexpr int kCooldownSeconds = 86400;
// A friend's units come within 3 s plus at most 0.99 s per unit after the first.
constexpr int kArrivalFrames = 12 * 60;
// The banner opens, holds for 2 s and closes.
constexpr int kBannerFrames = 3 * 60;

// The first sighting of a friend's unit: its army id, the game time in seconds and its x in
// metres.
struct Arrival {
    int id;
    double time;
    double x;
};

class FriendSupportTest : public BattleSceneTest {
  protected:
    // The battle holds the friends' records until it has closed.
    void TearDown() override
    {
        m_world.CloseScene();
        // The selections are raw pointers to records that the friend lists own, so they are
        // cleared before the lists are.
        Social()->SetSelectedFriend(0, nullptr);
        Social()->SetSelectedFriend(1, nullptr);
        Social()->ClearFriendLists();
        UserDataManager::GetInstance()->ClearPets();
    }

    static SocialManager* Social() { return SocialManager::GetInstance(); }

    // A friend of that level with army entries 0 .. armyEntries - 1 present (army id = entry),
    // chosen for the support slot.
    static SocialUser* Friend(int slot, int64_t id, int level, int armyEntries, int placeholder = 0)
    {
        auto user = std::make_unique<SocialUser>();
        user->m_nKind = SocialUser::kPlayingFriend;
        user->m_llId = id;
        user->SetId(std::to_string(id).c_str());
        user->SetNickname(("friend" + std::to_string(id)).c_str());
        user->m_byLevel = static_cast<uint8_t>(level);
        user->m_byPlaceholder = static_cast<uint8_t>(placeholder);
        for (int k = 0; k < armyEntries; ++k)
            user->m_army[k] = SocialUser::ArmyEntry{1, static_cast<uint8_t>(k), 1};
        // Taken before the move, which leaves the unique pointer empty. The record must stay in
        // the list for this pointer to hold, so callers use an id that is not in the lists yet.
        SocialUser* added = user.get();
        Social()->AddOrMergeUser(std::move(user));
        Social()->SetSelectedFriend(slot, added);
        return added;
    }

    SceneGame* Fight(int world, int stage)
    {
        SceneGame* battle = PlayStage(world, stage);
        // Null when the stage did not open or the fight was not reached, so callers assert on the
        // result before using it.
        return battle && RunToFighting() ? battle : nullptr;
    }

    void TapPortrait(int slot)
    {
        const VtRect screen = VtDevice_GetScreenRect();
        // Portraits are 83 pixels apart and anchored to the lower right corner. Slot 0 is tapped
        // 128 pixels from the right edge, slot 1 45 pixels, both 53 above the bottom.
        m_world.Host().Tap(screen.width - 164 + 83 * slot + 36, screen.height - 89 + 36);
    }

    // The friend's units as they enter, for the given frames.
    std::vector<Arrival> WatchArrivals(SceneGame* battle, const SocialUser* user, int frames)
    {
        std::vector<Arrival> arrivals;
        // Remembers the units already counted, since each stays on the layer for many frames but
        // may be reported only once.
        std::set<const UnitCharacter*> seen;
        for (int frame = 0; frame < frames; ++frame) {
            m_world.Frame();
            for (int i = 0; i < battle->GetObjectCount(kPlayerLayer); ++i) {
                const auto* unit = dynamic_cast<const UnitCharacter*>(battle->GetObject(kPlayerLayer, i));
                // The insertion comes last in the condition, so only units of this friend enter
                // the set. It reports failure for a unit seen in an earlier frame, which is then
                // skipped.
                if (!unit || unit->GetSupportFriend() != user || !seen.insert(unit).second)
                    continue;
                // The time is that of the first frame showing the unit, so gaps between arrivals
                // can be off by one frame.
                arrivals.push_back(Arrival{unit->GetId(), Now(), unit->GetPosition().x / kPixelsPerMetre});
            }
        }
        return arrivals;
    }

    static double Now() { return TimeManager::GetInstance()->GetTotalTime(); }

    // Must be called before the battle is started, because the hero takes the pet form from the
    // outset. A failed assertion in here leaves only this helper, not the calling test.
    static void SelectPet()
    {
        PetRecord pet;
        pet.petType = 1;
        pet.petLevel = 1;
        pet.dataTableId = MinimumGameData::kFirstPet;
        UserDataManager::GetInstance()->SetPet(pet);
        ASSERT_TRUE(UserDataManager::GetInstance()->SelectPet(1));
    }
};

TEST_F(FriendSupportTest, ALevelTwelveFriendSendsFourUnitsOneByOneFromThreeSecondsInDeckOrder)
{
    // Level 12 gives 2 + round(2.4) = 4 units, one more than the three army entries, so the order
    // has to wrap around to entry 0.
    SocialUser* user = Friend(0, 7001, 12, 3);
    SceneGame* battle = Fight(1, 1);
    ASSERT_NE(nullptr, battle);
    ASSERT_TRUE(battle->GetHud()->IsFriendSlotFree(0));
    // No friend was chosen for slot 1, and an empty slot does not count as free.
    EXPECT_FALSE(battle->GetHud()->IsFriendSlotFree(1));
    // Read before the tap, because the entry positions are compared with where the hero stood at
    // that moment.
    const double heroX = battle->GetHero()->GetPosition().x / kPixelsPerMetre;
    const double tapped = Now();
    TapPortrait(0);
    EXPECT_FALSE(battle->GetHud()->IsFriendSlotFree(0));

    const std::vector<Arrival> arrivals = WatchArrivals(battle, user, kArrivalFrames);
    ASSERT_EQ(4u, arrivals.size()) << "2 + round(12 / 5)";
    std::vector<int> ids;
    for (const Arrival& arrival : arrivals)
        ids.push_back(arrival.id);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 0}), ids);
    EXPECT_GE(arrivals.front().time, tapped + 3.0);
    EXPECT_LT(arrivals.front().time, tapped + 3.1);
    // The largest delay of 0.99 s plus the frame in which the arrival is noticed stays within this
    // bound.
    for (size_t i = 1; i < arrivals.size(); ++i)
        EXPECT_LE(arrivals[i].time - arrivals[i - 1].time, 1.0 + 1.0 / 60) << i;
    for (const Arrival& arrival : arrivals) {
        // Units may appear from 10.5 m to the left of the hero's place up to half a metre to its
        // right.
        EXPECT_LE(arrival.x, heroX + 0.5);
        EXPECT_GE(arrival.x, heroX - 10.5);
    }
}

TEST_F(FriendSupportTest, UnitCountRoundsTheLevelShareHalfUpAndIgnoresADivisorOfZeroOrLess)
{
    struct Case {
        int divisor;
        int level;
        size_t units;
    };
    // Level 10 over 4 is 2.5, which rounds up to 3 and gives 5 units. With a divisor of 0 or -5
    // the level adds nothing and the base of 2 remains.
    const Case cases[] = {{4, 10, 5}, {0, 12, 2}, {-5, 12, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "divisor " << c.divisor << " level " << c.level);
        // Set before the battle is opened, so that the whole fight runs with this divisor.
        GameDataTable::GetInstance()->GetInfiniteModeTable()->values[InfiniteModeTable::kSupportDivisorValue] =
            c.divisor;
        SocialUser* user = Friend(0, 7100 + c.level, c.level, 1);
        SceneGame* battle = Fight(1, 1);
        ASSERT_NE(nullptr, battle);
        TapPortrait(0);
        // Even five units are in after at most 3 + 4 * 0.99 = 6.96 s, well inside the 12 s
        // watched.
        EXPECT_EQ(c.units, WatchArrivals(battle, user, kArrivalFrames).size());
        // The battle is closed first because it uses the friend's record, which clearing the lists
        // frees.
        m_world.CloseScene();
        Social()->ClearFriendLists();
    }
}

TEST_F(FriendSupportTest, AUsedFriendGetsItsCooldownExceptAStandByFriendInTheEarlyTutorialStages)
{
    // The last argument marks this friend as a stand-by one; the other keeps the default of 0 and
    // is an ordinary friend.
    SocialUser* standBy = Friend(0, 7201, 1, 1, 1);
    SocialUser* ordinary = Friend(1, 7202, 1, 1);
    ASSERT_NE(nullptr, Fight(0, 1));
    TapPortrait(0);
    // A portrait tapped while a banner runs is ignored, so the first banner has to finish before
    // the second tap.
    m_world.Frames(kBannerFrames);
    TapPortrait(1);
    m_world.Frames(2);

    UserDataManager* data = UserDataManager::GetInstance();
    // The stored value is the end of the cooldown. Less one day it is the moment of use, which
    // must lie within an hour of the battle's starting wall clock.
    const double wallClock = static_cast<double>(data->FindSupportCooldown(ordinary->m_llId)) - kCooldownSeconds;
    EXPECT_NEAR(testsupport::BattleWorld::kRealTimeStart, wallClock, 3600.0);
    EXPECT_EQ(1, ordinary->m_bSupportUsed);
    // Zero means that no cooldown is recorded for this friend.
    EXPECT_EQ(0u, data->FindSupportCooldown(standBy->m_llId));
    EXPECT_EQ(0, standBy->m_bSupportUsed);
    m_world.CloseScene();

    // Another stand-by friend, this time in world 1, where the exemption no longer holds.
    SocialUser* later = Friend(0, 7203, 1, 1, 2);
    ASSERT_NE(nullptr, Fight(1, 1));
    TapPortrait(0);
    m_world.Frames(2);
    EXPECT_NE(0u, data->FindSupportCooldown(later->m_llId)) << "stand-by friends cool down outside world 0";
}

TEST_F(FriendSupportTest, OnePortraitAtATimeAndEachOnlyOnce)
{
    SocialUser* first = Friend(0, 7301, 1, 1);
    SocialUser* second = Friend(1, 7302, 1, 1);
    SceneGame* battle = Fight(1, 1);
    ASSERT_NE(nullptr, battle);
    TapPortrait(0);
    TapPortrait(1);
    EXPECT_TRUE(battle->GetHud()->IsFriendSlotFree(1)) << "ignored while the first banner runs";
    // A second tap on a used portrait. The friend is level 1 and sends 2 + round(0.2) = 2 units,
    // so a count of 2 below shows that this tap brought no more.
    TapPortrait(0);
    EXPECT_EQ(2u, WatchArrivals(battle, first, kArrivalFrames).size());
    // One frame is enough: the set of seen units starts empty, so any unit of the second friend
    // already on the layer would be counted.
    EXPECT_EQ(0u, WatchArrivals(battle, second, 1).size());
}

TEST_F(FriendSupportTest, OnceThePetFormEndsRevivalIsOfferedFromThePriceMinusOneLeafElseTheNoticeShowsOnce)
{
    m_world.OverrideText("pet_revival", "The pet revives for %d leaf.");
    const int leaf = testsupport::BattleWorld::kLeaf;
    struct Case {
        int price;
        bool offered;
    };
    // The two prices straddle the limit: one leaf more than the player owns still brings the
    // offer, two more brings the notice instead.
    for (const Case& c : {Case{leaf + 1, true}, Case{leaf + 2, false}}) {
        SCOPED_TRACE(c.price);
        SelectPet();
        // The price is stored in one byte, so the test's leaf plus 2 must not exceed 255. It is
        // set before the battle begins.
        StageTable::GetInstance()->FindStage(1, 1)->petRevivalPrice = static_cast<uint8_t>(c.price);
        SceneGame* battle = Fight(1, 1);
        ASSERT_NE(nullptr, battle);
        const std::string notice = "The pet revives for " + std::to_string(c.price) + " leaf.";
        ASSERT_TRUE(battle->GetHero()->IsPetForm());
        m_world.Frames(2);
        EXPECT_FALSE(battle->GetHud()->IsRevivalOffered()) << "nothing while the pet fights";
        EXPECT_FALSE(PopupWithText(notice).has_value());

        // Ending the pet form is what triggers the decision; until then neither button nor notice
        // may appear.
        battle->GetHero()->ReturnFromPetForm();
        m_world.Frames(2);
        EXPECT_EQ(c.offered, battle->GetHud()->IsRevivalOffered());
        const std::optional<testsupport::PopupListing> popup = PopupWithText(notice);
        // Button and notice exclude each other: when revival is offered no such popup may exist,
        // otherwise it must exist and be of the automatic text type.
        EXPECT_EQ(!c.offered, popup && popup->type == kPopupAutoText);
        // Five seconds outlast the notice's four, so the check after it also shows that the notice
        // does not come back. The offer, where there is one, must still stand.
        m_world.Frames(5 * 60);
        EXPECT_FALSE(PopupWithText(notice).has_value()) << "shown once, for 4 s";
        EXPECT_EQ(c.offered, battle->GetHud()->IsRevivalOffered());
        m_world.CloseScene();
    }
}

// Bought at the whole leaf or with leaf to spare, the pet form is offered once per battle:
// after it ends again no offer comes back, though the leaf would pay for another.
TEST_F(FriendSupportTest, TappingTheRevivalButtonBuysThePetFormOnce)
{
    const int leaf = testsupport::BattleWorld::kLeaf;
    for (int price : {leaf, 3}) {
        SCOPED_TRACE(price);
        SelectPet();
        // Set again in each round, since the purchase of the round before has spent some or all of
        // it.
        UserDataManager::GetInstance()->SetLeaf(leaf);
        StageTable::GetInstance()->FindStage(1, 1)->petRevivalPrice = static_cast<uint8_t>(price);
        SceneGame* battle = Fight(1, 1);
        ASSERT_NE(nullptr, battle);
        battle->GetHero()->ReturnFromPetForm();
        m_world.Frame();
        ASSERT_TRUE(battle->GetHud()->IsRevivalOffered());
        // A tap just past the button's corner must not buy; the one at 20, 100 lies inside and
        // does.
        m_world.Host().Tap(89, 169);
        EXPECT_TRUE(battle->GetHud()->IsRevivalOffered()) << "right and bottom edges are outside";
        m_world.Host().Tap(20, 100);
        // The hero is fetched anew each frame and checked for null rather than kept in a variable.
        // The result of the wait is not used, as the assertion after it repeats the condition.
        m_world.RunUntil([battle] { return battle->GetHero() && battle->GetHero()->IsPetForm(); }, 300);
        ASSERT_TRUE(battle->GetHero() && battle->GetHero()->IsPetForm());
        EXPECT_FALSE(battle->GetHud()->IsRevivalOffered());
        // The full price is paid exactly once: nothing is left in the first round, and 3 less than
        // before in the second.
        EXPECT_EQ(leaf - price, UserDataManager::GetInstance()->GetPlayerValues()->leaf);

        battle->GetHero()->ReturnFromPetForm();
        m_world.Frames(2);
        EXPECT_FALSE(battle->GetHud()->IsRevivalOffered()) << "the offer is decided once per battle";
        m_world.CloseScene();
    }
}

} // namespace
