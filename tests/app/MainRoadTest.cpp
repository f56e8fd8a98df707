// The whole program against the local world, as a user on a fresh machine plays it: the
// language, the guest sign-in, the lobby, the stage selection, a battle fought with
// summons and its result; then a second launch on the same home that downloads nothing;
// and, from the lobby, screens that show what the world answers, and the lobby's notice
// showing the world's pages. Each road closes the notice the lobby opens, as a person does.
// The road runs at one and at two pixels per point: the picture and the touches must not
// depend on the scale. It also runs at a window's pace on a busy machine (frames of one to
// several refreshes, dropped refreshes, stalls, the real clock moving with them): the
// battle must still reach its result. And once in a real window on a private X display,
// played with the mouse and read back from the display.

#include "engine/graphics/StringUnit.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/battle/result/SceneResult.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/lobby/SceneLobby.h"
#include "game/lobby/menu/MainMenu.h"
#include "game/lobby/pets/SceneLobbyLayerPetCollection.h"
#include "game/social/hub/PopupSocial.h"
#include "game/stageselect/DeckPanel.h"
#include "game/stageselect/SceneStageSelect.h"
#include "game/stageselect/StageInformation.h"
#include "game/startup/SceneUpdate.h"
#include "port/graphics/PngReader.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebView.h"
#include "sdk/notices/CVPopupView.h"
#include "tests/support/app/MainRoadApp.h"
#include "tests/support/app/SceneIndex.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/testbeds/StageMapTestBed.h"
#include "tests/support/net/PatchArchives.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/tables/SampleGameData.h"
#include "tools/local_world/PostBoxScripts.h"
#include "tools/local_world/PublisherPages.h"
#include "tools/local_world/WorldStore.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::MainRoadApp;

constexpr int kPetLayer = 23;
constexpr int kSocialHubParam = 24;
constexpr int kCurrentLanguageButton = 52;
constexpr int kGuestButton = 1;
constexpr int kStartupFrames = 3000;
constexpr int kSceneFrames = 600;
// Waits are counted in display refreshes: a window's frame takes several.
constexpr int kSettleRefreshes = 40;
// The start screen keeps its patch downloads for 2.5 s after the buttons show.
constexpr int kPatchHoldRefreshes = 160;
constexpr int kBattleRefreshes = 60 * 240;
constexpr int kSummonEveryRefreshes = 30;
constexpr double kSecondLaunchSeconds = 90;
// The home screen's adventure entry: the screen's centre plus (107, -201) and half its picture.
constexpr double kAdventureX = 400 + 107;
constexpr double kAdventureY = 240 - 201;
constexpr int kStage = 1;
constexpr float kDoubleSpeed = 2.0f;

SceneUpdate* StartScreen()
{
    return dynamic_cast<SceneUpdate*>(RXProjectSceneMain::GetInstance()->GetGameScene());
}

SceneLobby* Lobby()
{
    return dynamic_cast<SceneLobby*>(RXProjectSceneMain::GetInstance()->GetGameScene());
}

SceneLobbyLayerPetCollection* PetScreen()
{
    SceneLobby* lobby = Lobby();
    return lobby ? dynamic_cast<SceneLobbyLayerPetCollection*>(lobby->GetLayer()) : nullptr;
}

SceneStageSelect* StageSelection()
{
    return dynamic_cast<SceneStageSelect*>(RXProjectSceneMain::GetInstance()->GetGameScene());
}

SceneGame* Battle()
{
    return dynamic_cast<SceneGame*>(RXProjectSceneMain::GetInstance()->GetGameScene());
}

SceneResult* Result()
{
    return dynamic_cast<SceneResult*>(RXProjectSceneMain::GetInstance()->GetGameScene());
}

bool LogInButtonsShown()
{
    const SceneUpdate* start = StartScreen();
    return start && start->GetStep() == SceneUpdate::kStepLogin && start->AreLoginButtonsShown();
}

