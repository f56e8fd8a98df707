#include "engine/platform/widgets/VtWebView.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/ServiceInfo.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/text/TextScript.h"
#include "game/lobby/SceneLayer.h"
#include "game/lobby/screens/SceneLobbyLayerCredit.h"
#include "game/lobby/screens/SceneLobbyLayerOption.h"
#include "game/popups/account/PopupAccount.h"
#include "game/popups/account/PopupSignup.h"
#include "game/startup/CutScene.h"
#include "game/startup/GameSceneFactory.h"
#include "game/startup/SceneTitle.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/LobbyTestEnvironment.h"
#include "tests/support/net/SocketPacketReader.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/sprites/CinemaSpriteFixtures.h"
#include "tests/support/sprites/PopupSheet.h"
#include "tests/support/sprites/UiSpriteFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::LobbyTestEnvironment;
using testsupport::PopupInspector;
using testsupport::PopupListing;
using testsupport::SocketPacketReader;
using testsupport::TestRoots;

std::vector<int> g_titleAskedScenes;

void RecordTitleChange(int index, Scene* /*scene*/)
{
    g_titleAskedScenes.push_back(index);
}

// The menu rectangles on the 800 x 480 screen.
VtRect MenuRect(int index)
{
    const VtRect rects[] = {
        VtRect::Make(290, 30, 200, 160), VtRect::Make(580, 150, 200, 40), VtRect::Make(580, 210, 200, 40),
        VtRect::Make(580, 270, 200, 40), VtRect::Make(580, 330, 200, 40), VtRect::Make(640, 390, 60, 60),
        VtRect::Make(720, 390, 60, 60),
    };
    return rects[index];
}

VtPoint CentreOf(const VtRect& rect)
{
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

class TitleScene : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::CinemaSpriteFixtures::Write(env.Bundle()));
        g_titleAskedScenes.clear();
        UserDataManager* user = UserDataManager::GetInstance();
        user->SetDeviceId("uid-1234");
        user->SetPushDeviceToken("token-5678");
        user->SetLoginType(0);
    }
    void TearDown() override
    {
        scene.reset();
        PopupManager::GetInstance()->CloseAll();
    }

    // The title as the game-scene host builds it, with its fly-in over.
    SceneTitle* Build(bool passFlyIn = true)
    {
        scene.reset(static_cast<SceneTitle*>(GameSceneFactory::Build(2)));
        scene->SetChangeSceneCallback(&RecordTitleChange);
        scene->OnEnter();
        if (passFlyIn)
            Run(2.2);
        return scene.get();
    }
    void Run(double seconds)
    {
        for (double elapsed = 0.0; elapsed + 1e-9 < seconds; elapsed += LobbyTestEnvironment::kFrameSeconds)
            env.Frame(*scene);
    }
    void Tap(VtPoint at) { env.Tap(*scene, at); }
    void TapMenu(int index) { Tap(CentreOf(MenuRect(index))); }

    // The newest open popup of the type.
    static std::optional<PopupListing> Newest(int type)
    {
        std::optional<PopupListing> found;
        for (const PopupListing& popup : PopupInspector::List()) {
            if (popup.type == type)
                found = popup;
        }
        return found;
    }
    // The open message box's text, "" when none is open.
    static std::string Message()
    {
        const std::optional<PopupListing> box = Newest(kPopupMessageBox);
        return box ? box->text : "";
    }
    void DismissMessage()
    {
        const std::optional<PopupListing> box = Newest(kPopupMessageBox);
        if (!box)
            return;
        PopupInspector::ClickButton(box->handle, 11);
        Run(0.1);
    }

    // Opens the account form, types and presses log in.
    void LogIn(const std::string& email, const std::string& password)
    {
        TapMenu(1);
        const std::optional<PopupListing> form = Newest(kPopupAccount);
        ASSERT_TRUE(form);
        auto* popup = PopupManager::GetInstance()->FindPopupAs<PopupAccount>(form->handle, kPopupAccount);
        popup->SetFieldTexts(email.c_str(), password.c_str());
        Run(0.3);
        Tap(VtPoint::Make(400, 245));
        Run(0.4);
    }
    // Opens the sign-up form through the account form, fills it and submits it.
    void SignUp(const char* email, const char* password, const char* confirmation, const char* nickname)
    {
        TapMenu(1);
        Run(0.3);
        Tap(VtPoint::Make(400, 380));
        Run(0.4);
        const std::optional<PopupListing> form = Newest(kPopupSignup);
        ASSERT_TRUE(form);
        auto* popup = PopupManager::GetInstance()->FindPopupAs<PopupSignup>(form->handle, kPopupSignup);
        const char* texts[] = {email, password, confirmation, nickname};
        for (int i = 0; i < 4; ++i)
            popup->SetFieldText(i, texts[i]);
        Run(0.3);
        Tap(VtPoint::Make(400, 340));
        Run(0.4);
    }
    std::string PrivateData() const
    {
        std::string bytes;
        TestRoots::ReadFile(env.SaveFolder() + "/rx_private_data.dat", &bytes);
        return bytes;
    }
    bool Shows(double x, double y, int startSymbol)
    {
        env.Draw(*scene);
        const testsupport::BoxColor colour = testsupport::UiSpriteFixtures::StartColor(startSymbol);
        return testsupport::InkRow::Near(env.PixelAt(x, y), testsupport::Rgba{colour.r, colour.g, colour.b, 255}, 3);
    }

    LobbyTestEnvironment env;
    std::unique_ptr<SceneTitle> scene;
};

