// The whole program against the local world, as a user on a fresh machine plays it: the
// language, the guest sign-in, the lobby, the stage selection, a battle fought with
// summons and its result; then a second launch on the same home that downloads nothing;
// and, from the lobby, screens that show what the world answers, and the lobby's notice
// showing the world's pages. Each road closes the notice the lobby opens, as a person does.
// The road runs at one and at two pixels per point: the picture and the touches must not
// depend on the scale. It also runs at a window's pace on a busy machine (frames of one to
// several refreshes, dropped refreshes, stalls, the real clock moving with them): the
// battle, at the double speed a player may choose, must still reach its result. And once in
// a real window on a private X display, played with the mouse and read back from the
// display. A new player's taps on the hand the tutorial draws over the first army slot fight
// the stage, with its enemies, to its result at a window's pace. The first battle waits,
// without enemies, until the hero walks where its hand points, and then ends in its result
// and the lobby. A quit from the battle's pause menu leaves a lobby that answers, and a
// restart from a battle, paused or running, keeps the first launch's language choice. An
// army unit levelled up on the deck screen rises in the world's database. Once the world
// records the stages before the co-op stage as cleared, the next launch's stage selection
// opens the co-op stage's panel. A stage reached from the lobby ends in a result screen that
// its next button leaves for the lobby and its retry button for the stage again, once the
// hero's level-up notices on the way are closed by their OK. Round trips from the lobby
// through a battle and its result, left by its next button, leave the live heap where the
// first left it.

#include "app/VantrelViewController.h"
#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtEngine.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "game/battle/SceneGame.h"
#include "game/battle/hud/BattleDeckBar.h"
#include "game/battle/hud/BattleDeckSlot.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/battle/result/ResultPopups.h"
#include "game/battle/result/SceneResult.h"
#include "game/battle/terrain/Terrain.h"
#include "game/battle/tutorial/IngameTutorial_Stage1.h"
#include "game/coop/SNGAttackObject.h"
#include "game/coop/SNGAttackPanel.h"
#include "game/coop/SNGMainPanel.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/InventoryRecord.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupBase.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentItemPage.h"
#include "game/items/EquipmentTabButton.h"
#include "game/items/EquipmentTabStrip.h"
#include "game/items/Item.h"
#include "game/items/SceneLobbyEquipment.h"
#include "game/items/shop/EquipmentShop.h"
#include "game/items/shop/SceneLobbyEquipmentShop.h"
#include "game/lobby/LobbyMenuEntry.h"
#include "game/lobby/SceneLeafBlueShop.h"
#include "game/lobby/SceneLobby.h"
#include "game/lobby/SceneLobbyLayerInfiniteMode.h"
#include "game/lobby/SceneLobbyLayerShop.h"
#include "game/lobby/menu/MainMenu.h"
#include "game/lobby/pets/SceneLobbyLayerPetCollection.h"
#include "game/lobby/screens/SceneLobbyLayerManagement.h"
#include "game/lobby/screens/SceneLobbyLayerOption.h"
#include "game/popups/PopupLanguage.h"
#include "game/popups/levelup/PopupHeroLevelup.h"
#include "game/popups/lottery/Lottery.h"
#include "game/popups/rewards/PopupSceneResultReward.h"
#include "game/popups/versus/PopupBattleResult.h"
#include "game/popups/web/PopupWebView.h"
#include "game/social/bridges/VtCorvaneS.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/hub/SocialTab.h"
#include "game/social/networks/SocialCorvaneS.h"
#include "game/stageselect/DeckPanel.h"
#include "game/stageselect/SceneStageSelect.h"
#include "game/stageselect/StageInformation.h"
#include "game/stageselect/StageMapPanel.h"
#include "game/stageselect/WorldMapView.h"
#include "game/stageselect/deck/ArmyDeckPanel.h"
#include "game/startup/SceneUpdate.h"
#include "game/store/CurrencyProduct.h"
#include "game/store/CurrencyShop.h"
#include "game/units/UnitBox2dObject.h"
#include "port/clients/GameCenterClient.h"
#include "port/clients/GameCenterScreen.h"
#include "port/graphics/PngReader.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/ScrollView.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebView.h"
#include "sdk/account/CVSign.h"
#include "sdk/notices/CVCPDataManager.h"
#include "sdk/notices/CVPopupCustomButton.h"
#include "sdk/notices/CVPopupView.h"
#include "sdk/session/CVManager.h"
#include "tests/game/social/FacebookFriendQuery.h"
#include "tests/support/app/LiveHeap.h"
#include "tests/support/app/LobbyRoad.h"
#include "tests/support/app/MainRoadApp.h"
#include "tests/support/app/SceneIndex.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/app/standins/FacebookScript.h"
#include "tests/support/app/standins/WebScript.h"
#include "tests/support/app/testbeds/StageMapTestBed.h"
#include "tests/support/net/PatchArchives.h"
#include "tests/support/render/DrawnSymbols.h"
#include "tests/support/render/FrameWords.h"
#include "tests/support/sdk/SdkConfigurationList.h"
#include "tests/support/sprites/LobbySpriteFixtures.h"
#include "tests/support/sprites/StageSelectSpriteFixtures.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/SampleCampaign.h"
#include "tests/support/tables/SampleGameData.h"
#include "tests/support/tables/SampleTexts.h"
#include "tools/local_world/publisher/AccountService.h"
#include "tools/local_world/publisher/PasswordHash.h"
#include "tools/local_world/publisher/PopupService.h"
#include "tools/local_world/publisher/PublisherAddresses.h"
#include "tools/local_world/publisher/PublisherPages.h"
#include "tools/local_world/scripts/shops/LotteryScripts.h"
#include "tools/local_world/store/LoginSessions.h"
#include "tools/local_world/store/SampleAccounts.h"
#include "tools/local_world/store/SoulClock.h"
#include "tools/local_world/store/WorldStore.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <httplib.h>
#include <json/value.h>
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::LobbyRoad;
using testsupport::MainRoadApp;

constexpr int kPetLayer = 23;
constexpr int kSocialHubParam = 24;
constexpr int kCurrentLanguageButton = 52;
constexpr int kStartupFrames = LobbyRoad::kStartupFrames;
constexpr int kSceneFrames = LobbyRoad::kSceneFrames;
// Waits are counted in display refreshes: a window's frame takes several.
constexpr int kSettleRefreshes = LobbyRoad::kSettleRefreshes;
constexpr int kPatchHoldRefreshes = LobbyRoad::kPatchHoldRefreshes;
constexpr int kBattleRefreshes = 60 * 240;
constexpr int kSummonEveryRefreshes = 30;
// How long a campaign battle is fought with summons before a blow decides it.
constexpr int kDecidingRefreshes = 60 * 20;
// The co-op stage's time limit ends a longer fight without a clear.
constexpr int kCoopDecidingRefreshes = 60 * 5;
constexpr double kSecondLaunchSeconds = 90;
// The home screen's adventure entry: the screen's centre plus (107, -201) and half its picture.
constexpr double kAdventureX = 400 + 107;
constexpr double kAdventureY = 240 - 201;
constexpr int kStage = 1;
constexpr float kNormalSpeed = 1.0f;
constexpr float kDoubleSpeed = 2.0f;

// The road into the lobby, shared with the lobby walk.
constexpr auto& StartScreen = LobbyRoad::StartScreen;
constexpr auto& Lobby = LobbyRoad::Lobby;
constexpr auto& HomeScreen = LobbyRoad::HomeScreen;
constexpr auto& LobbyNotice = LobbyRoad::LobbyNotice;
constexpr auto& LogInButtonsShown = LobbyRoad::LogInButtonsShown;
constexpr auto& AnswerPopup = LobbyRoad::AnswerPopup;
constexpr auto& CloseTheLobbyNotice = LobbyRoad::CloseTheLobbyNotice;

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

bool ReadPicture(const MainRoadApp& road, const std::string& name, port::DecodedImage* picture)
{
    std::string bytes;
    return testsupport::TestRoots::ReadFile(road.ScreenshotPath(name), &bytes) &&
           port::PngReader::Decode(bytes.data(), bytes.size(), picture);
}

// The picture written under that name has more than one colour, and white covers less than
// half of it: a picture whose texture is missing draws as a white box.
void ExpectDrawn(const MainRoadApp& road, const std::string& name)
{
    port::DecodedImage picture;
    ASSERT_TRUE(ReadPicture(road, name, &picture)) << name;
    std::set<uint32_t> colours;
    size_t white = 0;
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        const uint32_t colour =
            static_cast<uint32_t>(picture.rgba[i]) << 16 | picture.rgba[i + 1] << 8 | picture.rgba[i + 2];
        if (colours.size() < 2)
            colours.insert(colour);
        white += colour == 0xFFFFFF;
    }
    EXPECT_GT(colours.size(), 1u) << name;
    EXPECT_LT(white * 2, picture.rgba.size() / 4) << name << ": blank white";
}

void TakeScreenshot(MainRoadApp& road, const std::string& name)
{
    ASSERT_TRUE(road.Screenshot(name)) << name;
    ExpectDrawn(road, name);
}

// The sample text table's text for the key.
std::string TableText(const std::string& key)
{
    for (const auto& texts : {testsupport::SampleGameData::StartupTexts(), testsupport::SampleTexts::English()})
        for (const auto& [tableKey, text] : texts)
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

// The start screen's footer and the guest prompt show the table's texts.
void ExpectStartScreenTexts()
{
    const StringUnit* footer = StartScreen()->GetFooterText();
    ASSERT_NE(nullptr, footer) << "the footer";
    ExpectNoRawKey(footer->GetText(), "the footer");
    EXPECT_EQ(TableText("guestplay"), NewestPopupText(kPopupMessageBox)) << "the guest prompt";
}

// The start screen's guest button, its texts and its prompt's OK.
void TapTheGuestButton(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(LobbyRoad::TapTheGuestButton(road));
    ASSERT_NO_FATAL_FAILURE(ExpectStartScreenTexts());
    ASSERT_TRUE(road.AnswerPopup(MainRoadApp::NewestPopup(kPopupMessageBox), SceneUpdate::kOkButton));
}

// A guest who has played the first lesson, from the start screen's guest button, through its
// prompt, into the lobby.
void SignInAsGuest(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(road.GuestHasPlayedTheFirstLesson());
    ASSERT_NO_FATAL_FAILURE(LobbyRoad::TapTheGuestButton(road));
    ASSERT_NO_FATAL_FAILURE(ExpectStartScreenTexts());
    ASSERT_NO_FATAL_FAILURE(LobbyRoad::ConfirmTheGuestPrompt(road));
}

void EnterTheLobby(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(SignInAsGuest(road));
    ASSERT_NO_FATAL_FAILURE(CloseTheLobbyNotice(road));
}

// A fresh launch's language, then the lobby as a guest who has played the first lesson.
void EnterAsNewGuest(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, kCurrentLanguageButton));
    ASSERT_NO_FATAL_FAILURE(EnterTheLobby(road));
}

// What may have taken a tap meant for the lobby's home screen, for a failure message.
std::string LobbyHomeState()
{
    SceneLobby* lobby = Lobby();
    if (!lobby)
        return "no lobby (scene " + std::to_string(MainRoadApp::SceneIndex()) + ")";
    std::string popups;
    for (PopupHandle handle : PopupManager::GetInstance()->GetHandles())
        if (const PopupBase* popup = PopupManager::GetInstance()->FindPopup(handle))
            popups += " " + std::to_string(popup->GetType());
    std::string state = "fade " + std::to_string(lobby->GetFadeAmount()) + ", popups [" + popups + " ]" +
                        ", tutorial category " + std::to_string(TutorialManager::GetInstance()->GetCategory()) +
                        ", notice " + (LobbyNotice() ? "shown" : "none");
    if (auto* home = dynamic_cast<SceneLobbyLayerInfiniteMode*>(lobby->GetLayer()))
        state += ", social mode " + std::to_string(home->GetSocialPanel()->GetMode()) +
                 (home->IsLeaving() ? ", leaving" : "");
    else
        state += ", another layer";
    return state;
}

// A world's map asks for its stage ranks behind a wait indicator.
void WaitForTheStageRanks(MainRoadApp& road)
{
    ASSERT_TRUE(road.RunUntil(LobbyRoad::NothingInFlight, kSceneFrames)) << "the world map without a wait indicator";
}

void OpenTheStageSelection(MainRoadApp& road)
{
    // The social panel's requests end first.
    ASSERT_TRUE(road.RunUntil(LobbyRoad::NothingInFlight, kSceneFrames))
        << "the lobby's home screen without a wait indicator: " << LobbyHomeState();
    const std::string before = LobbyHomeState();
    road.Tap(kAdventureX + testsupport::LobbySpriteFixtures::SymbolWidth(0) / 2.0,
             kAdventureY + testsupport::LobbySpriteFixtures::SymbolHeight(0) / 2.0);
    ASSERT_TRUE(road.RunUntil([] { return StageSelection() != nullptr; }, kSceneFrames))
        << "the stage selection; the lobby before the tap: " << before << "; after: " << LobbyHomeState();
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(WaitForTheStageRanks(road));
}

// A new player's launch: the first-run language, the guest's lobby, the stage selection.
void LaunchIntoTheStageSelection(MainRoadApp& road)
{
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, kCurrentLanguageButton));
    ASSERT_NO_FATAL_FAILURE(EnterTheLobby(road));
    ASSERT_NO_FATAL_FAILURE(OpenTheStageSelection(road));
}

// From a tap that opens a stage's information, its button: the deck.
void FromTheStageInformationToTheDeck(MainRoadApp& road)
{
    ASSERT_TRUE(road.RunUntil([] { return StageSelection()->GetMode() == SceneStageSelect::StageInfo; }, kSceneFrames))
        << "the stage's information";
    road.Refreshes(kSettleRefreshes);
    road.TapCentre(
        StageSelection()->GetStageInformation()->GetMenu()->GetButton(MainMenu::kStageInfoButton)->GetRect());
    ASSERT_TRUE(road.RunUntil([] { return StageSelection()->GetMode() == SceneStageSelect::Deck; }, kSceneFrames))
        << "the deck";
    road.Refreshes(kSettleRefreshes);
}

// From the stage selection, the stage's marker and its information's button: the deck.
void OpenTheDeck(MainRoadApp& road, int stage = kStage)
{
    const VtPoint marker = testsupport::StageMapTestBed::GridPoint(stage);
    road.Tap(marker.x + 50, marker.y + 40);
    ASSERT_NO_FATAL_FAILURE(FromTheStageInformationToTheDeck(road));
}

void StartTheStage(MainRoadApp& road, int stage = kStage)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheDeck(road, stage));
    road.TapCentre(StageSelection()->GetDeckPanel()->GetMenu()->GetButton(MainMenu::kStartButton)->GetRect());
    ASSERT_TRUE(road.RunUntil([] { return Battle() && Battle()->GetState() == SceneGame::kPlaying; }, kSceneFrames))
        << "the battle";
}

// A player who chose the double speed in an earlier battle: a battle takes half the frames.
void ChooseTheDoubleSpeed()
{
    UserDataManager::GetInstance()->SetGameSpeed(kDoubleSpeed);
}

// Summons whenever an army slot is ready, until the battle ends.
void SummonUntilTheBattleEnds(MainRoadApp& road)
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
}

// Summons whenever an army slot is ready, until the battle hands over to its result.
void FightWithSummons(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(SummonUntilTheBattleEnds(road));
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

// Runs `work` in one transaction on the world's database, opened beside the running world.
void InTheWorld(const MainRoadApp& road, const std::function<void(localworld::WorldStore&)>& work)
{
    localworld::WorldStore store;
    std::string error;
    ASSERT_TRUE(store.Open(road.WorldDataFolder() + "/world.sqlite", &error)) << error;
    store.InTransaction([&] { work(store); });
}

// The world's record of the only account's stage.
std::optional<localworld::StageRecord> StoredStage(const MainRoadApp& road, int world, int stage)
{
    std::optional<localworld::StageRecord> record;
    InTheWorld(road, [&](localworld::WorldStore& store) { record = store.FindStage(kOnlyAccount, world, stage); });
    return record;
}

std::optional<localworld::AccountRecord> StoredAccount(const MainRoadApp& road)
{
    std::optional<localworld::AccountRecord> account;
    InTheWorld(road, [&](localworld::WorldStore& store) { account = store.FindAccount(kOnlyAccount); });
    return account;
}

// The only account's player values as the world stores them.
localworld::PlayerRecord StoredPlayer(const MainRoadApp& road)
{
    localworld::PlayerRecord player;
    InTheWorld(road, [&](localworld::WorldStore& store) { player = store.LoadPlayer(kOnlyAccount); });
    return player;
}

std::vector<localworld::ItemRecord> StoredItems(const MainRoadApp& road)
{
    std::vector<localworld::ItemRecord> items;
    InTheWorld(road, [&](localworld::WorldStore& store) { items = store.Items(kOnlyAccount); });
    return items;
}

// The guest id recovers the account, the cipher key reads every request and the user token
// signs in: no log line may hold any of them.
void ExpectNoSecretLogged(const std::vector<std::string>& lines, const std::vector<std::string>& secrets)
{
    for (const std::string& secret : secrets) {
        ASSERT_FALSE(secret.empty());
        for (const std::string& line : lines)
            EXPECT_EQ(std::string::npos, line.find(secret)) << line;
    }
}

bool IsGameServerRequest(const std::string& line)
{
    return line.rfind("POST /gs/", 0) == 0;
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
    // The battle's speed, as the player chose it in an earlier battle.
    float gameSpeed;
};

class MainRoad : public ::testing::TestWithParam<RoadRun> {};

TEST_P(MainRoad, AFreshHomePlaysFromStartUpToABattleResultAndASecondLaunchDownloadsNothing)
{
    testsupport::LogCapture programLog;
    MainRoadApp road(GEN_SAMPLE_BUNDLE_PATH, LaunchAgain, GetParam().scale, GetParam().pace);
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;

    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, kCurrentLanguageButton));
    ASSERT_TRUE(road.RunUntil(LogInButtonsShown, kStartupFrames))
        << "the log-in buttons; " << LobbyRoad::StartupState();
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "01-start.png"));
    ASSERT_NO_FATAL_FAILURE(EnterTheLobby(road));
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "02-lobby.png"));
    ASSERT_NO_FATAL_FAILURE(OpenTheStageSelection(road));
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "03-stage-select.png"));
    UserDataManager::GetInstance()->SetGameSpeed(GetParam().gameSpeed);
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
    ASSERT_TRUE(road.RunUntil([] { return !port::GameCenterClient::KeptScores().empty(); }, kSceneFrames))
        << "the player, signed in to the game service at start-up, reports the battle's score";
    EXPECT_EQ("Stages", port::GameCenterClient::KeptScores()[0].title);
    std::vector<std::string> secrets{account->email, RequestCipher::GetInstance()->GetKey()};
    if (const char* userToken = VtCorvaneS::GetInstance()->UserToken_Get())
        secrets.emplace_back(userToken);
    ExpectNoSecretLogged(programLog.Lines(), secrets);
    ExpectNoSecretLogged(log, secrets);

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
    int64_t count = -1;
    InTheWorld(road,
               [&](localworld::WorldStore& store) { count = static_cast<int64_t>(store.Posts(kOnlyAccount).size()); });
    return count;
}

// Asks the lobby's screen for another layer, as its buttons do: the lobby fades over to it
// on the frame thread, which makes its pictures.
void SwitchLayer(MainRoadApp& road, int layer)
{
    ASSERT_TRUE(road.RunUntil([] { return Lobby() && Lobby()->GetLayer(); }, kSceneFrames)) << "the lobby";
    const SceneLayer* before = Lobby()->GetLayer();
    Lobby()->GetLayer()->SetNextLayer(layer);
    ASSERT_TRUE(road.RunUntil([before] { return Lobby() && Lobby()->GetLayer() != before; }, kSceneFrames))
        << "layer " << layer;
}