bool ReadPicture(const MainRoadApp& road, const std::string& name, port::DecodedImage* picture)
{
    std::string bytes;
    return testsupport::TestRoots::ReadFile(road.ScreenshotPath(name), &bytes) &&
           port::PngReader::Decode(bytes.data(), bytes.size(), picture);
}

// The picture written under that name has more than one colour.
void ExpectDrawn(const MainRoadApp& road, const std::string& name)
{
    port::DecodedImage picture;
    ASSERT_TRUE(ReadPicture(road, name, &picture)) << name;
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < picture.rgba.size() && colours.size() < 2; i += 4)
        colours.insert(static_cast<uint32_t>(picture.rgba[i]) << 16 | picture.rgba[i + 1] << 8 | picture.rgba[i + 2]);
    EXPECT_GT(colours.size(), 1u) << name;
}

void TakeScreenshot(MainRoadApp& road, const std::string& name)
{
    ASSERT_TRUE(road.Screenshot(name)) << name;
    ExpectDrawn(road, name);
}

// The sample text table's text for the key.
std::string TableText(const std::string& key)
{
    for (const auto& [tableKey, text] : testsupport::SampleGameData::StartupTexts())
        if (tableKey == key)
            return text;
    return "(no text for " + key + ")";
}

void ExpectNoRawKey(const std::string& shown, const char* where)
{
    EXPECT_EQ(std::string::npos, shown.find("error text!!!")) << where << ": " << shown;
}

std::string NewestPopupText(int type)
{
    const std::optional<testsupport::PopupListing> popup =
        testsupport::PopupInspector::Find(MainRoadApp::NewestPopup(type));
    return popup ? popup->text : std::string();
}

// Waits for a popup of that type and lets it open.
void WaitForPopup(MainRoadApp& road, int type)
{
    ASSERT_TRUE(road.RunUntil([type] { return MainRoadApp::NewestPopup(type) != -1; }, kStartupFrames))
        << "popup type " << type;
    road.Refreshes(kSettleRefreshes);
}

// Waits for a popup of that type, lets it open and taps one of its buttons.
void AnswerPopup(MainRoadApp& road, int type, int button)
{
    ASSERT_NO_FATAL_FAILURE(WaitForPopup(road, type));
    ASSERT_TRUE(road.TapPopupButton(MainRoadApp::NewestPopup(type), button)) << "popup type " << type;
}

// The start screen's footer and the guest prompt show the table's texts.
void ExpectStartScreenTexts()
{
    const StringUnit* footer = StartScreen()->GetFooterText();
    ASSERT_NE(nullptr, footer) << "the footer";
    ExpectNoRawKey(footer->GetText(), "the footer");
    EXPECT_EQ(TableText("guestplay"), NewestPopupText(kPopupMessageBox)) << "the guest prompt";
}

// From the start screen's guest button, through its prompt, into the lobby.
void SignInAsGuest(MainRoadApp& road)
{
    ASSERT_TRUE(road.RunUntil(LogInButtonsShown, kStartupFrames)) << "the log-in buttons";
    road.Refreshes(kPatchHoldRefreshes);
    road.TapCentre(StartScreen()->GetLoginButtonRect(kGuestButton));
    ASSERT_NO_FATAL_FAILURE(WaitForPopup(road, kPopupMessageBox));
    ASSERT_NO_FATAL_FAILURE(ExpectStartScreenTexts());
    ASSERT_TRUE(road.TapPopupButton(MainRoadApp::NewestPopup(kPopupMessageBox), SceneUpdate::kOkButton));
    ASSERT_TRUE(road.RunUntil([] { return MainRoadApp::SceneIndex() == kLobbyScene; }, kStartupFrames)) << "the lobby";
    road.Refreshes(kSettleRefreshes);
}

// The SDK's event popup that the lobby opens, over the game; null when none is shown.
CVPopupView* LobbyNotice()
{
    const std::shared_ptr<port::ui::ViewController> root = port::ui::Window::RootViewController();
    if (!root || !root->IsViewLoaded())
        return nullptr;
    for (const std::shared_ptr<port::ui::View>& view : root->RootView()->Subviews())
        if (auto* notice = dynamic_cast<CVPopupView*>(view.get()))
            return notice;
    return nullptr;
}