// Touches are ignored until the last button has flown in and settled; a touch on the
// border of a rectangle hits it.
TEST_F(TitleScene, MenuWaitsForTheFlyInAndHitsOnBorders)
{
    Build(false);
    Run(1.0);
    TapMenu(2);
    Run(0.6);
    TapMenu(2);
    EXPECT_EQ("", Message());
    Run(0.4);
    TapMenu(2);
    EXPECT_EQ(Text("notiece_empty"), Message());
    DismissMessage();
    const VtRect account = MenuRect(1);
    Tap(VtPoint::Make(account.x + account.width, account.y + account.height));
    EXPECT_TRUE(Newest(kPopupAccount));
}

// Play needs an account e-mail; then the menu flies out and the title goes to the opening
// for a player with nothing of world 0 cleared, else to the lobby.
TEST_F(TitleScene, PlayLeavesForTheOpeningOrTheLobby)
{
    UserDataManager* user = UserDataManager::GetInstance();
    Build();
    TapMenu(0);
    EXPECT_EQ(Text("title_menu_play_error"), Message());
    DismissMessage();
    Run(2.0);
    EXPECT_TRUE(g_titleAskedScenes.empty());

    user->SetEmail("player@example.com");
    CutScene::RequestedScene = CutScene::kEnding;
    const struct {
        bool cleared;
        std::vector<int> asked;
    } cases[] = {{false, {0}}, {true, {4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cleared);
        if (c.cleared)
            user->SetWorldClearBit(0, 0);
        Build();
        g_titleAskedScenes.clear();
        TapMenu(0);
        Run(1.5);
        EXPECT_TRUE(g_titleAskedScenes.empty());
        Run(0.6);
        EXPECT_EQ(c.asked, g_titleAskedScenes);
        if (!c.cleared) {
            EXPECT_EQ(CutScene::kOpening, CutScene::RequestedScene);
        }
    }
}

// The notice page opens in a web view with its close rectangle; the last notice index is
// stored (and saved) only when it differs, and the badge goes once the page was opened.
TEST_F(TitleScene, NoticeOpensThePageAndClearsTheBadge)
{
    UserDataManager* user = UserDataManager::GetInstance();
    ServiceInfo* service = user->GetServiceInfo();
    service->noticeUrl = "http://127.0.0.1:9/notice";
    service->noticeIndex = 5;
    user->SetLastNoticeIndex(5);
    Build();
    const std::string before = PrivateData();
    // The badge stands 190 left of the notice button.
    EXPECT_FALSE(Shows(780 - 190, 230, 7));
    TapMenu(2);
    ASSERT_TRUE(scene->IsNoticeShown());
    ASSERT_NE(nullptr, scene->GetNoticeWebView());
    EXPECT_EQ(service->noticeUrl, scene->GetNoticeWebView()->URL_Get());
    EXPECT_EQ(before, PrivateData());
    const VtRect close = scene->GetNoticeCloseRect();
    EXPECT_DOUBLE_EQ(400 + testsupport::PopupSheet::kNoticeWidth / 2 - 45, close.x);
    Tap(VtPoint::Make(close.x - 1, close.y));
    EXPECT_TRUE(scene->IsNoticeShown());
    Tap(VtPoint::Make(close.x + close.width, close.y + close.height));
    EXPECT_FALSE(scene->IsNoticeShown());
    EXPECT_EQ(nullptr, scene->GetNoticeWebView());

    service->noticeIndex = 6;
    EXPECT_TRUE(Shows(780 - 190, 230, 7));
    TapMenu(2);
    EXPECT_EQ(6, user->GetLastNoticeIndex());
    EXPECT_NE(before, PrivateData());
    Tap(VtPoint::Make(close.x + 1, close.y + 1));
    EXPECT_FALSE(Shows(780 - 190, 230, 7));
}

// Options and credits stack their screens over the title, which then takes no touch of its
// own; the credits leave for the options screen. When the last screen leaves with the
// language changed, the title's sets are read again (here the title sheet is gone from the bundle, so the background is
// no longer drawn); with the language unchanged the loaded sets stay.
TEST_F(TitleScene, OptionsAndCreditsStackScreens)
{
    for (bool languageChanged : {false, true}) {
        SCOPED_TRACE(languageChanged);
        Build();
        ASSERT_TRUE(Shows(10, 470, 0));
        for (int button : {3, 4}) {
            TapMenu(button);
            ASSERT_EQ(1u, scene->GetStackedLayers().size());
            SceneLayer* layer = scene->GetStackedLayers().back();
            EXPECT_EQ(button == 3, dynamic_cast<SceneLobbyLayerOption*>(layer) != nullptr);
            EXPECT_EQ(button == 4, dynamic_cast<SceneLobbyLayerCredit*>(layer) != nullptr);
            TapMenu(1);
            EXPECT_FALSE(Newest(kPopupAccount));
            if (button == 4 && languageChanged) {
                UserDataManager::GetInstance()->GetOptions()->languageIndex += 1;
                std::remove((env.Bundle() + "/title.vt").c_str());
            }
            Tap(VtPoint::Make(35, 35));
            // The credits close with a 0.65 s fade and hand over to the options screen.
            Run(1.5);
            if (button == 4) {
                ASSERT_EQ(1u, scene->GetStackedLayers().size());
                EXPECT_NE(nullptr, dynamic_cast<SceneLobbyLayerOption*>(scene->GetStackedLayers().back()));
                Tap(VtPoint::Make(35, 35));
                Run(0.1);
            }
            EXPECT_TRUE(scene->GetStackedLayers().empty());
        }
        EXPECT_EQ(!languageChanged, Shows(10, 470, 0));
    }
}

// Open popups draw from the popup sheet, so a language change that reads the sheet again
// closes them first; without a change they stay.
TEST_F(TitleScene, ALanguageChangeClosesTheOpenPopupsBeforeTheSheetsAreReadAgain)
{
    for (bool languageChanged : {false, true}) {
        SCOPED_TRACE(languageChanged);
        Build();
        TapMenu(3);
        ASSERT_EQ(1u, scene->GetStackedLayers().size());
        const PopupHandle box = PopupManager::GetInstance()->OpenPopup(kPopupMessageBox, 0, "still open?");
        ASSERT_NE(-1, box);
        if (languageChanged)
            UserDataManager::GetInstance()->GetOptions()->languageIndex += 1;
        scene->GetStackedLayers().back()->SetAlive(false);
        Run(0.1);
        ASSERT_TRUE(scene->GetStackedLayers().empty());
        EXPECT_EQ(!languageChanged, PopupManager::GetInstance()->FindPopup(box) != nullptr);
        PopupManager::GetInstance()->CloseAll();
    }
}

// The log-in form: a missing text, then the password, then the e-mail; the first failing
// check wins and closes the form. The typed texts come back in the next form.
TEST_F(TitleScene, LogInFormIsValidatedPasswordFirst)
{
    const struct {
        const char* email;
        const char* password;
        const char* error;
    } cases[] = {
        {"", "abcd12", "login_error_1"},    {"a@b.cc", "", "login_error_1"},         {"bad!", "ab", "login_error_2"},
        {"a@b.cc", "abc", "login_error_2"}, {"bad!mail", "abcd12", "login_error_3"},
    };
    Build();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.email) + " / " + c.password);
        LogIn(c.email, c.password);
        EXPECT_EQ(Text(c.error), Message());
        EXPECT_FALSE(Newest(kPopupAccount));
        EXPECT_FALSE(Newest(kPopupNetworkIndicator));
        DismissMessage();
    }
    TapMenu(1);
    const std::optional<PopupListing> form = Newest(kPopupAccount);
    ASSERT_TRUE(form);
    auto* popup = PopupManager::GetInstance()->FindPopupAs<PopupAccount>(form->handle, kPopupAccount);
    EXPECT_EQ("bad!mail", popup->GetFirstFieldText());
    EXPECT_EQ("abcd12", popup->GetSecondFieldText());
}

