/*
 * Checks single friend and search rows by drawing them at a fixed anchor and reading pixels back.
 * The colour found at a point is compared with the fixture colour of an animation, which tells
 * which button face or badge was drawn there. Levels come from an experience table set up by the
 * shared fixture, so a record's experience decides its level text and badge. Rows get their own
 * copy of a record, except in the last test, where a search panel builds the row from server
 * replies.
 */
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/coop/CoopDrawing.h"
#include "game/coop/SNGFriendData.h"
#include "game/coop/SNGFriendObject.h"
#include "game/coop/SNGSearchData.h"
#include "game/coop/SNGSearchObject.h"
#include "game/coop/SNGSearchPanel.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/social/bridges/VtFacebookFriend.h"
#include "tests/game/coop/CoopPanelTestBed.h"
#include "tests/support/app/testbeds/CoopPanelCreator.h"
#include "tests/support/net/CoopReplies.h"

#include <memory>
#include <string>

namespace coop {
namespace {

using testsupport::CoopPanelCreator;
using testsupport::CoopSpriteFixtures;

constexpr int kHeroId = 30;
// The anchor is the middle of the row's top edge: the frame starts 200 to the left, at x 200, and
// at y 200.
constexpr double kAnchorX = 400;
constexpr double kAnchorY = 200;

// Turns a rectangle into text so that one comparison covers all four values and a failure prints
// them. Fractions are cut off, so 10.9 reads as 10.
std::string Box(const VtRect& r)
{
    return std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) + "x" +
           std::to_string(int(r.height));
}

SpriteDataManager* Sprites()
{
    return SpriteDataManagerAtlas::GetInstance()->Get(kSheetSng);
}

// Levels 1, 2, 3 ... start every 100 experience points.
class CoopRowBed : public CoopPanelTestBed {
  protected:
    CoopRowBed() : CoopPanelTestBed(Pixels::Read) {}

    void SetUp() override
    {
        CoopPanelTestBed::SetUp();
        // Entry n holds the experience at which level n + 1 starts: entry 0 is 0 for level 1,
        // entry 11 is 1100 for level 12.
        int32_t thresholds[200];
        for (int level = 0; level < 200; ++level)
            thresholds[level] = level * 100;
        Player()->SetLevelExpTable(thresholds, 200);
        CharacterProperty* hero = GameDataTable::GetInstance()->FindCharacter(kHeroId);
        ASSERT_NE(nullptr, hero);
        // The badge cases go up to level 200, so the character's maximum must not end below that.
        hero->baseMaximumLevel = 200;
    }
    // Gives the lowest experience of a level, the reverse of the table: level 12 gives 1100.
    static int ExpOfLevel(int level) { return (level - 1) * 100; }

    // The match is exact and ignores alpha, so the point should lie well inside a picture, away
    // from its edges.
    bool ShowsColor(double x, double y, int animation)
    {
        const testsupport::BoxColor expected = CoopSpriteFixtures::CoopColor(animation);
        const testsupport::Rgba pixel = env.PixelAt(x, y);
        return pixel.r == expected.r && pixel.g == expected.g && pixel.b == expected.b;
    }
};

class CoopFriendRow : public CoopRowBed {
  protected:
    // The row owns a copy, so a test may change its record afterwards and build another row from
    // it. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    std::unique_ptr<SNGFriendObject> Row(const SNGFriendData& record)
    {
        auto row = std::make_unique<SNGFriendObject>();
        EXPECT_TRUE(row->Init(Sprites(), std::make_unique<SNGFriendData>(record), nullptr));
        return row;
    }
    static SNGFriendData Record(int state, bool flag = false)
    {
        SNGFriendData record = CoopPanelCreator::Friend(7, state);
        record.flag = flag;
        return record;
    }
};

// The buttons by state and flag, drawn with their faces at the right of the row.
TEST_F(CoopFriendRow, ButtonsAndFacesFollowStateAndFlag)
{
    // firstFace is the animation on button 0, the right one. A set flag leaves one button with
    // face 53 for requests and friends alike. State 5 shares face 47 with an open request but has
    // no second button.
    struct Case {
        int state;
        bool flag;
        int buttons;
        int firstFace;
    } cases[] = {{SNGFriendData::kRequest, false, 2, 47},
                 {SNGFriendData::kRequest, true, 1, 53},
                 {SNGFriendData::kFriend, false, 1, 55},
                 {0, false, 1, 51},
                 {5, false, 1, 47},
                 {SNGFriendData::kFriend, true, 1, 53}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " flag " << c.flag);
        std::unique_ptr<SNGFriendObject> row = Row(Record(c.state, c.flag));
        ASSERT_EQ(c.buttons, row->GetButtonCount());
        // Without this, colours left by the previous case could satisfy the checks.
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        row->Draw(kAnchorX, kAnchorY);
        // The middle of button 0: its rectangle is relative to the anchor and spans 100 to 180
        // across and 10 to 50 down, so the centre is (140, 30). The second button's centre is (50,
        // 30) in the same way.
        EXPECT_TRUE(ShowsColor(kAnchorX + 140, kAnchorY + 30, c.firstFace));
        if (c.buttons == 2) {
            EXPECT_TRUE(ShowsColor(kAnchorX + 50, kAnchorY + 30, 49));
            EXPECT_EQ("10,10 80x40", Box(row->GetButton(1)->GetRect()));
        }
        EXPECT_EQ("100,10 80x40", Box(row->GetButton(0)->GetRect()));
        // The index just past the last button gives null.
        EXPECT_EQ(nullptr, row->GetButton(c.buttons));
    }
}