bool LobbyNoticeCanClose()
{
    const CVPopupView* notice = LobbyNotice();
    return notice && notice->btnClose_() && !notice->btnClose_()->IsHidden();
}

// Waits for the lobby's notice and closes it with its close button.
void CloseTheLobbyNotice(MainRoadApp& road)
{
    ASSERT_TRUE(road.RunUntil(LobbyNoticeCanClose, kSceneFrames)) << "the lobby's notice with its close button";
    const port::ui::Rect close = LobbyNotice()->btnClose_()->FrameInWindow();
    road.TapOverlay(close.x + close.width / 2, close.y + close.height / 2);
    ASSERT_TRUE(road.RunUntil([] { return LobbyNotice() == nullptr; }, kSceneFrames)) << "the notice closed";
}

void EnterTheLobby(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(SignInAsGuest(road));
    ASSERT_NO_FATAL_FAILURE(CloseTheLobbyNotice(road));
}

void OpenTheStageSelection(MainRoadApp& road)
{
    road.Tap(kAdventureX + testsupport::LobbySpriteFixtures::SymbolWidth(0) / 2.0,
             kAdventureY + testsupport::LobbySpriteFixtures::SymbolHeight(0) / 2.0);
    ASSERT_TRUE(road.RunUntil([] { return StageSelection() != nullptr; }, kSceneFrames)) << "the stage selection";
    road.Refreshes(kSettleRefreshes);
}

void StartTheStage(MainRoadApp& road)
{
    const VtPoint marker = testsupport::StageMapTestBed::GridPoint(kStage);
    road.Tap(marker.x + 50, marker.y + 40);
    ASSERT_TRUE(road.RunUntil([] { return StageSelection()->GetMode() == SceneStageSelect::StageInfo; }, kSceneFrames))
        << "the stage's information";
    road.Refreshes(kSettleRefreshes);
    road.TapCentre(
        StageSelection()->GetStageInformation()->GetMenu()->GetButton(MainMenu::kStageInfoButton)->GetRect());
    ASSERT_TRUE(road.RunUntil([] { return StageSelection()->GetMode() == SceneStageSelect::Deck; }, kSceneFrames))
        << "the deck";
    road.Refreshes(kSettleRefreshes);
    road.TapCentre(StageSelection()->GetDeckPanel()->GetMenu()->GetButton(MainMenu::kStartButton)->GetRect());
    ASSERT_TRUE(road.RunUntil([] { return Battle() && Battle()->GetState() == SceneGame::kPlaying; }, kSceneFrames))
        << "the battle";
}

// Summons whenever an army slot is ready, until the battle hands over to its result.
void FightWithSummons(MainRoadApp& road)
{
    bool pictured = false;
    int refreshes = 0;
    for (; refreshes < kBattleRefreshes && Battle(); refreshes += kSummonEveryRefreshes) {
        VtPoint slot;
        if (Battle()->GetState() == SceneGame::kPlaying && Battle()->GetHud()->GetFirstArmySlot(&slot))
            road.Tap(slot.x, slot.y);
        road.Refreshes(kSummonEveryRefreshes);
        if (!pictured && Battle() && Battle()->GetSummonCount() >= 2) {
            TakeScreenshot(road, "04-battle.png");
            pictured = true;
        }
    }
    ASSERT_LT(refreshes, kBattleRefreshes) << "the battle did not end";
    ASSERT_TRUE(road.RunUntil([] { return Result() && Result()->GetPresentState() == SceneResult::kInteractive; },
                              kSceneFrames))
        << "the result screen";
    road.Refreshes(kSettleRefreshes);
}

void ExpectLogged(const std::vector<std::string>& log, const std::string& line, size_t times)
{
    EXPECT_EQ(times, static_cast<size_t>(std::count(log.begin(), log.end(), line))) << line;
}

