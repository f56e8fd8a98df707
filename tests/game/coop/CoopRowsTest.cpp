/*
 * Checks the rows of the attack list, the reward panel and the participant list, through their
 * getters and through the pixels they draw. Attack rows are built straight from records, reward
 * panels open on a queued server reply, and participants are added one by one with picture
 * addresses. The function held in step keeps the object under test updated while frames run, so it
 * must be replaced or cleared before that object goes and more frames follow. Drawn results are
 * found by the known colours of the sprite fixtures on a cleared white screen.
 */
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/net/VtHttpDownload.h"
#include "game/coop/CoopDrawing.h"
#include "game/coop/SNGAttackData.h"
#include "game/coop/SNGAttackFriendRow.h"
#include "game/coop/SNGAttackFriends.h"
#include "game/coop/SNGAttackObject.h"
#include "game/coop/SNGJoinMember.h"
#include "game/coop/SNGResultObject.h"
#include "game/coop/SNGResultPanel.h"
#include "game/coop/SNGResultRecord.h"
#include "game/coop/SNGRewardInfo.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "tests/game/coop/CoopPanelTestBed.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/render/PngFixture.h"
#include "tests/support/sprites/SpriteFixtureBundle.h"

#include <algorithm>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace coop {
namespace {

using testsupport::XmlReply;

SpriteDataManager* Sprites(int id)
{
    return SpriteDataManagerAtlas::GetInstance()->Get(id);
}

class CoopAttackRow : public CoopPanelTestBed {
  protected:
    // Pixel reading is requested because several tests below compare drawn colours.
    CoopAttackRow() : CoopPanelTestBed(Pixels::Read) {}