// The sign-up form: a missing text, then differing passwords whatever the e-mail, then the
// e-mail, then the password.
TEST_F(TitleScene, SignUpFormIsValidatedInOrder)
{
    const struct {
        const char* email;
        const char* password;
        const char* confirmation;
        const char* nickname;
        const char* error;
    } cases[] = {
        {"a@b.cc", "abcd12", "abcd12", "", "login_error_5"},
        {"bad!", "abcd12", "abcd13", "nick", "login_error_4"},
        {"bad!", "ab", "ab", "nick", "login_error_3"},
        {"a@b.cc", "abc", "abc", "nick", "login_error_2"},
    };
    Build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        SignUp(c.email, c.password, c.confirmation, c.nickname);
        EXPECT_EQ(Text(c.error), Message());
        EXPECT_FALSE(Newest(kPopupSignup));
        EXPECT_FALSE(Newest(kPopupNetworkIndicator));
        DismissMessage();
    }
}

// The three account packets, byte for byte; the stored password field is never filled, so
// the guest's old password goes out empty.
TEST_F(TitleScene, AccountPacketsAreLaidOutByteForByte)
{
    UserDataManager* user = UserDataManager::GetInstance();
    user->SetUserSeq(77);
    Build();
    SocketPacketReader packet;

    LogIn("a@b.cc", "abcd12");
    ASSERT_TRUE(packet.TakeBuiltPacket());
    EXPECT_EQ(0x4000001Fu, packet.Command());
    EXPECT_EQ(SocketPacketReader::Padded("a@b.cc", 64), packet.Field(64));
    EXPECT_EQ(SocketPacketReader::Padded("abcd12", 16), packet.Field(16));
    EXPECT_EQ(SocketPacketReader::Padded("uid-1234", 64), packet.Field(64));
    EXPECT_EQ(30, packet.Byte());
    EXPECT_EQ(70, packet.Byte());
    EXPECT_EQ(SocketPacketReader::Padded("v1.0.6", 16), packet.Field(16));
    EXPECT_EQ(SocketPacketReader::Padded("n1.0.1", 16), packet.Field(16));
    EXPECT_EQ(SocketPacketReader::Padded("", 32), packet.Field(32));
    EXPECT_EQ(SocketPacketReader::Padded("token-5678", 500), packet.Field(500));
    EXPECT_TRUE(packet.AtEnd());
    EXPECT_TRUE(Newest(kPopupNetworkIndicator));

    Build();
    SignUp("new@b.cc", "pass99", "pass99", "Nick");
    ASSERT_TRUE(packet.TakeBuiltPacket());
    EXPECT_EQ(0x40000020u, packet.Command());
    EXPECT_EQ(SocketPacketReader::Padded("new@b.cc", 64), packet.Field(64));
    EXPECT_EQ(SocketPacketReader::Padded("pass99", 16), packet.Field(16));
    EXPECT_EQ(SocketPacketReader::Padded("uid-1234", 64), packet.Field(64));
    EXPECT_EQ(SocketPacketReader::Padded("Nick", 42), packet.Field(42));
    EXPECT_EQ(30, packet.Byte());
    EXPECT_EQ(70, packet.Byte());
    EXPECT_EQ(SocketPacketReader::Padded("v1.0.6", 16), packet.Field(16));
    EXPECT_EQ(SocketPacketReader::Padded("n1.0.1", 16), packet.Field(16));
    EXPECT_EQ(SocketPacketReader::Padded("", 32), packet.Field(32));
    EXPECT_EQ(SocketPacketReader::Padded("token-5678", 500), packet.Field(500));
    EXPECT_EQ(77, packet.Int());
    EXPECT_TRUE(packet.AtEnd());

    user->SetLoginType(1);
    user->SetEmail("guest@b.cc");
    Build();
    SignUp("new@b.cc", "pass99", "pass99", "Nick");
    ASSERT_TRUE(packet.TakeBuiltPacket());
    EXPECT_EQ(0x4000003Cu, packet.Command());
    EXPECT_EQ(SocketPacketReader::Padded("uid-1234", 64), packet.Field(64));
    EXPECT_EQ(SocketPacketReader::Padded("guest@b.cc", 64), packet.Field(64));
    EXPECT_EQ(SocketPacketReader::Padded("", 16), packet.Field(16));
    EXPECT_EQ(SocketPacketReader::Padded("new@b.cc", 64), packet.Field(64));
    EXPECT_EQ(SocketPacketReader::Padded("pass99", 16), packet.Field(16));
    EXPECT_EQ(SocketPacketReader::Padded("Nick", 42), packet.Field(42));
    EXPECT_TRUE(packet.AtEnd());
}