constexpr int kOnlyAccount = 1;

// The world's record of the only account's stage.
std::optional<localworld::StageRecord> StoredStage(const MainRoadApp& road, int world, int stage)
{
    localworld::WorldStore store;
    std::string error;
    EXPECT_TRUE(store.Open(road.WorldDataFolder() + "/world.sqlite", &error)) << error;
    std::optional<localworld::StageRecord> record;
    store.InTransaction([&] { record = store.FindStage(kOnlyAccount, world, stage); });
    return record;
}

std::optional<localworld::AccountRecord> StoredAccount(const MainRoadApp& road)
{
    localworld::WorldStore store;
    std::string error;
    EXPECT_TRUE(store.Open(road.WorldDataFolder() + "/world.sqlite", &error)) << error;
    std::optional<localworld::AccountRecord> account;
    store.InTransaction([&] { account = store.FindAccount(kOnlyAccount); });
    return account;
}

// The guest id recovers the account: no log line may hold it.
void ExpectGuestIdNeverLogged(const std::vector<std::string>& lines, const std::string& guestId)
{
    ASSERT_FALSE(guestId.empty());
    for (const std::string& line : lines)
        EXPECT_EQ(std::string::npos, line.find(guestId)) << line;
}

bool IsArchiveDownload(const std::string& line)
{
    return line.rfind("GET /patch/", 0) == 0;
}

// The second launch: the language is kept, so start-up goes straight to the log-in buttons.
void LaunchAgain(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheLobby(road));
    EXPECT_EQ((std::vector<int>{kStartupScene, kLobbyScene}), road.ShownScenes());
}

struct RoadRun {
    const char* name;
    double scale;
    testsupport::LaunchedApp::Pace pace;
};

class MainRoad : public ::testing::TestWithParam<RoadRun> {};

TEST_P(MainRoad, AFreshHomePlaysFromStartUpToABattleResultAndASecondLaunchDownloadsNothing)
{
    testsupport::LogCapture programLog;
    MainRoadApp road(GEN_SAMPLE_BUNDLE_PATH, LaunchAgain, GetParam().scale, GetParam().pace);
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;

    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, kCurrentLanguageButton));
    ASSERT_TRUE(road.RunUntil(LogInButtonsShown, kStartupFrames)) << "the log-in buttons";
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "01-start.png"));
    ASSERT_NO_FATAL_FAILURE(EnterTheLobby(road));
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "02-lobby.png"));
    ASSERT_NO_FATAL_FAILURE(OpenTheStageSelection(road));
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "03-stage-select.png"));
    ASSERT_NO_FATAL_FAILURE(StartTheStage(road));
    ASSERT_NO_FATAL_FAILURE(FightWithSummons(road));
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "05-result.png"));

    EXPECT_EQ((std::vector<int>{kStartupScene, kLobbyScene, kStageSelectScene, kBattleScene, kResultScene}),
              road.ShownScenes());
    const std::vector<std::string> log = road.WorldLog();
    for (const char* line :
         {"GET /qzat/ios/v106/connection.txt 200", "GET /qzat/patch/client_notices.txt 200",
          "POST /gs/patch_information_real.php 200", "POST /gs/login_kakao.php 200", "POST /gs/player_data_req.php 200",
          "POST /gs/use_soul_for_game.php 200", "POST /gs/game_result_info.php 200"})
        ExpectLogged(log, line, 1);
    for (int n = 1; n <= testsupport::PatchArchives::kTableArchives; ++n)
        ExpectLogged(log, "GET /patch/table_" + std::to_string(n) + ".zip 200", 1);

    ASSERT_EQ(1, UserDataManager::GetInstance()->GetBattle()->resultCode) << "the summons won the battle";
    const std::optional<localworld::StageRecord> record = StoredStage(road, 0, kStage);
    ASSERT_TRUE(record.has_value()) << "the stage's record";
    EXPECT_EQ(1, record->clearCount);
    EXPECT_GE(record->stars, 1);
    const std::optional<localworld::AccountRecord> account = StoredAccount(road);
    ASSERT_TRUE(account.has_value()) << "the guest's account";
    EXPECT_EQ(TableText("Guest_name"), account->nickname);
    ExpectGuestIdNeverLogged(programLog.Lines(), account->email);
    ExpectGuestIdNeverLogged(log, account->email);

    const size_t firstLaunchLines = log.size();
    EXPECT_TRUE(road.RunSecondLaunch(kSecondLaunchSeconds));
    const std::vector<std::string> again = road.WorldLog();
    ASSERT_GT(again.size(), firstLaunchLines);
    EXPECT_EQ(again.end(),
              std::find_if(again.begin() + static_cast<long>(firstLaunchLines), again.end(), IsArchiveDownload))
        << "the second launch downloaded an archive";
    ExpectLogged(again, "POST /gs/login_kakao.php 200", 2);
    ExpectLogged(again, "POST /gs/player_data_req.php 200", 2);
}

