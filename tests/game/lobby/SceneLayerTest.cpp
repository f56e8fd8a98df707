/*
 * Checks the rules a screen inherits from SceneLayer: opening and closing, handing touches to
 * buttons before the screen, drawing buttons, and destruction. ProbeLayer counts the calls that
 * come back to it and exposes button creation, so the tests see which side a touch went to.
 * Touches are injected into the host first and then read by TouchLayer, while pixels come from the
 * black screen that buttons fill with white.
 */
#include "game/lobby/SceneLayer.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/ButtonObject.h"
#include "port/app/TouchPoint.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"

#include <gtest/gtest.h>

namespace scenelayertest {

using testsupport::LobbyTestEnvironment;

// A screen that counts what its owner calls and lets the test place buttons.
class ProbeLayer : public ::SceneLayer {
  public:
    bool Init() override
    {
        ++inits;
        return true;
    }
    // Black makes a drawn button stand out, since its own draw fills its rectangle with white.
    void Draw() override { Vtgraphic_Clear(0.0, 0.0, 0.0); }
    void Update() override {}
    void Release() override { ++releases; }
    void Touch() override { ++touches; }
    void ButtonActions() override {}
    void Hook() override {}
    bool HasPendingNotice() override { return false; }

    // A button with a text, so that its own draw fills its rectangle white.
    void AddButton(int id, const VtRect& rect)
    {
        CreateButton(id, rect, false)->CreateWithText(rect.x, rect.y, rect.width, rect.height, "b");
    }

    int inits = 0;
    int releases = 0;
    int touches = 0;
};

// Named after the class under test, so its tests are "SceneLayer.*".
class SceneLayer : public ::testing::Test {
  protected:
    // One touch event offered to the screen, as the lobby does when no fade runs.
    void Touch(int phase, VtPoint at)
    {
        port::TouchPoint point;
        // Previous and current position are the same, so the event carries no movement.
        point.x = point.previousX = at.x;
        point.y = point.previousY = at.y;
        host.InjectTouch(phase, {point});
        layer.TouchLayer();
    }
    void Tap(VtPoint at)
    {
        Touch(LobbyTestEnvironment::kBegan, at);
        Touch(LobbyTestEnvironment::kEnded, at);
    }

    // Members are destroyed in reverse order, so the layer and its buttons go before the sprites
    // and the host they were made with.
    testsupport::TestAppHost host{800, 480};
    testsupport::SpriteTestEnvironment sprites;
    ProbeLayer layer;
};

TEST_F(SceneLayer, OpenInitsAndASecondCloseDoesNotReleaseAgain)
{
    EXPECT_TRUE(layer.Open());
    EXPECT_EQ(1, layer.inits);
    // A non-zero request is set first, so that the 0 read after closing shows a real reset.
    layer.SetNextLayer(12);
    layer.Close();
    layer.Close();
    EXPECT_EQ(1, layer.releases);
    EXPECT_TRUE(layer.IsClosed());
    EXPECT_EQ(0, layer.GetNextLayer()) << "closing forgets the request";
}

TEST_F(SceneLayer, OverlappingButtonsGiveTheTouchToTheLowerIdOnly)
{
    layer.Open();
    // Button 7 covers 100 to 180 and button 3 covers 140 to 220, so (160, 160) lies in both.
    // Button 7 is created first, so creation order cannot explain a win for 3.
    layer.AddButton(7, VtRect::Make(100, 100, 80, 80));
    layer.AddButton(3, VtRect::Make(140, 140, 80, 80));
    Tap(VtPoint::Make(160, 160));
    EXPECT_TRUE(layer.IsButtonClicked(3));
    EXPECT_FALSE(layer.IsButtonClicked(7));
    EXPECT_EQ(0, layer.touches) << "a touch a button took never reaches the screen";

    Tap(VtPoint::Make(400, 400));
    EXPECT_EQ(2, layer.touches) << "began and ended outside every button";
    // The check of button 3 above already took its click; a second query without a new tap finds
    // none.
    EXPECT_FALSE(layer.IsButtonClicked(3)) << "the click was consumed";
}

TEST_F(SceneLayer, AButtonNeverCreatedIsNotClickedAndChangesNothing)
{
    layer.Open();
    layer.AddButton(1, VtRect::Make(0, 0, 50, 50));
    EXPECT_FALSE(layer.IsButtonClicked(42));
    // The empty entry the lookup left is skipped by drawing and touching.
    layer.DrawLayer();
    Tap(VtPoint::Make(25, 25));
    EXPECT_TRUE(layer.IsButtonClicked(1));
    EXPECT_FALSE(layer.IsButtonClicked(42));
}

TEST_F(SceneLayer, ButtonsNotDrawnStillTakeTouches)
{
    layer.Open();
    layer.AddButton(5, VtRect::Make(200, 200, 60, 60));
    layer.DrawLayer();
    // (230, 230) is the middle of the button, which spans 200 to 260 both ways.
    EXPECT_EQ(255, sprites.Gl().LogicalPixelAt(230, 230).r) << "drawn buttons fill their rectangle";

    layer.SetDrawButtons(false);
    layer.DrawLayer();
    EXPECT_EQ(0, sprites.Gl().LogicalPixelAt(230, 230).r);
    Tap(VtPoint::Make(230, 230));
    EXPECT_TRUE(layer.IsButtonClicked(5));
}

TEST_F(SceneLayer, DeletingAnOpenScreenFreesItsButtonsWithoutReachingItsRelease)
{
    // The count lives outside the object, because it is read after the object has been deleted.
    struct Counted : ProbeLayer {
        explicit Counted(int* releasesOut) : releasesOut(releasesOut) {}
        void Release() override { ++*releasesOut; }
        int* releasesOut;
    };
    int releases = 0;
    auto* open = new Counted(&releases);
    open->Open();
    open->AddButton(1, VtRect::Make(0, 0, 10, 10));
    // While a base destructor runs, virtual calls no longer reach the derived class, so an owner
    // that needs Release has to close the screen first.
    delete open;
    EXPECT_EQ(0, releases) << "the base destructor cannot reach the derived Release";

    auto* closed = new Counted(&releases);
    closed->Open();
    closed->Close();
    delete closed;
    // The one release comes from Close; deleting the closed screen adds none.
    EXPECT_EQ(1, releases);
}

} // namespace scenelayertest