void ShowThePetCollection(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(SwitchLayer(road, kPetLayer));
    ASSERT_TRUE(road.RunUntil([] { return PetScreen() && PetScreen()->IsReplyReceived(); }, kSceneFrames))
        << "the pet collection's reply";
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "06-pets.png"));
    EXPECT_EQ(1, PetScreen()->GetTotalCount()) << "the world offers the sample tables' pet";
    EXPECT_EQ(0, PetScreen()->GetOwnedCount());
}

// The post box lists the soul present the sample friend sent the new account, and receiving
// every post empties the world's post box.
void ReceiveThePosts(MainRoadApp& road)
{
    PopupManager* popups = PopupManager::GetInstance();
    const int handle = popups->OpenPopup(kPopupSocial, kSocialHubParam, "");
    PopupSocial* hub = popups->FindPopupAs<PopupSocial>(handle, kPopupSocial);
    ASSERT_NE(nullptr, hub);
    hub->SetMode(PopupSocial::kPosts);
    ASSERT_TRUE(road.RunUntil([hub] { return hub->IsPostListLoaded() && hub->GetRows().size() == 2; }, kSceneFrames))
        << "the receive-all row and the present";
    EXPECT_EQ(localworld::PostRecord::kSoulPresent, hub->GetRows()[1]->postType);
    EXPECT_STREQ(localworld::SampleAccounts::kFriendNickname, hub->GetRows()[1]->postMessage);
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

constexpr int kShopLayer = 22;
constexpr int kEquipmentLayer = 3;
constexpr int kOptionsLayer = 8;
constexpr int kAchievementsLayer = 12;
constexpr int kBlueBuyButton = 117;
constexpr int kEquipButton = 23;
constexpr int kOkButton = 11;
// The shop screen's categories of the currency shop's blue and leaf tabs.
constexpr int kBlueCategory = 3;
constexpr int kLeafCategory = 4;
// The currency shop's close square, in its top left corner.
constexpr double kCloseSquareCentre = 30;

bool LogHolds(const MainRoadApp& road, const std::string& line)
{
    const std::vector<std::string> log = road.WorldLog();
    return std::find(log.begin(), log.end(), line) != log.end();
}

SceneLobbyLayerShop* ShopScreen()
{
    SceneLobby* lobby = Lobby();
    return lobby ? dynamic_cast<SceneLobbyLayerShop*>(lobby->GetLayer()) : nullptr;
}

// Opens a lobby layer from the lobby and lets it settle.
void OpenLayer(MainRoadApp& road, int layer, const std::string& screenshot)
{
    ASSERT_NO_FATAL_FAILURE(SwitchLayer(road, layer));
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, screenshot));
}

EquipmentShop* ItemShopPage()
{
    SceneLobbyLayerShop* shop = ShopScreen();
    return shop && shop->GetItemShop() ? shop->GetItemShop()->GetPage() : nullptr;
}

// The item shop lists the sample entries; a card's blue price buys its item, which the
// world stores, charging the blue the game then shows.
void BuyInTheItemShop(MainRoadApp& road)
{
    const int64_t blueBefore = StoredPlayer(road).blue;
    ASSERT_NO_FATAL_FAILURE(OpenLayer(road, kShopLayer, "10-shop.png"));
    ASSERT_NE(nullptr, ShopScreen());
    road.TapCentre(ShopScreen()->GetCategoryButton(SceneLobbyLayerShop::kItemShop)->GetRect());
    ASSERT_TRUE(road.RunUntil([] { return ItemShopPage() && ItemShopPage()->IsReady(); }, kSceneFrames))
        << "the item shop";
    road.Refreshes(kSettleRefreshes);
    EquipmentShop* page = ItemShopPage();
    ASSERT_GT(page->GetSubTab(0)->GetCardCount(), 0) << "the shop's entries";
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "11-item-shop.png"));

    const VtRect card = page->GetSubTab(0)->GetCard(0)->GetRect();
    const VtRect view = page->GetGridView();
    road.Tap(view.x + page->GetGridMargin() + card.x + card.width / 2,
             view.y + page->GetScrollPosition().y + card.y + card.height / 2);
    ASSERT_TRUE(road.RunUntil([page] { return page->GetPurchasePopup() != -1; }, kSceneFrames)) << "the purchase";
    road.Refreshes(kSettleRefreshes);
    ASSERT_TRUE(road.TapPopupButton(page->GetPurchasePopup(), kBlueBuyButton));
    ASSERT_TRUE(
        road.RunUntil([page] { return page->GetOptionPopup() != -1 && !page->IsRouletteShowing(); }, kStartupFrames))
        << "the bought item";
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "12-item-bought.png"));
    ASSERT_TRUE(road.AnswerPopup(page->GetOptionPopup(), kOkButton));

    EXPECT_EQ(1u, StoredItems(road).size()) << "the world keeps the bought item";
    const int64_t blue = StoredPlayer(road).blue;
    EXPECT_LT(blue, blueBefore);
    EXPECT_EQ(blue, UserDataManager::GetInstance()->GetPlayerValues()->blue);
}

// The screen pictured under `shown` draws something else than the one under `before`.
void ExpectNewPicture(const MainRoadApp& road, const std::string& before, const std::string& shown)
{
    port::DecodedImage first;
    port::DecodedImage second;
    ASSERT_TRUE(ReadPicture(road, before, &first)) << before;
    ASSERT_TRUE(ReadPicture(road, shown, &second)) << shown;
    EXPECT_TRUE(first.rgba != second.rgba) << shown << " shows what " << before << " showed";
}

SceneLobbyEquipment* EquipmentScreen()
{
    SceneLobby* lobby = Lobby();
    return lobby ? dynamic_cast<SceneLobbyEquipment*>(lobby->GetLayer()) : nullptr;
}

// Taps the hero's cell of the equipment page's strip, the one after the inventory's. The
// strip takes touches half a cell above its touch rectangle.
void OpenTheHeroTab(MainRoadApp& road, EquipmentItemPage* page)
{
    const EquipmentTabStrip* strip = page->GetTabStrip();
    ASSERT_GT(strip->GetCellCount(), 1) << "the inventory's and the hero's cells";
    const VtRect cells = strip->GetTouchRect();
    road.Tap(cells.x + strip->GetStep() * 1.5, cells.y);
    ASSERT_TRUE(road.RunUntil([page] { return page->GetTab() == EquimentInterface::kHeroTab; }, kSceneFrames))
        << "the hero's tab";
    road.Refreshes(kSettleRefreshes);
}

// Taps the first card of the page's selected list and waits for the item popup.
void OpenTheFirstCard(MainRoadApp& road, EquipmentItemPage* page)
{
    const EquipmentTabButton* list = page->GetSubTab(page->GetSelectedSubTab());
    ASSERT_GT(list->GetCardCount(), 0) << "the hero's items";
    const VtRect card = list->GetCard(0)->GetRect();
    const VtRect view = page->GetListView();
    road.Tap(view.x + page->GetScrollOffset().x + page->GetListMargin() + card.x + card.width / 2,
             view.y + page->GetScrollOffset().y + card.y + card.height / 2);
    ASSERT_TRUE(road.RunUntil([page] { return page->GetItemPopup() != -1; }, kSceneFrames)) << "the item popup";
    road.Refreshes(kSettleRefreshes);
}

// The equipment screen shows the bag with the bought item. On the hero's tab the item's
// popup puts it on the hero: its slot shows it. Equipping is the device's own, so the
// game server hears nothing of it and the world keeps the bag as it was.
void EquipFromTheInventory(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(OpenLayer(road, kEquipmentLayer, "13-equipment.png"));
    ExpectNewPicture(road, "12-item-bought.png", "13-equipment.png");
    ASSERT_EQ(1, UserDataManager::GetInstance()->GetItemCount());
    ASSERT_NE(nullptr, EquipmentScreen());
    EquipmentItemPage* page = EquipmentScreen()->GetPage();
    ASSERT_NO_FATAL_FAILURE(OpenTheHeroTab(road, page));
    ASSERT_NO_FATAL_FAILURE(OpenTheFirstCard(road, page));
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "13-item-card.png"));
    const int seq = page->GetSelectedItemSeq();
    const std::vector<localworld::ItemRecord> storedBefore = StoredItems(road);
    const std::vector<std::string> logBefore = road.WorldLog();

    ASSERT_TRUE(road.TapPopupButton(page->GetItemPopup(), kEquipButton));
    const ItemData* item = UserDataManager::GetInstance()->FindItemBySeq(seq);
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(road.RunUntil([item] { return item->equippedFlag != 0; }, kSceneFrames)) << "the item put on";
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "13-equipped.png"));
    ExpectNewPicture(road, "13-item-card.png", "13-equipped.png");
    EXPECT_EQ(EquimentInterface::kHeroTab, item->wornBy);
    const EquipmentItem* slot = page->GetSlotCard(item->kind);
    ASSERT_NE(nullptr, slot) << "the hero's slot of the item's kind";
    EXPECT_EQ(seq, slot->GetSeq());
    const std::vector<std::string> log = road.WorldLog();
    EXPECT_EQ(std::count_if(logBefore.begin(), logBefore.end(), IsGameServerRequest),
              std::count_if(log.begin(), log.end(), IsGameServerRequest))
        << "a game-server request for a local step";
    EXPECT_EQ(storedBefore.size(), StoredItems(road).size());
}

void ShowTheOptions(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(OpenLayer(road, kOptionsLayer, "14-options.png"));
    ExpectNewPicture(road, "13-equipment.png", "14-options.png");
}

void ShowTheAchievements(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(OpenLayer(road, kAchievementsLayer, "15-achievements.png"));
    ExpectNewPicture(road, "14-options.png", "15-achievements.png");
}

CurrencyShop* CurrencyShopShown()
{
    auto* scene = dynamic_cast<SceneLeafBlueShop*>(RXProjectSceneMain::GetInstance()->GetGameScene());
    CurrencyShop* shop = scene ? scene->GetShop() : nullptr;
    return shop && shop->GetState() == CurrencyShop::kShown ? shop : nullptr;
}

// Opens the currency shop on the tab of the shop screen's category and buys its first
// product, confirming it and the success message; the product bought. `tab` names the
// screenshots.
CurrencyProduct BuyTheFirstProduct(MainRoadApp& road, int category, const std::string& tab)
{
    const std::string report = "POST /gs/salesbuyresult.php 200";
    const std::vector<std::string> logBefore = road.WorldLog();
    const auto reportsBefore = std::count(logBefore.begin(), logBefore.end(), report);
    CurrencyProduct product;
    OpenLayer(road, kShopLayer, "16-shop-" + tab + ".png");
    road.TapCentre(ShopScreen()->GetCategoryButton(category)->GetRect());
    EXPECT_TRUE(road.RunUntil([] { return CurrencyShopShown() != nullptr; }, kSceneFrames)) << "the currency shop";
    if (!CurrencyShopShown() || CurrencyShopShown()->GetVisibleList().empty()) {
        ADD_FAILURE() << "no product shown";
        return product;
    }
    road.Refreshes(kSettleRefreshes);
    TakeScreenshot(road, "17-currency-shop-" + tab + ".png");
    product = *CurrencyShopShown()->GetVisibleList().front();
    road.Tap(product.rowRect[0] + product.rowRect[2] / 2, product.rowRect[1] + product.rowRect[3] / 2);
    AnswerPopup(road, kPopupMessageBox, kOkButton);
    EXPECT_TRUE(road.RunUntil(
        [&] {
            const std::vector<std::string> log = road.WorldLog();
            return std::count(log.begin(), log.end(), report) > reportsBefore;
        },
        kStartupFrames))
        << "the purchase report";
    AnswerPopup(road, kPopupMessageBox, kOkButton);
    return product;
}

// Closes the currency shop with its close square, which brings the lobby back.
void CloseTheCurrencyShop(MainRoadApp& road)
{
    road.Tap(kCloseSquareCentre, kCloseSquareCentre);
    ASSERT_TRUE(road.RunUntil([] { return Lobby() != nullptr; }, kSceneFrames)) << "back in the lobby";
    road.Refreshes(kSettleRefreshes);
}

// The currency shop's blue tab lists the world's blue products; the first is bought with
// leaf, and the world's database takes the price and adds the blue.
void BuyBlueWithLeaf(MainRoadApp& road)
{
    const localworld::PlayerRecord before = StoredPlayer(road);
    const CurrencyProduct product = BuyTheFirstProduct(road, kBlueCategory, "blue");
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_EQ(1, product.salesType);
    EXPECT_FALSE(product.storePaid);
    const localworld::PlayerRecord after = StoredPlayer(road);
    EXPECT_EQ(before.leaf - product.price, after.leaf);
    EXPECT_EQ(before.blue + product.basic + product.bonus, after.blue);
    EXPECT_EQ(after.blue, UserDataManager::GetInstance()->GetPlayerValues()->blue);
    ASSERT_NO_FATAL_FAILURE(CloseTheCurrencyShop(road));
}

// The leaf tab's products are sold through the store: the first, bought in the stand-in
// store's sandbox, goes through the world's billing scripts, and its report adds the leaf
// in the world's database.
void BuyLeafInTheSandboxStore(MainRoadApp& road)
{
    const localworld::PlayerRecord before = StoredPlayer(road);
    const CurrencyProduct product = BuyTheFirstProduct(road, kLeafCategory, "leaf");
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_EQ(0, product.salesType);
    EXPECT_TRUE(product.storePaid);
    const localworld::PlayerRecord after = StoredPlayer(road);
    EXPECT_EQ(before.leaf + product.basic + product.bonus, after.leaf);
    EXPECT_EQ(after.leaf, UserDataManager::GetInstance()->GetPlayerValues()->leaf);
    for (const char* script : {"cs_billing_regist_v3", "cs_billing_verify_v3", "cs_billing_consumeitems_v3"})
        EXPECT_TRUE(LogHolds(road, std::string("POST /gs/") + script + ".php 200")) << script;
    ASSERT_NO_FATAL_FAILURE(CloseTheCurrencyShop(road));
}

// Taps an entry of the lobby's home screen, `across` its width from its left edge, once its
// requests have ended, and lets the screen it opens settle.
void TapHomeEntry(MainRoadApp& road, int index, double across = 0.5)
{
    ASSERT_TRUE(road.RunUntil([] { return HomeScreen() && LobbyRoad::NothingInFlight(); }, kSceneFrames))
        << "the home screen: " << LobbyHomeState();
    const LobbyMenuEntry& entry = HomeScreen()->GetEntry(index);
    ASSERT_TRUE(entry.visible) << "entry " << index;
    road.Tap(entry.x + entry.width * across, entry.y + entry.height / 2);
    road.Refreshes(kSettleRefreshes);
}

PopupSocial* DockedSocialPanel()
{
    return HomeScreen() ? HomeScreen()->GetSocialPanel() : nullptr;
}

// The player's own row of the hub's page; null when not shown.
SocialRow* OwnRow(const PopupSocial& hub)
{
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    for (SocialRow* row : hub.GetRows())
        if (row->visible && me && row->user == me)
            return row;
    return nullptr;
}

bool StoredSoulReceivable(const MainRoadApp& road)
{
    bool receivable = false;
    InTheWorld(road, [&](localworld::WorldStore& store) { receivable = store.Social(kOnlyAccount).soulReceivable; });
    return receivable;
}

// The daily missions' popup, opened from the home screen's entry as a person opens it (so its
// sheets load in a frame), takes the board of the world's day. (Which missions its slots show
// depends on the mission table the process read when it began.)
void ShowTheDailyMissions(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(TapHomeEntry(road, SceneLobbyLayerInfiniteMode::kDailyMissions));
    OnedayMissionProcess* missions = OnedayMissionProcess::GetInstance();
    ASSERT_TRUE(road.RunUntil([missions] { return missions->IsInitialized(); }, kSceneFrames)) << "the board";
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "08-daily-missions.png"));
    EXPECT_GT(missions->GetDayNumber(), 0) << "the world's day";
}

// The friends entry opens the social hub on the friend ranking, which lists the world's
// ranking rows. The switch on the player's own row stops soul presents from friends: the
// world stores it, and the hub says so with the table's text.
void ShowTheRanking(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(TapHomeEntry(road, SceneLobbyLayerInfiniteMode::kFriends));
    ASSERT_TRUE(road.RunUntil(
        [] {
            const PopupSocial* hub = DockedSocialPanel();
            return hub && hub->GetPageKind() == PopupSocial::kRankingPage && hub->GetPendingRequestCount() == 0 &&
                   !hub->GetRows().empty();
        },
        kSceneFrames))
        << "the ranking's rows";
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "20-ranking.png"));

    const SocialRow* own = OwnRow(*DockedSocialPanel());
    ASSERT_NE(nullptr, own) << "the player's own row";
    ASSERT_TRUE(own->buttonA) << "a new player takes soul presents";
    ASSERT_TRUE(StoredSoulReceivable(road));
    road.TapCentre(own->buttonARect);
    ASSERT_TRUE(road.RunUntil([] { return MainRoadApp::NewestPopup(kPopupAutoText) != -1; }, kSceneFrames))
        << "the hub's word on the switch";
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "21-souls-off.png"));
    EXPECT_EQ(TableText("soulrecvdisable"), NewestPopupText(kPopupAutoText));
    EXPECT_FALSE(own->buttonA);
    EXPECT_FALSE(StoredSoulReceivable(road)) << "the world's switch";
}

// A guest's tap on the invitations entry brings the sign-up recommendation with the table's
// text instead of the invitation page; the versus entry shows only with the army unit it
// needs, which a new player does not own.
void ShowTheSignUpToAGuest(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(TapHomeEntry(road, SceneLobbyLayerInfiniteMode::kSocialTab2));
    ASSERT_TRUE(road.RunUntil([] { return MainRoadApp::NewestPopup(kPopupAccountNew) != -1; }, kSceneFrames))
        << "the sign-up recommendation";
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "23-sign-up.png"));
    EXPECT_EQ(PopupSocial::kClosed, DockedSocialPanel()->GetMode()) << "no invitation page for a guest";
    const std::vector<std::string> texts = StringManager::GetInstance()->GetTexts();
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), TableText("signup_recommand")));
    EXPECT_FALSE(HomeScreen()->GetEntry(SceneLobbyLayerInfiniteMode::kSocialTab4).visible) << "the versus entry";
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

// The game service's view over the game; null while none shows.
std::shared_ptr<port::GameCenterScreen> ShownGameServiceView()
{
    VantrelViewController* root = VtEngine_GetViewController();
    return root ? std::dynamic_pointer_cast<port::GameCenterScreen>(root->PresentedViewController()) : nullptr;
}

void CollectLabelTexts(const port::ui::View& view, std::vector<std::string>* texts)
{
    if (const auto* label = dynamic_cast<const port::ui::Label*>(&view); label && !label->Text().empty())
        texts->push_back(label->Text());
    for (const std::shared_ptr<port::ui::View>& subview : view.Subviews())
        CollectLabelTexts(*subview, texts);
}

// The game-service entry, at its right end which the notice entry leaves free, shows its
// panel of two buttons; the player, signed in to the service at start-up, opens the
// service's view of its scores and achievements from RANKINGS and closes it with Done.
void ShowTheGameCenterPanel(MainRoadApp& road)
{
    constexpr double kRightEnd = 0.9;
    ASSERT_NO_FATAL_FAILURE(TapHomeEntry(road, SceneLobbyLayerInfiniteMode::kGameCenter, kRightEnd));
    ASSERT_TRUE(road.RunUntil(
        [] { return HomeScreen() && HomeScreen()->GetEntry(SceneLobbyLayerInfiniteMode::kGameCenterView).visible; },
        kSceneFrames))
        << "the panel";
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "22-game-center.png"));

    DrawnOverlays drawn;
    ASSERT_NO_FATAL_FAILURE(TapHomeEntry(road, SceneLobbyLayerInfiniteMode::kGameCenterView));
    ASSERT_TRUE(road.RunUntil([] { return ShownGameServiceView() != nullptr; }, kSceneFrames)) << "the service's view";
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "22-game-center-view.png"));
    const std::shared_ptr<port::GameCenterScreen> view = ShownGameServiceView();
    EXPECT_EQ(port::GameCenterScreen::Kind::GameCenter, view->GetKind());
    std::vector<std::string> texts;
    CollectLabelTexts(*view->RootView(), &texts);
    for (const char* text : {"Game Center", "Leaderboards", "Achievements"})
        EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), text)) << text;

    const port::ui::Rect screen = view->RootView()->Frame();
    road.TapOverlay(screen.x + screen.width - 40, screen.y + 22);
    EXPECT_TRUE(road.RunUntil([] { return ShownGameServiceView() == nullptr; }, kSceneFrames)) << "Done closes it";
}