// The post box of the world's only account: its number of posts.
int64_t StoredPostCount(const MainRoadApp& road)
{
    localworld::WorldStore store;
    std::string error;
    EXPECT_TRUE(store.Open(road.WorldDataFolder() + "/world.sqlite", &error)) << error;
    int64_t count = -1;
    store.InTransaction([&] { count = static_cast<int64_t>(store.Posts(kOnlyAccount).size()); });
    return count;
}

void PutSoulPresent(const MainRoadApp& road)
{
    localworld::WorldStore store;
    std::string error;
    ASSERT_TRUE(store.Open(road.WorldDataFolder() + "/world.sqlite", &error)) << error;
    store.InTransaction([&] { store.AddPost(kOnlyAccount, {0, 0, localworld::PostBoxScripts::kSoulPresent, ""}); });
}

void ShowThePetCollection(MainRoadApp& road)
{
    Lobby()->ChangeLayer(kPetLayer);
    ASSERT_TRUE(road.RunUntil([] { return PetScreen() && PetScreen()->IsReplyReceived(); }, kSceneFrames))
        << "the pet collection's reply";
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "06-pets.png"));
    EXPECT_EQ(1, PetScreen()->GetTotalCount()) << "the world offers the sample tables' pet";
    EXPECT_EQ(0, PetScreen()->GetOwnedCount());
}

// The post box lists the present waiting in the world, and receiving every post empties
// the world's post box.
void ReceiveThePosts(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(PutSoulPresent(road));
    PopupManager* popups = PopupManager::GetInstance();
    const int handle = popups->OpenPopup(kPopupSocial, kSocialHubParam, "");
    PopupSocial* hub = popups->FindPopupAs<PopupSocial>(handle, kPopupSocial);
    ASSERT_NE(nullptr, hub);
    hub->SetMode(PopupSocial::kPosts);
    ASSERT_TRUE(road.RunUntil([hub] { return hub->IsPostListLoaded() && hub->GetRows().size() == 2; }, kSceneFrames))
        << "the receive-all row and the present";
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "07-posts.png"));
    hub->RaiseAction(PopupSocial::kReceiveAllPosts, nullptr);
    ASSERT_TRUE(road.RunUntil(
        [&road] {
            const std::vector<std::string> log = road.WorldLog();
            return std::find(log.begin(), log.end(), "POST /gs/social_soul_post_recv.php 200") != log.end();
        },
        kSceneFrames))
        << "the receive request";
    road.Refreshes(kSettleRefreshes);
    EXPECT_EQ(0, StoredPostCount(road));
}

