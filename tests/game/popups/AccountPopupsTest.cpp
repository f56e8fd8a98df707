#include "engine/platform/widgets/VtTextField.h"
#include "engine/platform/widgets/VtTextFieldManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/popups/account/PopupAccount.h"
#include "game/popups/account/PopupAccountNew.h"
#include "game/popups/account/PopupSignup.h"
#include "port/app/MainThreadQueue.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/standins/TextFieldScript.h"
#include "tests/support/app/testbeds/PopupTestEnvironment.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/sprites/PopupSheet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::InkRow;
using testsupport::PopupSheet;
using testsupport::PopupTestEnvironment;
using testsupport::Rgba;
using testsupport::TextFieldScript;

constexpr double kCx = 400.0;
constexpr double kCy = 240.0;

Rgba ToRgba(PopupSheet::Colour colour)
{
    return Rgba{colour.r, colour.g, colour.b, 255};
}

template <class T> T* Open(int type, PopupHandle* handle = nullptr)
{
    const PopupHandle opened = PopupManager::GetInstance()->OpenPopup(type, 24, "");
    if (handle)
        *handle = opened;
    return PopupManager::GetInstance()->FindPopupAs<T>(opened, type);
}

void Pump()
{
    port::MainThreadQueue::RunPending();
}

class AccountPopups : public ::testing::Test {
  protected:
    // Advances the game clock in frames up to `seconds` after now.
    void Wait(double seconds)
    {
        for (double elapsed = 0.0; elapsed + 1e-9 < seconds; elapsed += PopupTestEnvironment::kFrameSeconds)
            env.Frame();
    }
    Rgba At(double x, double y)
    {
        env.Draw();
        return env.Gl().LogicalPixelAt(x, y);
    }

    TextFieldScript fields;
    PopupTestEnvironment env;
};

// Each button answers 6 for 0.3 s after its touch, then its result; it is drawn pressed (its
// frame plus one) for the first 0.15 s. The touches land on the rectangles' borders.
TEST_F(AccountPopups, ButtonAnswersAfterItsDelayAndIsDrawnPressedFirst)
{
    struct Case {
        int result;
        VtPoint touch;
        double centreY;
        int frame;
    };
    const Case cases[] = {
        {PopupAccount::kLogIn, VtPoint::Make(kCx - 130, kCy - 15), kCy + 5, 94},
        {PopupAccount::kCancel, VtPoint::Make(kCx + 130, kCy + 103), kCy + 83, 87},
        {PopupAccount::kSignUp, VtPoint::Make(kCx, kCy + 160), kCy + 140, 89},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        PopupAccount* popup = Open<PopupAccount>(kPopupAccount);
        ASSERT_NE(nullptr, popup);
        env.PassOpening();
        EXPECT_TRUE(InkRow::Near(ToRgba(PopupSheet::FormButtonColour(c.frame)), At(kCx, c.centreY)));
        env.Tap(c.touch);
        EXPECT_EQ(PopupAccount::kNoResult, popup->GetResult());
        Wait(0.1);
        EXPECT_TRUE(InkRow::Near(ToRgba(PopupSheet::FormButtonColour(c.frame + 1)), At(kCx, c.centreY)));
        Wait(0.1);
        EXPECT_TRUE(InkRow::Near(ToRgba(PopupSheet::FormButtonColour(c.frame)), At(kCx, c.centreY)));
        EXPECT_EQ(PopupAccount::kNoResult, popup->GetResult());
        Wait(0.11);
        EXPECT_EQ(c.result, popup->GetResult());
        Wait(0.5);
        EXPECT_EQ(c.result, popup->GetResult());
        PopupManager::GetInstance()->CloseAll();
        env.Frame();
    }
}

