// The pet page: its cards in pet-type order, choosing and unchoosing a pet, the preview's
// statistics against the hero, texts of pets without a text record, and taps on a scrolled
// row.

#include "game/stageselect/deck/PetSelect.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/Scroll.h"
#include "game/stageselect/deck/PetObject.h"
#include "tests/game/stageselect/deck/DeckPageTestBed.h"
#include "tests/support/app/ScreenHostScene.h"
#include "tests/support/render/ColourArea.h"

#include <memory>

namespace {

using namespace decktest;
using testsupport::StageSelectSpriteFixtures;

constexpr int kHeroId = 30;
constexpr int kFirstPetRecord = 50; // pet type 1, level 1
// The row's viewport with the list origin at the screen's: (256, 75), 463 x 180; cards are
// 100 wide every 107 units from 10 units inside it; their buttons 80 x 30, 15 above the bottom.
constexpr double kViewportX = 256;
constexpr double kViewportRight = 256 + 463;
constexpr double kCardStride = 107;

// The page hooks pass straight to the panel, which is null until Open has run, so a test must call
// Open before it runs frames or taps.
class PetSelectTest : public DeckPageTestBed {
  protected:
    void SetUp() override
    {
        DeckPageTestBed::SetUp();
        Scene* scene = testsupport::ScreenHostScene::Install();
        ASSERT_NE(nullptr, scene);
        scene->CreateWorld(0.0f, 0.0f, VtRect::Make(0, 0, 800, 480));
        // Each test starts with no pets and none chosen; -1 stands for no choice.
        Player()->ClearPets();
        Player()->SelectPet(-1);
    }
    void TearDown() override
    {
        // The panel goes first, while the scene it was opened under is still installed.
        panel.reset();
        testsupport::ScreenHostScene::Uninstall();
    }

    void Open()
    {
        // Tests that need pets, a choice or changed table values set them before this call,
        // because the page is built from them here. The single frame then updates and draws the
        // page once before it is examined.
        panel = std::make_unique<PetSelect>();
        ASSERT_TRUE(panel->Init(VtPoint::Make(0, 0), VtPoint::Make(0, 380), 0));
        Frame();
    }
    void UpdatePage() override { panel->Update(); }
    void DrawPage() override
    {
        panel->Draw();
        panel->DrawDescription();
        // Push and pop keep the stats' translation from shifting whatever is drawn next.
        Vtgraphic_State_Push();
        Vtgraphic_Translate_Set(90, 240);
        panel->DrawStats();
        Vtgraphic_State_Pop();
    }
    void TouchPage() override { panel->Touch(); }

    // The screen point of card k's select button, drawn at the scroll's offset.
    VtPoint ButtonOf(int card) const
    {
        // Card 2 on an unscrolled row gives 256 + 10 + 214 + 50 = 530, where 50 is half a card's
        // width. At offset 300 card 0 gives 16, left of the viewport, so the result needn't be a
        // visible point.
        const double offset = panel->GetScroll()->GetOffset().x;
        return VtPoint::Make(kViewportX + 10 - offset + card * kCardStride + 50, 75 + 30 + 110);
    }
    void TapCard(int card) { Tap(ButtonOf(card)); }
    std::vector<int> CardTypes() const
    {
        std::vector<int> types;
        for (int k = 0; k < panel->GetCardCount(); ++k)
            types.push_back(panel->GetCard(k)->GetPet()->petType);
        return types;
    }
    std::vector<bool> Highlights() const
    {
        std::vector<bool> on;
        for (int k = 0; k < panel->GetCardCount(); ++k)
            on.push_back(panel->GetCard(k)->IsSelected());
        return on;
    }