// The texts drawn so far that show a missing table text, each reported once.
class RawKeyWatch {
  public:
    void ExpectNoNewRawKey(const char* where)
    {
        for (const std::string& text : StringManager::GetInstance()->GetTexts())
            if (text.find("error text!!!") != std::string::npos && m_reported.insert(text).second)
                ADD_FAILURE() << where << " draws a missing text: " << text;
    }

  private:
    std::set<std::string> m_reported;
};

// Closes what a screen opened over the lobby and brings a new home screen, its social panel
// docked and closed.
void BackToTheHomeScreen(MainRoadApp& road, const std::vector<PopupHandle>& openBefore)
{
    PopupManager* popups = PopupManager::GetInstance();
    for (PopupHandle handle : popups->GetHandles())
        if (std::find(openBefore.begin(), openBefore.end(), handle) == openBefore.end())
            popups->ClosePopup(handle);
    ASSERT_NO_FATAL_FAILURE(SwitchLayer(road, SceneLobby::kHomeLayer));
    road.Refreshes(kSettleRefreshes);
}

// The road at a window's size and scale, in frames of several refreshes.
class WindowSizedRoad : public MainRoadApp {
  public:
    explicit WindowSizedRoad(Road secondLaunch = [](MainRoadApp&) {})
        : MainRoadApp(GEN_SAMPLE_BUNDLE_PATH, std::move(secondLaunch), kWindowScale,
                      testsupport::LaunchedApp::Pace::Stepped, kWindowWidth, kWindowHeight)
    {
    }
};

// One screen of the lobby: opened, its content checked and pictured, and where the world
// answers, one action on it checked against the world's database.
struct LobbyScreen {
    const char* name;
    void (*visit)(MainRoadApp&);
};

// A request the world logs, and how often a visit of a group of screens sends it.
struct LoggedRequest {
    const char* line;
    size_t times;
};

// Screens visited in one road, in their order (a screen may use what one before it bought or
// pictured), and the requests of every screen of the lobby that the visit sends.
struct LobbyScreens {
    const char* name;
    std::vector<LobbyScreen> screens;
    std::vector<LoggedRequest> requests;
};

class MainRoadLobbyScreens : public ::testing::TestWithParam<LobbyScreens> {};

// From the lobby, at a window's size, each screen shows what the world answers, with no text
// missing from the table and none laid out in a box of no size; none of the game's requests
// on the way is refused or unknown to the world.
TEST_P(MainRoadLobbyScreens, ShowWhatTheWorldAnswers)
{
    testsupport::LogCapture programLog;
    WindowSizedRoad road;
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, kCurrentLanguageButton));
    ASSERT_NO_FATAL_FAILURE(EnterTheLobby(road));
    RawKeyWatch rawKeys;
    rawKeys.ExpectNoNewRawKey("the lobby");
    for (const LobbyScreen& screen : GetParam().screens) {
        SCOPED_TRACE(screen.name);
        const std::vector<PopupHandle> openBefore = PopupManager::GetInstance()->GetHandles();
        ASSERT_NO_FATAL_FAILURE(screen.visit(road));
        rawKeys.ExpectNoNewRawKey(screen.name);
        ASSERT_NO_FATAL_FAILURE(BackToTheHomeScreen(road, openBefore));
    }
    EXPECT_EQ(0u, programLog.Count("initWithString Error")) << "a text laid out in a box of no size";

    const std::vector<std::string> log = road.WorldLog();
    for (const LoggedRequest& request : GetParam().requests)
        ExpectLogged(log, request.line, request.times);
    for (const std::string& line : log)
        EXPECT_EQ("200", line.substr(line.rfind(' ') + 1)) << line;
}

constexpr const char* kItemPurchase = "POST /gs/item_shop_contents_buy.php 200";
constexpr const char* kSalesPurchase = "POST /gs/salesbuyresult.php 200";
constexpr const char* kPetBook = "POST /gs/pet_dogam.php 200";
constexpr const char* kPostBox = "POST /gs/social_soul_post.php 200";
constexpr const char* kPostsReceived = "POST /gs/social_soul_post_recv.php 200";
constexpr const char* kDailyMissions = "POST /gs/oneday_mission.php 200";
constexpr const char* kUsablePresents = "POST /gs/social_soul_present_usable.php 200";

// Two roads, so that neither plays for long: the item screens, the settings and the currency
// shop, each screen pictured against the one before it; then the pets, the posts and the
// social screens.
INSTANTIATE_TEST_SUITE_P(TwoRoads, MainRoadLobbyScreens,
                         ::testing::Values(LobbyScreens{"ItemsSettingsAndCurrency",
                                                        {{"item shop", BuyInTheItemShop},
                                                         {"equipment", EquipFromTheInventory},
                                                         {"options", ShowTheOptions},
                                                         {"achievements", ShowTheAchievements},
                                                         {"currency shop, blue", BuyBlueWithLeaf},
                                                         {"currency shop, leaf", BuyLeafInTheSandboxStore}},
                                                        {{kItemPurchase, 1},
                                                         {kSalesPurchase, 2},
                                                         {kPetBook, 0},
                                                         {kPostBox, 0},
                                                         {kPostsReceived, 0},
                                                         {kDailyMissions, 0},
                                                         {kUsablePresents, 0}}},
                                           LobbyScreens{"PetsPostsAndSocial",
                                                        {{"pet collection", ShowThePetCollection},
                                                         {"post box", ReceiveThePosts},
                                                         {"daily missions", ShowTheDailyMissions},
                                                         {"friend ranking", ShowTheRanking},
                                                         {"sign-up for a guest", ShowTheSignUpToAGuest},
                                                         {"game service", ShowTheGameCenterPanel}},
                                                        {{kItemPurchase, 0},
                                                         {kSalesPurchase, 0},
                                                         {kPetBook, 1},
                                                         {kPostBox, 1},
                                                         {kPostsReceived, 1},
                                                         {kDailyMissions, 1},
                                                         {kUsablePresents, 1}}}),
                         [](const ::testing::TestParamInfo<LobbyScreens>& info) {
                             return std::string(info.param.name);
                         });

// The army page's level-up button, from the page's top left corner.
constexpr double kLevelUpButtonX = 165;
constexpr double kLevelUpButtonY = 95;
constexpr int kLevelUpConfirmButton = 37;
// The deck page's strip: an animation of the page sheet.
constexpr int kStripAnimation = 6;

// The only account's army units as the world stores them.
std::vector<localworld::ArmyRecord> StoredArmies(const MainRoadApp& road)
{
    std::vector<localworld::ArmyRecord> armies;
    InTheWorld(road, [&](localworld::WorldStore& store) { armies = store.Armies(kOnlyAccount); });
    return armies;
}

// The first and last rows of the picture under `name` that show the colour; {-1, -1} when none do.
std::pair<int, int> RowsShowing(const MainRoadApp& road, const std::string& name, const testsupport::BoxColor& colour)
{
    port::DecodedImage picture;
    if (!ReadPicture(road, name, &picture))
        return {-1, -1};
    std::pair<int, int> rows{-1, -1};
    for (size_t at = 0; at + 3 < picture.rgba.size(); at += 4) {
        if (std::abs(picture.rgba[at] - colour.r) > 2 || std::abs(picture.rgba[at + 1] - colour.g) > 2 ||
            std::abs(picture.rgba[at + 2] - colour.b) > 2)
            continue;
        const int row = static_cast<int>(at / 4 / picture.width);
        rows.first = rows.first == -1 ? row : rows.first;
        rows.second = row;
    }
    return rows;
}

// The deck's strip, under the page, shows whole on the screen.
void ExpectTheWholeDeckStrip(const MainRoadApp& road, const std::string& name)
{
    using Fixtures = testsupport::StageSelectSpriteFixtures;
    const int stripBox = Fixtures::kFirstDeckAnimationBox + kStripAnimation;
    const std::pair<int, int> rows = RowsShowing(road, name, Fixtures::DeckColor(stripBox));
    ASSERT_NE(-1, rows.first) << "the strip";
    const double pixelsPerUnit = MainRoadApp::kWindowHeight / VtDevice_GetScreenRect().height;
    EXPECT_NEAR(Fixtures::DeckBox(stripBox)->height * pixelsPerUnit, rows.second - rows.first + 1, 2.0);
    EXPECT_LT(rows.second, MainRoadApp::kWindowHeight - 1) << "above the screen's bottom";
}

// The deck screen at a window's size shows its strip whole and lays every text out in a box
// of its size. On its army page, the selected unit's level-up button and the level-up
// popup's confirmation: the world raises the unit's level and takes its price, and the game
// shows both.
TEST(MainRoadDeck, AnArmyLevelUpIsStoredInTheWorld)
{
    testsupport::LogCapture programLog;
    WindowSizedRoad road;
    ASSERT_NO_FATAL_FAILURE(LaunchIntoTheStageSelection(road));
    ASSERT_NO_FATAL_FAILURE(OpenTheDeck(road));
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "18-deck.png"));
    ExpectTheWholeDeckStrip(road, "18-deck.png");
    EXPECT_EQ(0u, programLog.Count("initWithString Error")) << "a text laid out in a box of no size";
    DeckPanel* deck = StageSelection()->GetDeckPanel();
    road.TapCentre(deck->GetTab(DeckPanel::kArmyPage)->GetRect());
    road.Refreshes(kSettleRefreshes);
    const int army = deck->GetArmyPage()->GetSelected();
    ASSERT_GE(army, 0) << "an owned unit selected";
    const std::vector<localworld::ArmyRecord> armiesBefore = StoredArmies(road);
    const auto stored = [army](const std::vector<localworld::ArmyRecord>& armies) {
        const auto found = std::find_if(armies.begin(), armies.end(),
                                        [army](const localworld::ArmyRecord& record) { return record.index == army; });
        return found == armies.end() ? localworld::ArmyRecord{army, -1, -1} : *found;
    };
    const localworld::PlayerRecord before = StoredPlayer(road);

    road.Tap(kLevelUpButtonX + 20, deck->GetPanelRect().y + kLevelUpButtonY + 20);
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLevelUp, kLevelUpConfirmButton));
    const std::string reply = "POST /gs/level_up_army.php 200";
    ASSERT_TRUE(road.RunUntil(
        [&] {
            const std::vector<std::string> log = road.WorldLog();
            return std::count(log.begin(), log.end(), reply) > 0;
        },
        kStartupFrames))
        << "the level-up request";
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "18-army-level-up.png"));

    const localworld::ArmyRecord after = stored(StoredArmies(road));
    EXPECT_EQ(stored(armiesBefore).level + 1, after.level);
    const localworld::PlayerRecord player = StoredPlayer(road);
    EXPECT_LT(player.blue, before.blue);
    EXPECT_EQ(player.blue, UserDataManager::GetInstance()->GetPlayerValues()->blue);
    EXPECT_EQ(after.level, UserDataManager::GetInstance()->GetArmy(army)->level);
}

// The world's co-op stage: the second world's second stage, opened by the first world's
// stages and the second world's first.
constexpr int kCoopWorld = 1;
constexpr int kCoopStage = 1;
constexpr int kSettleFrames = 200;

// Records the stages before the co-op stage as cleared once with one star, as after play.
void ClearUpToTheCoopStage(const MainRoadApp& road)
{
    InTheWorld(road, [](localworld::WorldStore& store) {
        for (int stage = 0; stage < WorldMapView::kSlots; ++stage)
            store.RecordClear(kOnlyAccount, 0, stage, 1, 60);
        store.RecordClear(kOnlyAccount, kCoopWorld, kCoopStage - 1, 1, 60);
    });
}

// A finger pulled from the right of the map to its left: the map settles on the next world.
void SwipeToTheNextWorld(MainRoadApp& road)
{
    const StageMapPanel* map = StageSelection()->GetStageMapPanel();
    const int world = map->GetWorld();
    const VtRect screen = VtDevice_GetScreenRect();
    road.Drag(screen.width * 0.9, screen.height / 2, screen.width * 0.1, screen.height / 2, 10);
    ASSERT_TRUE(road.RunUntil([map, world] { return map->GetWorld() == world + 1 && map->GetSlideOffset() == 0; },
                              kSettleFrames))
        << "the next world: world " << map->GetWorld() << ", slide " << map->GetSlideOffset();
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(WaitForTheStageRanks(road));
}

// From the lobby of a player whose stages before the co-op stage are cleared: the stage
// selection's second world opens the co-op stage, whose panel shows the table's notice
// about playing with friends and, once it is closed, the attack list the world answered.
void ShowTheCoopPanel(MainRoadApp& road)
{
    RawKeyWatch rawKeys;
    ASSERT_NO_FATAL_FAILURE(OpenTheStageSelection(road));
    ASSERT_NO_FATAL_FAILURE(SwipeToTheNextWorld(road));
    road.TapCentre(StageSelection()->GetStageMapPanel()->GetCurrentView()->GetStageButtonRect(kCoopStage));
    ASSERT_TRUE(road.RunUntil([] { return StageSelection()->GetMode() == SceneStageSelect::CoopPanel; }, kSceneFrames))
        << "the co-op panel";
    const SNGMainPanel* coop = StageSelection()->GetCoopPanel();
    EXPECT_EQ(kCoopWorld, coop->GetWorld());
    EXPECT_EQ(kCoopStage, coop->GetStage());
    road.Refreshes(kSettleRefreshes);
    ASSERT_NE(-1, coop->GetNotice()) << "the notice";
    EXPECT_EQ(TableText("Friends_with_game_alert"), NewestPopupText(kPopupMessageBox)) << "the notice";
    ASSERT_TRUE(road.AnswerPopup(coop->GetNotice(), SNGMainPanel::kNoticeOkButton)) << "the notice";
    ASSERT_TRUE(road.RunUntil(
        [coop] { return coop->GetAttackPanel()->GetPendingRequest() == SNGAttackPanel::kNoRequest; }, kSceneFrames))
        << "the attack list";
    road.Refreshes(kSettleRefreshes);
    rawKeys.ExpectNoNewRawKey("the co-op panel");
}

// The second launch, with the stages before the co-op stage cleared: the co-op panel.
void OpenTheCoopStage(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheLobby(road));
    ASSERT_NO_FATAL_FAILURE(ShowTheCoopPanel(road));
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "24-coop.png"));
}

// A player whose world records the stages before the co-op stage as cleared finds, at a
// window's size, the co-op stage open on the second world and its panel with the table's
// texts; none of the game's requests on the way is refused or unknown to the world.
TEST(MainRoadCoop, PlayUpToTheCoopStageOpensItsPanel)
{
    WindowSizedRoad road(OpenTheCoopStage);
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, kCurrentLanguageButton));
    ASSERT_NO_FATAL_FAILURE(EnterTheLobby(road));
    ClearUpToTheCoopStage(road);

    EXPECT_TRUE(road.RunSecondLaunch(kSecondLaunchSeconds));
    const std::vector<std::string> log = road.WorldLog();
    ExpectLogged(log, "POST /gs/coop_attack_information.php 200", 1);
    for (const std::string& line : log)
        EXPECT_EQ("200", line.substr(line.rfind(' ') + 1)) << line;
}

// The battle's pause button, and the pause menu's quit button once the menu has slid in.
constexpr double kPauseX = 780;
constexpr double kPauseY = 20;
constexpr double kQuitX = 165;
constexpr double kQuitY = 104;

// From the stage's fight, the pause button; waits for the menu to take touches.
void OpenThePauseMenu(MainRoadApp& road)
{
    ASSERT_TRUE(road.RunUntil([] { return Battle()->GetBattlePhase() == SceneGame::kFighting; }, kSceneFrames))
        << "the fight";
    road.Refreshes(kSettleRefreshes);
    road.Tap(kPauseX, kPauseY);
    ASSERT_TRUE(road.RunUntil([] { return Battle()->GetHud()->IsPauseMenuOpen(); }, kSceneFrames)) << "the menu";
    road.Refreshes(kSettleRefreshes);
}

// No open popup shows a text key the table lacks.
void ExpectNoRawKeyInPopups(const char* where)
{
    for (const testsupport::PopupListing& popup : testsupport::PopupInspector::List())
        ExpectNoRawKey(popup.text, where);
}

// A battle left from its pause menu hands over to a lobby that takes taps: its adventure
// entry opens the stage selection again.
TEST(MainRoadPause, AQuitFromThePauseMenuLeavesALobbyThatAnswers)
{
    MainRoadApp road(GEN_SAMPLE_BUNDLE_PATH, [](MainRoadApp&) {});
    ASSERT_NO_FATAL_FAILURE(LaunchIntoTheStageSelection(road));
    ASSERT_NO_FATAL_FAILURE(StartTheStage(road));
    ASSERT_NO_FATAL_FAILURE(OpenThePauseMenu(road));
    road.Tap(kQuitX, kQuitY);
    ASSERT_TRUE(road.RunUntil([] { return Lobby() != nullptr; }, kSceneFrames)) << "the lobby";
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "11-lobby-after-quit.png"));
    ExpectNoRawKeyInPopups("the lobby after the quit");

    ASSERT_NO_FATAL_FAILURE(OpenTheStageSelection(road));
    EXPECT_EQ(
        (std::vector<int>{kStartupScene, kLobbyScene, kStageSelectScene, kBattleScene, kLobbyScene, kStageSelectScene}),
        road.ShownScenes());
}

// Where the result screen stands, for a wait's failure: its presentation, its tally and
// the popups over it.
std::string ResultState()
{
    const SceneResult* result = Result();
    if (!result)
        return "no result screen (scene " + std::to_string(MainRoadApp::SceneIndex()) + ")";
    std::string popups;
    for (const testsupport::PopupListing& popup : testsupport::PopupInspector::List())
        popups += " " + std::to_string(popup.type);
    return "presentation " + std::to_string(result->GetPresentState()) + ", tally step " +
           std::to_string(result->GetTallyStep()) + ", " + std::to_string(result->GetStarsRevealed()) + " of " +
           std::to_string(result->GetStars()) + " stars revealed, popups [" + popups + " ]";
}

// The result screen's buttons act: every star is revealed and no popup is over them.
bool ResultButtonsAct()
{
    return Result() && Result()->GetPresentState() == SceneResult::kInteractive && Result()->AreButtonsReady() &&
           Result()->GetNextButton() && PopupManager::GetInstance()->GetCount() == 0;
}

// The hero's level-up notice over the result screen once it takes touches; null otherwise.
const PopupHeroLevelup* HeroLevelUpTakingTouches()
{
    const int handle = MainRoadApp::NewestPopup(kPopupHeroLevelup);
    return testsupport::PopupInspector::TakesTouches(handle)
               ? PopupManager::GetInstance()->FindPopupAs<PopupHeroLevelup>(handle, kPopupHeroLevelup)
               : nullptr;
}

// The notice of a stage's first-clear reward over the result screen once it takes touches;
// -1 otherwise.
int StageRewardTakingTouches()
{
    const int handle = MainRoadApp::NewestPopup(kPopupSceneResultReward);
    const auto* reward =
        PopupManager::GetInstance()->FindPopupAs<PopupSceneResultReward>(handle, kPopupSceneResultReward);
    return reward && reward->IsReady() && testsupport::PopupInspector::TakesTouches(handle) ? handle : -1;
}

