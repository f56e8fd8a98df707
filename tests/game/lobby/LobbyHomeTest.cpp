/*
 * Checks the lobby's home screen: which entries show and where, their badges, the popups that open
 * on arrival and what each tap leads to. Some tests build the home layer alone, which is enough
 * for what its constructor works out; others enter a whole lobby and run frames, so that taps,
 * drawing and layer changes take part. Player data, popups and managers are shared singletons, so
 * state is set before the layer is built and reset between cases. Expected positions come from a
 * table kept here, apart from the layer's own, and taps are aimed by that table.
 */
#include "engine/platform/system/VtRect.h"
#include "engine/sprite/VtSpriteNManager.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/bridges/GameCenterBridge.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupBase.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/foundation/records/OnedayMissionDef.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/lobby/SceneLobby.h"
#include "game/lobby/SceneLobbyLayerInfiniteMode.h"
#include "game/social/bridges/VtCorvaPop.h"
#include "game/social/hub/PopupSocial.h"
#include "port/clients/CallRecorder.h"
#include "port/clients/GameCenterClient.h"
#include "port/core/Settings.h"
#include "port/ui/DialogLayer.h"
#include "tests/support/app/standins/GameCenterScript.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/player/PlayerStateBuilder.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/tables/MapFileWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Home = SceneLobbyLayerInfiniteMode;
using testsupport::LobbySpriteFixtures;
using testsupport::LobbyTestEnvironment;
using testsupport::PlayerStateBuilder;

// Filled by a plain callback function that has no context argument; SetUp empties it for each
// test.
std::vector<int> g_homeRequestedScenes;

void RecordHomeScene(int index, Scene*)
{
    g_homeRequestedScenes.push_back(index);
}

// The entry table as a reader computes it: anchor point plus offset, the picture's size.
struct ExpectedEntry {
    // The top left corner is anchor plus offset: the first row gives 400 + 107 = 507 across and
    // 240 - 201 = 39 down.
    double anchorX, anchorY, dx, dy;
    // Symbol index that gives the entry's size; a negative value means that the entry has the
    // frame's size instead.
    int picture;
};
constexpr double W = 800, H = 480;
// Rows stand in the order of the layer's entry numbers. The array has room for every entry, so one
// added to the layer without a row here would be filled with zeros and expected at the screen's
// corner.
const ExpectedEntry kEntries[Home::kEntryCount] = {
    {W / 2, H / 2, 107, -201, 0}, {W / 2, H / 2, -360, -55, 3}, {W / 2, H / 2, -36, 105, 4},
    {W / 2, H / 2, -50, -176, 2}, {W / 2, H / 2, 248, -35, 1},  {0, H, 8, -72, 5},
    {0, H, 79, -65, 6},           {0, H, 137, -65, 7},          {W, H, -250, -65, 10},
    {W, H, -193, -65, 9},         {W, H, -134, -65, 8},         {0, H, 195, -65, 17},
    {0, H, 203, -65, 18},         {W, H, -75, -72, 19},         {0, H, 197, -65, 20},
    {0, H, 147, -190, -1},        {0, H, 147, -140, -1},
};

// Holds for a player with the pet switch on; the position test adds the shift for the other state
// itself.
VtRect ExpectedRect(int entry)
{
    const ExpectedEntry& e = kEntries[entry];
    const bool frame = e.picture < 0;
    return VtRect::Make(e.anchorX + e.dx, e.anchorY + e.dy,
                        frame ? LobbySpriteFixtures::FrameWidth() : LobbySpriteFixtures::SymbolWidth(e.picture),
                        frame ? LobbySpriteFixtures::FrameHeight() : LobbySpriteFixtures::SymbolHeight(e.picture));
}