    std::unique_ptr<PetSelect> panel;
};

TEST_F(PetSelectTest, CardsFollowThePetTypeWhateverTheRecordOrder)
{
    // Filed as 3, 1, 2, so neither the filing order nor its reverse would give the expected 1, 2,
    // 3.
    for (int type : {3, 1, 2})
        testsupport::PlayerStateBuilder().Pet(static_cast<uint8_t>(type), 1, 0);
    Open();
    EXPECT_EQ((std::vector<int>{1, 2, 3}), CardTypes());
}

// Two records of one type (a save may hold them) give two cards of the record filed last.
TEST_F(PetSelectTest, TwoRecordsOfOneTypeGiveTwoCardsOfTheLaterRecord)
{
    testsupport::PlayerStateBuilder().Pet(1, 1, 0).Pet(2, 3, 0);
    // The second record is filed as type 2 and then changed, which leaves two separate records of
    // type 1.
    Player()->GetPetAt(1)->petType = 1;
    Open();
    ASSERT_EQ(2, panel->GetCardCount());
    // Comparing pointers shows that a card refers to the player's own record and not to a copy;
    // both cards point at index 1, though there is one card for each record.
    EXPECT_EQ(Player()->GetPetAt(1), panel->GetCard(0)->GetPet());
    EXPECT_EQ(Player()->GetPetAt(1), panel->GetCard(1)->GetPet());
}

TEST_F(PetSelectTest, TappingTheChosenPetChoosesNoneThenThePetAgain)
{
    testsupport::PlayerStateBuilder().Pet(1, 1, 0).Pet(2, 1, 0);
    Player()->SelectPet(1);
    Open();
    EXPECT_EQ((std::vector<bool>{true, false}), Highlights());
    EXPECT_NE(nullptr, panel->GetPreview());

    // A tap on the chosen card clears the choice, its highlight and the preview together; the next
    // tap brings all three back.
    TapCard(0);
    EXPECT_EQ(-1, Player()->GetSelectedPetType());
    EXPECT_EQ(nullptr, Player()->GetSelectedPet());
    EXPECT_EQ((std::vector<bool>{false, false}), Highlights());
    EXPECT_EQ(nullptr, panel->GetPreview());

    TapCard(0);
    EXPECT_EQ(1, Player()->GetSelectedPetType());
    EXPECT_EQ((std::vector<bool>{true, false}), Highlights());
    EXPECT_NE(nullptr, panel->GetPreview());

    // Another card takes over directly, with no need to unchoose the first, and only one highlight
    // remains.
    TapCard(1);
    EXPECT_EQ(2, Player()->GetSelectedPetType());
    EXPECT_EQ((std::vector<bool>{false, true}), Highlights());
}

TEST_F(PetSelectTest, SpeedBarsRateThePetAgainstTheHero)
{
    GameDataTable::GetInstance()->FindCharacter(kHeroId)->moveSpeed = 1.0f;
    // With the hero at 1.0 the pet's speed is also the ratio. An equal speed still earns one bar,
    // and a slower pet earns none.
    const struct {
        float petSpeed;
        int bars;
    } cases[] = {{1.25f, 3}, {1.05f, 1}, {1.0f, 1}, {0.95f, 0}};
    testsupport::PlayerStateBuilder().Pet(1, 1, 0);
    Player()->SelectPet(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.petSpeed);
        GameDataTable::GetInstance()->FindCharacter(kFirstPetRecord)->moveSpeed = c.petSpeed;
        Open();
        ASSERT_NE(nullptr, panel->GetPreview());
        EXPECT_EQ(c.bars, panel->GetSpeedBars());
        // The panel is dropped so that the next Open builds its statistics from the new speed.
        panel.reset();
    }
}

TEST_F(PetSelectTest, TheAttackIntervalIsShownInSeconds)
{
    // The interval is given in milliseconds and shown with one decimal: 1500 becomes 1.5.
    EXPECT_EQ("1.5S", PetSelect::IntervalText(1500));
    EXPECT_EQ("0.8S", PetSelect::IntervalText(800));
}