// Until the result screen's buttons act. The tally waits at each level the hero rises for
// the level-up notice's OK, and for the close button of the notice of a stage's reward,
// which are tapped as a person does.
void WaitForTheResultButtons(MainRoadApp& road)
{
    constexpr int kMostNotices = 10;
    for (int notices = 0;; ++notices) {
        ASSERT_TRUE(road.RunUntil(
            [] { return ResultButtonsAct() || HeroLevelUpTakingTouches() || StageRewardTakingTouches() != -1; },
            kSceneFrames))
            << "the result screen's buttons: " << ResultState();
        if (ResultButtonsAct())
            return;
        ASSERT_LT(notices, kMostNotices) << ResultState();
        if (const int reward = StageRewardTakingTouches(); reward != -1) {
            ASSERT_TRUE(road.AnswerPopup(reward, ResultPopups::kCloseButton))
                << "the reward's notice: " << ResultState();
            continue;
        }
        const int handle = MainRoadApp::NewestPopup(kPopupHeroLevelup);
        road.TapCentre(HeroLevelUpTakingTouches()->GetOkRect());
        ASSERT_TRUE(road.RunUntil([handle] { return !testsupport::PopupInspector::Find(handle); }, kSceneFrames))
            << "the level-up notice's OK was tapped: " << ResultState();
    }
}

// From the result screen, once its buttons act, its next button; the lobby's notice, when
// it opens, is closed; then until the lobby's requests have ended.
void FromTheResultToTheLobby(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(WaitForTheResultButtons(road));
    road.TapCentre(Result()->GetNextButton()->GetRect());
    ASSERT_TRUE(road.RunUntil([] { return Lobby() != nullptr; }, kSceneFrames)) << "the lobby: " << ResultState();
    road.Refreshes(kSettleRefreshes);
    if (LobbyNotice())
        ASSERT_NO_FATAL_FAILURE(CloseTheLobbyNotice(road));
    ASSERT_TRUE(road.RunUntil(LobbyRoad::NothingInFlight, kSceneFrames)) << "the lobby's requests";
    road.Refreshes(kSettleRefreshes);
}

// A stage reached from the lobby, not the first lesson, ends in a result screen that a
// player leaves by its buttons: the next button goes to the lobby, whose adventure entry
// leads to the stage again; the retry button pays the stage's soul again and starts it anew.
TEST(MainRoadResult, ItsNextButtonLeavesForTheLobbyAndItsRetryButtonStartsTheStageAgain)
{
    MainRoadApp road(GEN_SAMPLE_BUNDLE_PATH, [](MainRoadApp&) {});
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    ASSERT_NO_FATAL_FAILURE(EnterAsNewGuest(road));
    ChooseTheDoubleSpeed();
    ASSERT_NO_FATAL_FAILURE(OpenTheStageSelection(road));
    ASSERT_NO_FATAL_FAILURE(StartTheStage(road));
    ASSERT_NO_FATAL_FAILURE(FightWithSummons(road));
    ASSERT_NO_FATAL_FAILURE(FromTheResultToTheLobby(road));
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "30-lobby-after-next.png"));

    ASSERT_NO_FATAL_FAILURE(OpenTheStageSelection(road));
    ASSERT_NO_FATAL_FAILURE(StartTheStage(road));
    ASSERT_NO_FATAL_FAILURE(FightWithSummons(road));
    ASSERT_NO_FATAL_FAILURE(WaitForTheResultButtons(road));
    ASSERT_NE(nullptr, Result()->GetRetryButton());
    road.TapCentre(Result()->GetRetryButton()->GetRect());
    ASSERT_TRUE(road.RunUntil([] { return Battle() && Battle()->GetState() == SceneGame::kPlaying; }, kSceneFrames))
        << "the stage again: " << ResultState();
    ASSERT_TRUE(road.RunUntil([] { return Battle()->GetBattlePhase() == SceneGame::kFighting; }, kSceneFrames))
        << "the fight";
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "31-battle-after-retry.png"));

    EXPECT_EQ(kStage, UserDataManager::GetInstance()->GetBattle()->stage);
    EXPECT_EQ((std::vector<int>{kStartupScene, kLobbyScene, kStageSelectScene, kBattleScene, kResultScene, kLobbyScene,
                                kStageSelectScene, kBattleScene, kResultScene, kBattleScene}),
              road.ShownScenes());
    const std::vector<std::string> log = road.WorldLog();
    ExpectLogged(log, "POST /gs/use_soul_for_game.php 200", 3);
    ExpectLogged(log, "POST /gs/game_result_info.php 200", 2);
}

// The world's soul count and seconds to its next charge at the world's time, as its next
// request would find them.
struct WorldSouls {
    int64_t count = 0;
    int64_t toNextCharge = 0;
    bool full = false;

    // Within that many seconds of a charge, past or next.
    bool NearACharge(int64_t seconds) const
    {
        return !full && (toNextCharge <= seconds || toNextCharge >= localworld::SoulClock::kChargeSeconds - seconds);
    }
};

WorldSouls WorldSoulsNow(const MainRoadApp& road)
{
    WorldSouls souls;
    InTheWorld(road, [&souls](localworld::WorldStore& store) {
        localworld::SoulClock clock(store);
        const int64_t now = localworld::LoginSessions::Now();
        clock.Charge(kOnlyAccount, now);
        const localworld::PlayerRecord player = store.LoadPlayer(kOnlyAccount);
        souls = {player.soul + player.soulBonus, clock.SecondsToNextCharge(kOnlyAccount, player, now),
                 player.soul + player.soulBonus >= player.soulMax};
    });
    return souls;
}

// The soul count the HUD draws: soul and bonus soul.
int64_t HudSouls()
{
    const PlayerValues* values = UserDataManager::GetInstance()->GetPlayerValues();
    return values->soul + values->bonusSoul;
}

// The HUD's soul count is the world's, read where no charge is due within a few seconds either
// way: the game counts from the frame that read the world's reply, a frame or two after the
// world's moment, on a clock that a battle's pause stops and its speed hurries. The world's
// clock is the game's.
void ExpectTheSoulsAgree(MainRoadApp& road, const std::string& after)
{
    constexpr int64_t kMarginSeconds = 5;
    road.Refreshes(kSettleRefreshes);
    WorldSouls world = WorldSoulsNow(road);
    for (int step = 0; world.NearACharge(kMarginSeconds); ++step) {
        if (step == 4 * kMarginSeconds) {
            ADD_FAILURE() << after << ": the world's next charge stays " << world.toNextCharge << " s away";
            break;
        }
        road.PassTime(1);
        road.Frame();
        world = WorldSoulsNow(road);
    }
    EXPECT_EQ(world.count, HudSouls()) << "the soul count after " << after;
}

// Waits that long in the lobby, a frame every few seconds as an idle game runs them.
void WaitInTheLobby(MainRoadApp& road, int seconds)
{
    constexpr int kSecondsPerFrame = 5;
    for (int waited = 0; waited < seconds; waited += kSecondsPerFrame) {
        road.PassTime(kSecondsPerFrame);
        road.Frame();
    }
}

// The relaunch's soul count is the world's, as its player data gave it; the world's clock
// stands still while its process waits for this one.
void ExpectTheWorldsSoulsAtTheRelaunch(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(LaunchAgain(road));
    road.Refreshes(kSettleRefreshes);
    const localworld::PlayerRecord stored = StoredPlayer(road);
    EXPECT_EQ(stored.soul + stored.soulBonus, HudSouls()) << "the soul count after the relaunch";
    EXPECT_LT(HudSouls(), UserDataManager::GetInstance()->GetPlayerValues()->maxSoul) << "a count a charge can show";
}

// The game counts souls as the world does, on one clock: after a stage, its retry, a quit
// from the retry's pause menu, an hour of waiting in the lobby, and a relaunch a while
// after the next stage's quit.
TEST(MainRoadSouls, TheHudShowsTheWorldsSoulCountAfterEachStageQuitWaitAndRelaunch)
{
    constexpr int kWaitedSeconds = 3600;
    constexpr int kCheckEverySeconds = 600;
    constexpr double kClosedSeconds = 300;
    MainRoadApp road(GEN_SAMPLE_BUNDLE_PATH, ExpectTheWorldsSoulsAtTheRelaunch);
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    road.TieTheWorldsClockToTheGames();
    ASSERT_NO_FATAL_FAILURE(EnterAsNewGuest(road));
    ASSERT_NO_FATAL_FAILURE(ExpectTheSoulsAgree(road, "the log-in"));
    ChooseTheDoubleSpeed();
    ASSERT_NO_FATAL_FAILURE(OpenTheStageSelection(road));
    ASSERT_NO_FATAL_FAILURE(StartTheStage(road));
    ASSERT_NO_FATAL_FAILURE(ExpectTheSoulsAgree(road, "the stage's start"));
    ASSERT_NO_FATAL_FAILURE(FightWithSummons(road));
    ASSERT_NO_FATAL_FAILURE(WaitForTheResultButtons(road));
    ASSERT_NO_FATAL_FAILURE(ExpectTheSoulsAgree(road, "the stage's result"));

    road.TapCentre(Result()->GetRetryButton()->GetRect());
    ASSERT_TRUE(road.RunUntil([] { return Battle() && Battle()->GetState() == SceneGame::kPlaying; }, kSceneFrames))
        << "the stage again: " << ResultState();
    ASSERT_NO_FATAL_FAILURE(ExpectTheSoulsAgree(road, "the retry"));
    ASSERT_NO_FATAL_FAILURE(OpenThePauseMenu(road));
    road.Tap(kQuitX, kQuitY);
    ASSERT_TRUE(road.RunUntil([] { return Lobby() != nullptr; }, kSceneFrames)) << "the lobby";
    ASSERT_TRUE(road.RunUntil(LobbyRoad::NothingInFlight, kSceneFrames)) << "the lobby's requests";
    ASSERT_NO_FATAL_FAILURE(ExpectTheSoulsAgree(road, "the quit"));

    for (int waited = kCheckEverySeconds; waited <= kWaitedSeconds; waited += kCheckEverySeconds) {
        WaitInTheLobby(road, kCheckEverySeconds);
        ASSERT_NO_FATAL_FAILURE(ExpectTheSoulsAgree(road, std::to_string(waited) + " s in the lobby"));
    }

    ASSERT_NO_FATAL_FAILURE(OpenTheStageSelection(road));
    ASSERT_NO_FATAL_FAILURE(StartTheStage(road));
    ASSERT_NO_FATAL_FAILURE(OpenThePauseMenu(road));
    road.Tap(kQuitX, kQuitY);
    ASSERT_TRUE(road.RunUntil([] { return Lobby() != nullptr; }, kSceneFrames)) << "the lobby";
    ASSERT_TRUE(road.RunUntil(LobbyRoad::NothingInFlight, kSceneFrames)) << "the lobby's requests";
    ASSERT_NO_FATAL_FAILURE(ExpectTheSoulsAgree(road, "the second quit"));
    road.PassTime(kClosedSeconds);
    EXPECT_TRUE(road.RunSecondLaunch(kSecondLaunchSeconds));
}

// A scene gives back what it took: in the lobby after each round trip through the stage
// selection, a battle and its result, the live heap is what it was after the first round
// trip, within a margin far below what one scene takes. The first round trip loads what
// stays for the process (sounds played once, the world's database pages).
TEST(MainRoadMemory, RoundTripsThroughABattleGiveTheirMemoryBack)
{
    constexpr int kRoundTrips = 3;
    constexpr size_t kMarginBytes = 2 << 20;
    MainRoadApp road(GEN_SAMPLE_BUNDLE_PATH, [](MainRoadApp&) {});
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    ASSERT_NO_FATAL_FAILURE(EnterAsNewGuest(road));
    ChooseTheDoubleSpeed();
    std::vector<size_t> heap;
    for (int trip = 0; trip < kRoundTrips; ++trip) {
        ASSERT_NO_FATAL_FAILURE(OpenTheStageSelection(road));
        ASSERT_NO_FATAL_FAILURE(StartTheStage(road));
        ASSERT_NO_FATAL_FAILURE(FightWithSummons(road));
        ASSERT_NO_FATAL_FAILURE(FromTheResultToTheLobby(road));
        heap.push_back(testsupport::LiveHeap::Bytes());
        std::printf("live heap after round trip %d: %zu bytes\n", trip + 1, heap.back());
    }
    EXPECT_LE(heap.back(), heap.front() + kMarginBytes)
        << "the lobby after " << kRoundTrips << " round trips holds " << (heap.back() - heap.front())
        << " bytes more than after the first";
}

// The language choice's byte in the player's soft data file: 1 once a language was chosen.
int StoredLanguageChoice()
{
    constexpr size_t kChosenByte = 6;
    std::string bytes;
    testsupport::TestRoots::ReadFile(
        std::string(UserDataManager::GetInstance()->GetSaveFolderPath()) + "/rx_softdata.dat", &bytes);
    return bytes.size() > kChosenByte ? bytes[kChosenByte] : -1;
}

bool LanguagePopupShown()
{
    return MainRoadApp::NewestPopup(kPopupLanguage) != -1;
}

// The first launch's language choice is stored when it is made, so a restart in the middle
// of a battle comes back to the start screen's log-in buttons, not to the first-run language
// popup. The restart is the network-failure alert's OK, the one way back to the first scene
// a battle has; `holdTheBattle` opens the pause menu, which holds the game clock, before the
// alert opens.
void RestartFromABattle(bool holdTheBattle)
{
    MainRoadApp road(GEN_SAMPLE_BUNDLE_PATH, [](MainRoadApp&) {});
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, kCurrentLanguageButton));
    road.Refreshes(2);
    EXPECT_EQ(1, StoredLanguageChoice()) << "the choice, stored when made";
    ASSERT_NO_FATAL_FAILURE(EnterTheLobby(road));
    ASSERT_NO_FATAL_FAILURE(OpenTheStageSelection(road));
    ASSERT_NO_FATAL_FAILURE(StartTheStage(road));
    if (holdTheBattle) {
        ASSERT_NO_FATAL_FAILURE(OpenThePauseMenu(road));
    }

    VtCorvaneS::GetInstance()->SystemCallback(VtCorvaneSEvent_Initialize_Fail, 0, nullptr);
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupMessageBox, SocialCorvaneS::kFailAlertOkButton));
    ASSERT_TRUE(road.RunUntil([] { return LogInButtonsShown() || LanguagePopupShown(); }, kStartupFrames))
        << "the start screen";
    EXPECT_FALSE(LanguagePopupShown());
    EXPECT_TRUE(LogInButtonsShown());
    EXPECT_EQ(1, StoredLanguageChoice());
}

TEST(MainRoadRestart, ARestartFromAPausedBattleComesBackWithoutTheLanguagePopup)
{
    RestartFromABattle(true);
}

TEST(MainRoadRestart, ARestartFromARunningBattleComesBackWithoutTheLanguagePopup)
{
    RestartFromABattle(false);
}

// Another language at the first launch: the game restarts in it, takes that language's
// archives and reaches the log-in buttons. Its sheets are looked up in the language's folders
// first, which the bundle and the save folder may lack: a lookup there finds nothing, and no
// name is reported as leaving its folder.
TEST(MainRoadLanguage, AnotherLanguageAtTheFirstLaunchLooksItsSheetsUpWithoutAnEscape)
{
    testsupport::LogCapture programLog;
    MainRoadApp road(GEN_SAMPLE_BUNDLE_PATH, [](MainRoadApp&) {});
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, PopupLanguage::kFrenchButton));
    ASSERT_TRUE(road.RunUntil(LogInButtonsShown, kStartupFrames))
        << "the log-in buttons; " << LobbyRoad::StartupState();
    EXPECT_EQ(5, UserDataManager::GetInstance()->GetOptions()->languageIndex);
    EXPECT_EQ(0u, programLog.Count("leaves its folder"));
    EXPECT_EQ(0u, programLog.Count("VtSafePath"));
}

// The first army slot's hint: the tutorial of the first world's second stage draws its hand
// this far over the slot's centre, where a person taps.
constexpr double kHandLift = 12;
constexpr int kTapEveryRefreshes = 45;

// What a battle showed before it handed over: its summons and the enemy waves that came.
struct BattleSeen {
    int summons = 0;
    int waves = 0;
};

// Taps the tutorial's hand whenever the first army slot is ready, until the battle hands
// over to its result; false when it did not within kBattleRefreshes.
bool TapTheHandUntilTheResult(MainRoadApp& road, BattleSeen* seen)
{
    for (int refreshes = 0; refreshes < kBattleRefreshes; refreshes += kTapEveryRefreshes) {
        if (!Battle())
            return true;
        seen->summons = Battle()->GetSummonCount();
        seen->waves = Battle()->GetWavesFired();
        VtPoint slot;
        if (Battle()->GetState() == SceneGame::kPlaying && Battle()->GetHud()->GetFirstArmySlot(&slot))
            road.Tap(slot.x, slot.y - kHandLift);
        road.Refreshes(kTapEveryRefreshes);
    }
    return Battle() == nullptr;
}

// A new player at a window's pace (frames of one to several refreshes, dropped refreshes,
// stalls), at the double speed, taps the hand the tutorial shows over the first army slot:
// the taps summon, the stage's enemies come, and the battle ends in its result, reported to
// the world, without the start screen coming back.
TEST(MainRoadBattle, TapsOnTheTutorialsHandAtAWindowsPaceFightTheStageToItsResult)
{
    MainRoadApp road(
        GEN_SAMPLE_BUNDLE_PATH, [](MainRoadApp&) {}, MainRoadApp::kWindowScale, testsupport::LaunchedApp::Pace::Window);
    ASSERT_NO_FATAL_FAILURE(LaunchIntoTheStageSelection(road));
    ChooseTheDoubleSpeed();
    ASSERT_NO_FATAL_FAILURE(StartTheStage(road));
    BattleSeen seen;
    ASSERT_TRUE(TapTheHandUntilTheResult(road, &seen))
        << "the battle did not end: " << seen.summons << " summons, " << seen.waves << " waves";
    EXPECT_GT(seen.summons, 0);
    EXPECT_GT(seen.waves, 0) << "the stage's enemies";
    ASSERT_TRUE(road.RunUntil([] { return Result() && Result()->GetPresentState() == SceneResult::kInteractive; },
                              kSceneFrames))
        << "the result screen";
    EXPECT_EQ((std::vector<int>{kStartupScene, kLobbyScene, kStageSelectScene, kBattleScene, kResultScene}),
              road.ShownScenes());
    ExpectLogged(road.WorldLog(), "POST /gs/game_result_info.php 200", 1);
    EXPECT_FALSE(LanguagePopupShown());
}

// The first battle's lesson, when the battle runs it.
const IngameTutorial_Stage1* FirstLesson()
{
    return Battle() ? dynamic_cast<const IngameTutorial_Stage1*>(Battle()->GetTutorial()) : nullptr;
}

bool LessonAt(int step)
{
    return FirstLesson() && FirstLesson()->GetStep() == step;
}

// Taps the first four deck slots where the battle's bar lays them out, every 1.2 s as a
// person summoning again and again does, for that many refreshes or until the battle hands
// over or the lesson reaches `untilStep`.
void SummonFor(MainRoadApp& road, int refreshes, int untilStep)
{
    constexpr int kTappedSlots = 4;
    constexpr int kTapsEveryRefreshes = 72;
    const BattleDeckBar layout;
    for (int done = 0; done < refreshes && Battle() && !LessonAt(untilStep); done += kTapsEveryRefreshes) {
        for (int slot = 0; slot < kTappedSlots && Battle(); ++slot)
            road.Tap(layout.GetSlot(slot).GetCentre().x, layout.GetSlot(slot).GetCentre().y);
        road.Refreshes(kTapsEveryRefreshes);
    }
}

// Holds a finger where the lesson's hand points, at the centre of one half of the screen's
// upper part, until the lesson leaves `step`; false when it stays.
bool WalkWhereTheHandPoints(MainRoadApp& road, bool right, int step)
{
    constexpr double kHudHeight = 120;
    const VtRect screen = VtDevice_GetScreenRect();
    const double x = screen.width * (right ? 0.75 : 0.25);
    return road.Hold(
        x, (screen.height - kHudHeight) / 2, [step] { return !LessonAt(step); }, kSceneFrames);
}