// The daily missions' popup from the social hub takes the board of the world's day. (Which
// missions its slots show depends on the mission table the process read when it began.)
void ShowTheDailyMissions(MainRoadApp& road)
{
    PopupManager* popups = PopupManager::GetInstance();
    const int handle = popups->OpenPopup(kPopupSocial, kSocialHubParam, "");
    PopupSocial* hub = popups->FindPopupAs<PopupSocial>(handle, kPopupSocial);
    ASSERT_NE(nullptr, hub);
    hub->SetMode(PopupSocial::kDailyMissions);
    OnedayMissionProcess* missions = OnedayMissionProcess::GetInstance();
    ASSERT_TRUE(road.RunUntil([missions] { return missions->IsInitialized(); }, kSceneFrames)) << "the board";
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "08-daily-missions.png"));
    EXPECT_GT(missions->GetDayNumber(), 0) << "the world's day";
}

// From the lobby, screens show what the world answers, and none of the game's requests on
// the way is refused or unknown to the world.
TEST(MainRoadLobby, ScreensShowWhatTheWorldAnswers)
{
    MainRoadApp road(GEN_SAMPLE_BUNDLE_PATH, [](MainRoadApp&) {});
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, kCurrentLanguageButton));
    ASSERT_NO_FATAL_FAILURE(EnterTheLobby(road));
    ASSERT_NO_FATAL_FAILURE(ShowThePetCollection(road));
    ASSERT_NO_FATAL_FAILURE(ReceiveThePosts(road));
    ASSERT_NO_FATAL_FAILURE(ShowTheDailyMissions(road));

    const std::vector<std::string> log = road.WorldLog();
    for (const char* line : {"POST /gs/pet_dogam.php 200", "POST /gs/social_soul_post.php 200",
                             "POST /gs/social_soul_post_recv.php 200", "POST /gs/oneday_mission.php 200"})
        ExpectLogged(log, line, 1);
    for (const std::string& line : log)
        EXPECT_EQ("200", line.substr(line.rfind(' ') + 1)) << line;
}

using Banner = localworld::PublisherPages::Colour;

// Where a picture shows a banner's colour: how many pixels, and the rectangle around them.
struct Seen {
    int count = 0;
    int left = 0, top = 0, right = -1, bottom = -1;

    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// The pixels of the banner's colour inside an area of the picture (one pixel per point).
Seen Find(const port::DecodedImage& picture, const Banner& colour, const port::ui::Rect& area)
{
    constexpr int kTolerance = 8;
    auto near = [](int value, int wanted) { return std::abs(value - wanted) <= kTolerance; };
    const int right = std::min(static_cast<int>(picture.width), static_cast<int>(area.x + area.width));
    const int bottom = std::min(static_cast<int>(picture.height), static_cast<int>(area.y + area.height));
    Seen seen;
    seen.left = right;
    seen.top = bottom;
    for (int y = std::max(0, static_cast<int>(area.y)); y < bottom; ++y) {
        for (int x = std::max(0, static_cast<int>(area.x)); x < right; ++x) {
            const uint8_t* p =
                &picture
                     .rgba[(static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4];
            if (!near(p[0], colour.red) || !near(p[1], colour.green) || !near(p[2], colour.blue))
                continue;
            ++seen.count;
            seen.left = std::min(seen.left, x);
            seen.top = std::min(seen.top, y);
            seen.right = std::max(seen.right, x);
            seen.bottom = std::max(seen.bottom, y);
        }
    }
    return seen;
}

// The banner's coloured part, inside its white frame of 8 points.
constexpr int kBannerInsideWidth = localworld::PublisherPages::kBannerWidth - 16;
constexpr int kBannerInsideHeight = localworld::PublisherPages::kBannerHeight - 16;

// The lobby notice's web view, on the screen.
port::ui::Rect NoticePage()
{
    const CVPopupView* notice = LobbyNotice();
    return notice && notice->webView_() ? notice->webView_()->FrameInWindow() : port::ui::Rect();
}

// Screenshots under `name` until one shows the banner nearly whole inside the notice's web
// view; what the last one shows there.
Seen WaitForBanner(MainRoadApp& road, const std::string& name, const Banner& colour)
{
    constexpr int kFramesBetweenPictures = 15;
    Seen seen;
    int frames = 0;
    road.RunUntil(
        [&] {
            port::DecodedImage picture;
            if (++frames % kFramesBetweenPictures != 0 || !LobbyNotice() || !road.Screenshot(name) ||
                !ReadPicture(road, name, &picture))
                return false;
            seen = Find(picture, colour, NoticePage());
            return seen.count * 10 >= kBannerInsideWidth * kBannerInsideHeight * 9;
        },
        kStartupFrames);
    return seen;
}

// Draws the views over the game on the screenshots, as a window does, while it lives; the
// views already shown draw again with it.
struct DrawnOverlays {
    DrawnOverlays()
    {
        port::DialogLayer::SetBackend(port::DialogLayer::Backend::Window);
        port::ui::View::Changed();
    }
    ~DrawnOverlays() { port::DialogLayer::SetBackend(port::DialogLayer::Backend::Recorded); }
};

// The notice the lobby opens shows the world's event page with its banner image, drawn
// inside the notice's web view; a tap on the banner, a link, loads the next page, whose own
// banner takes its place.
TEST(MainRoadLobby, TheNoticeShowsTheWorldsPageAndItsLinkLoadsTheNextPage)
{
    using localworld::PublisherPages;
    MainRoadApp road(GEN_SAMPLE_BUNDLE_PATH, [](MainRoadApp&) {});
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, kCurrentLanguageButton));
    ASSERT_NO_FATAL_FAILURE(SignInAsGuest(road));
    DrawnOverlays drawn;