TEST_F(PetSelectTest, APetTypeWithoutTextsGetsPlaceholders)
{
    // The line break in the name is dropped and nothing put in its place, so the two words join.
    // Type 9 is given no text here and sorts after type 2, which makes it card 1.
    GameDataTable::GetInstance()->SetGameText(2, "Ember\nFox", "A small fire fox.");
    testsupport::PlayerStateBuilder().Pet(2, 1, 0).Pet(9, 1, 0);
    Open();
    ASSERT_EQ(2, panel->GetCardCount());
    EXPECT_EQ("EmberFox", panel->GetCard(0)->GetName());
    EXPECT_EQ("A small fire fox.", panel->GetCard(0)->GetDescription());
    EXPECT_EQ("No Name", panel->GetCard(1)->GetName());
    EXPECT_EQ("Empty Description...", panel->GetCard(1)->GetDescription());
}

TEST_F(PetSelectTest, WithoutPetsTheRowIsEmptyAndTheHintIsShown)
{
    Open();
    EXPECT_EQ(0, panel->GetCardCount());
    // Without cards only the inset of 10 units before the first card is left.
    EXPECT_EQ(10, panel->GetScroll()->GetContentSize().x);
    EXPECT_EQ(nullptr, panel->GetPreview());
    const testsupport::BoxColor hint = StageSelectSpriteFixtures::DeckColor(97);
    // The stats are drawn at (90, 240), so their point (100, 150) falls on (190, 390).
    EXPECT_GT(testsupport::FindColour(env.Gl(), 190, 390, 20, 20, hint).count, 0) << "at (100, 150) of the stats";
}

// The row scrolled left: a tap lands on the card drawn under it, and a card moved out of
// the viewport takes no tap where it would lie.
TEST_F(PetSelectTest, ATapOnAScrolledRowSelectsTheCardDrawnThere)
{
    // Card k holds type k + 1. The seventh card ends at 10 + 6 x 107 + 100 = 752, far beyond the
    // 463 of the viewport, so the row can scroll.
    for (int type = 1; type <= 7; ++type)
        testsupport::PlayerStateBuilder().Pet(static_cast<uint8_t>(type), 1, 0);
    Open();
    const VtPoint from = VtPoint::Make(600, 200);
    Touch(LobbyTestEnvironment::kBegan, from);
    Frame();
    // The finger moves 250 to the left in ten steps with a frame after each, so the page takes in
    // every move as a drag.
    for (int step = 1; step <= 10; ++step) {
        Touch(LobbyTestEnvironment::kMoved, VtPoint::Make(from.x - 25 * step, from.y));
        Frame();
    }
    Touch(LobbyTestEnvironment::kEnded, VtPoint::Make(from.x - 250, from.y));
    // The row may still move after the release; these frames let it settle before the offset is
    // read, since ButtonOf depends on it.
    Frames(120);
    const double offset = panel->GetScroll()->GetOffset().x;
    ASSERT_GT(offset, 2 * kCardStride) << "the row moved left by more than two cards";
    EXPECT_LT(ButtonOf(0).x, kViewportX) << "card 0 lies left of the viewport";

    Tap(ButtonOf(0));
    EXPECT_EQ(-1, Player()->GetSelectedPetType()) << "nothing is drawn there";

    int shown = -1;
    for (int k = 0; k < panel->GetCardCount(); ++k) {
        // A margin of 40, half a button's width, picks the first card whose whole button is inside
        // the viewport.
        if (ButtonOf(k).x > kViewportX + 40 && ButtonOf(k).x < kViewportRight - 40) {
            shown = k;
            break;
        }
    }
    // An offset above 214 puts card 1's button left of 209, so the first visible card is 2 or
    // later; this also catches the -1 of a failed search.
    ASSERT_GE(shown, 2);
    TapCard(shown);
    EXPECT_EQ(shown + 1, Player()->GetSelectedPetType());
}

} // namespace
