/*
 * Taps through the options screen and checks the settings, the account, language and help popups,
 * and what ends up in the local save. Taps go through a hosting scene to the screen, which changes
 * the player's options, and popups are then found by type and clicked by button id. Options and
 * save are shared through the user data manager, whose Initialize reads the save again. To prove
 * that a value was saved, a test first overwrites it in memory and then reloads, so that the right
 * value can only come from the save.
 */
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/widgets/VtWebView.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/lobby/screens/SceneLobbyLayerOption.h"
#include "game/popups/web/PopupWebView.h"
#include "port/core/Settings.h"
#include "tests/support/app/ScreenHostScene.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace optionsscreentest {

using testsupport::BoxColor;
using testsupport::LobbySpriteFixtures;
using testsupport::LobbyTestEnvironment;
using testsupport::PopupInspector;
using testsupport::ScreenHostScene;
using Screen = SceneLobbyLayerOption;

VtPoint Centre(const ButtonObject& button)
{
    const VtRect rect = button.GetRect();
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// Looked up on each call, so it is still right after Initialize has reloaded the data; do not keep
// the pointer across a reload.
UserOptions* Options()
{
    return UserDataManager::GetInstance()->GetOptions();
}

class OptionsScreen : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(LobbySpriteFixtures::WriteScreenSets(env.Bundle()));
        m_scene = ScreenHostScene::Install();
        VtDebug_Enable(1);
    }
    void TearDown() override
    {
        m_scene->Host(static_cast<SceneLayer*>(nullptr));
        if (screen)
            screen->Close();
        screen.reset();
        ScreenHostScene::Uninstall();
        // The help test sets a site address; the reset lets the next test start without one.
        port::Settings::Reset();
    }
    void Open()
    {
        screen = std::make_unique<Screen>(8, nullptr);
        ASSERT_TRUE(screen->Open());
        m_scene->Host(screen.get());
        // One frame runs before a test goes on, so the screen has been updated and drawn when a
        // button is tapped or a pixel read.
        env.Frames(*m_scene, 1);
    }
    void Tap(ButtonObject* button) { env.Tap(*m_scene, Centre(*button)); }
    void Frames(int count) { env.Frames(*m_scene, count); }
    // The result is a snapshot. After a click, ask again to see whether a popup is gone; the
    // handle in it is what ClickButton needs.
    std::vector<testsupport::PopupListing> OfType(int type) const
    {
        std::vector<testsupport::PopupListing> found;
        for (const testsupport::PopupListing& popup : PopupInspector::List()) {
            if (popup.type == type)
                found.push_back(popup);
        }
        return found;
    }
    int LogLines(const std::string& fragment)
    {
        int lines = 0;
        for (const std::string& line : env.Log().Lines())
            lines += line.find(fragment) != std::string::npos;
        return lines;
    }

    // Built without Pixels::Unread, because the account button is checked by its colour on the
    // screen.
    LobbyTestEnvironment env;
    std::unique_ptr<Screen> screen;

  private:
    ScreenHostScene* m_scene = nullptr;
};

TEST_F(OptionsScreen, TheEffectLevelStepsAndWrapsBothWays)
{
    // The levels are 0, 1 and 2. The right and middle zones step up, so 2 wraps to 0; the left
    // zone steps down, so 0 wraps to 2. Three taps bring each zone back to 0.
    const struct {
        int zone;
        std::vector<int> levels;
    } cases[] = {{Screen::kRight, {1, 2, 0}}, {Screen::kMiddle, {1, 2, 0}}, {Screen::kLeft, {2, 1, 0}}};
    Open();
    for (const auto& c : cases) {
        Options()->effectLevel = 0;
        for (int expected : c.levels) {
            Tap(screen->GetSettingButton(Screen::kEffectLevel, c.zone));
            EXPECT_EQ(expected, Options()->effectLevel) << "zone " << c.zone;
        }
    }
}

TEST_F(OptionsScreen, EveryZoneOfASwitchFlipsItsSetting)
{
    // From 1, the three zones take each switch to 0, 1 and 0 again, so turning off and turning on
    // are both covered.
    Options()->musicOn = 1;
    Options()->effectSoundsOn = 1;
    Options()->vibrationOn = 1;
    Open();
    for (int zone : {Screen::kLeft, Screen::kMiddle, Screen::kRight}) {
        const int before[] = {Options()->musicOn, Options()->effectSoundsOn, Options()->vibrationOn};
        Tap(screen->GetSettingButton(Screen::kMusic, zone));
        Tap(screen->GetSettingButton(Screen::kEffects, zone));
        Tap(screen->GetSettingButton(Screen::kVibration, zone));
        // Music has to be exactly 0 or 1 here, while for the other two a value other than 0 counts
        // as on.
        EXPECT_EQ(!before[0], Options()->musicOn) << zone;
        EXPECT_EQ(!before[1], Options()->effectSoundsOn != 0) << zone;
        EXPECT_EQ(!before[2], Options()->vibrationOn != 0) << zone;
    }
}