// Just outside a rectangle is no hit; a later button replaces the choice.
TEST_F(AccountPopups, MissOutsideAndALaterTouchReplacesTheChoice)
{
    PopupAccount* popup = Open<PopupAccount>(kPopupAccount);
    env.PassOpening();
    env.Tap(VtPoint::Make(kCx - 131, kCy - 15));
    Wait(0.5);
    EXPECT_EQ(PopupAccount::kNoResult, popup->GetResult());
    env.Tap(VtPoint::Make(kCx, kCy));
    Wait(0.2);
    env.Tap(VtPoint::Make(kCx, kCy + 140));
    Wait(0.2);
    EXPECT_EQ(PopupAccount::kNoResult, popup->GetResult());
    Wait(0.11);
    EXPECT_EQ(PopupAccount::kSignUp, popup->GetResult());
}

// The fields exist only between Init and Close; before, their texts are empty and setting
// them does nothing.
TEST_F(AccountPopups, FieldsLiveFromInitToClose)
{
    PopupAccount unopened;
    EXPECT_EQ("", unopened.GetFirstFieldText());
    EXPECT_EQ(0, unopened.SetFieldTexts("a@b.c", "secret1"));
    EXPECT_EQ("", unopened.GetSecondFieldText());
    EXPECT_TRUE(fields.Fields().empty());

    PopupHandle handle = -1;
    PopupAccount* popup = Open<PopupAccount>(kPopupAccount, &handle);
    EXPECT_EQ(0, popup->SetFieldTexts("a@b.c", "secret1"));
    EXPECT_EQ("a@b.c", popup->GetFirstFieldText());
    EXPECT_EQ("secret1", popup->GetSecondFieldText());
    EXPECT_EQ(2u, fields.Fields().size());
    PopupManager::GetInstance()->ClosePopup(handle);
    Pump();
    EXPECT_TRUE(fields.Fields().empty());
}

// Password fields are secure from creation on and show no typed character; e-mail and
// nickname fields show their text. No text reaches the log.
TEST_F(AccountPopups, PasswordFieldsStayMasked)
{
    PopupAccount* account = Open<PopupAccount>(kPopupAccount);
    PopupSignup* signup = Open<PopupSignup>(kPopupSignup);
    struct Case {
        VtTextField* field;
        bool secure;
    };
    const Case cases[] = {{account->GetEmailField(), false}, {account->GetPasswordField(), true},
                          {signup->GetField(0), false},      {signup->GetField(1), true},
                          {signup->GetField(2), true},       {signup->GetField(3), false}};
    for (const Case& c : cases) {
        fields.Tap(c.field->GetView());
        fields.Type("Hidden42");
        fields.EndEditing();
        Pump();
        const port::TextFieldOverlay overlay = fields.Field(c.field->GetView());
        EXPECT_EQ(c.secure, overlay.secure) << c.field->GetView();
        EXPECT_EQ(c.secure, overlay.DisplayedText().find("Hidden42") == std::string::npos) << c.field->GetView();
        EXPECT_STREQ("Hidden42", c.field->Text_Get());
    }
    EXPECT_FALSE(env.Log().Contains("Hidden42"));
}

// The recommendation answers only a guest; a choice is reported 0.3 s after its touch, and a
// button the opener added never takes a touch.
TEST_F(AccountPopups, RecommendationTakesAChoiceOnlyFromAGuest)
{
    struct Case {
        int loginType;
        VtPoint touch;
        int expected;
    };
    const Case cases[] = {
        {1, VtPoint::Make(kCx - 130, kCy + 30), PopupAccountNew::kFirstChoice},
        {1, VtPoint::Make(kCx + 130, kCy + 150), PopupAccountNew::kSecondChoice},
        {0, VtPoint::Make(kCx, kCy + 50), PopupAccountNew::kNoSelection},
        {2, VtPoint::Make(kCx, kCy + 130), PopupAccountNew::kNoSelection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loginType);
        UserDataManager::GetInstance()->SetLoginType(c.loginType);
        PopupHandle handle = -1;
        PopupAccountNew* popup = Open<PopupAccountNew>(kPopupAccountNew, &handle);
        PopupManager::GetInstance()->AddButton(handle, 104);
        env.PassOpening();
        env.Tap(c.touch);
        Wait(0.2);
        EXPECT_EQ(PopupAccountNew::kNoSelection, popup->GetSelection());
        Wait(0.11);
        EXPECT_EQ(c.expected, popup->GetSelection());
        const VtRect close = testsupport::PopupInspector::Find(handle)->ButtonRect(104);
        env.Tap(VtPoint::Make(close.x + 5, close.y + 5));
        env.Frame();
        EXPECT_FALSE(PopupManager::GetInstance()->IsButtonClicked(handle, 104));
        PopupManager::GetInstance()->CloseAll();
        env.Frame();
    }
}