VtPoint Centre(const VtRect& rect)
{
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// The event page: once-flag 6 and the day it was refused on ("not today"), against today.
// The page is considered once per program run, so each case is a test of its own.
struct EventPageCase {
    bool onceFlag;
    int refusedDay;
    int month, day;
    bool opens;
};

class LobbyHome : public ::testing::Test {
  protected:
    void SetUp() override
    {
        g_homeRequestedScenes.clear();
        // With the pet switch on, the entries stand where ExpectedRect, and so Tap, looks for
        // them.
        PlayerStateBuilder().Values().PetCombine(true);
    }

    // The lobby on its home screen, after the opening fade.
    Home* Enter()
    {
        // When a lobby already exists, the new one is built before the old one is deleted. Call
        // Leave first where the old one must be gone and the sheets loaded afresh.
        lobby = std::make_unique<SceneLobby>(10, &RecordHomeScene, SceneLobby::kHomeLayer);
        // The sale offer test subtracts these 12 frames from the clock, so the two numbers must
        // change together.
        env.Frames(*lobby, 12);
        // Null if the lobby has moved to another layer.
        return dynamic_cast<Home*>(lobby->GetLayer());
    }

    // Deletes the lobby and empties the sprite caches, as the host's scene switch does.
    void Leave()
    {
        // The lobby goes first, so that no live layer is left holding sheets the caches have
        // released.
        lobby.reset();
        SpriteDataManagerAtlas::GetInstance()->ReleaseAll();
        VtSpriteNManager::GetInstance()->ReleaseAll();
    }

    // Aims at the expected place rather than the layer's own, so a misplaced entry makes the tap
    // miss. It also lets a test tap where a hidden entry would be.
    void Tap(int entry) { env.Tap(*lobby, Centre(ExpectedRect(entry))); }

    PopupBase* Popup(int type) const { return PopupManager::GetInstance()->FindPopupByType(type); }

    void ExpectEventPage(const EventPageCase& c);

    int LogLines(const std::string& fragment)
    {
        int lines = 0;
        for (const std::string& line : env.Log().Lines())
            lines += line.find(fragment) != std::string::npos;
        return lines;
    }

    // Declared before the lobby, so it is destroyed after it.
    LobbyTestEnvironment env;
    std::unique_ptr<SceneLobby> lobby;
};

TEST_F(LobbyHome, ArmyEntriesShowOnlyForTheirOwnedUnit)
{
    struct Case {
        int entry, unit;
    };
    for (const Case& c : {Case{1, 4}, Case{2, 5}, Case{3, 1}, Case{4, 0}}) {
        // Exactly one unit is owned at a time, so of the four army entries only the one tied to it
        // may show.
        for (int unit = 0; unit < UserDataManager::kArmyCount; ++unit)
            Player()->GetArmy(unit)->owned = unit == c.unit ? 1 : 0;
        Home home(19, &RecordHomeScene);
        for (int entry = 1; entry <= 4; ++entry)
            EXPECT_EQ(entry == c.entry, home.GetEntry(entry).visible) << "unit " << c.unit << ", entry " << entry;
        // Ownership is compared with 1, not with zero. The layer is built anew because visibility
        // is settled on construction.
        Player()->GetArmy(c.unit)->owned = 2;
        Home notExactlyOne(19, &RecordHomeScene);
        EXPECT_FALSE(notExactlyOne.GetEntry(c.entry).visible) << "an owned byte other than 1";
    }
}

TEST_F(LobbyHome, EntriesSitAtTheirAnchoredPlacesAndThePetSwitchMovesTheRightOnes)
{
    for (bool petCombine : {true, false}) {
        PlayerStateBuilder().PetCombine(petCombine);
        Home home(19, &RecordHomeScene);
        for (int entry = 0; entry < Home::kEntryCount; ++entry) {
            if (entry == Home::kHiddenEntry)
                continue;
            VtRect expected = ExpectedRect(entry);
            // Without pets, entries anchored to the right edge move 68 to the right to close the
            // gap: one at 800 - 193 = 607 goes to 675. The pet collection moves by 1000 more,
            // which takes it past the screen's right edge.
            if (!petCombine && kEntries[entry].anchorX == W)
                expected.x += entry == Home::kPetCollection ? 1068 : 68;
            const LobbyMenuEntry& actual = home.GetEntry(entry);
            EXPECT_EQ(expected.x, actual.x) << entry << (petCombine ? "" : " without pets");
            EXPECT_EQ(expected.y, actual.y) << entry;
            EXPECT_EQ(expected.width, actual.width) << entry;
            EXPECT_EQ(expected.height, actual.height) << entry;
        }
        if (!petCombine) {
            EXPECT_GT(home.GetEntry(Home::kPetCollection).x, W) << "off the screen";
        }
        EXPECT_FALSE(home.GetEntry(Home::kHiddenEntry).visible);
    }
}

TEST_F(LobbyHome, TheNoticeEntryNeedsANoticeAddress)
{
    for (const char* address : {"", "https://notice.example/today"}) {
        PlayerStateBuilder().ServiceAddresses(address, "", "");
        Home home(19, &RecordHomeScene);
        // True for an address with at least one character; the empty one must hide the entry.
        EXPECT_EQ(*address != 0, home.GetEntry(Home::kNotice).visible) << address;
    }
}

// The notice entry lies over most of the game service's: the one a tap performs is the one
// seen there, and a tap performs one entry only; the game service's own part still opens its panel.
TEST_F(LobbyHome, WhereTheNoticeEntryCoversTheGameServiceEntryATapPerformsTheEntrySeen)
{
    PlayerStateBuilder().ServiceAddresses("https://notice.example/today", "", "");
    Home* home = Enter();
    const VtRect notice = ExpectedRect(Home::kNotice);
    const VtRect games = ExpectedRect(Home::kGameCenter);
    // The test proves something only if the notice's middle lies in both entries, so the overlap
    // is asserted first.
    ASSERT_TRUE(VtRect::IsPointInside(games, Centre(notice))) << "the entries overlap";
    env.Draw(*lobby);
    EXPECT_TRUE(SameColour(LobbySpriteFixtures::SymbolColor(18), env.PixelAt(Centre(notice).x, Centre(notice).y)))
        << "the notice entry is drawn over the game service's";

    env.Tap(*lobby, Centre(notice));
    env.Frames(*lobby, 3);
    EXPECT_NE(nullptr, Popup(kPopupWebView)) << "the notice page";
    EXPECT_FALSE(home->GetEntry(Home::kGameCenterView).visible) << "one tap, one entry";
    // The notice page must be gone before the second tap, or the last check would find the old
    // one.
    PopupManager::GetInstance()->CloseAll();

    // Five pixels past the notice's right edge and at the height of the game service entry's
    // middle, so only the latter is hit; the next line asserts this.
    const VtPoint gamesOnly = VtPoint::Make(notice.x + notice.width + 5, Centre(games).y);
    ASSERT_TRUE(VtRect::IsPointInside(games, gamesOnly) && !VtRect::IsPointInside(notice, gamesOnly));
    env.Tap(*lobby, gamesOnly);
    env.Frames(*lobby, 3);
    EXPECT_TRUE(home->GetEntry(Home::kGameCenterView).visible);
    EXPECT_EQ(nullptr, Popup(kPopupWebView));
}

TEST_F(LobbyHome, BadgeCountsOfEquipmentMissionsPostsAndAchievements)
{
    // Event marks that a count must clear.
    PlayerStateBuilder().EventBits((1ull << 12) | (1ull << 1) | (1ull << 14) | (1ull << 3));
    // Two of the three items carry the flag that is counted, so the equipment badge must read 2.
    PlayerStateBuilder().Army(0, true, 0, 1, 0).Item(0, 11, true).Item(3, 12, true).Item(6, 13, false);
    OnedayMissionDef mission;
    OnedayMissionProcess* daily = OnedayMissionProcess::GetInstance();
    // Slots 0 and 4 count. Slot 7 is completed but has no mission and slot 8 has already been
    // received, so the badge must read 2 and not 4.
    for (int slot : {0, 4})
        *daily->GetSlot(slot) = OnedayMissionSlot{OnedayMissionSlot::kCompleted, 1, 0, &mission};
    daily->GetSlot(7)->state = OnedayMissionSlot::kCompleted; // no mission in it
    *daily->GetSlot(8) = OnedayMissionSlot{OnedayMissionSlot::kReceived, 2, 0, &mission};
    SocialManager::GetInstance()->SetPostCount(3);
    for (int id : {2, 5, 9}) {
        AchievementDefinition achievement;
        achievement.id = id;
        achievement.completed = 1;
        // All three are completed, but number 9 has had its reward, which leaves 2 to collect.
        achievement.rewarded = id == 9;
        AchievementManager::GetInstance()->SetDefinition(&achievement);
    }
    Home* home = Enter();
    ASSERT_NE(nullptr, home);

    struct Case {
        int entry, count;
    };
    for (const Case& c : {Case{Home::kEquipment, 2}, Case{Home::kDailyMissions, 2}, Case{Home::kPosts, 3},
                          Case{Home::kAchievements, 2}}) {
        const LobbyMenuEntry& entry = home->GetEntry(c.entry);
        EXPECT_EQ(c.count, entry.badgeCount) << c.entry;
        // The event bits set at the start would raise these marks; an entry with a count must show
        // the count alone.
        EXPECT_FALSE(entry.badgeA || entry.badgeB || entry.badgeC) << c.entry;
    }
    // The count badge (symbol 11) at the badge point: corner 3 (0, 0) of the equipment entry.
    const VtRect equipment = ExpectedRect(Home::kEquipment);
    // The badge starts a tenth of the entry's size in from its left and top edges.
    const double badgeX = equipment.x + 0.1 * equipment.width, badgeY = equipment.y + 0.1 * equipment.height;
    // Its lower right, clear of the count drawn above its left.
    constexpr int kInset = 4;
    EXPECT_TRUE(SameColour(LobbySpriteFixtures::SymbolColor(11),
                           env.PixelAt(badgeX + LobbySpriteFixtures::SymbolWidth(11) - kInset,
                                       badgeY + LobbySpriteFixtures::SymbolHeight(11) - kInset)));
}

TEST_F(LobbyHome, BadgesWithoutCounts)
{
    SocialManager::GetInstance()->SetPostCount(0);
    Home* home = Enter();
    ASSERT_NE(nullptr, home);
    const LobbyMenuEntry& missions = home->GetEntry(Home::kDailyMissions);
    EXPECT_TRUE(missions.badgeA) << "no board for today";
    // -1 stands for no count at all; a count of zero posts gives -1 as well, not 0.
    EXPECT_EQ(-1, missions.badgeCount);
    for (int entry : {Home::kEquipment, Home::kPosts, Home::kAchievements})
        EXPECT_EQ(-1, home->GetEntry(entry).badgeCount) << entry;
}

// The cases fix the filling rule. A position at or past the deck count is treated as empty, and
// where two units claim one slot, the lower unit keeps it. Units left over are then taken from the
// highest number down, each into the lowest free slot. In the case taken twice, unit 1 keeps slot
// 1, unit 7 gets slot 0 and unit 6 gets slot 2.
TEST_F(LobbyHome, FillEmptyDeckSlots)
{
    struct Case {
        const char* name;
        int deckCount;
        std::vector<std::pair<int, int>> armies; // unit, deck position
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {"empty deck", 3, {{0, -1}, {5, -1}, {9, -1}}, {{9, 0}, {5, 1}, {0, 2}}},
        {"beyond the count", 3, {{2, 4}, {3, 0}}, {{3, 0}, {2, 1}}},
        {"at the count", 3, {{2, 3}, {3, 0}}, {{3, 0}, {2, 1}}},
        {"at the end of the six slots", 6, {{4, 6}}, {{4, 0}}},
        {"taken twice", 3, {{1, 1}, {6, 1}, {7, -1}}, {{1, 1}, {7, 0}, {6, 2}}},
        {"more units than slots", 3, {{0, -1}, {1, -1}, {2, -1}, {11, -1}}, {{11, 0}, {2, 1}, {1, 2}, {0, -1}}},
    };
    for (const Case& c : cases) {
        // New player data for each case, so no unit or position carries over from the one before.
        UserDataManager::Initialize();
        PlayerStateBuilder builder;
        builder.DeckCount(c.deckCount);
        for (const auto& [unit, position] : c.armies)
            builder.Army(unit, true, static_cast<uint8_t>(unit), 1, 0).ArmyDeck(unit, position);
        Home::FillEmptyDeckSlots();
        for (const auto& [unit, position] : c.expected)
            EXPECT_EQ(position, Player()->GetArmy(unit)->deckPosition) << c.name << ", unit " << unit;
    }

    UserDataManager::Initialize();
    PlayerStateBuilder builder;
    builder.DeckCount(6);
    // All four skills are owned, but only skill 3 is given a slot; the others must stay at -1.
    for (int skill : {3, 8, 9, 10})
        builder.Skill(skill, true, static_cast<uint8_t>(skill), 1);
    Home::FillEmptyDeckSlots();
    EXPECT_EQ(0, Player()->GetSkill(3)->deckPosition);
    for (int skill : {8, 9, 10})
        EXPECT_EQ(-1, Player()->GetSkill(skill)->deckPosition) << "skill " << skill << " is never placed";
}

TEST_F(LobbyHome, TheSaleOfferNeedsTwoPlaysAndADueTime)
{
    struct Case {
        const char* name;
        bool offer;
        // Seconds from now until the offer is due; a negative value means that it is already due.
        double dueIn;
        int plays;
        bool opens;
        int playsAfter;
    };
    // The play counter goes back to 0 in the cases that reach two plays, even when no offer opens.
    // With a single play it is kept, so that the next play can complete the pair.
    const Case cases[] = {
        {"no offer", false, -10, 5, false, 0},
        {"not due yet", true, 60, 5, false, 0},
        {"one play", true, -10, 1, false, 1},
        {"due with two plays", true, -10, 2, true, 0},
    };
    for (const Case& c : cases) {
        PopupManager::GetInstance()->CloseAll();
        // Set for each case, because entering the lobby moves the clock on.
        env.SetLocalTime(2024, 3, 5, 22, 30);
        if (c.offer)
            PlayerStateBuilder().SaleOffer(env.Now() + c.dueIn, c.plays);
        else
            Player()->GetSaleOfferSchedule()->playsCounter = c.plays;
        Enter();
        EXPECT_EQ(c.opens, Popup(37) != nullptr) << c.name;
        EXPECT_EQ(c.playsAfter, Player()->GetSaleOfferSchedule()->playsCounter) << c.name;
        if (c.opens) {
            // Enter has run 12 frames since the offer opened, so their time is taken off again.
            // The next offer is due 16200 seconds later, four and a half hours, which leads from
            // 22:30 to 03:00.
            const double now = env.Now() - 12 * LobbyTestEnvironment::kFrameSeconds;
            EXPECT_NEAR(now + 16200, Player()->GetSaleOfferSchedule()->nextOfferTime, 0.01);
        }
        // Takes the offers away again, so the next case starts without any.
        Player()->SetSaleOffers(nullptr, 0);
    }
}

TEST_F(LobbyHome, TheReviewPromptNeedsTheCounterAndTenClearedStages)
{
    struct Case {
        int counter;
        uint64_t mask;
        bool inviteSwitch;
        bool opens;
    };
    // 1023 has its ten low bits set, one for each cleared stage; 1022 lacks the first and leaves
    // nine. Each of the three refused cases misses just one condition.
    for (const Case& c : {Case{5, 1023, true, true}, Case{5, 1022, true, false}, Case{4, 1023, true, false},
                          Case{5, 1023, false, false}}) {
        Player()->Reset();
        PlayerStateBuilder().ServiceAddresses("", "https://store.example/review", "").ClearMask(0, c.mask);
        Player()->SetPopupInviteReward(c.inviteSwitch);
        Player()->SetReviewCounter(c.counter);
        Home home(19, &RecordHomeScene);
        home.Open();
        EXPECT_EQ(c.opens, home.HasPendingNotice()) << c.counter << " " << c.mask;
        EXPECT_EQ(c.opens, Popup(24) != nullptr) << c.counter << " " << c.mask;
        // The counter starts over only when the prompt has opened; otherwise it keeps its value
        // for the next visit.
        EXPECT_EQ(c.opens ? 0 : c.counter, Player()->GetReviewCounter());
        home.Close();
        PopupManager::GetInstance()->CloseAll();
    }
}

TEST_F(LobbyHome, TheUpdatePromptOpensOncePerRunAndHandsTheAddressOn)
{
    PlayerStateBuilder().ServiceAddresses("", "", "https://store.example/update");
    Home* home = Enter();
    ASSERT_NE(nullptr, home);
    // Enter answers whether something was already pending, so the call that opens the prompt gives
    // false and the next one true.
    EXPECT_FALSE(lobby->Enter()) << "opening the prompt reports nothing pending";
    EXPECT_TRUE(lobby->Enter()) << "while it is open";
    PopupBase* prompt = Popup(1);
    ASSERT_NE(nullptr, prompt);
    // Empties the list of hand-offs, so that the one counted below can only come from the tap on
    // the button.
    port::DialogLayer::Reset();

    PopupManager* popups = PopupManager::GetInstance();
    // The prompt is reached through the front handle, so it must be the first popup in the
    // manager's list; 11 is its confirming button.
    const VtRect ok = popups->FindPopupAs<PopupWindow>(popups->GetHandles().front(), 1)->GetButton(11)->GetRect();
    env.Frames(*lobby, 20);
    env.Tap(*lobby, Centre(ok));
    EXPECT_EQ(nullptr, Popup(1));
    EXPECT_TRUE(Player()->GetServiceInfo()->updateUrl.empty());
    ASSERT_EQ(1u, port::DialogLayer::HandOffs().size());
    EXPECT_EQ("https://store.example/update", port::DialogLayer::HandOffs()[0].url);

    // Confirming has cleared the address. A new one would give reason for a prompt again, so its
    // absence shows that the once-per-run rule holds.
    Player()->GetServiceInfo()->updateUrl = "https://store.example/update2";
    EXPECT_FALSE(lobby->Enter());
    EXPECT_EQ(nullptr, Popup(1)) << "once per run";
}

TEST_F(LobbyHome, GuestTapsOpenTheSignUpPopupAndTheGreeNetworkIgnoresThem)
{
    struct Case {
        int entry;
        bool guest;
        int socialType;
        bool signUp;
    };
    // Login type 1 stands for a guest. A guest's tap brings the sign-up popup under social type 5
    // but not under type 4, and a player who is not a guest does not get it.
    for (const Case& c : {Case{2, true, 5, true}, Case{9, true, 5, true}, Case{2, true, 4, false},
                          Case{9, true, 4, false}, Case{9, false, 5, false}}) {
        PopupManager::GetInstance()->CloseAll();
        // Entry 2 shows only to the owner of unit 5; without the unit the tap would meet a hidden
        // entry.
        PlayerStateBuilder().Army(5, true, 5, 1, 0);
        Player()->SetLoginType(c.guest ? 1 : 2);
        SocialManager::GetInstance()->SetSocialType(c.socialType);
        Enter();
        Tap(c.entry);
        EXPECT_EQ(c.signUp, Popup(14) != nullptr) << "entry " << c.entry << ", type " << c.socialType;
    }
}

TEST_F(LobbyHome, TheSpecialBattleWithAMissingMapStaysWithABanner)
{
    StageRecord special;
    special.world = 101;
    special.stage = 0;
    special.mapName = "special_101";
    StageTable::GetInstance()->AddStage(&special);
    Home* home = Enter();
    ASSERT_NE(nullptr, home);
    EXPECT_EQ(101, home->GetSpecialWorld());

    // No map file exists yet, so the layer must stay, show a banner and write one log line.
    home->ServeSocialRequest(3);
    EXPECT_TRUE(g_homeRequestedScenes.empty());
    EXPECT_FALSE(home->IsLeaving());
    PopupBase* banner = Popup(kPopupAutoText);
    ASSERT_NE(nullptr, banner);
    // Matched by the message key, which the banner's text must contain.
    EXPECT_NE(std::string::npos, std::string(banner->GetText()).find("data_load_fail"));
    EXPECT_EQ(1, LogLines("SceneLobbyLayerInfiniteMode::SetMapData() failed..."));

    std::string error;
    ASSERT_TRUE(testsupport::MapFileWriter::StandardMap().WriteInto(env.SaveFolder(), "special_101", &error)) << error;
    // The same layer is asked again once the file is there, which shows that the failed try left
    // it able to go on.
    home->ServeSocialRequest(3);
    EXPECT_EQ(std::vector<int>{3}, g_homeRequestedScenes);
    EXPECT_TRUE(home->IsLeaving());
}

TEST_F(LobbyHome, TheDefenceEntryOpensTheDeckScreenOnceTheFirstWorldAllows)
{
    // In binary 14 is 1110 and 15 is 1111: the two differ only in the first stage, and without it
    // the entry must refuse.
    for (uint64_t mask : {14ull, 15ull}) {
        PopupManager::GetInstance()->CloseAll();
        UserDataManager::Initialize();
        PlayerStateBuilder().Army(4, true, 4, 1, 0).ClearMask(0, mask);
        Home* home = Enter();
        Tap(Home::kDefence);
        env.Frames(*lobby, 2);
        if (mask == 14) {
            EXPECT_EQ(home, lobby->GetLayer());
            EXPECT_NE(nullptr, Popup(kPopupAutoText)) << "defensemode_open_condition";
            continue;
        }
        // The tap only notes the next layer. The lobby swaps it in during the frames that follow,
        // so the new one is read from the lobby and not through the old pointer.
        EXPECT_EQ(21, home->GetNextLayer());
        env.Frames(*lobby, 12);
        ASSERT_NE(nullptr, lobby->GetLayer());
        EXPECT_EQ(21, lobby->GetLayer()->GetLayerId());
    }
}

TEST_F(LobbyHome, HiddenGameCenterEntriesTakeNoTouch)
{
    testsupport::GameCenterScript gameCenter;
    gameCenter.SignsIn({1});
    Enter();
    auto invitations = [] {
        int count = 0;
        for (const std::string& call : port::GameCenterClient::Recorder().Calls())
            count += call.rfind("invite", 0) == 0;
        return count;
    };
    // The panel is closed, so this tap lands where its invitation entry would stand and must do
    // nothing.
    Tap(Home::kGameCenterInvite);
    EXPECT_EQ(0, invitations()) << "the closed panel's entry took a tap";

    Tap(Home::kGameCenter);
    Home* home = dynamic_cast<Home*>(lobby->GetLayer());
    ASSERT_TRUE(home->GetEntry(Home::kGameCenterInvite).visible);
    EXPECT_FALSE(GameCenterBridge::GetInstance()->IsLogin())
        << "the panel's entry only presents a sign-in view the start-up sign-in kept";
    Tap(Home::kGameCenterInvite);
    EXPECT_EQ(1, invitations());
    // Sending an invitation closes the panel again.
    EXPECT_FALSE(home->GetEntry(Home::kGameCenterInvite).visible);
}

TEST_F(LobbyHome, ATapOutsideTheGameCenterPanelClosesIt)
{
    Home* home = Enter();
    Tap(Home::kGameCenter);
    ASSERT_TRUE(home->GetEntry(Home::kGameCenterView).visible);
    env.Tap(*lobby, VtPoint::Make(700, 100));
    EXPECT_FALSE(home->GetEntry(Home::kGameCenterView).visible);
    // The tap only closes the panel; no change of layer has been asked for.
    EXPECT_EQ(0, home->GetNextLayer());
}

TEST_F(LobbyHome, MissingSetsFallBackOrDrawNothing)
{
    // The last played world's camp is missing: the first world's camp shows.
    Player()->GetOptions()->lastPlayed[0] = 5;
    Enter();
    EXPECT_TRUE(SameColour(LobbySpriteFixtures::CampColor(131, 0), env.PixelAt(300, 180)));

    Player()->GetOptions()->lastPlayed[0] = 1;
    Leave();
    Enter();
    EXPECT_TRUE(SameColour(LobbySpriteFixtures::CampColor(132, 0), env.PixelAt(300, 180)));

    // Without the menu sheet: the camp and no entry, one log line.
    Leave();
    // The file is removed after Leave has emptied the caches; a sheet still held there would hide
    // that it is gone.
    std::remove((env.Bundle() + "/lobby_button1.vt").c_str());
    Enter();
    const VtPoint adventure = Centre(ExpectedRect(Home::kAdventure));
    EXPECT_TRUE(SameColour(LobbySpriteFixtures::CampColor(132, 0), env.PixelAt(adventure.x, adventure.y)));
    // One line in all, although the lobby has drawn several frames without the sheet.
    EXPECT_EQ(1, LogLines("SceneLobbyLayerInfiniteMode : menu sheet 203 missing"));
    Tap(Home::kAdventure);
    EXPECT_TRUE(g_homeRequestedScenes.empty()) << "an entry without a picture has no area";
}

// Runs one arrival at the lobby. Flag, refused day and clock are set before Enter, as the page is
// weighed against them on the way in. The page must wait until the notice view has closed, so the
// helper first checks that it is absent, then reports the close and looks again.
void LobbyHome::ExpectEventPage(const EventPageCase& c)
{
    const uint8_t goods[64] = {};
    Player()->SetEventGoods(goods, "", 1);
    Player()->SetOnceFlag(6, c.onceFlag);
    Player()->SetNotTodayDay(c.refusedDay);
    env.SetLocalTime(2024, c.month, c.day, 9, 0);
    Enter();
    EXPECT_EQ(nullptr, Popup(50)) << "the notice view still shows";
    env.RunMainTasks();
    // The SDK's popup view reports its close through the root view controller, which hands
    // the bridge code 1.
    VtCorvaPop::GetInstance()->SystemCallback(1, 0, 0);
    env.Frames(*lobby, 2);
    EXPECT_EQ(c.opens, Popup(50) != nullptr);
    // Opening the page turns the flag on, and a flag that was on stays on; only a refused page
    // with the flag off leaves it off.
    EXPECT_EQ(c.opens || c.onceFlag, Player()->GetOnceFlag(6));
}

TEST_F(LobbyHome, NotTodayOnTheFifthHidesTheEventPageOnTheFifthOfAnotherMonth)
{
    // Only the day of the month is kept: a refusal on the 5th also matches 5 April, so the page
    // stays shut.
    ExpectEventPage({false, 5, 4, 5, false});
}

TEST_F(LobbyHome, NotTodayOnTheFifthLetsTheEventPageOpenOnTheSixth)
{
    // The refused day 5 differs from today's 6, so the page opens although its flag is off.
    ExpectEventPage({false, 5, 3, 6, true});
}

TEST_F(LobbyHome, TheEventPageOpensWhileItsFlagIsOn)
{
    // Today is the refused day itself, but the flag is on and outweighs the refusal.
    ExpectEventPage({true, 5, 3, 5, true});
}

} // namespace