// A guest is offered "login" on a button drawn with frame 99 and an account "logout" with
// frame 81; both confirmations close on OK.
TEST_F(OptionsScreen, TheAccountButtonFollowsTheAccountKind)
{
    const struct {
        int loginType;
        const char* key;
        int frame;
    } cases[] = {{1, "login", 99}, {2, "logout", 81}};
    for (const auto& c : cases) {
        // Set before Open, since the button's picture and text follow the kind of account.
        UserDataManager::GetInstance()->SetLoginType(c.loginType);
        Open();
        const VtRect rect = screen->GetLoginButton()->GetRect();
        // The fixture gives each frame its own colour, so a point 3 inside the corner tells which
        // frame was drawn.
        EXPECT_TRUE(SameColour(LobbySpriteFixtures::OptionsColor(c.frame), env.PixelAt(rect.x + 3, rect.y + 3)))
            << c.key;
        Tap(screen->GetLoginButton());
        const auto boxes = OfType(kPopupMessageBox);
        ASSERT_EQ(1u, boxes.size()) << c.key;
        EXPECT_EQ(std::string(TextScript::GetInstance()->GetText(c.key)), boxes[0].text);
        EXPECT_EQ((std::vector<int>{11, 104}), boxes[0].ButtonIds());
        // 11 is the OK button. The click takes effect in the next frame, when the box closes and
        // the screen's handle goes back to -1.
        ASSERT_TRUE(PopupInspector::ClickButton(boxes[0].handle, 11));
        Frames(1);
        EXPECT_TRUE(OfType(kPopupMessageBox).empty()) << c.key;
        EXPECT_EQ(-1, screen->GetLoginPopup());
        screen->Close();
        screen.reset();
    }
}

TEST_F(OptionsScreen, TheBackButtonActsOnceAndSaves)
{
    Open();
    // Starting from 0, the tap makes it 1, the value looked for in the save at the end.
    Options()->vibrationOn = 0;
    Tap(screen->GetSettingButton(Screen::kVibration, Screen::kMiddle));
    Tap(screen->GetBack());
    EXPECT_EQ(19, screen->GetNextLayer());
    EXPECT_EQ(Screen::kHasLeft, screen->GetLeaving());
    EXPECT_FALSE(screen->IsAlive());
    // Cleared by hand so that a second reaction to the button would show; the screen has left, so
    // it must stay 0.
    screen->SetNextLayer(0);
    Tap(screen->GetBack());
    EXPECT_EQ(0, screen->GetNextLayer()) << "a second tap does nothing";

    // Memory now says 0 and the save should say 1, so reading 1 after the reload proves the save.
    Options()->vibrationOn = 0;
    UserDataManager::Initialize();
    EXPECT_EQ(1, UserDataManager::GetInstance()->GetOptions()->vibrationOn) << "saved when leaving";
}

// A setting reaches the local save as it changes, without leaving the screen: a game closed
// on the options keeps it. Each case reloads the player's data from the save.
TEST_F(OptionsScreen, EveryChangedSettingIsSavedAtOnce)
{
    const struct {
        const char* what;
        int row;
        // Called before and after the reload, so it looks the option up each time and holds no
        // address.
        std::function<int()> value;
    } cases[] = {
        {"music", Screen::kMusic, [] { return Options()->musicOn; }},
        {"effect sounds", Screen::kEffects, [] { return Options()->effectSoundsOn; }},
        {"vibration", Screen::kVibration, [] { return static_cast<int>(Options()->vibrationOn); }},
        {"effect level", Screen::kEffectLevel, [] { return Options()->effectLevel; }},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const UserOptions before = *Options();
        // The middle zone flips a switch and moves the level one step up, so each row changes by
        // one tap.
        Tap(screen->GetSettingButton(c.row, Screen::kMiddle));
        const int changed = c.value();
        *Options() = before;
        // Memory must hold the old value again before the reload, or reading the new one back
        // would prove nothing.
        ASSERT_NE(changed, c.value());
        UserDataManager::Initialize();
        EXPECT_EQ(changed, c.value()) << "read back from the save";
    }
    // The screen was never left, so the saves cannot come from the back button.
    EXPECT_EQ(Screen::kMayLeave, screen->GetLeaving()) << "still on the screen";
}