TEST_F(CoopFriendRow, TheConnectionTextCountsWholeDays)
{
    // Days are seconds / 86400, rounded down: 86399 gives 0 and reads "Today", 3 x 86400 + 5 gives
    // 3. Zero and negative values produce no text at all.
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{86399, "Today"}, {86400, "1d ago"}, {3 * 86400 + 5, "3d ago"},
                 {1, "Today"},     {0, nullptr},      {-5, nullptr}};
    for (const Case& c : cases) {
        SNGFriendData record = Record(SNGFriendData::kFriend);
        record.secondsSinceConnection = c.seconds;
        std::unique_ptr<SNGFriendObject> row = Row(record);
        if (!c.text) {
            EXPECT_EQ(nullptr, row->GetConnectionText()) << c.seconds;
            continue;
        }
        ASSERT_NE(nullptr, row->GetConnectionText()) << c.seconds;
        EXPECT_STREQ(c.text, row->GetConnectionText()->GetText()) << c.seconds;
    }
}

TEST_F(CoopFriendRow, TheNameLineIsLevelAndNicknameAndAnEmptyNicknameHasNone)
{
    SNGFriendData record = Record(SNGFriendData::kFriend);
    record.exp = ExpOfLevel(12);
    record.nickname = "Ann";
    std::unique_ptr<SNGFriendObject> named = Row(record);
    ASSERT_NE(nullptr, named->GetNameText());
    EXPECT_STREQ("レベル12 Ann", named->GetNameText()->GetText());
    record.nickname.clear();
    // Without a nickname the level is dropped as well, unlike in a search row, which keeps it.
    EXPECT_EQ(nullptr, Row(record)->GetNameText());
}

// The badge changes every ten levels and stops at the last one; drawn at the icon point.
TEST_F(CoopFriendRow, TheLevelBadgeChangesEveryTenLevels)
{
    // The badge is 59 + (level - 1) / 10 in whole numbers, at most 70: level 55 gives 59 + 5 = 64,
    // and level 200 would give 78 but stays at 70.
    struct Case {
        int level, badge;
    } cases[] = {{1, 59}, {10, 59}, {11, 60}, {55, 64}, {110, 69}, {111, 70}, {200, 70}};
    for (const Case& c : cases) {
        SNGFriendData record = Record(SNGFriendData::kFriend);
        record.exp = ExpOfLevel(c.level);
        std::unique_ptr<SNGFriendObject> row = Row(record);
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        row->Draw(kAnchorX, kAnchorY);
        // Icon point: frame left + 15, frame top + 14; the badge is 40 x 40.
        EXPECT_TRUE(ShowsColor(kAnchorX - 200 + 15 + 20, kAnchorY + 14 + 20, c.badge)) << c.level;
    }
}

TEST_F(CoopFriendRow, RowsStepByTheFrameHeightLessOne)
{
    std::unique_ptr<SNGFriendObject> row = Row(Record(SNGFriendData::kRequest));
    // Draw returns the anchor for the next row. The frame is 60 high and the step 59, so
    // neighbouring frames share one line; the buttons-only pass must step equally to stay in line
    // with it.
    const VtPoint next = row->Draw(kAnchorX, kAnchorY);
    EXPECT_EQ(VtPoint::Make(kAnchorX, kAnchorY + 59), next);
    EXPECT_EQ(next, row->DrawButtonsOnly(kAnchorX, kAnchorY));
}