    // Builds a row with full hp, owned by Ann (2001) unless told otherwise. The row takes over the
    // record; tests that need other values change them afterwards through GetData.
    std::unique_ptr<SNGAttackObject> Row(int world, int stage, const std::string& ownerId = "2001")
    {
        auto record = std::make_unique<SNGAttackData>();
        record->world = world;
        record->stage = stage;
        record->ownerId = ownerId;
        // 3725 s is 01:02:05, so hours, minutes and seconds are all non-zero at the start.
        record->remainTime = 3725;
        record->hpMax = 200;
        record->hpIs = 200;
        auto row = std::make_unique<SNGAttackObject>();
        EXPECT_TRUE(row->Init(Sprites(kSheetSng), Sprites(kSheetSngList), std::move(record)));
        return row;
    }
};

// World and stage count from 0 in the record and from 1 in the label, and each mode spans 20
// stages. Stage 25 gives 25 / 20 = 1, hard, and 25 % 20 + 1 = 6. Stages 19 and 40 test the last
// number of one mode and the first of another.
TEST_F(CoopAttackRow, TheLabelNamesTheModeWorldAndStage)
{
    struct Case {
        int world, stage;
        const char* label;
    } cases[] = {{0, 0, "World 1 normal 1"},
                 {2, 25, "World 3 hard 6"},
                 {0, 45, "World 1 chaos 6"},
                 {1, 19, "World 2 normal 20"},
                 {1, 40, "World 2 chaos 1"}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.label, Row(c.world, c.stage)->GetLabel()) << c.world << "/" << c.stage;
}

TEST_F(CoopAttackRow, AMissingRecordOrSetIsRefused)
{
    SNGAttackObject row;
    // One call lacks a sprite set and the other a record. After both refusals the row must hold no
    // data, even though the first call was handed a record.
    EXPECT_FALSE(row.Init(nullptr, Sprites(kSheetSngList), std::make_unique<SNGAttackData>()));
    EXPECT_FALSE(row.Init(Sprites(kSheetSng), Sprites(kSheetSngList), nullptr));
    EXPECT_EQ(nullptr, row.GetData());
}

// The remaining time counts down on the wall clock from the reply and stops at zero.
TEST_F(CoopAttackRow, TheRemainingTimeCountsDownAndStopsAtZero)
{
    std::unique_ptr<SNGAttackObject> row = Row(0, 3);
    // 300 ticks are 5 s at 60 a second. Update runs once after them, so the time has to come from
    // the clock and not from the number of updates.
    for (int frame = 0; frame < 300; ++frame)
        env.Tick();
    row->Update();
    char text[32];
    SNGAttackObject::FormatRemaining(row->GetRemainingSeconds(), text, sizeof text);
    EXPECT_STREQ("01:02:00", text) << "3725 s less 5 s";
    // The outer loop runs 3800 times with 60 ticks each, which is 3800 s and more than the 3720 s
    // still left.
    for (int frame = 0; frame < 60 * 3800; frame += 60) {
        for (int i = 0; i < 60; ++i)
            env.Tick();
    }
    row->Update();
    EXPECT_EQ(0, row->GetRemainingSeconds());
    SNGAttackObject::FormatRemaining(100 * 3600 + 59, text, sizeof text);
    EXPECT_STREQ("100:00:59", text) << "hours are not limited";
}

// The arguments are the current hp, the maximum and the bar's width. With 150 of 200 hp a quarter
// is missing, and a quarter of 200 is a shift of 50. A maximum of 0 must not be divided by and
// gives the full width.
TEST_F(CoopAttackRow, TheFillShiftsByTheMissingHp)
{
    EXPECT_DOUBLE_EQ(0.0, SNGAttackObject::FillShift(200, 200, 200));
    EXPECT_DOUBLE_EQ(200.0, SNGAttackObject::FillShift(0, 200, 200));
    EXPECT_DOUBLE_EQ(50.0, SNGAttackObject::FillShift(150, 200, 200));
    EXPECT_DOUBLE_EQ(200.0, SNGAttackObject::FillShift(0, 0, 200)) << "no maximum draws as empty";
}

// The row's background covers the bar, so the fill shows only where its shift carries it
// past the row's right edge: its right end lies at the bar's right end plus the shift.
TEST_F(CoopAttackRow, TheFillIsDrawnShiftedByTheMissingHp)
{
    // x is the row's centre and y its top, which is why half the width is added for the right edge
    // and half the height for the middle line.
    const double x = 400;
    const double y = 200;
    const int centre = static_cast<int>(y) + testsupport::CoopSpriteFixtures::kRowHeight / 2;
    const int rowRight = static_cast<int>(x) + testsupport::CoopSpriteFixtures::kRowWidth / 2;
    struct Case {
        int hpIs, hpMax;
        // The 200 wide bar reaches from -100 to 100 around x. With 40 of 200 hp the shift is 160,
        // so the fill ends at 100 + 160 = 260.
        int fillRight; // from x, exclusive; the bar ends at 100
    } cases[] = {{200, 200, 100}, {150, 200, 150}, {40, 200, 260}, {0, 200, 300}, {0, 0, 300}};
    for (const Case& c : cases) {
        std::unique_ptr<SNGAttackObject> row = Row(0, 3);
        row->GetData()->hpIs = c.hpIs;
        row->GetData()->hpMax = c.hpMax;
        row->GetData()->complete = SNGAttackData::kFinished;
        // Clearing for each case keeps the previous case's fill out of the search.
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        row->Draw(x, y);
        // The searched strip begins at the row's right edge and is 8 high around the middle line,
        // so a hit there is fill that has left the background.
        const testsupport::ColourArea past = testsupport::FindColour(env.Gl(), rowRight, centre - 4, 120, 8,
                                                                     testsupport::CoopSpriteFixtures::CoopColor(9));
        // A fill that ends inside the row is hidden by the background, so nothing of its colour
        // may appear in the strip.
        if (x + c.fillRight <= rowRight) {
            EXPECT_EQ(0, past.count) << c.hpIs << "/" << c.hpMax;
            continue;
        }
        ASSERT_GT(past.count, 0) << c.hpIs << "/" << c.hpMax;
        EXPECT_NEAR(rowRight, past.bounds.left, 1) << c.hpIs << "/" << c.hpMax;
        // fillRight is exclusive while the found bound is the last coloured pixel, hence the 1
        // taken off: 400 + 260 - 1 = 659 for 40 of 200 hp.
        EXPECT_NEAR(x + c.fillRight - 1, past.bounds.right, 1) << c.hpIs << "/" << c.hpMax;
    }
}

TEST_F(CoopAttackRow, TheOwnerIsThePlayerOrAListedFriend)
{
    EXPECT_EQ(me, Row(0, 0, "1000")->GetOwner());
    EXPECT_EQ(bob, Row(0, 0, "2002")->GetOwner());
    EXPECT_EQ(nullptr, Row(0, 0, "9999")->GetOwner()) << "a stranger shows the placeholder";
}

// Drawn on white: the join face of a running attack and the reward face of a finished one.
TEST_F(CoopAttackRow, TheActionButtonShowsJoinOrRewardFace)
{
    for (int complete : {SNGAttackData::kRunning, SNGAttackData::kFinished}) {
        std::unique_ptr<SNGAttackObject> row = Row(0, 3);
        row->GetData()->complete = complete;
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        row->Draw(380, 150);
        // The button's rectangle is relative to the point the row is drawn at, so 380 and 150 are
        // added again when the pixel is read.
        const VtRect face = row->GetActionButton()->GetRect();
        const testsupport::BoxColor expected =
            testsupport::CoopSpriteFixtures::CoopColor(complete == SNGAttackData::kRunning ? 16 : 18);
        // The face's top strip: the soul symbol of a running attack covers its middle.
        const testsupport::Rgba pixel = env.PixelAt(380 + face.x + 5, 150 + face.y + 2);
        EXPECT_EQ(expected.r, pixel.r) << complete;
        EXPECT_EQ(expected.g, pixel.g) << complete;
        EXPECT_EQ(expected.b, pixel.b) << complete;
    }
}

class CoopReward : public CoopPanelTestBed {
  protected:
    CoopReward() : CoopPanelTestBed(Pixels::Read) {}