// No reply ever comes over the unconnected socket: 15 s after the form was sent the wait
// indicator gives way to the connection-error message.
TEST_F(TitleScene, UnansweredFormTimesOut)
{
    Build();
    LogIn("a@b.cc", "abcd12");
    ASSERT_TRUE(Newest(kPopupNetworkIndicator));
    Run(14.4);
    EXPECT_TRUE(Newest(kPopupNetworkIndicator));
    EXPECT_EQ("", Message());
    Run(0.6);
    EXPECT_FALSE(Newest(kPopupNetworkIndicator));
    EXPECT_EQ(Text("server_conn_err_sceneresult"), Message());
    ASSERT_TRUE(Newest(kPopupMessageBox));
    EXPECT_EQ(std::vector<int>{11}, Newest(kPopupMessageBox)->ButtonIds());
}

// A log-in reply with result 1 replaces the local account with the server's e-mail,
// nickname, UID and account kind; no password reaches the saved profile, and the message's
// OK returns to the start-up scene.
TEST_F(TitleScene, LogInReplyStoresTheAccountWithoutPassword)
{
    Build();
    LogIn("a@b.cc", "Typed777");
    ASSERT_TRUE(scene->HandleReply(
        31, SocketPacketReader::LoginReply(1, "welcome", "Nick", "uid-9999", "server@b.cc", "Server88", 2)));
    UserDataManager* user = UserDataManager::GetInstance();
    EXPECT_STREQ("server@b.cc", user->GetEmail());
    EXPECT_STREQ("Nick", user->GetNickname());
    EXPECT_STREQ("uid-9999", user->GetDeviceId());
    EXPECT_EQ(2, user->GetLoginType());
    EXPECT_FALSE(Newest(kPopupNetworkIndicator));
    const std::string saved = PrivateData();
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(std::string::npos, saved.find("Typed777"));
    EXPECT_EQ(std::string::npos, saved.find("Server88"));
    EXPECT_NE(std::string::npos, saved.find("server@b.cc"));
    EXPECT_EQ(Text("login_join_complete"), Message());
    Run(0.1);
    DismissMessage();
    EXPECT_EQ(std::vector<int>{1}, g_titleAskedScenes);
}

