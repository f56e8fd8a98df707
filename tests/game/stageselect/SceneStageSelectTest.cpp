#include "game/coop/SNGAttackPanel.h"
#include "game/coop/SNGMainPanel.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupBase.h"
#include "game/foundation/tables/StageTable.h"
#include "game/items/SceneLobbyEquipment.h"
#include "game/stageselect/deck/PetSelect.h"
#include "port/graphics/PngWriter.h"
#include "tests/game/stageselect/StageSelectSceneTestBed.h"
#include "tests/support/app/WaitLimit.h"
#include "tests/support/app/recorders/PopupInspector.h"
#include "tests/support/net/CoopReplies.h"
#include "tests/support/net/FakeServer.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/XmlReply.h"
#include "tests/support/player/SocialNetworkFixture.h"
#include "tests/support/scripts/TutorialScriptWriter.h"
#include "tests/support/sprites/CoopSpriteFixtures.h"

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace stageselect {
namespace {

using testsupport::PopupInspector;
using testsupport::PopupListing;

constexpr int kStage = 3;

class SceneStageSelect : public StageSelectSceneTestBed {};
class StageSelectRoad : public StageSelectSceneTestBed {
  protected:
    StageSelectRoad() : StageSelectSceneTestBed(Pixels::Read) {}
};

// The map, then each panel: a tap starts a 0.25 s cross-fade (mode 5) that ends in the target.
TEST_F(SceneStageSelect, ModesFollowTheStagePickedAndTheButtonsPressed)
{
    Open();
    EXPECT_EQ(::SceneStageSelect::WorldMap, scene->GetMode());
    TapStage(kStage);
    EXPECT_EQ(::SceneStageSelect::Transition, scene->GetMode());
    Frames(10);
    EXPECT_EQ(::SceneStageSelect::Transition, scene->GetMode()) << "still fading after 0.2 s";
    Frames(kTransitionFrames - 10);
    ASSERT_EQ(::SceneStageSelect::StageInfo, scene->GetMode());
    ASSERT_NE(nullptr, scene->GetStageInformation());
    EXPECT_EQ(kStage, scene->GetStageInformation()->GetStage());
    EXPECT_EQ(nullptr, scene->GetCoopPanel());

    TapBack();
    EXPECT_EQ(::SceneStageSelect::WorldMap, scene->GetMode()) << "back from a normal stage goes to the map";

    ChooseStage(kStage);
    Confirm();
    ASSERT_EQ(::SceneStageSelect::Deck, scene->GetMode());
    ASSERT_NE(nullptr, scene->GetDeckPanel());
    EXPECT_EQ(kStage, scene->GetDeckPanel()->GetStage());
    const StageInformation* information = scene->GetStageInformation();

    TapBack();
    EXPECT_EQ(::SceneStageSelect::StageInfo, scene->GetMode()) << "the deck's close returns to the information";
    EXPECT_EQ(information, scene->GetStageInformation()) << "the same panel";
}

TEST_F(SceneStageSelect, ACoopStageOpensTheCoopPanelWhoseBackReturnsToTheMap)
{
    Stage(0, kStage)->flag19 = true;
    Open();
    ChooseStage(kStage);
    ASSERT_EQ(::SceneStageSelect::CoopPanel, scene->GetMode());
    ASSERT_NE(nullptr, scene->GetCoopPanel());
    EXPECT_EQ(kStage, scene->GetCoopPanel()->GetStage());
    EXPECT_EQ(nullptr, scene->GetStageInformation());
    // The friends notice comes first; its close button leaves the view. The attack list's
    // network indicator holds the touches until its request ends (no server here).
    ASSERT_NE(-1, scene->GetCoopPanel()->GetNotice());
    ASSERT_TRUE(PopupInspector::ClickButton(scene->GetCoopPanel()->GetNotice(), SNGMainPanel::kNoticeCloseButton));
    Frame();
    EXPECT_EQ(-1, scene->GetCoopPanel()->GetNotice());
    auto indicatorOpen = [] {
        for (const PopupListing& popup : PopupInspector::List())
            if (popup.type == 18)
                return true;
        return false;
    };
    for (int frame = 0; frame < 600 && indicatorOpen(); ++frame) {
        Env().RunMainTasks();
        Frame();
    }
    ASSERT_FALSE(indicatorOpen());
    TapBack();
    EXPECT_EQ(::SceneStageSelect::WorldMap, scene->GetMode());
}

// Its predecessor cleared, a stage the tables lack is still not offered: a tap on its marker
// opens neither the stage information nor the co-op panel, and the map stays.
TEST_F(SceneStageSelect, AStageWithoutRecordTakesNoTap)
{
    StageTable* table = StageTable::GetInstance();
    table->Clear();
    for (int stage = 0; stage < 60; ++stage) {
        if (stage == kStage)
            continue;
        StageRecord record;
        record.stage = static_cast<uint8_t>(stage);
        table->AddStage(&record);
    }
    table->SetWorldCount(kWorlds);
    Open();
    ChooseStage(kStage);
    EXPECT_EQ(::SceneStageSelect::WorldMap, scene->GetMode());
    EXPECT_EQ(nullptr, scene->GetCoopPanel());
    EXPECT_EQ(nullptr, scene->GetStageInformation());
}

// Gives the player a pet of a type not owned yet.
void GainAPet()
{
    UserDataManager* player = UserDataManager::GetInstance();
    PetRecord pet;
    pet.petLevel = 1;
    for (pet.petType = 1; player->FindPet(pet.petType); ++pet.petType) {
    }
    player->SetPet(pet);
}

// The equipment layer fades in over the deck; while it fades nothing below moves or takes a
// touch, its own update runs; its back fades it out, and the deck gets a new pet page.
TEST_F(SceneStageSelect, ALobbyLayerHoldsThePanelsUntilItHasFadedOut)
{
    Open();
    ChooseStage(kStage);
    Confirm();
    ASSERT_EQ(::SceneStageSelect::Deck, scene->GetMode());
    const int petCards = scene->GetDeckPanel()->GetPetPage()->GetCardCount();
    TapDeckMenu(MainMenu::kEquipmentButton);
    ASSERT_NE(nullptr, scene->GetEquipmentLayer());
    EXPECT_TRUE(scene->IsLayerFading());
    TapDeckMenu(MainMenu::kStartButton);
    EXPECT_EQ(::SceneStageSelect::Deck, scene->GetMode());
    EXPECT_TRUE(SceneChanges().empty()) << "touches are ignored during the fade";
    Frames(kFadeFrames);
    EXPECT_FALSE(scene->IsLayerFading());

    GainAPet();
    Tap(CentreOf(scene->GetEquipmentLayer()->GetBackButton()->GetRect()));
    ASSERT_NE(nullptr, scene->GetEquipmentLayer()) << "it stays until faded out";
    EXPECT_TRUE(scene->IsLayerFading());
    Frames(kFadeFrames);
    EXPECT_EQ(nullptr, scene->GetEquipmentLayer());
    EXPECT_EQ(petCards + 1, scene->GetDeckPanel()->GetPetPage()->GetCardCount())
        << "the pet page was rebuilt with the pet gained meanwhile";
    EXPECT_EQ(::SceneStageSelect::Deck, scene->GetMode());
}

// Taps that reach the deck between two frames (a slow frame): the equipment button, then the
// start button with a new army left out of the deck. The layer opens with no warning under it,
// where the deck, not updated under a layer, could never close it; once the layer is gone the
// start waits for a new click, and its warning closes as usual.
TEST_F(SceneStageSelect, AStartClickedInTheFrameALayerOpensIsDropped)
{
    testsupport::PlayerStateBuilder().Army(1, true, 1, 1, 0).ArmyDeck(1, 0).Army(6, true, 6, 1, 0).ArmyNew(6, true);
    PopupManager* popups = PopupManager::GetInstance();
    Open();
    ChooseStage(kStage);
    Confirm();
    ASSERT_EQ(::SceneStageSelect::Deck, scene->GetMode());
    for (int id : {MainMenu::kEquipmentButton, MainMenu::kStartButton}) {
        const VtPoint at = CentreOf(scene->GetDeckPanel()->GetMenu()->GetButton(id)->GetRect());
        Env().Touch(*scene, LobbyTestEnvironment::kBegan, at);
        Env().Touch(*scene, LobbyTestEnvironment::kEnded, at);
    }
    Frames(kFadeFrames);
    ASSERT_NE(nullptr, scene->GetEquipmentLayer());
    EXPECT_EQ(-1, popups->GetTouchTarget()) << "no popup stands over the layer";
    EXPECT_EQ(-1, scene->GetDeckPanel()->GetMessagePopup());

    Tap(CentreOf(scene->GetEquipmentLayer()->GetBackButton()->GetRect()));
    Frames(kFadeFrames);
    ASSERT_EQ(nullptr, scene->GetEquipmentLayer());
    EXPECT_EQ(-1, popups->GetTouchTarget()) << "the dropped start does not come back";
    EXPECT_TRUE(SceneChanges().empty());

    TapDeckMenu(MainMenu::kStartButton);
    const std::optional<PopupListing> warning = PopupInspector::Find(scene->GetDeckPanel()->GetMessagePopup());
    ASSERT_TRUE(warning);
    EXPECT_EQ(std::string(TextScript::GetInstance()->GetText("deck_select_army")), warning->text);
    const PopupBase* box = popups->FindPopup(warning->handle);
    ASSERT_TRUE(testsupport::ReplyPump::Until([box] { return !box->IsOpening(); }, [this] { Frame(); }));
    Tap(CentreOf(warning->buttons.back().rect));
    EXPECT_EQ(-1, scene->GetDeckPanel()->GetMessagePopup());
    EXPECT_EQ(-1, popups->GetTouchTarget());
}

TEST_F(SceneStageSelect, APendingServerErrorIsShownOnce)
{
    PopupManager::GetInstance()->SetServerErrorPending(true);
    Open();
    EXPECT_FALSE(PopupManager::GetInstance()->IsServerErrorPending());
    const std::optional<PopupListing> message = PopupInspector::Find(scene->GetServerErrorPopup());
    ASSERT_TRUE(message);
    EXPECT_EQ(1, message->type);
    EXPECT_EQ(std::string(TextScript::GetInstance()->GetText("serv_msg_101")), message->text);
    ASSERT_TRUE(PopupInspector::ClickButton(message->handle, 11));
    Frame();
    EXPECT_EQ(-1, scene->GetServerErrorPopup());
    EXPECT_FALSE(PopupInspector::Find(message->handle));

    scene.reset();
    Open();
    EXPECT_EQ(-1, scene->GetServerErrorPopup()) << "once";
}

TEST_F(SceneStageSelect, AMapThatCannotLoadKeepsTheScene)
{
    Open();
    ChooseStage(kStage);
    Confirm();
    const size_t before = Env().Log().Count("SceneStageSelect::ReadMapData failed");
    TapDeckMenu(MainMenu::kStartButton);
    EXPECT_EQ(before + 1, Env().Log().Count("SceneStageSelect::ReadMapData failed"));
    EXPECT_TRUE(SceneChanges().empty());
    EXPECT_EQ(::SceneStageSelect::Deck, scene->GetMode());
}

void WritePicture(LobbyTestEnvironment& env, const char* name)
{
    const char* output = std::getenv("GLIMMERFOLK_TEST_OUTPUT");
    const std::string folder = output && *output ? output : "test-output";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(port::PngWriter::Write(folder + "/" + name, 800, 480, env.Gl().ReadPixels()));
}

// A normal stage tapped, confirmed and started: the battle's map is loaded and the battle
// scene asked for, the new marks are gone and the player is saved.
TEST_F(StageSelectRoad, AStartedStageLoadsItsMapAndAsksForTheBattle)
{
    WriteBattleMap(0, kStage);
    Stage(0, kStage)->stageType = 2;
    testsupport::PlayerStateBuilder()
        .Army(1, true, 1, 1, 0)
        .ArmyDeck(1, 0)
        .ArmyNew(1, true)
        .Skill(2, true, 2, 1)
        .SkillDeck(2, 0)
        .SkillNew(2, true);
    Player()->SetDefenceMode(true);
    TutorialManager::GetInstance()->SetCategory(4);
    const std::string save = std::string(Player()->GetSaveFolderPath()) + "/rx_private.xml";
    std::filesystem::remove(save);

    Open();
    WritePicture(Env(), "stage_select_map.png");
    ChooseStage(kStage);
    WritePicture(Env(), "stage_select_info.png");
    Confirm();
    WritePicture(Env(), "stage_select_deck.png");
    TapDeckMenu(MainMenu::kStartButton);

    EXPECT_EQ(std::vector<int>{::SceneStageSelect::kBattleScene}, SceneChanges());
    EXPECT_EQ(0, StageMapData::GetInstance()->GetWorld());
    EXPECT_EQ(kStage, StageMapData::GetInstance()->GetStage());
    EXPECT_TRUE(Player()->IsDefenceStage()) << "a kind 2 stage plays in defence mode";
    EXPECT_EQ(0, Player()->GetArmy(1)->isNew);
    EXPECT_EQ(0, Player()->GetSkill(2)->isNew);
    EXPECT_TRUE(std::filesystem::exists(save));
    EXPECT_EQ(-1, TutorialManager::GetInstance()->GetCategory());
}

TEST_F(StageSelectRoad, AnOrdinaryStageIsNoDefenceBattle)
{
    WriteBattleMap(0, kStage);
    Player()->SetDefenceMode(true);
    Player()->SetDefenceStage(true);
    Open();
    ChooseStage(kStage);
    Confirm();
    TapDeckMenu(MainMenu::kStartButton);
    ASSERT_EQ(std::vector<int>{::SceneStageSelect::kBattleScene}, SceneChanges());
    EXPECT_FALSE(Player()->IsDefenceBattle());
}

struct JoinCase {
    const char* name;
    testsupport::XmlReply reply;
    bool starts;
    // The text of the box the player is shown instead, if any.
    const char* refusal;
};

void PrintTo(const JoinCase& value, std::ostream* out)
{
    *out << value.name;
}

// The co-op view on the stage selection with the test bed's game server: a signed-in player
// who owns a running attack on the co-op stage.
class StageSelectCoopJoin : public StageSelectSceneTestBed, public ::testing::WithParamInterface<JoinCase> {
  protected:
    static constexpr int kPlayerSeq = 42;
    static constexpr int kGameIndex = 7;

    void SetUp() override
    {
        StageSelectSceneTestBed::SetUp();
        ASSERT_TRUE(testsupport::CoopSpriteFixtures::Write(Env().Bundle()));
        Player()->SetUserSeq(kPlayerSeq);
        Player()->SetEmail("player@example");
        Player()->SetFriendsAlertOn(false);
        testsupport::SocialNetworkFixture::SetOwnUser(1000, "Me", kPlayerSeq);
        Stage(0, kStage)->flag19 = true;
        WriteBattleMap(0, kStage);
    }

    bool FramesUntil(const std::function<bool()>& done)
    {
        return testsupport::ReplyPump::Until(done, [this] {
            Env().RunMainTasks();
            Frame();
        });
    }

    // Opens the co-op stage, picks the own attack from the list and starts it from the deck.
    void PickOwnAttackAndStart()
    {
        server.QueueReply("coop_attack_information",
                          testsupport::CoopReplies::AttackList(
                              {testsupport::CoopReplies::Attack(kGameIndex, kPlayerSeq, "1000", 0)}, {}, {}));
        Open();
        ChooseStage(kStage);
        ASSERT_EQ(::SceneStageSelect::CoopPanel, scene->GetMode());
        const SNGAttackPanel* list = scene->GetCoopPanel()->GetAttackPanel();
        // The network indicator holds the touches until the list has come.
        ASSERT_TRUE(FramesUntil([list] {
            const std::vector<PopupListing> popups = PopupInspector::List();
            return list->GetPendingRequest() == SNGAttackPanel::kNoRequest &&
                   std::none_of(popups.begin(), popups.end(), [](const PopupListing& p) { return p.type == 18; });
        }));
        Tap(VtPoint::Make(575, 190));
        Frames(kTransitionFrames);
        ASSERT_EQ(::SceneStageSelect::StageInfo, scene->GetMode());
        Confirm();
        ASSERT_EQ(::SceneStageSelect::Deck, scene->GetMode());
        TapDeckMenu(MainMenu::kStartButton);
    }

    testsupport::FakeServer& server = bed.Server();
};

// The join names the chosen game with its world and stage; only an accepted reply for that
// game starts the co-op battle with the game's hit points.
TEST_P(StageSelectCoopJoin, TheJoinReplyForTheChosenGameStartsTheCoopBattle)
{
    server.QueueReply("coop_attack_join", GetParam().reply);
    ASSERT_NO_FATAL_FAILURE(PickOwnAttackAndStart());
    testsupport::FakeRequestRecord join;
    ASSERT_TRUE(server.WaitFor("coop_attack_join", testsupport::kWaitLimitSeconds, &join));
    EXPECT_EQ("7", join.params["gameidx"]);
    EXPECT_EQ("0", join.params["world"]);
    EXPECT_EQ("3", join.params["stage"]);
    ASSERT_TRUE(FramesUntil([this] { return !scene->IsJoinOutstanding(); }));
    Frames(3);

    if (!GetParam().starts) {
        EXPECT_TRUE(SceneChanges().empty());
        EXPECT_EQ(0, Player()->GetAttackGame().gameIdx);
        std::string shown;
        for (const PopupListing& popup : PopupInspector::List()) {
            if (popup.handle == scene->GetJoinFailurePopup())
                shown = popup.text;
        }
        EXPECT_EQ(GetParam().refusal ? GetParam().refusal : "", shown);
        return;
    }
    EXPECT_EQ(std::vector<int>{::SceneStageSelect::kBattleScene}, SceneChanges());
    EXPECT_EQ(0, StageMapData::GetInstance()->GetWorld());
    EXPECT_EQ(kStage, StageMapData::GetInstance()->GetStage());
    EXPECT_EQ(kGameIndex, Player()->GetAttackGame().gameIdx);
    EXPECT_EQ(200, Player()->GetAttackGame().hpMax);
    EXPECT_EQ(150, Player()->GetAttackGame().hpIs);
}

testsupport::XmlReply JoinReply(int ret, int gameIndex)
{
    return testsupport::XmlReply()
        .Int("ret", ret)
        .Text("retmsg", "sng_attack_over")
        .Int("gameidx", gameIndex)
        .Int("world", 0)
        .Int("stage", kStage)
        .Int("hpmax", 200)
        .Int("hpis", 150);
}

INSTANTIATE_TEST_SUITE_P(SceneStageSelect, StageSelectCoopJoin,
                         ::testing::Values(JoinCase{"accepted", JoinReply(1, 7), true, nullptr},
                                           JoinCase{"another game", JoinReply(1, 8), false, nullptr},
                                           JoinCase{"refused", JoinReply(0, 7), false, "The attack is over."}));

} // namespace
} // namespace stageselect