    // Queues the reply, creates the panel and runs frames until the reply is in. step keeps a bare
    // pointer to the panel, so the caller must hold the returned panel for as long as it runs
    // frames; the next Open points step at its own panel before running any.
    std::unique_ptr<SNGResultPanel> Open(const XmlReply& reply)
    {
        server.QueueReply("coop_game_reward_complete", reply);
        auto panel = std::make_unique<SNGResultPanel>();
        panel->Create(Sprites(kSheetSng), 9);
        SNGResultPanel* raw = panel.get();
        step = [raw] { raw->Update(); };
        EXPECT_TRUE(FramesUntil([raw] { return raw->HasReply(); }));
        return panel;
    }
    // Registers an item of kind 0. A reply finds it when its itemtype and itemindex match this
    // kind and index, as those of ItemReward do.
    static void AddItemProperty(int index, const char* name)
    {
        ItemProperty property;
        property.kind = 0;
        property.index = index;
        std::snprintf(property.name, sizeof property.name, "%s", name);
        ItemPropertyManager::GetInstance()->AddItemProperty(&property);
    }
    static XmlReply ItemReward(int index)
    {
        return XmlReply()
            .Int("ret", 1)
            .Int("itemdbseq", 77)
            .Int("itemtype", 0)
            .Int("itemindex", index)
            .Int("itemgrade", 1);
    }
    // Adds three ranking rows to whatever the reply already holds. The email field carries the
    // user id: 2001 is Ann, 1000 the player and 7777 nobody known. Two rows share the rate 40 to
    // make a tie.
    static XmlReply Ranking(XmlReply reply)
    {
        return reply.Row("data", {{"seq", "1"}, {"nickname", "A"}, {"email", "2001"}, {"rate", "40"}})
            .Row("data", {{"seq", "2"}, {"nickname", "B"}, {"email", "1000"}, {"rate", "70"}})
            .Row("data", {{"seq", "3"}, {"nickname", ""}, {"email", "7777"}, {"rate", "40"}});
    }
};

// A stable order by rate, ranks 1 to 3 in the top font; the player's row is marked.
TEST_F(CoopReward, TheRankingOrdersByRateKeepingTheReplyOrderOfTies)
{
    std::unique_ptr<SNGResultPanel> panel = Open(Ranking(XmlReply().Int("ret", 1).Int("itemdbseq", -1)));
    ASSERT_EQ(3, panel->GetRowCount());
    // The rates 40, 70 and 40 put seq 2 first; 1 and 3 are level and stay in the order of the
    // reply.
    const int expectedSeqs[] = {2, 1, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(expectedSeqs[i], panel->GetRow(i).GetRecord().seq);
        EXPECT_EQ(i + 1, panel->GetRow(i).GetRank());
    }
    EXPECT_TRUE(panel->GetRow(0).IsOwnRow()) << "gold nickname";
    EXPECT_FALSE(panel->GetRow(1).IsOwnRow());
    EXPECT_EQ(ann, panel->GetRow(1).GetUser());
    EXPECT_EQ(nullptr, panel->GetRow(2).GetUser()) << "a stranger shows the default picture";
    EXPECT_EQ(nullptr, panel->GetRow(2).GetNickname()) << "an empty nickname draws nothing";
    EXPECT_EQ(SNGResultObject::kTopRankFont, SNGResultObject::RankFont(3));
    EXPECT_EQ(SNGResultObject::kRankFont, SNGResultObject::RankFont(4));
    EXPECT_EQ(nullptr, panel->GetItem());
    EXPECT_EQ(0, Player()->GetItemCountOfKind(0));
}

// myblue decides the balance, not getblue. From 100, a myblue of 130 equals 100 + 30 and ends at
// 130; 500 does not match that sum and is taken as it is; without myblue the balance stays at 100
// although getblue says 30.
TEST_F(CoopReward, BlueFollowsTheServersFigure)
{
    struct Case {
        const char* name;
        bool withMyBlue;
        int myBlue;
        int expected;
    } cases[] = {{"sum adds", true, 130, 130}, {"other value sets", true, 500, 500}, {"none keeps", false, 0, 100}};
    for (const Case& c : cases) {
        // The player outlives each round, so the balance is put back to 100 before the next reply.
        Player()->SetBlue(100);
        XmlReply reply = XmlReply().Int("ret", 1).Int("getblue", 30).Int("itemdbseq", -1);
        if (c.withMyBlue)
            reply.Int("myblue", c.myBlue);
        std::unique_ptr<SNGResultPanel> panel = Open(reply);
        EXPECT_EQ(c.expected, Player()->GetPlayerValues()->blue) << c.name;
    }
}

TEST_F(CoopReward, AFailedReplyShowsTheServerMessageAndAppliesNothing)
{
    Player()->SetBlue(100);
    // Both blue fields are filled in on purpose: with ret at 0 neither may reach the player.
    std::unique_ptr<SNGResultPanel> panel = Open(XmlReply().Int("ret", 0).Int("getblue", 30).Int("myblue", 900));
    EXPECT_EQ(std::vector<std::string>{"The server did not answer."}, TextsOfType(kMessageType));
    EXPECT_EQ(100, Player()->GetPlayerValues()->blue);
    EXPECT_EQ(nullptr, panel->GetReward());
    EXPECT_EQ(1u, TextsOfType(kIndicatorType).size()) << "one indicator, closed 3 s after the reply";
    // 200 frames at 60 a second are about 3.3 s, just past the 3 s after which the indicator
    // closes.
    Frames(200);
    EXPECT_TRUE(TextsOfType(kIndicatorType).empty());
}

TEST_F(CoopReward, AnItemWithoutPropertyRecordIsNotAdded)
{
    // No property was registered for index 9999, so the panel makes no item and the player's count
    // stays at 0 although the reply names an item.
    std::unique_ptr<SNGResultPanel> panel =
        Open(XmlReply().Int("ret", 1).Int("itemdbseq", 55).Int("itemtype", 0).Int("itemindex", 9999));
    EXPECT_EQ(nullptr, panel->GetItem());
    EXPECT_EQ(0, Player()->GetItemCountOfKind(0));
    std::unique_ptr<SNGResultPanel> missing = Open(XmlReply().Int("ret", 1));
    ASSERT_NE(nullptr, missing->GetReward());
    EXPECT_EQ(SNGRewardInfo::kNoItem, missing->GetReward()->itemDbSeq) << "no item element reads as none";
}

// A name wider than the item row less 20 runs from there out to the left in 10 s of game
// time and starts over; a short name stands still.
TEST_F(CoopReward, ALongItemNameScrollsOutAndStartsOver)
{
    AddItemProperty(3, "Axe");
    AddItemProperty(4, "Blade of the Sleeping Kings");
    std::unique_ptr<SNGResultPanel> still = Open(ItemReward(3));
    ASSERT_NE(nullptr, still->GetItem());
    EXPECT_EQ(nullptr, still->GetItemNameTween());

    std::unique_ptr<SNGResultPanel> panel = Open(ItemReward(4));
    ASSERT_NE(nullptr, panel->GetItem());
    const Tween* tween = panel->GetItemNameTween();
    ASSERT_NE(nullptr, tween);
    // The starting place is the item row's width less 20, the same limit that decides whether a
    // name scrolls at all.
    const double from = testsupport::CoopSpriteFixtures::CoopWidth(26) - 20;
    const TimeManager* clock = TimeManager::GetInstance();
    std::vector<double> restarts;
    double lowest = from;
    double last = tween->current.x;
    // The time limit ends the loop if the name never starts over; two runs of 10 s fit inside 25
    // s.
    while (restarts.size() < 2 && clock->GetTotalTime() < 25.0) {
        Frame();
        const double now = tween->current.x;
        // The name moves left, so its x falls from frame to frame. A jump of more than 50 to the
        // right can therefore only be a new start.
        if (now > last + 50) {
            restarts.push_back(clock->GetTotalTime());
            EXPECT_NEAR(from, now, 5.0) << "from the row's right part again";
        } else {
            lowest = std::min(lowest, now);
        }
        last = now;
    }
    ASSERT_EQ(2u, restarts.size());
    EXPECT_NEAR(10.0, restarts[1] - restarts[0], 0.1);
    EXPECT_LT(lowest, -from) << "the whole name, wider than the row, left it";
}

// A drag on the bar moves only a list taller than its view (300 high: five rows of 60).
TEST_F(CoopReward, TheBarDragsOnlyAListTallerThanItsView)
{
    // Three rows take 3 * 60 = 180 and fit the view of 300; eight take 480 and do not.
    for (int rows : {3, 8}) {
        XmlReply reply = XmlReply().Int("ret", 1).Int("itemdbseq", -1);
        for (int i = 1; i <= rows; ++i)
            reply.Row("data", {{"seq", std::to_string(i)}, {"nickname", "N"}, {"email", "x"}, {"rate", "10"}});
        std::unique_ptr<SNGResultPanel> panel = Open(reply);
        SNGResultPanel* raw = panel.get();
        touchPanel = [raw] { raw->Touch(); };
        // Popups get a touch before the panel does, so the indicator is given time to close;
        // otherwise it could keep the touch from the bar.
        Frames(200);
        const VtRect track = panel->GetScrollBar().GetTrack();
        const VtPoint onBar = VtPoint::Make(track.x + track.width / 2, track.y + track.height / 2);
        Touch(testsupport::LobbyTestEnvironment::kBegan, onBar);
        EXPECT_EQ(rows == 8, panel->GetScrollBar().IsDragging()) << rows << " rows";
        Touch(testsupport::LobbyTestEnvironment::kEnded, onBar);
        EXPECT_FALSE(panel->GetScrollBar().IsDragging());
        // The function points at this round's panel, which is destroyed at the end of the loop
        // body, so it is cleared first.
        touchPanel = nullptr;
    }
}

// The item's icon of the item-icon set, centred on the icon frame; one larger than the frame
// is scaled to fit and then to 90 %.
TEST_F(CoopReward, TheItemIconFitsItsFrame)
{
    using testsupport::SpriteFixtureBundle;
    // The icon sprites have to be in the bundle before a panel looks for them.
    ASSERT_TRUE(SpriteFixtureBundle::Write(env.Bundle()));
    const int frameSide = testsupport::CoopSpriteFixtures::CoopWidth(57);
    // The square icon covers the whole frame: the frame's place comes from the earlier icons.
    testsupport::InkBounds frame;
    for (int icon = 0; icon < SpriteFixtureBundle::kIconCount; ++icon) {
        ItemProperty property;
        property.kind = 0;
        // Indices from 10 on pair each property with the reply of the same round, and the symbol
        // number picks that round's icon.
        property.index = 10 + icon;
        property.costumeSymbol = SpriteFixtureBundle::kFirstIconSymbol + icon;
        ItemPropertyManager::GetInstance()->AddItemProperty(&property);
        std::unique_ptr<SNGResultPanel> panel = Open(ItemReward(10 + icon));
        ASSERT_NE(nullptr, panel->GetItem());
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        panel->Draw();
        const testsupport::ColourArea frameShown =
            testsupport::FindColour(env.Gl(), 0, 0, 800, 480, testsupport::CoopSpriteFixtures::CoopColor(57));
        // When the icon hides the frame the bounds found earlier stay in use, so an icon that
        // leaves the frame visible has to come first.
        if (frameShown.count > 0)
            frame = frameShown.bounds;
        ASSERT_EQ(frameSide, frame.Width()) << icon;
        const testsupport::InkBounds drawn =
            testsupport::FindColour(env.Gl(), 0, 0, 800, 480, SpriteFixtureBundle::IconColor(icon)).bounds;
        const int w = SpriteFixtureBundle::IconWidth(icon);
        const int h = SpriteFixtureBundle::IconHeight(icon);
        // The longer side decides. An icon twice as long as the frame gets 0.9 / 2 = 0.45 and ends
        // at 90 % of the frame; one exactly as long as the frame keeps its size.
        const double scale = std::max(w, h) > frameSide ? frameSide * 0.9 / std::max(w, h) : 1.0;
        // The size is cut to a whole number and then to an even one, as for two equal halves
        // around the centre: 45 becomes 22 * 2 = 44. The tolerance of 1 covers the edge.
        EXPECT_NEAR(static_cast<int>(w * scale) / 2 * 2, drawn.Width(), 1) << icon;
        EXPECT_NEAR(static_cast<int>(h * scale) / 2 * 2, drawn.Height(), 1) << icon;
        EXPECT_NEAR((frame.left + frame.right) / 2.0, (drawn.left + drawn.right) / 2.0, 1) << icon;
        EXPECT_NEAR((frame.top + frame.bottom) / 2.0, (drawn.top + drawn.bottom) / 2.0, 1) << icon;
    }
}

class AttackParticipants : public CoopPanelTestBed {
  protected:
    void SetUp() override
    {
        CoopPanelTestBed::SetUp();
        // The folder name must stay spelled like this: the cached file of the test below is
        // written here and the list has to find it.
        std::filesystem::create_directories(env.SaveFolder() + "/proflieimage");
        list = std::make_unique<SNGAttackFriends>();
        list->Init();
        // Draw runs along with Update, so the list is also drawn while pictures are still
        // arriving.
        step = [this] {
            list->Update();
            list->Draw(400, 240);
        };
    }
    static std::string Png()
    {
        // 4 by 4 pixels with 4 bytes each make the 64 bytes passed in.
        return testsupport::PngFixture::Encode(4, 4, testsupport::PngFixture::kRgba, std::vector<uint8_t>(64, 0x80));
    }
    void Add(int seq, const std::string& url)
    {
        SNGJoinMember member;
        member.seq = seq;
        member.nickname = "P" + std::to_string(seq);
        member.share = seq * 10;
        member.profileUrl = url;
        list->AddFriend(member);
    }
    std::string Url(const std::string& name) const { return server.BaseUrl() + "/pic/" + name; }

