// The social point information and the stage top-rank card: the figures they draw, the
// began-touch rule of their buttons, the card's sentence and answer, and who closes them.

#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/social/popups/PopupSocialPointInfo.h"
#include "game/social/popups/PopupStageTopRank.h"
#include "tests/support/app/recorders/SoundStateReader.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/render/NumberGlyphs.h"
#include "tests/support/sounds/ItemSoundList.h"
#include "tests/support/sprites/BattleSprites.h"
#include "tests/support/sprites/PopupSheet.h"
#include "tests/support/sprites/PopupSpriteFixtures.h"
#include "tests/support/sprites/VtFixtureWriter.h"
#include "tests/support/text/TextTableWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::BattleSprites;
using testsupport::BoxColor;
using testsupport::ItemSoundList;
using testsupport::LobbyTestEnvironment;
using testsupport::PopupSheet;
using testsupport::PopupSpriteFixtures;

// The screen centre of the 800 x 480 logical screen.
constexpr double kCx = 400, kCy = 240;
// Handed to OpenPopup for both popup types; no test here reads it back.
constexpr int kParam = 24;

// One step of a touch script for Play: a phase constant of LobbyTestEnvironment and a point in
// logical screen coordinates.
struct Touch {
    int phase;
    double x, y;
};

// Holds the environment both popups are opened in. Popups are reached through the manager by
// handle, and the checks read drawn pixels, playing sounds or the popup's own answer.
class SocialPointPopups : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The bundle files have to exist before anything loads them, so the sprites, the sound
        // list and the text table are each written ahead of the load that reads them.
        ASSERT_TRUE(PopupSpriteFixtures::Write(env.Bundle()));
        ASSERT_TRUE(testsupport::VtFixtureWriter::Write(env.Bundle() + "/result_board.vt",
                                                        BattleSprites::Set(BattleSprites::kResultSet)));
        ASSERT_TRUE(BattleSprites::Sheet(BattleSprites::kResultSet).Write(env.Bundle() + "/result_board.png"));
        ASSERT_TRUE(ItemSoundList::Write(env.Bundle()));
        SoundManager::GetInstance()->LoadSoundGroup("ALL_SOUND");
        // The table has this one entry, the pattern the card fills: 3, 7 and "Ann" give "3-7:
        // Ann".
        testsupport::TextTableWriter().Add("ranking_winback", "%d-%d: %s").Write(env.Bundle(), "string_en.xml");
        TextScript::GetInstance()->Load(0);
    }

    static PopupManager* Popups() { return PopupManager::GetInstance(); }

    // Opened and past its opening bounce.
    PopupHandle Open(int type)
    {
        // The handle stays usable after the popup is gone: a later FindPopup with it then gives
        // null, which is how the tests see that a popup was closed.
        const PopupHandle handle = Popups()->OpenPopup(type, kParam, "");
        // The checks look at fixed positions, so the popup must be at rest before pixels are read
        // or buttons touched.
        Frames(20);
        return handle;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            env.Frame();
    }
    // Each touch followed by a frame; a finger still down is lifted where it is, so the
    // next touch takes the first slot again.
    void Play(std::vector<Touch> touches)
    {
        // A single began touch at (717, 52) becomes began and ended at that point, two frames in
        // all. A script that already finishes with an ended touch is left alone, and an empty one
        // plays nothing.
        if (!touches.empty() && touches.back().phase != LobbyTestEnvironment::kEnded)
            touches.push_back({LobbyTestEnvironment::kEnded, touches.back().x, touches.back().y});
        for (const Touch& touch : touches) {
            env.Touch(touch.phase, VtPoint::Make(touch.x, touch.y));
            env.Frame();
        }
    }

    // Cuts the position and size to whole pixels and searches the last drawn picture. The callers
    // mostly ask whether the count is above 0, so a popup needs a frame drawn after a change
    // before this can see it.
    testsupport::ColourArea Find(double x, double y, double width, double height, BoxColor colour, int tolerance = 2)
    {
        return testsupport::FindColour(env.Gl(), static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                                       static_cast<int>(height), colour, tolerance);
    }
    std::vector<int> GlyphsIn(int font, double x, double y, double width, double height)
    {
        return testsupport::FindNumberGlyphs(env.Gl(), font, static_cast<int>(x), static_cast<int>(y),
                                             static_cast<int>(width), static_cast<int>(height));
    }
    // Glyphs of a number centred on (x, y).
    std::vector<int> CentredGlyphs(int font, double x, double y) { return GlyphsIn(font, x - 30, y - 15, 60, 30); }
    // Glyphs of a number whose right edge is x.
    std::vector<int> RightAlignedGlyphs(int font, double x, double y) { return GlyphsIn(font, x - 45, y - 15, 47, 30); }

    // Counts the click sounds playing at this moment, not those played so far, by the file name
    // the sound list gives the click.
    static int ButtonSoundsPlaying()
    {
        return testsupport::SoundStateReader::PlayingCount(ItemSoundList::FileName(kSoundClick).c_str());
    }

    LobbyTestEnvironment env;
};