// A click is reported once, by the button that took it; the index past the buttons never.
TEST_F(CoopFriendRow, AClickIsReportedOnceByItsButton)
{
    std::unique_ptr<SNGFriendObject> row = Row(Record(SNGFriendData::kRequest));
    touchPanel = [&row] { row->Touch(); };
    step = [&row] { row->DrawButtonsOnly(kAnchorX, kAnchorY); };
    // Draws the buttons once before the tap, so that they have a place on the screen.
    Frame();
    Tap(VtPoint::Make(kAnchorX + 50, kAnchorY + 30));
    // Asking the wrong button first must not use up the click that belongs to button 1.
    EXPECT_FALSE(row->IsButtonClicked(0));
    EXPECT_TRUE(row->IsButtonClicked(1));
    EXPECT_FALSE(row->IsButtonClicked(1));
    EXPECT_FALSE(row->IsButtonClicked(2));
    EXPECT_FALSE(row->IsButtonClicked(-1));
}

class CoopSearchRow : public CoopRowBed {
  protected:
    std::unique_ptr<SNGSearchObject> Row(const SNGSearchData& record,
                                         const FacebookPictureCache::Entry* picture = nullptr)
    {
        auto row = std::make_unique<SNGSearchObject>();
        EXPECT_TRUE(row->Init(Sprites(), picture, std::make_unique<SNGSearchData>(record)));
        return row;
    }
};

TEST_F(CoopSearchRow, TheNameLineKeepsTheLevelForAnEmptyNicknameAndAFriendGivesItsName)
{
    SNGSearchData record;
    record.exp = ExpOfLevel(1);
    // The space after the level stays although no nickname follows.
    EXPECT_STREQ("レベル1 ", Row(record)->GetNameText()->GetText());
    VtFacebookFriend facebookFriend;
    facebookFriend.SetName("Carol");
    // The entry only points to the friend, so the friend must outlive it. Its name replaces both
    // level and nickname.
    const FacebookPictureCache::Entry picture{&facebookFriend, nullptr};
    EXPECT_STREQ("Carol", Row(record, &picture)->GetNameText()->GetText());
}

TEST_F(CoopSearchRow, RowsStepByTheFrameHeightLessOne)
{
    std::unique_ptr<SNGSearchObject> row = Row(SNGSearchData());
    EXPECT_EQ(VtPoint::Make(kAnchorX, kAnchorY + 59), row->Draw(kAnchorX, kAnchorY));
    EXPECT_EQ(VtPoint::Make(kAnchorX, kAnchorY + 59), row->DrawButtonsOnly(kAnchorX, kAnchorY));
}

// Rows read from a reply show the registry face, the next one while held.
TEST_F(CoopSearchRow, RowsFromAReplyShowTheRegistryFaceAndTheNextWhileHeld)
{
    server.QueueReply("coop_mysoul", testsupport::CoopReplies::Soul(3, 0, 5, 100));
    server.QueueReply("coop_search_recommand_friends", testsupport::CoopReplies::Results({{5, 77, "Dana", 0, 0}}));
    server.QueueReply("coop_search_recommand_friends", testsupport::CoopReplies::Results({}));
    SNGSearchPanel::Setup setup = CoopPanelCreator::SearchSetup();
    setup.requestSoul = true;
    std::unique_ptr<SNGSearchPanel> panel = CoopPanelCreator::Create(setup);
    // Updates without drawing, so the test alone decides what is on the screen.
    step = [&panel] { panel->Update(); };
    ASSERT_TRUE(FramesUntil([&panel] { return panel->GetRequestKind() == SNGSearchPanel::kNoRequest; }));
    ASSERT_EQ(1u, panel->GetRows(1).size());
    // The panel still owns the row, so it has to stay alive until the end of the test.
    SNGSearchObject* row = panel->GetRows(1).front().get();
    EXPECT_FALSE(row->GetData()->flag);
    EXPECT_EQ(SNGSearchObject::kRegistryFace, row->GetFace());
    Vtgraphic_Clear(1.0, 1.0, 1.0);
    row->Draw(kAnchorX, kAnchorY);
    const VtPoint button = VtPoint::Make(kAnchorX + 140, kAnchorY + 30);
    EXPECT_TRUE(ShowsColor(button.x, button.y, 38));
    // The touch begins and is not ended, so the button is still held when the row is drawn again
    // and shows animation 39 instead of 38.
    env.Touch(testsupport::LobbyTestEnvironment::kBegan, button);
    row->Touch();
    Vtgraphic_Clear(1.0, 1.0, 1.0);
    row->Draw(kAnchorX, kAnchorY);
    EXPECT_TRUE(ShowsColor(button.x, button.y, 39));
}

} // namespace
} // namespace coop