// A person summoning for twenty seconds before trying anything else.
constexpr int kSummonsOnlyRefreshes = 60 * 20;

// A new guest goes from the start screen through the opening into the first battle, which
// teaches walking: no enemy comes and the enemy base cannot fall until the hero has walked
// right to the lesson's marker and back left. A person who only summons
// keeps it waiting; one who holds where the hand points fights it to its result and comes to
// the lobby, its soul count the world's.
TEST(MainRoadBattle, ANewGuestsFirstBattleWaitsForTheHeroToWalkWhereTheHandPointsThenReachesItsResult)
{
    MainRoadApp road(
        GEN_SAMPLE_BUNDLE_PATH, [](MainRoadApp&) {}, MainRoadApp::kWindowScale);
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    road.TieTheWorldsClockToTheGames();
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, kCurrentLanguageButton));
    ASSERT_NO_FATAL_FAILURE(TapTheGuestButton(road));
    ASSERT_TRUE(road.RunUntil([] { return LessonAt(IngameTutorial_Stage1::kMoveRight); }, kStartupFrames))
        << "the opening, then the lesson's first move";

    SummonFor(road, kSummonsOnlyRefreshes, IngameTutorial_Stage1::kMoveLeft);
    ASSERT_NE(nullptr, Battle()) << "the battle ended without the lesson";
    EXPECT_GT(Battle()->GetSummonCount(), 0);
    EXPECT_TRUE(LessonAt(IngameTutorial_Stage1::kMoveRight)) << "summons alone moved the lesson on";
    EXPECT_EQ(0, Battle()->GetWavesFired()) << "an enemy came before the lesson released them";
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "20-first-lesson.png"));

    ASSERT_TRUE(WalkWhereTheHandPoints(road, true, IngameTutorial_Stage1::kMoveRight)) << "the walk right";
    ASSERT_TRUE(WalkWhereTheHandPoints(road, false, IngameTutorial_Stage1::kMoveLeft)) << "the walk back";
    for (int refreshes = 0; Battle() && refreshes < kBattleRefreshes; refreshes += kSummonsOnlyRefreshes) {
        SummonFor(road, kSummonsOnlyRefreshes, IngameTutorial_Stage1::kAdvance);
        if (LessonAt(IngameTutorial_Stage1::kAdvance))
            ASSERT_TRUE(WalkWhereTheHandPoints(road, true, IngameTutorial_Stage1::kAdvance)) << "the advance";
        // The hero leads the army on to the enemy base.
        if (LessonAt(IngameTutorial_Stage1::kDestroyBase))
            WalkWhereTheHandPoints(road, true, IngameTutorial_Stage1::kDestroyBase);
    }
    if (Battle()) {
        TakeScreenshot(road, "21-first-lesson-unfinished.png");
        FAIL() << "the battle did not end: lesson step " << FirstLesson()->GetStep() << ", "
               << Battle()->GetSummonCount() << " summons, " << Battle()->GetWavesFired() << " waves";
    }
    ASSERT_TRUE(road.RunUntil(
        [] {
            return Result() && Result()->GetPresentState() == SceneResult::kInteractive &&
                   Result()->AreButtonsReady() && Result()->GetNextButton();
        },
        kSceneFrames))
        << "the result screen's buttons";
    EXPECT_EQ(1, UserDataManager::GetInstance()->GetBattle()->resultCode) << "the lesson's battle won";
    ASSERT_TRUE(road.RunUntil([&road] { return LogHolds(road, "POST /gs/game_result_info.php 200"); }, kSceneFrames))
        << "the result reported to the world";
    ASSERT_NO_FATAL_FAILURE(ExpectTheSoulsAgree(road, "the lesson"));

    road.TapCentre(Result()->GetNextButton()->GetRect());
    ASSERT_TRUE(road.RunUntil([] { return Lobby() != nullptr; }, kSceneFrames)) << "the lobby";
    ASSERT_TRUE(road.RunUntil(LobbyRoad::NothingInFlight, kSceneFrames)) << "the lobby's requests";
    ASSERT_NO_FATAL_FAILURE(ExpectTheSoulsAgree(road, "the lesson's lobby"));
    EXPECT_EQ((std::vector<int>{kStartupScene, kMovieScene, kBattleScene, kResultScene, kLobbyScene}),
              road.ShownScenes());
}

constexpr int kSkillLessonStage = 3;
// Where the skill lesson draws its hand over the deck bar's switch: from the screen's left
// edge and from its foot.
constexpr double kSwitchHandX = 65;
constexpr double kSwitchHandRise = 50;
// The hand over a ready skill stands this far above the slot's centre.
constexpr double kSkillHandRise = 25;

bool HeldForTheSkillLesson()
{
    const TutorialManager* tutorial = TutorialManager::GetInstance();
    return Battle() && tutorial->GetStepFlag() && tutorial->GetSkillStepFlag();
}

// The deck bar shows its skill side with a ready skill, its flip over; where that skill's
// slot is.
bool ReadySkillShown(VtPoint* slot)
{
    return Battle() && Battle()->GetHud()->GetDeckMode() == BattleDeckBar::kSkillSide &&
           Battle()->GetHud()->GetReadySkillSlot(slot);
}

// A tap where the lesson's hand points at the switch, as a person follows it.
void TapTheSwitchHand(MainRoadApp& road)
{
    road.Tap(kSwitchHandX, VtDevice_GetScreenRect().height - kSwitchHandRise);
}

// A new guest, once the world records the stages before it as cleared, plays the first
// world's fourth stage, which teaches skills: a skill of the player's own is in its deck; the
// battle holds once the hero, walked right, finds its first target; the hand the lesson draws
// over the switch turns the deck bar to its skills, and the hand over the ready skill uses it
// and lets the battle go on. Back on the army side, summons fight the stage to its result,
// which the world takes.
TEST(MainRoadBattle, ANewGuestFollowsTheSkillLessonsHandsAndItsStageReachesItsResult)
{
    MainRoadApp road(GEN_SAMPLE_BUNDLE_PATH, [](MainRoadApp&) {});
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, kCurrentLanguageButton));
    road.GuestHasPlayedTheFirstLesson();
    InTheWorld(road, [](localworld::WorldStore& store) {
        for (int stage = 1; stage < kSkillLessonStage; ++stage)
            store.RecordClear(kOnlyAccount, 0, stage, 1, 60);
    });
    ASSERT_NO_FATAL_FAILURE(EnterTheLobby(road));
    ASSERT_NO_FATAL_FAILURE(OpenTheStageSelection(road));
    ChooseTheDoubleSpeed();
    ASSERT_NO_FATAL_FAILURE(StartTheStage(road, kSkillLessonStage));
    ASSERT_EQ(kSkillLessonStage, UserDataManager::GetInstance()->GetBattle()->stage);
    const SkillSlot* owned = UserDataManager::GetInstance()->GetSkill(0);
    EXPECT_TRUE(owned->owned && owned->deckPosition == 0) << "a skill of the new player's own in the deck";

    const VtRect screen = VtDevice_GetScreenRect();
    ASSERT_TRUE(road.Hold(screen.width * 0.75, screen.height / 4, HeldForTheSkillLesson, kSceneFrames * 3))
        << "the hero's first target";
    road.Refreshes(kSettleRefreshes);
    ASSERT_TRUE(HeldForTheSkillLesson()) << "the battle holds for the lesson";
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "22-skill-lesson.png"));

    TapTheSwitchHand(road);
    VtPoint slot;
    ASSERT_TRUE(road.RunUntil([&slot] { return ReadySkillShown(&slot); }, kSceneFrames))
        << "the skill side after a tap on the switch's hand";
    road.Refreshes(kSettleRefreshes);
    road.Tap(slot.x, slot.y - kSkillHandRise);
    ASSERT_TRUE(road.RunUntil([] { return !TutorialManager::GetInstance()->GetStepFlag(); }, kSceneFrames))
        << "the battle goes on after a tap on the skill's hand";

    TapTheSwitchHand(road);
    ASSERT_TRUE(road.RunUntil([] { return Battle() && Battle()->GetHud()->GetDeckMode() == BattleDeckBar::kArmySide; },
                              kSceneFrames))
        << "the army side";
    ASSERT_NO_FATAL_FAILURE(SummonUntilTheBattleEnds(road));
    ASSERT_TRUE(road.RunUntil([&road] { return LogHolds(road, "POST /gs/game_result_info.php 200"); }, kSceneFrames))
        << "the result reported to the world";
    EXPECT_NE(nullptr, Result());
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

// The lobby notice's web view, on the screen; empty while none is shown.
port::ui::Rect NoticePage()
{
    const CVPopupView* notice = LobbyNotice();
    return notice && notice->webView_() ? notice->webView_()->FrameInWindow() : port::ui::Rect();
}

// Screenshots under `name` until one shows the banner nearly whole inside the web view
// `page` gives; what the last one shows there.
Seen WaitForBanner(MainRoadApp& road, const std::string& name, const Banner& colour,
                   const std::function<port::ui::Rect()>& page)
{
    constexpr int kFramesBetweenPictures = 15;
    Seen seen;
    int frames = 0;
    road.RunUntil(
        [&] {
            port::DecodedImage picture;
            const port::ui::Rect area = page();
            if (++frames % kFramesBetweenPictures != 0 || area.width <= 0 || !road.Screenshot(name) ||
                !ReadPicture(road, name, &picture))
                return false;
            seen = Find(picture, colour, area);
            return seen.count * 10 >= kBannerInsideWidth * kBannerInsideHeight * 9;
        },
        kStartupFrames);
    return seen;
}

// A page's screenshot name and the colour of its banner.
struct BannerShot {
    const char* screenshot;
    Banner colour;
};

// The web view `page` gives shows one solid banner of `first` below the page's heading; a tap
// on the banner, a link, loads the next page, whose banner of `next` takes its place.
void ExpectTheBannerLinksToTheNextPage(MainRoadApp& road, const BannerShot& first, const BannerShot& next,
                                       const std::function<port::ui::Rect()>& page)
{
    const Seen shown = WaitForBanner(road, first.screenshot, first.colour, page);
    const port::ui::Rect area = page();
    ASSERT_GT(shown.count, 0) << "the first page's banner";
    EXPECT_NEAR(kBannerInsideWidth, shown.Width(), 1);
    EXPECT_NEAR(kBannerInsideHeight, shown.Height(), 1);
    EXPECT_GT(shown.top, area.y + 20) << "the page's heading lies above its banner";
    EXPECT_GE(shown.count * 100, shown.Width() * shown.Height() * 98) << "one solid banner";

    road.TapOverlay((shown.left + shown.right) / 2.0, (shown.top + shown.bottom) / 2.0);
    const Seen loaded = WaitForBanner(road, next.screenshot, next.colour, page);
    EXPECT_NEAR(kBannerInsideWidth, loaded.Width(), 1) << "the next page's banner";
    EXPECT_NEAR(kBannerInsideHeight, loaded.Height(), 1);
    port::DecodedImage picture;
    ASSERT_TRUE(ReadPicture(road, next.screenshot, &picture));
    EXPECT_EQ(0, Find(picture, first.colour, area).count) << "the first page is gone";
}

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

    ASSERT_NO_FATAL_FAILURE(
        ExpectTheBannerLinksToTheNextPage(road, {"09-notice.png", PublisherPages::kFirstBanner},
                                          {"10-notice-next-page.png", PublisherPages::kSecondBanner}, NoticePage));

    const std::vector<std::string> log = road.WorldLog();
    ExpectLogged(log, "GET /publisher/corvapop/webviews 200", 1);
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "GET /publisher/corvapop/pages/event_2.html 200"));
    for (const std::string& line : log)
        EXPECT_EQ("200", line.substr(line.rfind(' ') + 1)) << line;
}

// The dark pixels of the picture in the rectangle from (left, top) to (right, bottom), edges excluded: the
// strokes of words written on white or on a light colour.
int DarkPixels(const port::DecodedImage& picture, int left, int top, int right, int bottom)
{
    constexpr int kDark = 128;
    int dark = 0;
    for (int y = std::max(0, top); y < std::min<int>(bottom, static_cast<int>(picture.height)); ++y) {
        for (int x = std::max(0, left); x < std::min<int>(right, static_cast<int>(picture.width)); ++x) {
            const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + static_cast<size_t>(x)) * 4];
            dark += p[0] < kDark && p[1] < kDark && p[2] < kDark ? 1 : 0;
        }
    }
    return dark;
}

// The lobby's event page from the cache: its pictures as buttons in the notice's picture view, shown.
bool CachedEventShown()
{
    const CVPopupView* notice = LobbyNotice();
    return notice && notice->scrollView_() && !notice->scrollView_()->IsHidden() &&
           !notice->scrollView_()->Subviews().empty();
}

// The second launch shows the lobby's event page from the cache, as its pictures alone, with the picture
// that links to the next page whole in the notice's view and the link's words on its bottom strip.
void ExpectTheCachedEventsLinkInView(MainRoadApp& road)
{
    using localworld::PublisherPages;
    DrawnOverlays drawn;
    ASSERT_NO_FATAL_FAILURE(SignInAsGuest(road));
    ASSERT_TRUE(road.RunUntil(CachedEventShown, kSceneFrames)) << "the event page from the cache";
    road.Refreshes(kSettleRefreshes);
    ASSERT_TRUE(road.Screenshot("event-cached.png"));
    port::DecodedImage screen;
    ASSERT_TRUE(ReadPicture(road, "event-cached.png", &screen));
    const port::ui::ScrollView& pictures = *LobbyNotice()->scrollView_();
    const port::ui::Rect shown = pictures.Frame();
    int links = 0;
    for (const std::shared_ptr<port::ui::View>& view : pictures.Subviews()) {
        const auto* button = dynamic_cast<const CVPopupCustomButton*>(view.get());
        if (!button || button->link().find(PublisherPages::kSecondPage) == std::string::npos)
            continue;
        ++links;
        const port::ui::Rect at = button->Frame();
        EXPECT_GE(at.y - pictures.ContentOffset().y, 0) << "the link's picture starts above the view";
        EXPECT_LE(at.y + at.height - pictures.ContentOffset().y, shown.height)
            << "the link's picture ends below the view, " << at.height << " high in " << shown.height;
        const port::ui::Rect inWindow = button->FrameInWindow();
        const double strip = inWindow.height * PublisherPages::kCaptionHeight / PublisherPages::kEventBannerHeight;
        EXPECT_GT(
            DarkPixels(screen, static_cast<int>(inWindow.x), static_cast<int>(inWindow.y + inWindow.height - strip),
                       static_cast<int>(inWindow.x + inWindow.width), static_cast<int>(inWindow.y + inWindow.height)),
            0)
            << "the link's picture shows no words at its foot";
    }
    EXPECT_EQ(1, links) << "one picture links to the next page";
}

// The lobby's event page keeps the words of its link to the next page in view, loaded live at the first
// launch and shown from the cache as its pictures at the next: live, the strip below the banner's colour,
// which carries them, inked and inside the web view; from the cache, the linking picture whole in its view.
TEST(MainRoadLobby, TheEventPagesLinkStaysInViewLiveAndFromTheCache)
{
    using localworld::PublisherPages;
    MainRoadApp road(GEN_SAMPLE_BUNDLE_PATH, ExpectTheCachedEventsLinkInView);
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, kCurrentLanguageButton));
    ASSERT_NO_FATAL_FAILURE(SignInAsGuest(road));
    DrawnOverlays drawn;
    const Seen banner = WaitForBanner(road, "event-live.png", PublisherPages::kFirstBanner, NoticePage);
    ASSERT_GT(banner.count, 0) << "the live page's banner";
    const port::ui::Rect page = NoticePage();
    constexpr int kFrame = 8;
    const int linkTop = banner.bottom + 1 + kFrame;
    const int linkBottom = linkTop + PublisherPages::kCaptionHeight;
    EXPECT_LE(linkBottom, page.y + page.height) << "the link's words end below the web view";
    port::DecodedImage picture;
    ASSERT_TRUE(ReadPicture(road, "event-live.png", &picture));
    EXPECT_GT(DarkPixels(picture, banner.left, linkTop, banner.right + 1, linkBottom), 0)
        << "the strip below the banner shows no words";

    ASSERT_TRUE(road.RunUntil(
        [] {
            return CVCPDataManager::getFileData(PublisherPages::kFirstPage).has_value() &&
                   CVCPDataManager::checkImage(PublisherPages::kFirstPage);
        },
        kSceneFrames))
        << "the event page was not cached with its pictures";
    EXPECT_TRUE(road.RunSecondLaunch(kSecondLaunchSeconds));
}

// The path of the world's notice board's pages.
std::string NoticeBoardPath()
{
    return std::string(localworld::PublisherAddresses::kServiceRoot) + localworld::PopupService::kNoticePath +
           testsupport::SdkConfigurationList::kGameCode;
}

// The page of the world's notice board in the web view of the lobby's notice entry, on the
// screen; empty while none is shown.
port::ui::Rect NoticeBoardPage()
{
    for (const testsupport::WebViewState& view : testsupport::WebScript().WebViews())
        if (!view.hidden && view.currentUrl.find(NoticeBoardPath()) != std::string::npos)
            return view.view->FrameInWindow();
    return port::ui::Rect();
}

// The lobby's notice entry, there as the world's player data names a notice, opens the
// world's notice page in a web view with its banner image; a tap on the banner, a link,
// loads the notice it lists, whose own banner takes its place.
TEST(MainRoadLobby, TheNoticeEntryShowsTheWorldsNoticeBoardAndItsLinkLoadsTheNotice)
{
    using localworld::PublisherPages;
    MainRoadApp road(GEN_SAMPLE_BUNDLE_PATH, [](MainRoadApp&) {});
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, kCurrentLanguageButton));
    ASSERT_NO_FATAL_FAILURE(EnterTheLobby(road));
    DrawnOverlays drawn;

    ASSERT_NO_FATAL_FAILURE(TapHomeEntry(road, SceneLobbyLayerInfiniteMode::kNotice));
    ASSERT_TRUE(road.RunUntil([] { return PopupManager::GetInstance()->FindPopupByType(kPopupWebView) != nullptr; },
                              kSceneFrames))
        << "the web view popup";
    ASSERT_NO_FATAL_FAILURE(ExpectTheBannerLinksToTheNextPage(road, {"notice-board.png", PublisherPages::kNoticeBanner},
                                                              {"notice-article.png", PublisherPages::kArticleBanner},
                                                              NoticeBoardPage));

    const std::vector<std::string> log = road.WorldLog();
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "GET " + NoticeBoardPath() + "/1 200")) << "the notice";
    for (const std::string& line : log)
        EXPECT_EQ("200", line.substr(line.rfind(' ') + 1)) << line;
}

// Each of the options screen's help pages loads the world's page in the web view popup, whose
// close button closes it.
TEST(MainRoadLobby, TheHelpPagesShowTheWorldsHelpSite)
{
    MainRoadApp road(GEN_SAMPLE_BUNDLE_PATH, [](MainRoadApp&) {});
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, kCurrentLanguageButton));
    ASSERT_NO_FATAL_FAILURE(EnterTheLobby(road));
    DrawnOverlays drawn;
    ASSERT_NO_FATAL_FAILURE(SwitchLayer(road, kOptionsLayer));
    const auto options = [] { return dynamic_cast<SceneLobbyLayerOption*>(Lobby()->GetLayer()); };
    ASSERT_NE(nullptr, options());
    road.Refreshes(kSettleRefreshes);
    road.TapCentre(options()->GetHelpButton()->GetRect());
    ASSERT_TRUE(road.RunUntil([&options] { return options()->IsHelpOpen(); }, kSceneFrames)) << "the help panel";

    const char* paths[SceneLobbyLayerOption::kHelpPages] = {"/help/main.asp", "/help/consult.asp", "/help/guide.asp",
                                                            "/help/policy/terms_of_service.asp",
                                                            "/help/policy/privacy_policy.asp"};
    for (int page = 0; page < SceneLobbyLayerOption::kHelpPages; ++page) {
        SCOPED_TRACE(paths[page]);
        road.TapCentre(options()->GetHelpPageButton(page)->GetRect());
        const std::string served = std::string("GET ") + paths[page] + " 200";
        ASSERT_TRUE(road.RunUntil(
            [&road, &served] {
                const std::vector<std::string> log = road.WorldLog();
                return MainRoadApp::NewestPopup(kPopupWebView) != -1 &&
                       std::find(log.begin(), log.end(), served) != log.end();
            },
            kSceneFrames))
            << "the page";
        road.Refreshes(kSettleRefreshes);
        if (page == 0)
            EXPECT_TRUE(road.Screenshot("help-faq.png")) << "a white page";
        const int handle = MainRoadApp::NewestPopup(kPopupWebView);
        road.TapCentre(
            PopupManager::GetInstance()->FindPopupAs<PopupWebView>(handle, kPopupWebView)->GetCloseButton()->GetRect());
        ASSERT_TRUE(road.RunUntil([] { return MainRoadApp::NewestPopup(kPopupWebView) == -1; }, kSceneFrames))
            << "closed";
    }
}

