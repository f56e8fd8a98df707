/*
 * Checks alerts from three sides: the delegate calls they make, the frames and drawing they end up
 * with, and the stack they share with the engine's own alert view. A scripted screen stands in for
 * the player: it presses buttons by title, lists the alerts that are up and runs turns of the main
 * loop. The recording delegate keeps one log in call order, so comparing the whole log also proves
 * that no extra call was made.
 */
#include "engine/platform/widgets/VtAlertView.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/AlertView.h"
#include "port/ui/views/AlertViewDelegate.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/TextMeasure.h"
#include "port/ui/views/Window.h"
#include "tests/support/app/standins/ScreenScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace port::ui;

// Records what the alert tells it; a will-present step can be given.
class RecordingDelegate : public AlertViewDelegate {
  public:
    void ClickedButtonAtIndex(AlertView&, int index) override { log.push_back("clicked " + std::to_string(index)); }
    void WillPresent(AlertView& alert) override
    {
        log.push_back("will-present");
        // Runs inside the will-present call, so frames changed here are in place before Show
        // returns.
        if (onWillPresent)
            onWillPresent(alert);
    }
    void DidDismiss(AlertView&, int index) override { log.push_back("dismissed " + std::to_string(index)); }

    std::vector<std::string> log;
    std::function<void(AlertView&)> onWillPresent;
};

std::shared_ptr<AlertView> MakeAlert(std::optional<std::string> cancel, std::vector<std::string> others,
                                     RecordingDelegate* delegate)
{
    // The title is optional and is given here; passing std::nullopt instead makes an alert with a
    // message only.
    auto alert = std::make_shared<AlertView>(std::string("Network error"), "Try again?", std::move(cancel), others);
    alert->SetDelegate(delegate);
    return alert;
}

TEST(UiAlert, TheCancelButtonIsZeroAndTheOthersFollowInOrder)
{
    struct Case {
        std::optional<std::string> cancel;
        std::vector<std::string> others;
        std::string pressed;
        int index;
    };
    // The same button list shifts by one with a cancel button: "Retry" is 1 after "Confirm", while
    // "No" is 0 when there is no cancel title.
    const Case cases[] = {
        {std::string("Confirm"), {"Retry", "Later"}, "Confirm", 0},
        {std::string("Confirm"), {"Retry", "Later"}, "Retry", 1},
        {std::string("Confirm"), {"Retry", "Later"}, "Later", 2},
        {std::nullopt, {"No", "Yes"}, "No", 0},
        {std::nullopt, {"No", "Yes"}, "Yes", 1},
    };
    for (const Case& c : cases) {
        // A new screen and delegate for each case keep one case's alert and log out of the next.
        testsupport::ScreenScript screen;
        RecordingDelegate delegate;
        auto alert = MakeAlert(c.cancel, c.others, &delegate);
        // Without a cancel title there is no cancel index, which is reported as -1 because 0 is
        // then an ordinary button.
        EXPECT_EQ(c.cancel ? 0 : -1, alert->CancelButtonIndex());
        alert->Show();
        EXPECT_TRUE(screen.Shows("Network error"));
        EXPECT_TRUE(screen.Shows(c.pressed));
        ASSERT_TRUE(screen.PressButton(c.pressed)) << c.pressed;
        // The click is reported before the dismissal, and both carry the same index.
        const std::vector<std::string> expected{"will-present", "clicked " + std::to_string(c.index),
                                                "dismissed " + std::to_string(c.index)};
        EXPECT_EQ(expected, delegate.log) << c.pressed;
        EXPECT_TRUE(screen.Alerts().empty());
        EXPECT_FALSE(screen.Shows("Try again?"));
    }
}

TEST(UiAlert, ADismissalInCodeReportsTheIndexButNeverAClick)
{
    testsupport::ScreenScript screen;
    RecordingDelegate delegate;
    auto alert = MakeAlert(std::string("Confirm"), {"Retry"}, &delegate);
    alert->Show();
    alert->DismissWithClickedButtonIndex(1, true);
    alert->DismissWithClickedButtonIndex(1, true); // gone already: nothing more
    // The second dismissal adds no entry, and neither call produces a "clicked" one.
    EXPECT_EQ((std::vector<std::string>{"will-present", "dismissed 1"}), delegate.log);
    EXPECT_FALSE(alert->ClickButton(0)); // not shown any more
    EXPECT_FALSE(screen.AnswerAlert(0));

    // Out-of-range presses change nothing.
    alert->Show();
    EXPECT_FALSE(alert->ClickButton(2));
    EXPECT_FALSE(alert->ClickButton(-1));
    // The same alert object can be shown again after a dismissal, and the two refused presses
    // leave it up.
    EXPECT_EQ(1u, screen.Alerts().size());
}

