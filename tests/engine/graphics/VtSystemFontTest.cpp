/*
 * Checks the list of rendered system texts: which requests share a unit, how units are drawn, and
 * which ones the different release calls drop. Create and Draw look for a matching unit before
 * making one, while CreateUnit adds a unit even when a twin exists and counts it as handed to a
 * holder. The tests tell these paths apart by comparing unit pointers and the list's count. The
 * list is a singleton, so the counts rely on it being empty when a test starts.
 */
#include "engine/graphics/VtSystemFont.h"

#include "engine/graphics/VtSystemFontUnit.h"
#include "engine/graphics/Vtgraphic.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/render/GlTestContext.h"
#include "tests/support/render/TextInk.h"

#include <gtest/gtest.h>

namespace {

// One full set of arguments for a text. Tests copy it and change single fields, so a differing
// result can be traced to the field that changed.
struct Request {
    VtRect box = VtRect::Make(10, 20, 200, 40);
    double fontSize = 19;
    int32_t alignment = 1;
    const char* text = "Sword";
    float stroke = 1.5f;
};

class SystemFontTest : public ::testing::Test {
  protected:
    // Takes the lookup path: an equal request gets the existing unit back, so a repeated call need
    // not raise the count.
    VtSystemFontUnit* Create(const Request& r)
    {
        return VtSystemFont::GetInstance()->Create(r.box, r.fontSize, r.alignment, r.text, r.stroke);
    }