TEST_F(SocialPointPopups, PointInformationShowsTheAllowanceAndEveryWayOfEarning)
{
    struct Case {
        const char* name;
        int today, maxToday;
        std::vector<int32_t> table;
        std::vector<std::vector<int>> tableGlyphs;
        std::vector<int> remainingGlyphs;
    };
    const std::vector<int> zero = {0};
    // What today still allows is the maximum less today's points, but not below 0: 5 - 2 leaves 3,
    // while 5 - 5 and 5 - 9 both show 0. Table entries that were not supplied are drawn as 0 as
    // well, so the short table shows 7, 8 and four zeros.
    const Case cases[] = {
        {"no table, today above the maximum", 9, 5, {}, {zero, zero, zero, zero, zero, zero}, zero},
        {"a short table", 2, 5, {7, 8}, {{7}, {8}, zero, zero, zero, zero}, {3}},
        {"a full table", 5, 5, {1, 2, 3, 4, 5, 6}, {{1}, {2}, {3}, {4}, {5}, {6}}, zero},
    };
    UserDataManager* data = UserDataManager::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->SetSocialPoints(4, 8, c.today, c.maxToday);
        // For the empty table the count is 0, and data() may then be null.
        data->SetSocialPointTable(c.table.data(), static_cast<int>(c.table.size()));
        const PopupHandle handle = Open(kPopupSocialPointInfo);

        EXPECT_GT(Find(kCx - 5, kCy - 5, 10, 10, PopupSpriteFixtures::BoardColor(25)).count, 0) << "the panel";
        // The button's centre is (747, 82), the middle of the close rectangle the touch test uses.
        EXPECT_GT(Find(kCx + 347 - 5, kCy - 158 - 5, 10, 10, PopupSpriteFixtures::BoardColor(2)).count, 0)
            << "the close button";
        EXPECT_EQ(std::vector<int>{c.maxToday}, CentredGlyphs(1, kCx - 47, kCy + 22));
        // The entries stand 110 apart with their right edges at 128 for the first and 678 for the
        // sixth, all at height 375.
        for (int i = 0; i < PopupSocialPointInfo::kTableEntries; ++i)
            EXPECT_EQ(c.tableGlyphs[i], RightAlignedGlyphs(5, kCx - 290 + 110 * i + 18, kCy + 135)) << "entry " << i;
        EXPECT_EQ(std::vector<int>{4}, CentredGlyphs(4, kCx - 135, kCy + 190)) << "my points";
        EXPECT_EQ(std::vector<int>{8}, CentredGlyphs(4, kCx - 60, kCy + 190)) << "the maximum";
        EXPECT_EQ(c.remainingGlyphs, CentredGlyphs(4, kCx + 210, kCy + 190)) << "what today still allows";
        // Closed before the next case, so that its figures are not read from a picture with two
        // informations in it.
        Popups()->ClosePopup(handle);
    }
}