using Pace = testsupport::LaunchedApp::Pace;

INSTANTIATE_TEST_SUITE_P(AtScale, MainRoad,
                         ::testing::Values(RoadRun{"OnePixelPerPoint", 1.0, Pace::Stepped, kNormalSpeed},
                                           RoadRun{"TwoPixelsPerPoint", 2.0, Pace::Stepped, kNormalSpeed},
                                           RoadRun{"TwoPixelsPerPointAtAWindowsPace", 2.0, Pace::Window, kDoubleSpeed}),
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
    // The second launch's process runs the test up to here, on this display.
    MainRoadApp road(GEN_SAMPLE_BUNDLE_PATH, LaunchAgain, display);
    std::string error;
    ASSERT_TRUE(display.Start(MainRoadApp::kWindowWidth, MainRoadApp::kWindowHeight, &error)) << error;
    ::setenv("DISPLAY", display.Name().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(road.Launch(&error)) << error;

    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, kCurrentLanguageButton));
    ASSERT_TRUE(road.RunUntil(LogInButtonsShown, kStartupFrames))
        << "the log-in buttons; " << LobbyRoad::StartupState();
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "01-start.png"));
    ASSERT_NO_FATAL_FAILURE(EnterTheLobby(road));
    ASSERT_NO_FATAL_FAILURE(OpenTheStageSelection(road));
    ChooseTheDoubleSpeed();
    ASSERT_NO_FATAL_FAILURE(StartTheStage(road));
    ASSERT_NO_FATAL_FAILURE(ExpectNoTrailBehindASummon(road));
    ASSERT_NO_FATAL_FAILURE(FightWithSummons(road));
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "05-result.png"));
    EXPECT_EQ((std::vector<int>{kStartupScene, kLobbyScene, kStageSelectScene, kBattleScene, kResultScene}),
              road.ShownScenes());
}

// The signed-in road: a publisher account, its sign-in page, the player's Facebook profile
// and friends, the hub's friends page with the world's sample friend and a soul present to it.
constexpr int kLogInButton = 0;
constexpr const char* kPublisherEmail = "wren";
constexpr const char* kPublisherPassword = "a sample password";
constexpr const char* kPlayerUid = "200001";
constexpr const char* kPlayerName = "Wren";
constexpr const char* kInvitedUid = "300001";
constexpr const char* kInvitedName = "Moss";
constexpr const char* kProfileQuery = "SELECT uid, name, pic_square FROM user WHERE uid = me() ";

Json::Value FacebookRow(const std::string& uid, const std::string& name)
{
    Json::Value row(Json::objectValue);
    row["uid"] = uid;
    row["name"] = name;
    row["is_app_user"] = true;
    return row;
}

// The player's Facebook account: its login opens a session, and its profile and its two
// friends: the world's sample friend, who plays and whom the world knows by its e-mail,
// and one who does not play yet. Its app requests go out.
void ScriptThePlayersFacebook(testsupport::FacebookScript* facebook)
{
    facebook->LoginOpens("facebook-session");
    Json::Value me(Json::objectValue);
    me["id"] = kPlayerUid;
    facebook->GraphResult("me", me);
    Json::Value profile(Json::arrayValue);
    profile.append(FacebookRow(kPlayerUid, kPlayerName));
    facebook->FqlAnswer(kProfileQuery, profile);
    Json::Value friends(Json::arrayValue);
    friends.append(FacebookRow(localworld::SampleAccounts::kFriendEmail, localworld::SampleAccounts::kFriendNickname));
    Json::Value notPlaying = FacebookRow(kInvitedUid, kInvitedName);
    notPlaying["is_app_user"] = false;
    friends.append(notPlaying);
    facebook->FqlAnswer(FriendQuery(0), friends);
    facebook->DialogCompleted("apprequests", "fbconnect://success?request=1");
}

// The player signs in to its publisher account on the publisher's sign-in page, whose form
// carries the device key the SDK gives it: the world ties this device to the account.
void SignInOnThePublishersPage(MainRoadApp& road)
{
    const std::shared_ptr<CVSign>& sign = CVManager::sharedInstance().sign();
    ASSERT_TRUE(sign && sign->cryptoDeviceKey()) << "the SDK's device key";
    httplib::Client browser("127.0.0.1", road.World().Port());
    const httplib::Result page = browser.Post(std::string(localworld::PublisherAddresses::kServiceRoot) +
                                                  localworld::AccountService::kLoginSubmitPath,
                                              httplib::Params{{"encryptedDeviceKey", *sign->cryptoDeviceKey()},
                                                              {"email", kPublisherEmail},
                                                              {"password", kPublisherPassword}});
    ASSERT_TRUE(page) << "the sign-in page";
    ASSERT_EQ(302, page->status) << "the account signed in";
}

// From the start screen's log-in button, with the device the publisher's page tied, into
// the lobby.
void SignInWithThePublisherAccount(MainRoadApp& road)
{
    ASSERT_TRUE(road.RunUntil(LogInButtonsShown, kStartupFrames))
        << "the log-in buttons; " << LobbyRoad::StartupState();
    road.Refreshes(kPatchHoldRefreshes);
    ASSERT_NO_FATAL_FAILURE(SignInOnThePublishersPage(road));
    road.TapCentre(StartScreen()->GetLoginButtonRect(kLogInButton));
    ASSERT_TRUE(road.RunUntil([] { return MainRoadApp::SceneIndex() == kLobbyScene; }, kStartupFrames))
        << "the lobby; scene " << MainRoadApp::SceneIndex();
    road.Refreshes(kSettleRefreshes);
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    ASSERT_NE(nullptr, me);
    EXPECT_STREQ(kPlayerUid, me->m_szId);
    EXPECT_FALSE(me->m_bGuest);
}

// The row of the hub's page that shows the world's sample friend; null when none.
SocialRow* SampleFriendRow(const PopupSocial* hub)
{
    if (!hub)
        return nullptr;
    for (SocialRow* row : hub->GetRows())
        if (row->user && std::strcmp(row->user->m_szId, localworld::SampleAccounts::kFriendEmail) == 0)
            return row;
    return nullptr;
}

std::optional<localworld::AccountRecord> StoredSampleFriend(const MainRoadApp& road)
{
    std::optional<localworld::AccountRecord> account;
    InTheWorld(road, [&](localworld::WorldStore& store) {
        account = store.FindAccount(std::string(localworld::SampleAccounts::kFriendEmail));
    });
    return account;
}

// The soul presents in the post box of the account of that sequence number.
size_t StoredSoulPresents(const MainRoadApp& road, int seq)
{
    size_t presents = 0;
    InTheWorld(road, [&](localworld::WorldStore& store) {
        for (const localworld::PostRecord& post : store.Posts(seq))
            presents += post.type == localworld::PostRecord::kSoulPresent;
    });
    return presents;
}

// The sample friend's row sends it a soul present, which lands in the friend's post box in
// the world; the row then offers no second one, and a tap on its spent button sends nothing.
void SendTheSampleFriendASoulPresent(MainRoadApp& road)
{
    const std::optional<localworld::AccountRecord> sampleFriend = StoredSampleFriend(road);
    ASSERT_TRUE(sampleFriend);
    ASSERT_EQ(0u, StoredSoulPresents(road, sampleFriend->seq));
    SocialRow* row = SampleFriendRow(DockedSocialPanel());
    ASSERT_TRUE(row->buttonA) << "the present button";
    road.TapCentre(row->buttonARect);
    ASSERT_TRUE(road.RunUntil([&road] { return LogHolds(road, "POST /gs/social_soul_present.php 200"); }, kSceneFrames))
        << "the present's request";
    ASSERT_TRUE(road.RunUntil([] { return DockedSocialPanel()->GetPendingRequestCount() == 0; }, kSceneFrames));
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "31-signed-in-present-sent.png"));
    EXPECT_EQ(1u, StoredSoulPresents(road, sampleFriend->seq));
    row = SampleFriendRow(DockedSocialPanel());
    ASSERT_NE(nullptr, row);
    EXPECT_FALSE(row->buttonA) << "no second present";
    road.TapCentre(row->buttonARect);
    road.Refreshes(kSettleRefreshes);
    ASSERT_TRUE(road.RunUntil([] { return DockedSocialPanel()->GetPendingRequestCount() == 0; }, kSceneFrames));
    EXPECT_EQ(1u, StoredSoulPresents(road, sampleFriend->seq)) << "a second tap sends nothing";
}

// The row of the hub's page that shows the Facebook friend who does not play; null when none.
SocialRow* InvitedFriendRow(const PopupSocial* hub)
{
    if (!hub)
        return nullptr;
    for (SocialRow* row : hub->GetRows())
        if (row->user && std::strcmp(row->user->m_szId, kInvitedUid) == 0)
            return row;
    return nullptr;
}

int64_t StoredInvitations(const MainRoadApp& road)
{
    int64_t invites = -1;
    InTheWorld(road, [&](localworld::WorldStore& store) { invites = store.Social(kOnlyAccount).invites; });
    return invites;
}

// The invitations entry opens the hub's invitation page, which lists the friend who does not
// play; its invite button, once confirmed, sends the Facebook app request and then registers
// the invitation with the world, which counts it.
void InviteTheFriendWhoDoesNotPlay(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(TapHomeEntry(road, SceneLobbyLayerInfiniteMode::kSocialTab2));
    ASSERT_TRUE(road.RunUntil(
        [] {
            const PopupSocial* hub = DockedSocialPanel();
            return hub && hub->GetPageKind() == PopupSocial::kInvitationPage && InvitedFriendRow(hub) &&
                   InvitedFriendRow(hub)->visible;
        },
        kSceneFrames))
        << "the invitation page's row";
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "33-signed-in-invitations.png"));
    const std::vector<std::string> texts = StringManager::GetInstance()->GetTexts();
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), kInvitedName)) << "the friend's name";
    EXPECT_EQ(0, StoredInvitations(road));
    const SocialRow* row = InvitedFriendRow(DockedSocialPanel());
    ASSERT_TRUE(row->buttonA) << "the invite button";
    road.TapCentre(row->buttonARect);
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupMessageBox, PopupWindow::kMessageButton));
    ASSERT_TRUE(
        road.RunUntil([&road] { return LogHolds(road, "POST /gs/social_friends_invite.php 200"); }, kSceneFrames))
        << "the invitation's request";
    ASSERT_TRUE(road.RunUntil([] { return DockedSocialPanel()->GetPendingRequestCount() == 0; }, kSceneFrames));
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "34-signed-in-invited.png"));
    EXPECT_EQ(1, StoredInvitations(road));
    EXPECT_FALSE(InvitedFriendRow(DockedSocialPanel())->buttonA) << "no second invitation";
}

// The publisher account of the signed-in player, and the world's account it makes before its
// first log-in: the world's first account, so the sample friend comes with it; it has played
// the first lesson.
void CreateThePlayersAccount(MainRoadApp& road)
{
    const std::string userNumber =
        road.World().Publisher().Accounts().Add(kPublisherEmail, localworld::PasswordHash::Make(kPublisherPassword));
    ASSERT_FALSE(userNumber.empty());
    road.AccountHasPlayedTheFirstLesson(kPlayerUid, kPlayerName, std::stoi(userNumber));
}

// The army unit the home screen's versus entry asks for.
constexpr int kVersusArmyUnit = 5;

// The player's account owns the army unit of the versus entry as well.
void GiveThePlayerTheVersusArmyUnit(const MainRoadApp& road)
{
    InTheWorld(road, [](localworld::WorldStore& store) {
        std::vector<localworld::ArmyRecord> armies = store.Armies(kOnlyAccount);
        armies.push_back({kVersusArmyUnit, 1, 0});
        store.ReplaceArmies(kOnlyAccount, armies);
    });
}

// The versus entry opens the hub's VS page, which the world's "vs_list.php" fills; the
// sample friend stands on it to be challenged.
void ShowTheVersusPage(MainRoadApp& road)
{
    ASSERT_TRUE(HomeScreen() && HomeScreen()->GetEntry(SceneLobbyLayerInfiniteMode::kSocialTab4).visible)
        << "the versus entry";
    ASSERT_NO_FATAL_FAILURE(TapHomeEntry(road, SceneLobbyLayerInfiniteMode::kSocialTab4));
    ASSERT_TRUE(road.RunUntil(
        [&road] {
            const PopupSocial* hub = DockedSocialPanel();
            return hub && hub->GetPageKind() == PopupSocial::kVersusPage && hub->GetPendingRequestCount() == 0 &&
                   LogHolds(road, "POST /gs/vs_list.php 200") && SampleFriendRow(hub) && SampleFriendRow(hub)->visible;
        },
        kSceneFrames))
        << "the VS page's row of the sample friend";
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "35-signed-in-versus.png"));
}

bool IsTheSignInPagesRedirect(const std::string& line)
{
    return line == std::string("POST ") + localworld::PublisherAddresses::kServiceRoot +
                       localworld::AccountService::kLoginSubmitPath + " 302";
}

// The log-in certified with the token the account had before the publisher's sign-in renewed it.
bool IsALogInRetriedWithTheNewToken(const std::string& line)
{
    return line == "POST /gs/cs_login.php 200 refused: the user token is not the account's current one";
}

// A player signed in with a publisher account (its device tied on the publisher's sign-in
// page, then the start screen's log-in button) finds, on the hub's friends page, the world's
// sample friend under its name and sends it a soul present once, and on the invitation page
// invites the Facebook friend who does not play; owning the versus entry's army unit, it
// finds the sample friend on the VS page too. None of the game's requests is refused or
// unknown to the world.
TEST(MainRoadSignedIn, TheFriendsPageListsTheWorldsSampleFriendWhoTakesOnePresent)
{
    testsupport::LogCapture programLog;
    WindowSizedRoad road;
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    testsupport::FacebookScript facebook;
    ScriptThePlayersFacebook(&facebook);
    ASSERT_NO_FATAL_FAILURE(CreateThePlayersAccount(road));
    ASSERT_NO_FATAL_FAILURE(GiveThePlayerTheVersusArmyUnit(road));
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, kCurrentLanguageButton));
    ASSERT_NO_FATAL_FAILURE(SignInWithThePublisherAccount(road));
    ASSERT_NO_FATAL_FAILURE(CloseTheLobbyNotice(road));
    RawKeyWatch rawKeys;

    ASSERT_NO_FATAL_FAILURE(TapHomeEntry(road, SceneLobbyLayerInfiniteMode::kFriends));
    ASSERT_TRUE(road.RunUntil(
        [] {
            const PopupSocial* hub = DockedSocialPanel();
            return hub && hub->GetPageKind() == PopupSocial::kRankingPage && hub->GetPendingRequestCount() == 0 &&
                   SampleFriendRow(hub) && SampleFriendRow(hub)->visible;
        },
        kSceneFrames))
        << "the sample friend's row";
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "30-signed-in-friends.png"));
    rawKeys.ExpectNoNewRawKey("the friends page");
    const std::vector<std::string> texts = StringManager::GetInstance()->GetTexts();
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), localworld::SampleAccounts::kFriendNickname))
        << "the friend's name";
    EXPECT_TRUE(SampleFriendRow(DockedSocialPanel())->user->m_bServerData) << "the world's record of the friend";
    ASSERT_NO_FATAL_FAILURE(SendTheSampleFriendASoulPresent(road));
    rawKeys.ExpectNoNewRawKey("the present");
    ASSERT_NO_FATAL_FAILURE(BackToTheHomeScreen(road, {}));
    ASSERT_NO_FATAL_FAILURE(InviteTheFriendWhoDoesNotPlay(road));
    rawKeys.ExpectNoNewRawKey("the invitation");
    ASSERT_NO_FATAL_FAILURE(BackToTheHomeScreen(road, {}));
    ASSERT_NO_FATAL_FAILURE(ShowTheVersusPage(road));
    rawKeys.ExpectNoNewRawKey("the VS page");

    EXPECT_EQ(0u, programLog.Count("initWithString Error")) << "a text laid out in a box of no size";

    const std::vector<std::string> log = road.WorldLog();
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "POST /gs/friends_request.php 200"));
    ExpectLogged(log, "POST /gs/social_soul_present.php 200", 1);
    ExpectLogged(log, "POST /gs/social_friends_invite.php 200", 1);
    for (const std::string& line : log)
        if (!IsTheSignInPagesRedirect(line))
            EXPECT_EQ("200", line.substr(line.rfind(' ') + 1)) << line;
}

// A guest who owns the army unit the versus entry asks for sees the entry, and its tap brings
// the sign-up recommendation instead of the VS page: 1 vs 1 is for a player signed in with a
// publisher account. The world is not asked for the VS list.
TEST(MainRoadGuest, TheVersusEntryRecommendsSigningUpInsteadOfOpeningTheVsPage)
{
    MainRoadApp road(GEN_SAMPLE_BUNDLE_PATH, {});
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, kCurrentLanguageButton));
    road.GuestHasPlayedTheFirstLesson();
    GiveThePlayerTheVersusArmyUnit(road);
    ASSERT_NO_FATAL_FAILURE(EnterTheLobby(road));
    ASSERT_TRUE(HomeScreen()->GetEntry(SceneLobbyLayerInfiniteMode::kSocialTab4).visible) << "the versus entry";

    ASSERT_NO_FATAL_FAILURE(TapHomeEntry(road, SceneLobbyLayerInfiniteMode::kSocialTab4));
    ASSERT_TRUE(road.RunUntil([] { return MainRoadApp::NewestPopup(kPopupAccountNew) != -1; }, kSceneFrames))
        << "the sign-up recommendation";
    road.Refreshes(kSettleRefreshes);
    EXPECT_EQ(PopupSocial::kClosed, DockedSocialPanel()->GetMode()) << "no VS page for a guest";
    const std::vector<std::string> texts = StringManager::GetInstance()->GetTexts();
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), TableText("signup_recommand")));
    for (const std::string& line : road.WorldLog())
        EXPECT_EQ(std::string::npos, line.find("vs_list.php")) << "the VS list asked for: " << line;
}

// The row of the co-op attack list that shows the sample friend's attack; null when none.
SNGAttackObject* SampleFriendsAttackRow()
{
    const SNGAttackPanel* attacks = StageSelection()->GetCoopPanel()->GetAttackPanel();
    for (const auto& group : attacks->GetRows())
        for (const auto& row : group.second)
            if (row->GetData()->ownerId == localworld::SampleAccounts::kFriendEmail)
                return row.get();
    return nullptr;
}

// The world's account of the signed-in player, made before its first log-in (the world's
// first account, so the sample friend comes with it) with the stages before the co-op stage
// cleared.
void PrepareThePlayersAccount(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(CreateThePlayersAccount(road));
    ClearUpToTheCoopStage(road);
}