TEST(UiAlert, WillPresentCanReLayTheLabelsAndTheAlertFrameAndTheDrawingFollows)
{
    testsupport::ScreenScript screen;
    RecordingDelegate delegate;
    auto alert = std::make_shared<AlertView>(std::nullopt, "Saved.", std::nullopt, std::vector<std::string>{});
    alert->SetDelegate(&delegate);
    Rect messageFrame;
    // The message-only re-layout of the account screens' alert.
    delegate.onWillPresent = [&](AlertView& shown) {
        const double alertWidth = shown.Frame().width;
        double lastHeight = 0;
        for (const std::shared_ptr<View>& subview : shown.Subviews()) {
            auto* label = dynamic_cast<Label*>(subview.get());
            if (!label)
                continue;
            // The 35 points taken off the width leave a margin for the text, so the wrapped size
            // is narrower than the alert.
            const Size size =
                TextMeasure::WrappedSize(label->Text(), label->GetFont(), alertWidth - 35, shown.Frame().height);
            // More than 20 points high is taken as more than one line, and only then is the text
            // set to the left.
            if (size.height > 20)
                label->SetAlignment(TextAlignment::Left);
            // Centres the label across the alert by its measured width and leaves its top where it
            // was.
            label->SetFrame(Rect::Make((alertWidth - size.width) / 2, label->Frame().y, size.width, size.height));
            lastHeight = size.height;
        }
        const double height = lastHeight + 43;
        // The main screen's bounds keep their portrait form, so this is 800 although the window is
        // 800 wide and 480 high.
        const double screenHeight = Application::MainScreenBounds().height;
        // With a message 20 points high, for example, the alert is 63 high and its top is at (800
        // - 47 - 63) / 2 + 25 = 370.
        shown.SetFrame(Rect::Make(shown.Frame().x, (screenHeight - 47 - height) / 2 + 25, alertWidth, height));
        // Taken after the alert has moved, since the label's place in the window depends on the
        // alert's frame.
        messageFrame = shown.MessageLabel()->FrameInWindow();
    };
    alert->Show();
    ASSERT_EQ(std::vector<std::string>{"will-present"}, delegate.log);
    ASSERT_EQ(nullptr, alert->TitleLabel());                              // a message-only alert has one label
    EXPECT_EQ(TextAlignment::Center, alert->MessageLabel()->Alignment()); // one line: kept

    const Rect frame = alert->Frame();
    // Repeats the delegate's sums from the label's final height, so a layout pass that overwrote
    // either frame after will-present would show here.
    const double height = alert->MessageLabel()->Frame().height + 43;
    EXPECT_DOUBLE_EQ(height, frame.height);
    EXPECT_DOUBLE_EQ((800 - 47 - height) / 2 + 25, frame.y);
    bool panelDrawn = false;
    bool textDrawn = false;
    for (const DrawItem& item : Window::BuildDrawList()) {
        if (item.kind == DrawItem::Kind::Fill && SameRect(item.frame, frame))
            panelDrawn = true;
        if (item.kind == DrawItem::Kind::Text && item.text == "Saved.") {
            textDrawn = true;
            EXPECT_NEAR(messageFrame.x, item.frame.x, 1e-9);
            // The drawn text may sit up to a point away vertically, but its left edge has to
            // match.
            EXPECT_NEAR(messageFrame.y, item.frame.y, 1.0);
        }
    }
    EXPECT_TRUE(panelDrawn);
    EXPECT_TRUE(textDrawn);
}

// The engine callback captures nothing, so its answer goes into this global; -1 means that none
// has come yet.
int g_engineAnswer = -1;

TEST(UiAlert, EngineAndSdkAlertsShareOneStack)
{
    testsupport::ScreenScript screen;
    g_engineAnswer = -1;
    VtAlertView* engine = VtAlertView::GetInstance();
    engine->Title_Set("Engine");
    engine->Message_Set("Quit?");
    engine->Button_Add("No");
    engine->Button_Add("Yes");
    engine->Callback_Set([](int index) { g_engineAnswer = index; });
    engine->Start();
    RecordingDelegate delegate;
    auto sdk = MakeAlert(std::string("Confirm"), {}, &delegate);
    sdk->Show();

    // Alerts are listed from the bottom up: the engine's, started first, is at 0 and the later one
    // at 1.
    std::vector<port::AlertOverlay> alerts = screen.Alerts();
    ASSERT_EQ(2u, alerts.size());
    EXPECT_EQ("Engine", alerts[0].title);
    EXPECT_EQ(sdk->Id(), alerts[1].id);      // newest on top
    EXPECT_FALSE(screen.PressButton("Yes")); // the engine alert lies below: not pressable
    ASSERT_TRUE(screen.PressButton("Confirm"));
    EXPECT_EQ((std::vector<std::string>{"will-present", "clicked 0", "dismissed 0"}), delegate.log);

    ASSERT_EQ(1u, screen.Alerts().size());
    // Once the upper alert has gone, the press that was refused before reaches the engine's alert.
    ASSERT_TRUE(screen.PressButton("Yes"));
    EXPECT_EQ(-1, g_engineAnswer); // the engine hears on the main loop
    screen.RunTurn();
    EXPECT_EQ(1, g_engineAnswer);
    EXPECT_FALSE(engine->IsActive());
    EXPECT_TRUE(screen.Alerts().empty());
}

} // namespace