TEST_F(OptionsScreen, TheSameLanguageOnlyClosesThePopup)
{
    // Button 129 stands for language 5, so the click picks the language already in use.
    Options()->languageIndex = 5;
    Open();
    Tap(screen->GetLanguageButton());
    const auto popups = OfType(kPopupLanguage);
    ASSERT_EQ(1u, popups.size());
    ASSERT_TRUE(PopupInspector::ClickButton(popups[0].handle, 129));
    Frames(1);
    EXPECT_TRUE(OfType(kPopupLanguage).empty());
    EXPECT_EQ(5, Options()->languageIndex);
    EXPECT_EQ(-1, screen->GetLanguagePopup());
}

TEST_F(OptionsScreen, ANewLanguageIsSavedAndRestartsTheGame)
{
    const struct {
        int button;
        int language;
    } cases[] = {{52, 0}, {129, 5}, {127, 7}, {131, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Starts from another language, so that the pick is a real change: 7 when the button
        // stands for 0, otherwise 0.
        Options()->languageIndex = c.language == 0 ? 7 : 0;
        // Set to true so that the change of language can be seen to clear it.
        SocialManager::GetInstance()->SetLoginReady(true);
        Open();
        Tap(screen->GetLanguageButton());
        ASSERT_TRUE(PopupInspector::ClickButton(OfType(kPopupLanguage).at(0).handle, c.button));
        Frames(1);
        EXPECT_EQ(c.language, Options()->languageIndex);
        EXPECT_FALSE(SocialManager::GetInstance()->IsLoginReady()) << "the guest start is forgotten";
        // An index that none of the buttons gives, so the expected one can only be read from the
        // save.
        Options()->languageIndex = -1;
        UserDataManager::Initialize();
        EXPECT_EQ(c.language, UserDataManager::GetInstance()->GetOptions()->languageIndex) << "saved";
        screen->Close();
        screen.reset();
        // Removes what this round left open, so that the first language popup of the next round is
        // its own.
        PopupManager::GetInstance()->CloseAll();
    }
}

// The help pages open the help site's pages in a web popup; without a site nothing opens.
TEST_F(OptionsScreen, HelpPagesOpenOnTheConfiguredSiteOnly)
{
    Open();
    Tap(screen->GetHelpButton());
    ASSERT_TRUE(screen->IsHelpOpen());
    // No site is set yet: the page button opens nothing and leaves one line in the log.
    Tap(screen->GetHelpPageButton(0));
    EXPECT_TRUE(OfType(kPopupWebView).empty());
    EXPECT_EQ(1, LogLines("no help site"));

    // Set while the help is already open, which shows that the address is read at the tap and not
    // when the screen opens.
    port::Settings::Set("help_site_url", "https://help.example");
    const char* paths[] = {"/main.asp?gameCode=qzat&amp;menu=faq", "/consult.asp?gameCode=qzat",
                           "/guide.asp?gameCode=qzat", "/policy/terms_of_service.asp", "/policy/privacy_policy.asp"};
    // The paths are in the order of the page buttons, so a new help page needs its entry at the
    // same place.
    for (int page = 0; page < Screen::kHelpPages; ++page) {
        // Closes the page before, so that exactly one web popup is found for this one.
        PopupManager::GetInstance()->CloseAll();
        Tap(screen->GetHelpPageButton(page));
        const auto views = OfType(kPopupWebView);
        ASSERT_EQ(1u, views.size()) << page;
        auto* view = PopupManager::GetInstance()->FindPopupAs<PopupWebView>(views[0].handle, kPopupWebView);
        ASSERT_NE(nullptr, view->GetWebView());
        EXPECT_EQ(std::string("https://help.example") + paths[page], view->GetWebView()->URL_Get());
    }
    PopupManager::GetInstance()->CloseAll();
    Tap(screen->GetHelpCloseButton());
    EXPECT_FALSE(screen->IsHelpOpen());
}

TEST_F(OptionsScreen, BothVersionLinesEndInTheVersion)
{
    // The account box is drawn from the account e-mail and both version texts.
    UserDataManager::GetInstance()->SetEmail("player@example.com");
    Open();
    // The text is three lines: the ID, the current version and the new version. Both versions read
    // v1.0.6, and only the first two lines end in a line break.
    const std::string expected =
        std::string("ID : player@example.com\n") + TextScript::GetInstance()->GetText("current_version") + "v1.0.6\n";
    EXPECT_EQ(expected + TextScript::GetInstance()->GetText("new_version") + "v1.0.6", screen->GetAccountText());
}

} // namespace optionsscreentest