// A signed-in player whose stages before the co-op stage are cleared finds, on the co-op
// stage's panel, the attack the world's sample friend opened there, under the friend's name;
// joining it from the deck is answered by the world. None of the game's requests is refused
// or unknown to the world.
TEST(MainRoadSignedIn, TheCoopPanelListsTheSampleFriendsAttackAndTheWorldTakesTheJoin)
{
    WindowSizedRoad road;
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    testsupport::FacebookScript facebook;
    ScriptThePlayersFacebook(&facebook);
    ASSERT_NO_FATAL_FAILURE(PrepareThePlayersAccount(road));
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, kCurrentLanguageButton));
    ASSERT_NO_FATAL_FAILURE(SignInWithThePublisherAccount(road));
    ASSERT_NO_FATAL_FAILURE(CloseTheLobbyNotice(road));
    ASSERT_NO_FATAL_FAILURE(ShowTheCoopPanel(road));

    ASSERT_TRUE(road.RunUntil([] { return SampleFriendsAttackRow() != nullptr; }, kSceneFrames))
        << "the sample friend's attack";
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "32-signed-in-coop.png"));
    const SNGAttackObject* row = SampleFriendsAttackRow();
    EXPECT_EQ(localworld::SampleAccounts::kFriendNickname, row->GetData()->ownerName);
    const std::vector<std::string> texts = StringManager::GetInstance()->GetTexts();
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), localworld::SampleAccounts::kFriendNickname))
        << "the friend's name";
    ASSERT_NE(nullptr, row->GetActionButton()) << "the join button";

    road.TapCentre(row->GetActionButton()->HitRect());
    ASSERT_NO_FATAL_FAILURE(FromTheStageInformationToTheDeck(road));
    road.TapCentre(StageSelection()->GetDeckPanel()->GetMenu()->GetButton(MainMenu::kStartButton)->GetRect());
    ASSERT_TRUE(road.RunUntil([&road] { return LogHolds(road, "POST /gs/coop_attack_join.php 200"); }, kSceneFrames))
        << "the join";
    ASSERT_TRUE(road.RunUntil([] { return Battle() != nullptr; }, kSceneFrames)) << "the co-op battle";

    const std::vector<std::string> log = road.WorldLog();
    ExpectLogged(log, "POST /gs/coop_attack_join.php 200", 1);
    for (const std::string& line : log)
        if (!IsTheSignInPagesRedirect(line))
            EXPECT_EQ("200", line.substr(line.rfind(' ') + 1)) << line;
}

constexpr int kLotteryCategory = 2;
constexpr int kDefenceLayer = 21;

// No refusal shows: neither a banner nor the sign-up recommendation.
void ExpectNotRefused(const char* screen)
{
    EXPECT_EQ(-1, MainRoadApp::NewestPopup(kPopupAutoText)) << screen << ": " << NewestPopupText(kPopupAutoText);
    EXPECT_EQ(-1, MainRoadApp::NewestPopup(kPopupAccountNew)) << screen << ": the sign-up recommendation";
}

using Drawn = std::vector<testsupport::DrawnSymbol>;

// The words a frame drew so that a person reads them: each stands whole, hardly hidden by what is
// drawn over it or by a layer over it; where, for a failure, `screen` says.
void ExpectWordsRead(const Drawn& drawn, const std::vector<std::string>& expected, const std::string& screen)
{
    constexpr double kMostHiddenShare = 0.2;
    std::set<std::string> read;
    std::string shown;
    for (const testsupport::ShownWord& word : testsupport::FrameWords::Read(drawn)) {
        shown += " \"" + word.text + "\"";
        if (word.hidden <= kMostHiddenShare && word.behindLayer <= kMostHiddenShare)
            read.insert(word.text);
    }
    for (const std::string& word : expected)
        EXPECT_EQ(1u, read.count(word)) << screen << " does not show \"" << word
                                        << "\" so that it reads; shown:" << shown;
}

// Where a frame drew the symbol of the set; an empty rectangle when it did not.
VtRect DrawnAt(const Drawn& drawn, const std::string& setFile, int index)
{
    for (const testsupport::DrawnSymbol& symbol : drawn)
        if (symbol.setFile == setFile && symbol.index == index)
            return symbol.rect;
    return VtRect::Make(0, 0, 0, 0);
}

// The shop entry, then the shop's lottery category: the lottery opens.
void OpenTheLottery(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(TapHomeEntry(road, SceneLobbyLayerInfiniteMode::kShop));
    ASSERT_TRUE(road.RunUntil(
        [] {
            const SceneLobbyLayerShop* shop = ShopScreen();
            return shop && shop->GetState() == SceneLobbyLayerShop::kIdle && !shop->GetIntro().IsActive() &&
                   LobbyRoad::NothingInFlight();
        },
        kSceneFrames))
        << "the shop's categories";
    road.TapCentre(ShopScreen()->GetCategoryButton(kLotteryCategory)->GetRect());
    ASSERT_TRUE(road.RunUntil([] { return ShopScreen() && ShopScreen()->GetLottery(); }, kSceneFrames))
        << "the lottery; banner: " << NewestPopupText(kPopupAutoText);
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "40-campaign-lottery.png"));
    ExpectNotRefused("the lottery");
}

// The number of spins the world has answered.
size_t SpinsTaken(const MainRoadApp& road)
{
    const std::vector<std::string> log = road.WorldLog();
    return static_cast<size_t>(std::count(log.begin(), log.end(), "POST /gs/gochaspin.php 200"));
}

// The lottery at rest: its strip still, its lever up, no banner over it.
bool LotteryAtRest()
{
    const Lottery* lottery = ShopScreen() ? ShopScreen()->GetLottery() : nullptr;
    return lottery && lottery->GetFlowStep() == Lottery::kIdle && !lottery->IsBusy() && !lottery->IsFading() &&
           !lottery->IsBannerShown() && lottery->GetLeverState() == Lottery::kLeverIdle;
}

// The step of the lottery's first-time guide shows its text; but at the pull, a tap on the guide's
// panel, where the lottery takes no other touch, moves the guide on.
constexpr int kLotteryGuideCategory = 10;
constexpr int kPullStep = 3;
// `shown` takes what the step's frame drew.
void FollowTheLotteryGuide(MainRoadApp& road, int step, Drawn* shown = nullptr)
{
    const TutorialManager* guide = TutorialManager::GetInstance();
    ASSERT_TRUE(road.RunUntil([&] { return guide->IsStepActive(step) && LotteryAtRest(); }, kSceneFrames))
        << "the lottery's guide at step " << step;
    const Drawn drawn = testsupport::DrawnSymbols::OfNextFrame(road);
    if (shown)
        *shown = drawn;
    const std::string text = testsupport::SampleTexts::Words("en").lotteryGuide.at(static_cast<size_t>(step));
    ASSERT_NO_FATAL_FAILURE(ExpectWordsRead(drawn, {text}, "the lottery's guide"));
    if (step == kPullStep)
        return;
    constexpr int kGuidePanel = 20;
    const VtRect panel = DrawnAt(drawn, "in_tutorial.vt", kGuidePanel);
    ASSERT_GT(panel.width, 0) << "the guide's panel is not drawn at step " << step;
    road.TapCentre(panel);
    ASSERT_TRUE(road.RunUntil([&] { return !guide->IsStepActive(step); }, kSceneFrames))
        << "the lottery's guide stays at step " << step;
}

// The lottery as it opens guides a first-time player to the pull; a finger put on the lever's
// knob, where the frame draws it, and drawn down past the end of the pull spins the strip: the
// world draws a prize for the leaf price, and the strip stops on the won card. The guide's last
// steps tell of the prize, and then the lottery says what it is, what a spin costs and where to pull.
void PullTheLever(MainRoadApp& road)
{
    for (int step = 0; step < kPullStep; ++step)
        ASSERT_NO_FATAL_FAILURE(FollowTheLotteryGuide(road, step));
    Drawn atThePull;
    ASSERT_NO_FATAL_FAILURE(FollowTheLotteryGuide(road, kPullStep, &atThePull));
    constexpr int kKnob = 41;
    const VtRect knob = DrawnAt(atThePull, "lottery.vt", kKnob);
    ASSERT_GT(knob.width, 0) << "the lever's knob is not drawn";
    const Lottery* lottery = ShopScreen()->GetLottery();
    const VtRect area = lottery->GetLeverArea();
    const double grabX = knob.x + knob.width / 2, grabY = knob.y + knob.height / 2;
    constexpr double kGrabRows = 110;
    EXPECT_TRUE(VtRect::IsPointInside(VtRect::Make(area.x, area.y, area.width, kGrabRows), VtPoint::Make(grabX, grabY)))
        << "the knob lies outside the top of the lever's area, where a pull begins";
    const size_t spins = SpinsTaken(road);
    const int leaf = UserDataManager::GetInstance()->GetPlayerValues()->leaf;
    constexpr double kPastThePull = 20;
    road.Drag(grabX, grabY, grabX, lottery->GetPanelCentre().y + Lottery::kLeverPulled + kPastThePull, 12);
    ASSERT_TRUE(road.RunUntil([&] { return SpinsTaken(road) > spins; }, kSceneFrames)) << "the spin";
    ASSERT_TRUE(road.RunUntil(LotteryAtRest, kSceneFrames)) << "the strip stopping on the won card";
    EXPECT_EQ(leaf - localworld::LotteryScripts::kSpinLeaf, UserDataManager::GetInstance()->GetPlayerValues()->leaf);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "40-campaign-lottery-won.png"));
    // The won item's card opens over the lottery; closed, the guide goes on.
    PopupManager* popups = PopupManager::GetInstance();
    for (PopupHandle handle : popups->GetHandles())
        popups->ClosePopup(handle);
    for (int step = kPullStep + 1; step < static_cast<int>(testsupport::SampleTexts::Words("en").lotteryGuide.size());
         ++step)
        ASSERT_NO_FATAL_FAILURE(FollowTheLotteryGuide(road, step));
    EXPECT_TRUE(TutorialManager::GetInstance()->IsCategoryComplete(kLotteryGuideCategory));
    ASSERT_TRUE(road.RunUntil(LotteryAtRest, kSceneFrames)) << "the lottery after its guide";
    ASSERT_NO_FATAL_FAILURE(ExpectWordsRead(testsupport::DrawnSymbols::OfNextFrame(road),
                                            {"Lottery", "Leaf per spin", "Pull", "Left"}, "the lottery"));
}

SceneLobbyLayerManagement* DefenceScreen()
{
    SceneLobby* lobby = Lobby();
    return lobby ? dynamic_cast<SceneLobbyLayerManagement*>(lobby->GetLayer()) : nullptr;
}

// The defence entry: the defence deck screen, which stays (it leaves with a banner when the
// world gives no defence stage).
void OpenTheDefence(MainRoadApp& road)
{
    ASSERT_TRUE(HomeScreen()->GetEntry(SceneLobbyLayerInfiniteMode::kDefence).visible) << "the defence entry";
    ASSERT_NO_FATAL_FAILURE(TapHomeEntry(road, SceneLobbyLayerInfiniteMode::kDefence));
    ASSERT_TRUE(road.RunUntil([] { return DefenceScreen() && DefenceScreen()->GetDeckPanel(); }, kSceneFrames))
        << "the defence deck screen; banner: " << NewestPopupText(kPopupAutoText);
    road.Refreshes(kSettleRefreshes);
    ASSERT_NE(nullptr, DefenceScreen()) << "the defence deck screen stays";
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "41-campaign-defence.png"));
    ExpectNotRefused("the defence");
    EXPECT_EQ(kDefenceLayer, Lobby()->GetLayer()->GetLayerId());
}

// The number of times the world has answered a stage result.
size_t StageResultsTaken(const MainRoadApp& road)
{
    const std::vector<std::string> log = road.WorldLog();
    return static_cast<size_t>(std::count(log.begin(), log.end(), "POST /gs/game_result_info.php 200"));
}

// The enemy base and every enemy standing fall at once, as if struck.
void FellTheEnemies(SceneGame& battle)
{
    std::vector<UnitBox2dObject*> standing;
    if (UnitBox2dObject* base = battle.GetTerrain()->GetEnemyBaseUnit())
        standing.push_back(base);
    for (int i = 0; i < battle.GetObjectCount(Scene::kEnemyLayer); ++i)
        if (auto* enemy = dynamic_cast<UnitBox2dObject*>(battle.GetObject(Scene::kEnemyLayer, i)))
            standing.push_back(enemy);
    for (UnitBox2dObject* unit : standing)
        if (unit->GetHp() > 0)
            unit->TakeDamage(unit->GetHp(), false, nullptr, true);
}

// Summons whenever an army slot is ready, for that many refreshes at most; a fight the summons
// have not finished by then is decided by blows that fell the enemies.
void FightThenFellTheEnemies(MainRoadApp& road, int refreshes)
{
    const auto fighting = [] { return Battle() && Battle()->GetBattlePhase() == SceneGame::kFighting; };
    ASSERT_TRUE(road.RunUntil(fighting, kSceneFrames)) << "the fight";
    for (int done = 0; done < refreshes && fighting(); done += kSummonEveryRefreshes) {
        VtPoint slot;
        if (Battle()->GetHud()->GetFirstArmySlot(&slot))
            road.Tap(slot.x, slot.y);
        road.Refreshes(kSummonEveryRefreshes);
    }
    constexpr int kMostBlows = 20;
    for (int blows = 0; fighting(); ++blows) {
        ASSERT_LT(blows, kMostBlows) << "the enemies stand";
        FellTheEnemies(*Battle());
        road.Refreshes(kSettleRefreshes);
    }
}

// The stage's soul price in the sample tables.
int SoulPrice(int world, int stage)
{
    for (const testsupport::StageFileRow& row : testsupport::SampleGameData::StageRows())
        if (row.world == world && row.stage == stage)
            return row.soulCost;
    return 0;
}

// While the world's souls do not pay the stage's price, the world's clock moves on to its
// next charge, and the game's with it: the player waits for souls to come back.
void WaitForTheSouls(MainRoadApp& road, int world, int stage)
{
    constexpr int kMostCharges = 20;
    const int price = SoulPrice(world, stage);
    for (int charges = 0;; ++charges) {
        const WorldSouls souls = WorldSoulsNow(road);
        if (souls.count >= price)
            break;
        ASSERT_LT(charges, kMostCharges) << "no soul came back for stage (" << world << ", " << stage << ")";
        road.PassTime(static_cast<double>(souls.toNextCharge) + 1);
        road.Frame();
    }
    // The game counts a charge on its own clock: a player starts once the count shown pays too.
    ASSERT_TRUE(road.RunUntil([price] { return HudSouls() >= price; }, kSceneFrames))
        << "the game's souls for stage (" << world << ", " << stage << ")";
}

// From the defence deck screen, its start button: the defence battle, fought to its result,
// which the world takes; the result's next button leads back to the lobby.
void PlayTheDefence(MainRoadApp& road)
{
    const size_t taken = StageResultsTaken(road);
    road.TapCentre(DefenceScreen()->GetDeckPanel()->GetMenu()->GetButton(MainMenu::kStartButton)->GetRect());
    ASSERT_TRUE(road.RunUntil([] { return Battle() && Battle()->GetState() == SceneGame::kPlaying; }, kSceneFrames))
        << "the defence battle; banner: " << NewestPopupText(kPopupAutoText);
    EXPECT_EQ(testsupport::MinimumGameData::kDefenceWorld, UserDataManager::GetInstance()->GetBattle()->world);
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "41-campaign-defence-battle.png"));
    // The defence bar says what its bars are and how the base stands, beside the pause button and blue counter.
    ASSERT_NO_FATAL_FAILURE(ExpectWordsRead(testsupport::DrawnSymbols::OfNextFrame(road),
                                            {"Base HP", "High", "Time", "Pause", "Blue"}, "the defence battle"));
    ASSERT_NO_FATAL_FAILURE(FightWithSummons(road));
    ASSERT_TRUE(road.RunUntil([&] { return StageResultsTaken(road) > taken; }, kSceneFrames))
        << "the defence battle's result";
    ASSERT_NO_FATAL_FAILURE(WaitForTheResultButtons(road));
    ASSERT_NO_FATAL_FAILURE(ExpectWordsRead(testsupport::DrawnSymbols::OfNextFrame(road),
                                            {"Defence result", "Base HP", "Attack", "Skill", "Total"},
                                            "the defence's result"));
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "41-campaign-defence-result.png"));
    ASSERT_NO_FATAL_FAILURE(FromTheResultToTheLobby(road));
}

// The friends entry shows the ranking with the defence tab, which opens the defence ranking.
void ShowTheDefenceRanking(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(TapHomeEntry(road, SceneLobbyLayerInfiniteMode::kFriends));
    const auto defenceTab = []() -> const SocialTab* {
        const PopupSocial* hub = DockedSocialPanel();
        if (!hub || hub->GetPendingRequestCount() != 0)
            return nullptr;
        for (const SocialTab* tab : hub->GetTabs())
            if (tab->kind == PopupSocial::kDefencePage)
                return tab;
        return nullptr;
    };
    ASSERT_TRUE(road.RunUntil([&] { return defenceTab() != nullptr; }, kSceneFrames)) << "the defence tab";
    road.Refreshes(kSettleRefreshes);
    road.TapCentre(defenceTab()->rect);
    ASSERT_TRUE(road.RunUntil(
        [] {
            const PopupSocial* hub = DockedSocialPanel();
            return hub && hub->GetPageKind() == PopupSocial::kDefencePage && hub->GetPendingRequestCount() == 0;
        },
        kSceneFrames))
        << "the defence ranking";
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "42-campaign-defence-ranking.png"));
    ExpectNotRefused("the defence ranking");
}

// On the deck's army page, its first support slot opens the support friends' list, which
// is closed again.
void OpenTheSupportSlot(MainRoadApp& road)
{
    DeckPanel* deck = StageSelection()->GetDeckPanel();
    road.TapCentre(deck->GetTab(DeckPanel::kArmyPage)->GetRect());
    road.Refreshes(kSettleRefreshes);
    ASSERT_NE(nullptr, deck->GetSupportSlot(0)) << "the support slot";
    road.TapCentre(deck->GetSupportSlot(0)->GetRect());
    ASSERT_TRUE(road.RunUntil([] { return MainRoadApp::NewestPopup(kPopupSocial) != -1; }, kSceneFrames))
        << "the support friends; banner: " << NewestPopupText(kPopupAutoText);
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "43-campaign-support.png"));
    ExpectNotRefused("the support slot");
    PopupManager::GetInstance()->ClosePopup(MainRoadApp::NewestPopup(kPopupSocial));
    road.Refreshes(kSettleRefreshes);
}

// From the co-op panel, the sample friend's attack joined: its deck, with the support slots,
// then, once the souls pay it, the co-op battle fought and decided by blows before its time
// limit, to a result the world takes.
void PlayTheSampleFriendsAttack(MainRoadApp& road)
{
    ASSERT_TRUE(road.RunUntil([] { return SampleFriendsAttackRow() != nullptr; }, kSceneFrames))
        << "the sample friend's attack";
    road.Refreshes(kSettleRefreshes);
    road.TapCentre(SampleFriendsAttackRow()->GetActionButton()->HitRect());
    ASSERT_NO_FATAL_FAILURE(FromTheStageInformationToTheDeck(road));
    ASSERT_NO_FATAL_FAILURE(OpenTheSupportSlot(road));
    ASSERT_NO_FATAL_FAILURE(WaitForTheSouls(road, kCoopWorld, kCoopStage));
    const size_t taken = StageResultsTaken(road);
    road.TapCentre(StageSelection()->GetDeckPanel()->GetMenu()->GetButton(MainMenu::kStartButton)->GetRect());
    ASSERT_TRUE(road.RunUntil([] { return Battle() && Battle()->GetState() == SceneGame::kPlaying; }, kSceneFrames))
        << "the co-op battle";
    ASSERT_NO_FATAL_FAILURE(FightThenFellTheEnemies(road, kCoopDecidingRefreshes));
    ASSERT_TRUE(road.RunUntil([&] { return StageResultsTaken(road) > taken; }, kSceneFrames))
        << "the co-op battle's result";
}