    std::unique_ptr<SNGAttackFriends> list;
};

// One transfer at a time on alternating slots; a failed fetch moves on; no address and a
// cached file start nothing.
TEST_F(AttackParticipants, PicturesAreFetchedOneAfterAnother)
{
    // Just b and d are served; c exists solely as a cached file, and missing.png is neither served
    // nor cached.
    server.ServeFile("/pic/b.png", Png());
    server.ServeFile("/pic/d.png", Png());
    testsupport::TestRoots::WriteFile(env.SaveFolder() + "/proflieimage/c.png", Png());
    Add(1, "");
    Add(2, Url("b.png"));
    Add(3, Url("c.png"));
    Add(4, Url("d.png"));
    Add(5, Url("missing.png"));
    Add(6, Url("b.png"));
    EXPECT_EQ(SNGAttackFriendRow::kNoAddress, list->GetRow(0).pictureState);
    EXPECT_EQ(SNGAttackFriendRow::kFromCache, list->GetRow(2).pictureState);
    EXPECT_NE(nullptr, list->GetRow(2).picture) << "a cached file shows at once";
    // One call starts the chain; after that each finished or failed fetch leads to the next row
    // that still needs one. Row 0 has no address, so b.png goes first.
    list->StartNextDownload();
    EXPECT_EQ(Url("b.png"), list->GetSlotUrl(0));
    EXPECT_TRUE(list->GetSlotUrl(1).empty());
    ASSERT_TRUE(FramesUntil([this] { return list->GetRow(1).picture != nullptr; }));
    EXPECT_EQ(list->GetRow(1).picture, list->GetRow(5).picture) << "rows of one address share it";
    // c.png is skipped because it is cached, so d.png follows b.png and takes the other slot.
    EXPECT_EQ(Url("d.png"), list->GetSlotUrl(1));
    ASSERT_TRUE(FramesUntil([this] { return list->GetRow(3).picture != nullptr; }));
    EXPECT_EQ(Url("missing.png"), list->GetSlotUrl(0)) << "a third fetch on the first slot again";
    // The last row shares b.png and already has its picture, so nothing follows the failed fetch
    // and its slot becomes empty.
    ASSERT_TRUE(FramesUntil([this] { return list->GetSlotUrl(0).empty(); }));
    EXPECT_EQ(nullptr, list->GetRow(4).picture) << "a failed fetch keeps the default picture";
    EXPECT_FALSE(std::filesystem::exists(env.SaveFolder() + "/proflieimage/missing.png"));
    int fetched = 0;
    // Counts the requests whose path begins with /pic/. The three are b, d and missing; the cached
    // c and the repeated b cause none.
    for (const testsupport::FakeRequestRecord& request : server.Requests())
        fetched += request.path.rfind("/pic/", 0) == 0 ? 1 : 0;
    EXPECT_EQ(3, fetched);
}

TEST_F(AttackParticipants, PlacesFollowTheReplyOrderAndTouchesBelongToTheList)
{
    Add(3, "");
    Add(1, "");
    Add(2, "");
    EXPECT_EQ(3, list->GetRow(0).seq);
    EXPECT_EQ(2, list->GetRow(2).seq);
    // A frame is run before the scroll and the window rectangle are used, so the list has been
    // updated and drawn once with its rows.
    Frame();
    ASSERT_NE(nullptr, list->GetScroll());
    const VtRect window = list->GetWindowRect();
    // The environment gets the touch first, then the list reports whether it claims it. Ownership
    // is settled where a touch begins and ends with its release, which the last check shows with a
    // new touch outside.
    auto touch = [this](int phase, VtPoint at) {
        env.Touch(phase, at);
        return list->Touch();
    };
    using Env = testsupport::LobbyTestEnvironment;
    EXPECT_FALSE(touch(Env::kBegan, VtPoint::Make(5, 5)));
    EXPECT_FALSE(touch(Env::kEnded, VtPoint::Make(5, 5))) << "outside: the owner closes the list";
    const VtPoint inside = VtPoint::Make(window.x + 60, window.y + 40);
    EXPECT_TRUE(touch(Env::kBegan, inside));
    EXPECT_TRUE(touch(Env::kEnded, VtPoint::Make(5, 5))) << "a touch begun on the list stays its own";
    EXPECT_FALSE(touch(Env::kBegan, VtPoint::Make(5, 5)));
}

TEST_F(AttackParticipants, ContentAsTallAsTheWindowKeepsTheKnobAtTheTop)
{
    Add(1, "");
    Frame();
    const double rowHeight = testsupport::CoopSpriteFixtures::CoopHeight(75);
    // The largest whole number of rows that fits the window less 20, each with a gap of 5. For
    // instance, 300 usable pixels and rows of 45 would give 300 / 50 = 6.
    const int rows = static_cast<int>((list->GetWindowRect().height - 20) / (rowHeight + 5));
    for (int seq = 2; seq <= rows; ++seq)
        Add(seq, "");
    Frames(3);
    // With nothing to scroll, the knob must rest at exactly 0 and not at a value worked out from
    // an empty range.
    EXPECT_EQ(0.0, list->GetScrollBar().GetKnobY());
}

TEST_F(AttackParticipants, ReleasingDuringATransferCancelsIt)
{
    testsupport::FakeReplyOptions held;
    held.held = true; // never answered here
    server.ServeFile("/pic/slow.png", Png(), held);
    Add(1, Url("slow.png"));
    list->StartNextDownload();
    Frames(3);
    // The list is destroyed while its fetch is still unanswered, so its end has to cancel the
    // transfer.
    list.reset();
    // step uses the list, which is gone now, so it must be cleared before the next frames run.
    // Those frames would bring out a late callback into the released list.
    step = nullptr;
    Frames(3);
    server.Stop();
}

} // namespace
} // namespace coop