    const Seen first = WaitForBanner(road, "09-notice.png", PublisherPages::kFirstBanner);
    const port::ui::Rect page = NoticePage();
    ASSERT_GT(first.count, 0) << "the first page's banner";
    EXPECT_NEAR(kBannerInsideWidth, first.Width(), 1);
    EXPECT_NEAR(kBannerInsideHeight, first.Height(), 1);
    EXPECT_GT(first.top, page.y + 20) << "the page's heading lies above its banner";
    EXPECT_GE(first.count * 100, first.Width() * first.Height() * 98) << "one solid banner";

    road.TapOverlay((first.left + first.right) / 2.0, (first.top + first.bottom) / 2.0);
    const Seen second = WaitForBanner(road, "10-notice-next-page.png", PublisherPages::kSecondBanner);
    EXPECT_NEAR(kBannerInsideWidth, second.Width(), 1) << "the second page's banner";
    EXPECT_NEAR(kBannerInsideHeight, second.Height(), 1);
    port::DecodedImage picture;
    ASSERT_TRUE(ReadPicture(road, "10-notice-next-page.png", &picture));
    EXPECT_EQ(0, Find(picture, PublisherPages::kFirstBanner, page).count) << "the first page is gone";

    const std::vector<std::string> log = road.WorldLog();
    ExpectLogged(log, "GET /publisher/corvapop/webviews 200", 1);
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "GET /publisher/corvapop/pages/event_2.html 200"));
    for (const std::string& line : log)
        EXPECT_EQ("200", line.substr(line.rfind(' ') + 1)) << line;
}

using Pace = testsupport::LaunchedApp::Pace;

INSTANTIATE_TEST_SUITE_P(AtScale, MainRoad,
                         ::testing::Values(RoadRun{"OnePixelPerPoint", 1.0, Pace::OneRefreshPerFrame},
                                           RoadRun{"TwoPixelsPerPoint", 2.0, Pace::OneRefreshPerFrame},
                                           RoadRun{"TwoPixelsPerPointAtAWindowsPace", 2.0, Pace::Window}),
                         [](const ::testing::TestParamInfo<RoadRun>& info) { return std::string(info.param.name); });

// The ground band of the battle, where summoned units walk: below the status texts, above the deck bar.
constexpr double kGroundTop = 0.6;
constexpr double kGroundBottom = 0.93;
constexpr int kAppearRefreshes = 10;
constexpr int kWalkRefreshes = 400;
// A summoned figure covers more pixels than this.
constexpr size_t kLeastFigurePixels = 200;