    // Members are built in this order and destroyed in reverse, so the roots are in place before
    // the GL context and outlast it.
    testsupport::TestRoots m_roots;
    testsupport::GlTestContext m_gl;
};

TEST_F(SystemFontTest, IsSameIgnoresPositionAndFontNameOnly)
{
    const Request base;
    // The unit carries another font name, yet IsSame takes no name to compare, so the "nothing"
    // case still has to match.
    VtSystemFontUnit* unit = VtSystemFont::GetInstance()->CreateUnit("Other", base.box, base.fontSize, base.alignment,
                                                                     base.text, base.stroke);
    const struct {
        const char* name;
        void (*change)(Request*);
        bool same;
    } cases[] = {
        {"nothing", [](Request*) {}, true},
        {"position", [](Request* r) { r->box.Move(290, -25); }, true},
        {"width", [](Request* r) { r->box.width = 201; }, false},
        {"height", [](Request* r) { r->box.height = 41; }, false},
        {"size", [](Request* r) { r->fontSize = 19.5; }, false},
        {"alignment", [](Request* r) { r->alignment = 2; }, false},
        {"text", [](Request* r) { r->text = "Sword "; }, false},
        {"stroke", [](Request* r) { r->stroke = 0; }, false},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh copy; otherwise the changes would pile up and later cases
        // would fail for an earlier reason.
        Request r = base;
        c.change(&r);
        EXPECT_EQ(c.same, unit->IsSame(r.box, r.fontSize, r.alignment, r.text, r.stroke)) << c.name;
    }
}

TEST_F(SystemFontTest, RequestsDifferingOnlyInPositionShareOneUnit)
{
    Request first;
    Request moved;
    moved.box.x = 400;
    moved.box.y = 300;
    VtSystemFontUnit* unit = Create(first);
    EXPECT_EQ(unit, Create(moved));
    VtSystemFont::GetInstance()->Draw(moved.box, moved.fontSize, moved.alignment, moved.text, moved.stroke);
    // Two Create calls and one Draw have run by now. A count of 1 shows that Draw also finds the
    // shared unit instead of rendering its own.
    EXPECT_EQ(1, VtSystemFont::GetInstance()->GetCount());
    EXPECT_TRUE(unit->IsReady());
    EXPECT_GT(unit->GetStringSize().x, 0);
}

TEST_F(SystemFontTest, DrawTintsTheTextWithTheFontColour)
{
    Request r;
    r.box = VtRect::Make(50, 60, 200, 40);
    r.fontSize = 30;
    r.alignment = 0;
    Vtgraphic_Clear(0, 0, 0);
    // The colour is set on the font and is not part of the request, so it must be set before Draw.
    VtSystemFont::GetInstance()->SetColor(VtGraphic_Color::Make(0, 1, 0));
    VtSystemFont::GetInstance()->Draw(r.box, r.fontSize, r.alignment, r.text, r.stroke);

    // The region is larger than the box, which spans y 60 to 100, so ink spilling out to the left,
    // above or below is seen and fails the bounds.
    const testsupport::InkPicture picture = testsupport::ReadRegion(m_gl, 0, 0, 300, 120);
    testsupport::TextSamples samples;
    samples.Keep("green", picture);
    const testsupport::InkBounds ink = testsupport::FindInk(picture);
    ASSERT_FALSE(ink.empty);
    EXPECT_GE(ink.left, 50);
    EXPECT_GE(ink.top, 60);
    EXPECT_LT(ink.bottom, 100);
    const testsupport::Rgba colour = testsupport::DominantInk(picture);
    EXPECT_LT(colour.r, 30);
    EXPECT_GT(colour.g, 200);
    EXPECT_LT(colour.b, 30);
}

TEST_F(SystemFontTest, KoreanAndJapaneseTextsHaveInk)
{
    testsupport::TextSamples samples;
    const struct {
        const char* name;
        const char* text;
    } texts[] = {{"korean", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"},
                 {"japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"}};
    for (const auto& t : texts) {
        Vtgraphic_Clear(0, 0, 0);
        VtSystemFont::GetInstance()->SetColor(VtGraphic_Color::Make(1, 1, 1));
        VtSystemFont::GetInstance()->Draw(VtRect::Make(0, 0, 200, 40), 24, 0, t.text, 0);
        const testsupport::InkPicture picture = testsupport::ReadRegion(m_gl, 0, 0, 200, 40);
        samples.Keep(t.name, picture);
        // At size 24, one glyph about as wide as the font size cannot give more than 60 columns of
        // ink, so a single fallback box in place of the text would fail.
        EXPECT_GT(testsupport::FindInk(picture).Width(), 60) << t.name;
    }
}

TEST_F(SystemFontTest, DeleteOfNullIsLoggedAndUnknownUnitsAreIgnored)
{
    // One listed unit, so that the count at the end can show that neither Delete call removed it.
    Create(Request());
    testsupport::LogCapture log;
    VtSystemFont::GetInstance()->Delete(nullptr);
    EXPECT_TRUE(log.Contains("VtSystemFont::Delete() : pSystemFontUnitToDelete is NULL"));

    // This unit lives on the stack and was never listed. Delete must leave it alone, since freeing
    // it would corrupt memory.
    VtSystemFontUnit stranger;
    VtSystemFont::GetInstance()->Delete(&stranger);
    EXPECT_EQ(1, VtSystemFont::GetInstance()->GetCount());
}

TEST_F(SystemFontTest, DeleteMatchingRemovesTheFirstMatchOnly)
{
    const Request r;
    VtSystemFont* font = VtSystemFont::GetInstance();
    VtSystemFontUnit* older =
        font->CreateUnit(VtSystemFont::kFontName, r.box, r.fontSize, r.alignment, r.text, r.stroke);
    // Create would return the older unit here; CreateUnit is what makes a true twin.
    font->CreateUnit(VtSystemFont::kFontName, r.box, r.fontSize, r.alignment, r.text, r.stroke);
    Request other = r;
    other.text = "Shield";
    Create(other);
    ASSERT_EQ(3, font->GetCount());

    font->DeleteMatching(r.box, r.fontSize, r.alignment, r.text, r.stroke);
    EXPECT_EQ(2, font->GetCount());
    // New units go to the front, so the newer twin was the first match.
    EXPECT_EQ(older, Create(r));
}

TEST_F(SystemFontTest, ReleaseAllEmptiesTheList)
{
    Request r;
    Create(r);
    r.text = "Bow";
    Create(r);
    VtSystemFont::GetInstance()->ReleaseAll();
    EXPECT_EQ(0, VtSystemFont::GetInstance()->GetCount());
    Create(r);
    EXPECT_EQ(1, VtSystemFont::GetInstance()->GetCount());
}

// Every rendering made for a draw goes; a unit handed to a holder stays whole.
TEST_F(SystemFontTest, ReleaseDrawnTextsKeepsTheHoldersUnits)
{
    VtSystemFont* font = VtSystemFont::GetInstance();
    Request r;
    // CreateUnit marks this one as the holder's; the two made through Create belong to the list
    // and go with the release.
    VtSystemFontUnit* held =
        font->CreateUnit(VtSystemFont::kFontName, r.box, r.fontSize, r.alignment, "Shield", r.stroke);
    Create(r);
    r.text = "Bow";
    Create(r);
    ASSERT_EQ(3, font->GetCount());

    font->ReleaseDrawnTexts();
    EXPECT_EQ(1, font->GetCount());
    EXPECT_STREQ("Shield", held->GetText());
    EXPECT_NE(nullptr, Create(r)) << "drawn again after the release";
    // The held unit plus the text rendered anew.
    EXPECT_EQ(2, font->GetCount());
}

// Drawn renderings of the text at that box size and font size go, whatever their alignment
// or stroke; other sizes and texts stay, and so does a unit handed to a holder.
TEST_F(SystemFontTest, ReleaseTextDropsOnlyTheListsOwnRenderingsOfThatText)
{
    VtSystemFont* font = VtSystemFont::GetInstance();
    const Request r;
    VtSystemFontUnit* held =
        font->CreateUnit(VtSystemFont::kFontName, r.box, r.fontSize, r.alignment, r.text, r.stroke);
    // Same text, box and font size as the held unit, but a different alignment and stroke: the
    // release must still catch it.
    Request centred = r;
    centred.alignment = 2;
    centred.stroke = 0;
    Request larger = r;
    larger.fontSize = 20;
    Request other = r;
    other.text = "Shield";
    for (const Request& drawn : {centred, larger, other})
        font->Draw(drawn.box, drawn.fontSize, drawn.alignment, drawn.text, drawn.stroke);
    Request plain = r;
    // A stroke of 0 keeps this request from matching the held unit, so Create has to make a
    // rendering of the list's own.
    plain.stroke = 0;
    VtSystemFontUnit* drawnPlain = Create(plain);
    ASSERT_EQ(5, font->GetCount());

    // The box is given at 0,0 although the texts were drawn at 10,20: only its size counts. Of the
    // five units, the centred and plain ones go; the held, larger and "Shield" ones stay.
    font->ReleaseText(VtRect::Make(0, 0, r.box.width, r.box.height), r.fontSize, r.text);
    EXPECT_EQ(3, font->GetCount());
    EXPECT_STREQ("Sword", held->GetText());
    EXPECT_NE(drawnPlain, Create(r)) << "the holder's unit is the match left";
    EXPECT_EQ(held, Create(r));
}

} // namespace