// The close rectangle is 60 x 60 at (717, 52); the OK box 150 x 60 at (320, 340).
TEST_F(SocialPointPopups, ButtonsAnswerOnlyATouchThatBeginsInside)
{
    using Env = LobbyTestEnvironment;
    struct Case {
        const char* name;
        std::vector<Touch> onClose, onOk;
        bool answered;
    };
    // The edges belong to the buttons: 717 + 60 = 777 and 320 + 150 = 470 still answer, while 716
    // and 471, one point outside, do not. The last two cases begin outside and come in later, by a
    // move or by the lift.
    const Case cases[] = {
        {"top-left corners", {{Env::kBegan, 717, 52}}, {{Env::kBegan, 320, 340}}, true},
        {"bottom-right corners", {{Env::kBegan, 777, 112}}, {{Env::kBegan, 470, 400}}, true},
        {"just outside", {{Env::kBegan, 716, 80}}, {{Env::kBegan, 471, 370}}, false},
        {"dragged in",
         {{Env::kBegan, 700, 80}, {Env::kMoved, 740, 80}},
         {{Env::kBegan, 300, 370}, {Env::kMoved, 400, 370}},
         false},
        {"ended inside",
         {{Env::kBegan, 700, 80}, {Env::kEnded, 740, 80}},
         {{Env::kBegan, 300, 370}, {Env::kEnded, 400, 370}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PopupHandle info = Open(kPopupSocialPointInfo);
        Play(c.onClose);
        // Play has already drawn its frames; one more gives the manager time to remove an
        // information that has finished.
        Frames(1);
        EXPECT_EQ(c.answered, Popups()->FindPopup(info) == nullptr) << "the manager closes the finished information";

        // Opened over an information still open, the card takes the touches.
        const PopupHandle card = Open(kPopupStageTopRank);
        Play(c.onOk);
        const auto* topRank = Popups()->FindPopupAs<PopupStageTopRank>(card, kPopupStageTopRank);
        // The card must still be found after its OK, since its answer is read from it.
        ASSERT_NE(nullptr, topRank);
        EXPECT_EQ(c.answered ? 1 : 0, topRank->GetResult());
        // Clears the card, which stays open even when answered, and the information that the
        // unanswered cases leave below it.
        Popups()->CloseAll();
    }
}

TEST_F(SocialPointPopups, TopRankCardFillsItsSentenceAndAnswersOkOnce)
{
    const PopupHandle handle = Open(kPopupStageTopRank);
    // The pointer is kept over many frames. That holds only because the manager leaves an answered
    // card open, which the end of the test checks.
    auto* card = Popups()->FindPopupAs<PopupStageTopRank>(handle, kPopupStageTopRank);
    ASSERT_NE(nullptr, card);
    card->SetText(3, 7, "Ann");
    EXPECT_EQ("3-7: Ann", card->GetSentence());
    // The sentence was set after the last drawn frame, so another is needed before its text can be
    // seen.
    Frames(1);
    const BoxColor panel{PopupSheet::kTopRankPanelColour.r, PopupSheet::kTopRankPanelColour.g,
                         PopupSheet::kTopRankPanelColour.b};
    EXPECT_GT(Find(kCx - 150, kCy - 85, 20, 20, panel).count, 0) << "the panel over the frame";
    // The tolerance is widened from 2 to 60 so that near-black pixels of the letters count too.
    EXPECT_GT(Find(kCx - 145, kCy - 50, 290, 160, BoxColor{0, 0, 0}, 60).count, 0) << "black text in its rectangle";
    const BoxColor ok = BattleSprites::Color(BattleSprites::kResultSet, 11);
    EXPECT_GT(Find(kCx - 5 - 4, kCy + 130 - 4, 8, 8, ok).count, 0) << "the OK button";

    // The point is (400, 370), well inside the OK box from (320, 340) to (470, 400).
    Play({{LobbyTestEnvironment::kBegan, kCx, kCy + 130}});
    EXPECT_EQ(1, card->GetResult());
    EXPECT_EQ(1, ButtonSoundsPlaying());
    Play({{LobbyTestEnvironment::kBegan, kCx, kCy + 130}});
    EXPECT_EQ(1, card->GetResult());
    // The first click is still sounding, so the count stays at 1 only if no second one joins it.
    EXPECT_EQ(1, ButtonSoundsPlaying()) << "a second OK plays nothing";
    Frames(3);
    ASSERT_EQ(card, Popups()->FindPopup(handle)) << "the opener closes the card, not the manager";
    EXPECT_GT(Find(kCx - 5 - 4, kCy + 130 - 4, 8, 8, ok).count, 0) << "still drawn after OK";
}

} // namespace