class SignupPopup : public AccountPopups {};

// Indexes outside 0-3 have no field: reading gives null, writing answers 4 and changes no
// field; a null text changes nothing either.
TEST_F(SignupPopup, OnlyFourFieldsAreReachable)
{
    PopupSignup* popup = Open<PopupSignup>(kPopupSignup);
    for (int i = 0; i < PopupSignup::kFieldCount; ++i)
        EXPECT_EQ(0, popup->SetFieldText(i, ("text" + std::to_string(i)).c_str()));
    EXPECT_EQ(4, popup->SetFieldText(4, "other"));
    EXPECT_EQ(4, popup->SetFieldText(-1, "other"));
    EXPECT_EQ(0, popup->SetFieldText(2, nullptr));
    EXPECT_EQ(nullptr, popup->GetFieldText(4));
    EXPECT_EQ(nullptr, popup->GetFieldText(-1));
    for (int i = 0; i < PopupSignup::kFieldCount; ++i)
        EXPECT_EQ("text" + std::to_string(i), std::string(popup->GetFieldText(i)));
}

// A touch anywhere while the keyboard is up ends editing; it submits nothing.
TEST_F(SignupPopup, TouchAnywhereEndsEditing)
{
    PopupSignup* popup = Open<PopupSignup>(kPopupSignup);
    env.PassOpening();
    for (int i = 0; i < PopupSignup::kFieldCount; ++i) {
        fields.Tap(popup->GetField(i)->GetView());
        Pump();
        ASSERT_TRUE(VtTextFieldManager::IsEditing()) << i;
        env.Tap(VtPoint::Make(20, 20));
        Pump();
        EXPECT_FALSE(VtTextFieldManager::IsEditing()) << i;
        EXPECT_FALSE(fields.TextInputActive()) << i;
    }
    Wait(0.5);
    EXPECT_EQ(PopupSignup::kNotSubmitted, popup->GetSelection());
}

// The submission is reported 0.3 s after its touch (on the rectangle's border); from then on
// the form takes no touch, not even on the opener's close button.
TEST_F(SignupPopup, SubmissionIsReportedLateAndEndsTouches)
{
    PopupHandle handle = -1;
    PopupSignup* popup = Open<PopupSignup>(kPopupSignup, &handle);
    PopupManager::GetInstance()->AddButton(handle, 104);
    env.PassOpening();
    const VtRect submit = popup->GetSubmitRect();
    EXPECT_DOUBLE_EQ(kCx - 130, submit.x);
    EXPECT_DOUBLE_EQ(kCy + 81, submit.y);
    env.Tap(VtPoint::Make(submit.x + submit.width, submit.y + submit.height));
    Wait(0.1);
    EXPECT_TRUE(InkRow::Near(ToRgba(PopupSheet::FormButtonColour(90)), At(kCx, kCy + 101)));
    Wait(0.17);
    EXPECT_EQ(PopupSignup::kNotSubmitted, popup->GetSelection());
    Wait(0.05);
    EXPECT_EQ(PopupSignup::kSubmitted, popup->GetSelection());
    EXPECT_TRUE(InkRow::Near(ToRgba(PopupSheet::FormButtonColour(89)), At(kCx, kCy + 101)));
    const VtRect close = testsupport::PopupInspector::Find(handle)->ButtonRect(104);
    env.Tap(VtPoint::Make(close.x + 5, close.y + 5));
    env.Frame();
    EXPECT_FALSE(PopupManager::GetInstance()->IsButtonClicked(handle, 104));
}

} // namespace