// The friend battle's result popup once the world answered it; null before.
const PopupBattleResult* AnsweredBattleResult()
{
    const PopupBattleResult* popup = PopupManager::GetInstance()->FindPopupAs<PopupBattleResult>(
        MainRoadApp::NewestPopup(kPopupBattleResult), kPopupBattleResult);
    return popup && popup->IsAnswered() ? popup : nullptr;
}

// On the VS page, the sample friend's challenge, confirmed: the battle on the infinite mode's
// stage, fought until it ends; its result, which the world answers, is left by its OK for the
// lobby.
void PlayTheInfiniteStage(MainRoadApp& road)
{
    const SocialRow* row = SampleFriendRow(DockedSocialPanel());
    ASSERT_TRUE(row && row->buttonA) << "the challenge button";
    road.TapCentre(row->buttonARect);
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupMessageBox, PopupWindow::kMessageButton));
    ASSERT_TRUE(road.RunUntil([] { return Battle() && Battle()->GetState() == SceneGame::kPlaying; }, kSceneFrames))
        << "the infinite mode's battle; banner: " << NewestPopupText(kPopupAutoText);
    EXPECT_EQ(testsupport::SampleCampaign::kInfiniteWorld, UserDataManager::GetInstance()->GetBattle()->world);
    ASSERT_NO_FATAL_FAILURE(SummonUntilTheBattleEnds(road));
    ASSERT_TRUE(road.RunUntil([] { return AnsweredBattleResult() != nullptr; }, kSceneFrames))
        << "the world's answer to the battle";
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "44-campaign-infinite-result.png"));
    EXPECT_EQ(-1, AnsweredBattleResult()->GetMessageHandle()) << "a refusal or failure";
    road.TapCentre(AnsweredBattleResult()->GetOkRect());
    ASSERT_TRUE(road.RunUntil([] { return HomeScreen() && LobbyRoad::NothingInFlight(); }, kSceneFrames))
        << "the lobby";
    road.Refreshes(kSettleRefreshes);
    if (LobbyNotice())
        ASSERT_NO_FATAL_FAILURE(CloseTheLobbyNotice(road));
}

constexpr int kHardMode = 1;
constexpr int kFirstHardStage = 20;

// From the lobby, the first world's map; the notice that its hard mode has opened, when it
// shows, is closed by its OK; the mode tab turns the map to its hard mode, whose first stage,
// once the souls pay it, is fought and decided by blows, to a result the world takes; the
// result's next button leads back to the lobby.
void PlayAHardStage(MainRoadApp& road)
{
    const size_t taken = StageResultsTaken(road);
    ASSERT_NO_FATAL_FAILURE(OpenTheStageSelection(road));
    if (MainRoadApp::NewestPopup(kPopupOpenHardMode) != -1)
        ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupOpenHardMode, kOkButton));
    const StageMapPanel* map = StageSelection()->GetStageMapPanel();
    road.TapCentre(map->GetModeTabRect());
    ASSERT_TRUE(road.RunUntil([map] { return map->GetCurrentView() && map->GetCurrentView()->GetMode() == kHardMode; },
                              kSceneFrames))
        << "the hard mode's map; popups: " << LobbyRoad::StartupState();
    road.Refreshes(kSettleRefreshes);
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "45-campaign-hard-mode.png"));
    road.TapCentre(map->GetCurrentView()->GetStageButtonRect(0));
    ASSERT_NO_FATAL_FAILURE(FromTheStageInformationToTheDeck(road));
    ASSERT_NO_FATAL_FAILURE(WaitForTheSouls(road, 0, kFirstHardStage));
    road.TapCentre(StageSelection()->GetDeckPanel()->GetMenu()->GetButton(MainMenu::kStartButton)->GetRect());
    ASSERT_TRUE(road.RunUntil([] { return Battle() && Battle()->GetState() == SceneGame::kPlaying; }, kSceneFrames))
        << "the hard stage's battle";
    EXPECT_EQ(kFirstHardStage, UserDataManager::GetInstance()->GetBattle()->stage);
    ASSERT_NO_FATAL_FAILURE(FightThenFellTheEnemies(road, kDecidingRefreshes));
    ASSERT_TRUE(road.RunUntil([&] { return StageResultsTaken(road) > taken; }, kSceneFrames))
        << "the hard stage's result";
    ASSERT_NO_FATAL_FAILURE(FromTheResultToTheLobby(road));
}

// Sends `script` on the game's own network path, as its battle and result screens send their
// requests (after a waiting local save, to one of the game's servers), and waits for the
// world's answer, whose server element `read` gets.
void AskAsTheGame(MainRoadApp& road, int id, const char* script, const RequestParams& params,
                  const std::function<void(const TiXmlElement&)>& read)
{
    const char* base = ServerList::GetInstance()->GetRandomServer();
    ASSERT_NE(nullptr, base) << "a game server";
    RXHttp::GetInstance()->RequestAfterSave(id, (std::string(base) + script).c_str(), params);
    RXHttpRequest* reply = nullptr;
    ASSERT_TRUE(
        road.RunUntil([&] { return (reply = RXHttp::GetInstance()->TakeReplyAfterSave(id)) != nullptr; }, kSceneFrames))
        << script;
    TiXmlDocument document;
    const TiXmlElement* server = reply->ServerElement(&document);
    ASSERT_NE(nullptr, server) << script << ": status " << reply->status;
    read(*server);
}

// A number of the reply; -1 when it does not carry it.
int ReplyInt(const TiXmlElement& server, const char* name)
{
    const char* text = XmlFindChildText(&server, name);
    return text ? std::atoi(text) : -1;
}

// The battle's start as the game sends it, paying the stage's souls. While the world refuses
// it for want of souls, its clock, which is the game's, moves on to the next charge.
void PayTheStage(MainRoadApp& road, int world, int stage)
{
    constexpr int kMostCharges = 20;
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("world", world).SetInt("stage", stage);
    for (int charges = 0;; ++charges) {
        int paid = -1;
        int toNextCharge = -1;
        ASSERT_NO_FATAL_FAILURE(
            AskAsTheGame(road, HP_INGAME_SOUL_USE, "use_soul_for_game.php", params, [&](const TiXmlElement& server) {
                paid = ReplyInt(server, "ret");
                toNextCharge = ReplyInt(server, "soultime");
            }));
        if (paid == 1)
            return;
        ASSERT_EQ(0, paid) << "the start's answer";
        ASSERT_GT(toNextCharge, 0) << "short of souls with no charge to come";
        ASSERT_LT(charges, kMostCharges) << "no soul came back";
        road.PassTime(toNextCharge + 1);
        road.Frame();
    }
}

// The stage's three-star time in the sample tables.
int ThreeStarSeconds(int world, int stage)
{
    for (const testsupport::StageFileRow& row : testsupport::SampleGameData::StageRows())
        if (row.world == world && row.stage == stage)
            return row.threeStarTime;
    return 0;
}

// The stage result the result screen sends for a battle won in `playTime` seconds, with no
// experience or blue claimed and no support friend.
RequestParams WonStageResult(int world, int stage, int playTime)
{
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("byClear", 1)
        .SetInt("byWorldIndex", world)
        .SetInt("byStageIndex", stage)
        .SetInt("nGetExp", 0)
        .SetInt("nGetBlue", 0)
        .SetInt("nPlayTime", playTime)
        .SetInt("byPetType", 0)
        .SetInt("nPetGetExp", 0)
        .SetInt("nInfinityScore", 0)
        .SetInt("byWithFriendsStage", 0)
        .SetInt("nWithFriendsGameIDX", 0)
        .SetInt("nWithFriendsDamage", 0)
        .SetInt("nSupportSoul_1", -1)
        .SetInt("nSupportSoul_2", -1)
        .SetInt("nStageScore", 300);
    for (int i = 0; i < UserDataManager::kUsageCounterCount; ++i)
        params.SetInt(("bySkillUsed" + std::to_string(i)).c_str(), 0);
    params.SetInt("nScoreAttack", 100)
        .SetInt("nScoreSkill", 100)
        .SetInt("nScoreTime", 100)
        .SetInt("nTutorialBit", static_cast<int>(TutorialManager::GetInstance()->GetTutorialBits()))
        .SetInt("nBossPetBit", 0);
    return params;
}

// The item choice the result screen's next button sends when the battle dropped nothing.
RequestParams NoItemsChosen()
{
    UserDataManager* user = UserDataManager::GetInstance();
    const InventoryRecord* bag = user->GetInventory(0);
    RequestParams params;
    params.SetInt("seq", user->GetUserSeq())
        .SetInt("byItemCount", 0)
        .SetInt("userinven", user->GetItemCount())
        .SetInt("maxinven", bag ? bag->capacity : 0);
    return params;
}

// The stage's battle paid, won a second within its three stars (passed on the one clock),
// and its result and item choice sent as the game sends them; the world takes it as a clear.
void ClearAsTheGameSendsIt(MainRoadApp& road, int world, int stage)
{
    SCOPED_TRACE("stage (" + std::to_string(world) + ", " + std::to_string(stage) + ")");
    ASSERT_NO_FATAL_FAILURE(PayTheStage(road, world, stage));
    const int playTime = std::max(1, ThreeStarSeconds(world, stage) - 1);
    road.PassTime(playTime);
    ASSERT_NO_FATAL_FAILURE(AskAsTheGame(road, HP_GAME_RESULT_INFO, "game_result_info.php",
                                         WonStageResult(world, stage, playTime), [](const TiXmlElement& server) {
                                             EXPECT_EQ(1, ReplyInt(server, "bySuccess"));
                                             EXPECT_EQ(1, ReplyInt(server, "byClear"));
                                             EXPECT_GE(ReplyInt(server, "nClearCount"), 1);
                                             EXPECT_EQ(3, ReplyInt(server, "byScoreStar"));
                                         }));
    ASSERT_NO_FATAL_FAILURE(
        AskAsTheGame(road, HP_GAME_RESULT_ITEM, "game_result_item.php", NoItemsChosen(),
                     [](const TiXmlElement& server) { EXPECT_EQ(1, ReplyInt(server, "bySuccess")); }));
}

// The stages [first, end) of a world's mode, in order.
void ClearAsTheGameSendsThem(MainRoadApp& road, int world, int first, int end)
{
    for (int stage = first; stage < end; ++stage)
        ASSERT_NO_FATAL_FAILURE(ClearAsTheGameSendsIt(road, world, stage));
}

bool Cleared(const MainRoadApp& road, int world, int stage)
{
    const std::optional<localworld::StageRecord> stored = StoredStage(road, world, stage);
    return stored && stored->clearCount > 0;
}

// The game restarted as after the network failure's alert, the one way back to its first
// scene: the publisher account signs in again by itself and the player's data is loaded
// afresh on the way to the lobby.
void RelaunchIntoTheLobby(MainRoadApp& road)
{
    VtCorvaneS::GetInstance()->SystemCallback(VtCorvaneSEvent_Initialize_Fail, 0, nullptr);
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupMessageBox, SocialCorvaneS::kFailAlertOkButton));
    ASSERT_TRUE(road.RunUntil([] { return MainRoadApp::SceneIndex() == kStartupScene; }, kStartupFrames))
        << "the first scene";
    ASSERT_TRUE(road.RunUntil([] { return MainRoadApp::SceneIndex() == kLobbyScene; }, kStartupFrames))
        << "the lobby; " << LobbyRoad::StartupState();
    road.Refreshes(kSettleRefreshes);
    if (LobbyNotice())
        ASSERT_NO_FATAL_FAILURE(CloseTheLobbyNotice(road));
    ASSERT_TRUE(road.RunUntil(LobbyRoad::NothingInFlight, kSceneFrames)) << "the lobby's requests";
}

std::optional<int64_t> StoredStars(const MainRoadApp& road, int world, int stage)
{
    const std::optional<localworld::StageRecord> stored = StoredStage(road, world, stage);
    return stored ? std::optional<int64_t>(stored->stars) : std::nullopt;
}

// A normal stage of the first world fought with summons to a clear the world takes; when the
// fight took too long for three stars, the stage is played again for them, as the hard mode
// asks three stars of every normal stage.
void PlayANormalStage(MainRoadApp& road)
{
    const size_t taken = StageResultsTaken(road);
    ASSERT_NO_FATAL_FAILURE(OpenTheStageSelection(road));
    ASSERT_NO_FATAL_FAILURE(StartTheStage(road, kStage));
    ASSERT_NO_FATAL_FAILURE(FightWithSummons(road));
    ASSERT_TRUE(road.RunUntil([&] { return StageResultsTaken(road) > taken; }, kSceneFrames)) << "the stage's result";
    ASSERT_NO_FATAL_FAILURE(FromTheResultToTheLobby(road));
    ASSERT_TRUE(Cleared(road, 0, kStage)) << "the normal stage";
    if (StoredStars(road, 0, kStage) != 3)
        ASSERT_NO_FATAL_FAILURE(ClearAsTheGameSendsIt(road, 0, kStage));
}

// The stage selection's deck of the next stage, whose army page's support slot opens.
void OpenTheSupportSlotOfTheNextStage(MainRoadApp& road, int stage)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheStageSelection(road));
    ASSERT_NO_FATAL_FAILURE(OpenTheDeck(road, stage));
    ASSERT_NO_FATAL_FAILURE(OpenTheSupportSlot(road));
}

// The stage selection's second world offers its first stage; its back button leads to the lobby.
void ShowTheSecondWorld(MainRoadApp& road)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheStageSelection(road));
    ASSERT_NO_FATAL_FAILURE(SwipeToTheNextWorld(road));
    const StageMapPanel* map = StageSelection()->GetStageMapPanel();
    EXPECT_EQ(kCoopWorld, map->GetWorld());
    EXPECT_GT(map->GetCurrentView()->GetStageButtonRect(0).width, 0) << "the second world's first stage";
    ASSERT_NO_FATAL_FAILURE(TakeScreenshot(road, "46-campaign-second-world.png"));
    road.TapCentre(map->GetBackRect());
    ASSERT_TRUE(road.RunUntil([] { return HomeScreen() && LobbyRoad::NothingInFlight(); }, kSceneFrames))
        << "the lobby";
    road.Refreshes(kSettleRefreshes);
}

constexpr int kLotteryStages = 3;
constexpr int kDefenceStages = 4;
constexpr int kVersusStages = 5;

// A new player signed in with a publisher account clears every stage of the sample campaign
// in order: the first world's, its hard mode's and the second world's, each paid as its battle
// starts and its result taken by the world as a clear. A normal stage, the defence, the
// infinite mode (the VS page's challenge), a hard stage and the co-op stage (the sample
// friend's attack) are fought in the game; every other battle's start and result go out as
// the game sends them. Souls come back as the world's clock, which is the game's, moves on.
// The result of each battle fought in the game is left by its own button, as a player does.
// Right after each threshold the game, relaunched, loads the player's data and opens the
// screen it opens: the lottery after three stages, whose lever pulled spins it; the defence,
// played to a result panel that reads, its ranking and the deck's support slots after four;
// the VS page after five; the second world and the hard mode after twenty; the co-op stage's
// panel after the second world's first stage. None is refused, and none of the game's
// requests is.
TEST(MainRoadCampaign, ANewPlayerClearsTheCampaignInOrderAndEachScreenItOpensOpensThere)
{
    WindowSizedRoad road;
    std::string error;
    ASSERT_TRUE(road.Launch(&error)) << error;
    road.TieTheWorldsClockToTheGames();
    testsupport::FacebookScript facebook;
    ScriptThePlayersFacebook(&facebook);
    ASSERT_NO_FATAL_FAILURE(CreateThePlayersAccount(road));
    ASSERT_NO_FATAL_FAILURE(AnswerPopup(road, kPopupLanguage, kCurrentLanguageButton));
    ASSERT_NO_FATAL_FAILURE(SignInWithThePublisherAccount(road));
    ASSERT_NO_FATAL_FAILURE(CloseTheLobbyNotice(road));
    RawKeyWatch rawKeys;
    ChooseTheDoubleSpeed();

    ASSERT_NO_FATAL_FAILURE(ClearAsTheGameSendsThem(road, 0, 0, kStage));
    ASSERT_NO_FATAL_FAILURE(PlayANormalStage(road));
    ASSERT_NO_FATAL_FAILURE(ClearAsTheGameSendsThem(road, 0, kStage + 1, kLotteryStages));
    ASSERT_NO_FATAL_FAILURE(RelaunchIntoTheLobby(road));
    ASSERT_NO_FATAL_FAILURE(OpenTheLottery(road));
    ASSERT_NO_FATAL_FAILURE(PullTheLever(road));
    ASSERT_NO_FATAL_FAILURE(BackToTheHomeScreen(road, {}));

    ASSERT_NO_FATAL_FAILURE(ClearAsTheGameSendsThem(road, 0, kLotteryStages, kDefenceStages));
    ASSERT_NO_FATAL_FAILURE(RelaunchIntoTheLobby(road));
    ASSERT_NO_FATAL_FAILURE(OpenTheDefence(road));
    ASSERT_NO_FATAL_FAILURE(PlayTheDefence(road));
    ASSERT_NO_FATAL_FAILURE(ShowTheDefenceRanking(road));
    ASSERT_NO_FATAL_FAILURE(BackToTheHomeScreen(road, {}));
    ASSERT_NO_FATAL_FAILURE(OpenTheSupportSlotOfTheNextStage(road, kDefenceStages));

    ASSERT_NO_FATAL_FAILURE(ClearAsTheGameSendsThem(road, 0, kDefenceStages, kVersusStages));
    ASSERT_NO_FATAL_FAILURE(RelaunchIntoTheLobby(road));
    ASSERT_NO_FATAL_FAILURE(ShowTheVersusPage(road));
    ExpectNotRefused("the VS page");
    ASSERT_NO_FATAL_FAILURE(PlayTheInfiniteStage(road));

    ASSERT_NO_FATAL_FAILURE(
        ClearAsTheGameSendsThem(road, 0, kVersusStages, testsupport::SampleCampaign::kStagesPerMode));
    ASSERT_NO_FATAL_FAILURE(RelaunchIntoTheLobby(road));
    ASSERT_NO_FATAL_FAILURE(ShowTheSecondWorld(road));
    ASSERT_NO_FATAL_FAILURE(PlayAHardStage(road));
    ASSERT_TRUE(Cleared(road, 0, kFirstHardStage)) << "the hard stage";
    ASSERT_NO_FATAL_FAILURE(ClearAsTheGameSendsThem(road, 0, kFirstHardStage + 1,
                                                    kFirstHardStage + testsupport::SampleCampaign::kHardStages));

    ASSERT_NO_FATAL_FAILURE(ClearAsTheGameSendsThem(road, kCoopWorld, 0, kCoopStage));
    ASSERT_NO_FATAL_FAILURE(RelaunchIntoTheLobby(road));
    ASSERT_NO_FATAL_FAILURE(ShowTheCoopPanel(road));
    ExpectNotRefused("the co-op panel");
    ASSERT_NO_FATAL_FAILURE(PlayTheSampleFriendsAttack(road));
    EXPECT_TRUE(Cleared(road, kCoopWorld, kCoopStage)) << "the co-op stage";
    ASSERT_NO_FATAL_FAILURE(FromTheResultToTheLobby(road));
    ASSERT_NO_FATAL_FAILURE(
        ClearAsTheGameSendsThem(road, kCoopWorld, kCoopStage + 1, testsupport::SampleCampaign::kStagesPerMode));
    rawKeys.ExpectNoNewRawKey("the campaign's screens");

    for (const testsupport::StageFileRow& row : testsupport::SampleCampaign::CampaignStageRows())
        EXPECT_TRUE(Cleared(road, row.world, row.stage)) << "stage (" << row.world << ", " << row.stage << ")";
    // After a relaunch the game may certify its log-in before the publisher's sign-in has
    // handed it the account's new token; the world refuses that one and the game's retry,
    // with the new token, is taken. Every other request is answered.
    const std::vector<std::string> log = road.WorldLog();
    for (const std::string& line : log)
        if (!IsTheSignInPagesRedirect(line) && !IsALogInRetriedWithTheNewToken(line))
            EXPECT_EQ("200", line.substr(line.rfind(' ') + 1)) << line;
}

} // namespace