bool SamePixel(const port::DecodedImage& a, const port::DecodedImage& b, size_t at)
{
    return std::equal(a.rgba.begin() + static_cast<long>(at), a.rgba.begin() + static_cast<long>(at) + 3,
                      b.rgba.begin() + static_cast<long>(at));
}

// Summons one unit and lets it walk away: the ground it covered when it appeared shows
// what was there before it came, as the window is cleared before each frame.
void ExpectNoTrailBehindASummon(MainRoadApp& road)
{
    ASSERT_TRUE(road.RunUntil(
        [] {
            VtPoint slot;
            return Battle()->GetBattlePhase() == SceneGame::kFighting && Battle()->GetHud()->GetFirstArmySlot(&slot);
        },
        kSceneFrames))
        << "a ready army slot";
    road.Refreshes(kSettleRefreshes);
    std::vector<port::DecodedImage> pictures(3);
    const char* names[] = {"trail-1-before.png", "trail-2-appeared.png", "trail-3-walked.png"};
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, names[0]));
    VtPoint slot;
    ASSERT_TRUE(Battle()->GetHud()->GetFirstArmySlot(&slot));
    road.Tap(slot.x, slot.y);
    ASSERT_TRUE(road.RunUntil([] { return Battle()->GetSummonCount() >= 1; }, kSceneFrames)) << "the summon";
    road.Refreshes(kAppearRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, names[1]));
    road.Refreshes(kWalkRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, names[2]));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ReadPicture(road, names[i], &pictures[static_cast<size_t>(i)])) << names[i];
    const port::DecodedImage& before = pictures[0];
    size_t covered = 0;
    size_t shownAgain = 0;
    const int top = static_cast<int>(before.height * kGroundTop);
    const int bottom = static_cast<int>(before.height * kGroundBottom);
    for (size_t at = static_cast<size_t>(top) * before.width * 4; at < static_cast<size_t>(bottom) * before.width * 4;
         at += 4) {
        if (SamePixel(before, pictures[1], at))
            continue;
        ++covered;
        shownAgain += SamePixel(before, pictures[2], at);
    }
    ASSERT_GT(covered, kLeastFigurePixels) << "the summoned unit was not seen";
    EXPECT_GT(shownAgain * 10, covered * 7)
        << shownAgain << " of the " << covered << " pixels the unit covered show the ground again";
}

// The road in a real window on a private X display, played by mouse events in SDL's queue:
// the window's scale, its mouse-to-touch path and what it shows.
TEST(MainRoadInAWindow, APersonPlaysFromTheStartScreenToABattleResultWithTheMouse)
{
    if (!testsupport::XvfbDisplay::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no window test";
    testsupport::XvfbDisplay display;
    std::string error;
    ASSERT_TRUE(display.Start(MainRoadApp::kWindowWidth, MainRoadApp::kWindowHeight, &error)) << error;
    ::setenv("DISPLAY", display.Name().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    MainRoadApp road(GEN_SAMPLE_BUNDLE_PATH, LaunchAgain, display);
    ASSERT_TRUE(road.Launch(&error)) << error;

    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, kCurrentLanguageButton));
    ASSERT_TRUE(road.RunUntil(LogInButtonsShown, kStartupFrames)) << "the log-in buttons";
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "01-start.png"));
    ASSERT_NO_FATAL_FAILURE(EnterTheLobby(road));
    ASSERT_NO_FATAL_FAILURE(OpenTheStageSelection(road));
    // A player who chose the double speed in an earlier battle: the battle takes half the frames.
    UserDataManager::GetInstance()->SetGameSpeed(kDoubleSpeed);
    ASSERT_NO_FATAL_FAILURE(StartTheStage(road));
    ASSERT_NO_FATAL_FAILURE(ExpectNoTrailBehindASummon(road));
    ASSERT_NO_FATAL_FAILURE(FightWithSummons(road));
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "05-result.png"));
    EXPECT_EQ((std::vector<int>{kStartupScene, kLobbyScene, kStageSelectScene, kBattleScene, kResultScene}),
              road.ShownScenes());
}

} // namespace