// Refusals show the server's message or the guest sign-up's own texts and change nothing;
// a reply cut short is logged once and changes nothing; a reply number without a handler
// is refused.
TEST_F(TitleScene, RefusedAndBrokenRepliesChangeNothing)
{
    UserDataManager* user = UserDataManager::GetInstance();
    user->SetEmail("keep@b.cc");
    Build();
    VtSocketPacket cut = SocketPacketReader::LoginReply(1, "", "Nick", "uid-9999", "server@b.cc", "", 0);
    cut.data.resize(cut.data.size() - 1);
    const struct {
        int number;
        VtSocketPacket packet;
        std::string message;
    } cases[] = {
        {31, SocketPacketReader::LoginReply(0, "wrong password", "", "", "", "", 0), "wrong password"},
        {32, SocketPacketReader::NewAccountReply(0, "name taken", "", "", "", ""), "name taken"},
        {60, SocketPacketReader::GuestSignupReply(3, "", "", ""), Text("signup_error_3")},
        {60, SocketPacketReader::GuestSignupReply(9, "", "", ""), "Error!!"},
        {65, SocketPacketReader::FacebookLoginReply(0, "no account", 0, "", "", false), "no account"},
        {31, cut, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_TRUE(scene->HandleReply(c.number, c.packet));
        EXPECT_EQ(c.message, Message());
        EXPECT_STREQ("keep@b.cc", user->GetEmail());
        DismissMessage();
    }
    EXPECT_EQ(1u, env.Log().Count("SceneTitle : log-in reply cut short"));
    EXPECT_FALSE(scene->HandleReply(30, cut));
    EXPECT_FALSE(scene->HandleReply(70, cut));
}

// A guest's sign-up reply stores the new e-mail account and shows both names with the
// success text, unformatted by the text table.
TEST_F(TitleScene, GuestSignupReplyTurnsTheGuestIntoAnEmailAccount)
{
    UserDataManager* user = UserDataManager::GetInstance();
    user->SetLoginType(1);
    Build();
    ASSERT_TRUE(scene->HandleReply(60, SocketPacketReader::GuestSignupReply(0, "new@b.cc", "pw", "Nick")));
    EXPECT_STREQ("new@b.cc", user->GetEmail());
    EXPECT_STREQ("Nick", user->GetNickname());
    EXPECT_EQ(0, user->GetLoginType());
    EXPECT_EQ(std::string("[ new@b.cc ]-[ Nick ]\n") + Text("login_create_success"), Message());
}

} // namespace
