/*
 * Builds the information panel of one stage and handles its input. Open looks up the stage's
 * record, lays out the panel, decodes the rewards and places a small line-up of the stage's
 * enemies. Its order matters, because the layout needs the sprite sheets, and the offer button and
 * the line-up need the layout and the decoded record. Touch passes a touch to the first part that
 * takes it; Update then acts on the clicks, opening the ranking, the account popup or the offer
 * shop and closing them again. Confirm and back are only reported, through methods to be polled.
 */
#include "game/stageselect/StageInformation.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/scene/Box2dBodyData.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/lobby/menu/MainMenu.h"
#include "game/popups/account/PopupAccountNew.h"
#include "game/social/popups/PopupStageRanking.h"
#include "game/store/SpecialOfferShop.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateReady.h"

#include <algorithm>
#include <box2d/box2d.h>

namespace {

constexpr double kBackSide = 70.0;
constexpr double kMenuBelowCentre = 75.0;
constexpr int kAccountParam = 20;
constexpr int kGuestAccount = 1;
// Characters 12 to 19 are ground enemies and 20 to 23 are flyers; BuildPreview leaves out wave
// entries with any other number.
constexpr int kFirstEnemy = 12;
constexpr int kLastGroundEnemy = 19;
constexpr int kLastEnemy = 23;
constexpr double kBossSize = 1.4;
constexpr double kFlyingLift = 50.0;
constexpr uint32_t kArmyBits = 0xFFFF;

// Size of a wave entry's enemy: the two leading digits of SSHHAA, in tenths.
double SizeOf(const StageWaveRecord& entry)
{
    // The first division is an integer one and drops the lower four digits: 141005 gives 14 and so
    // 1.4, which just reaches kBossSize, while 139999 gives 13 and so 1.3.
    return (entry.strengthCode / 10000) / 10.0;
}

// The table below has one row per category. IsTutorialStepShown relies on that, because it answers
// from the first row that matches the category.
struct ConfirmStep {
    int category;
    int step;
};
// The stage-choice steps of the tutorials that lead through this panel.
constexpr ConfirmStep kConfirmSteps[] = {{4, 2}, {9, 1}, {11, 1}, {12, 1}, {13, 10}};

} // namespace

StageInformation::StageInformation() = default;

StageInformation::~StageInformation() = default;

// A null rankUser is allowed and leaves the ranking button without effect, as Update tests it
// before opening the ranking.
void StageInformation::Open(int world, int stage, SocialUser* rankUser, int rankScore)
{
    m_previewUnits.clear();
    m_rankUser = rankUser;
    m_rankScore = rankScore;
    m_world = world;
    m_stage = stage;
    // Made before the record is looked up, so that the player can still go back when the stage has
    // no record and Open stops early.
    m_backButton = std::make_unique<ButtonObject>();
    m_backButton->Create(0, 0, kBackSide, kBackSide, true);
    const StageRecord* record = StageTable::GetInstance()->FindStage(world, stage);
    if (!record)
        return;
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_petSprites = atlas->Get(kSheetPetFace);
    // Layout and FrameOf measure with this sheet, so it has to be set before they are called;
    // without it every frame is an empty rectangle.
    m_panelSprites = atlas->Get(kSheetStageSelect);
    m_armySprites = atlas->Get(kSheetEvolutionCharacter);
    Layout();
    const VtRect rankBox = FrameOf(kRankBoxAnimation);
    m_rankingButton = std::make_unique<ButtonObject>();
    m_rankingButton->Create(m_panelRect.x + 20, m_panelRect.y + 1.8 * rankBox.height, rankBox.width + 253,
                            rankBox.height, true);
    m_menuBar = std::make_unique<MainMenu>();
    m_menuBar->Init(static_cast<float>(m_panelRect.y + m_panelRect.height / 2 + kMenuBelowCentre),
                    MainMenu::kStageInfoButton, false);
    // One number holds two facts: from 100 up the backdrop is mirrored, and the last two digits
    // are its index. 103 means backdrop 3, mirrored.
    m_backdropMirrored = record->value25 > 99;
    m_backdropIndex = record->value25 % 100;
    // Fills the reward lists from which MakePetOfferButton decides whether there is a button and
    // how far right it goes.
    ReadRewards(record->rewardCode);
    MakePetOfferButton();
    BuildPreview();
}

// Measures the first frame of the animation. The number is cut to eight bits, so it must not
// exceed 255.
VtRect StageInformation::FrameOf(int animation) const
{
    return m_panelSprites ? m_panelSprites->GetAnimationFrameRect(static_cast<uint8_t>(animation), 0, 0) : VtRect();
}

// The panel centred on the screen, lifted so that the reward row under it fits.
VtRect StageInformation::PanelFrame()
{
    // Gets the sheet from the atlas instead of m_panelSprites because the method is static;
    // SceneStageSelect also uses it for drawing without a panel object.
    SpriteDataManager* sprites = SpriteDataManagerAtlas::GetInstance()->Get(kSheetStageSelect);
    if (!sprites)
        return VtRect();
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect panel = sprites->GetAnimationFrameRect(kPanelAnimation, 0, 0);
    const VtRect row = sprites->GetAnimationFrameRect(kRewardRowAnimation, 0, 0);
    VtRect frame = VtRect::Make(screen.x + (screen.width - panel.width) / 2,
                                screen.y + (screen.height - panel.height) / 2, panel.width, panel.height);
    const double total = panel.height + row.height;
    // If panel and row together are taller than the screen, the excess, multiplied by the screen's
    // width-to-height ratio, is the lift. Otherwise half the row's height centres both as one
    // block: on a screen 640 high, a panel of 400 and a row of 100 move from y 120 to 70, which
    // leaves 70 above and below.
    if (total > screen.height)
        frame.y -= (total - screen.height) * (screen.width / screen.height);
    else
        frame.y -= row.height / 2;
    return frame;
}

void StageInformation::Layout()
{
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect row = FrameOf(kRewardRowAnimation);
    m_panelRect = PanelFrame();
    // The row is centred on the screen by its own width and starts exactly at the panel's lower
    // edge.
    m_rewardRowRect = VtRect::Make(screen.x + (screen.width - row.width) / 2, m_panelRect.y + m_panelRect.height,
                                   row.width, row.height);
}

// The upper 16 bits hold a pet type counted from 1, with 0 for none, and the lower 16 bits one bit
// per army. 0x00030005 gives pet type 3, stored as index 2, and the armies 0 and 2.
void StageInformation::ReadRewards(uint32_t rewardCode)
{
    const int petType = static_cast<int>(rewardCode >> 16);
    // A pet without an animation in the face sheet is left out, so that the list holds only pets
    // that can be drawn.
    if (petType > 0 && m_petSprites && m_petSprites->GetAnimation(petType - 1))
        m_rewardPets.push_back(petType - 1);
    const uint32_t armies = rewardCode & kArmyBits;
    // Stops once the list holds kMaxRewardArmies entries, so the lowest bits are kept when more
    // are set.
    for (int bit = 0; bit < 16 && static_cast<int>(m_rewardArmies.size()) < kMaxRewardArmies; ++bit) {
        if (armies & (1u << bit))
            m_rewardArmies.push_back(bit);
    }
}

bool StageInformation::OwnsPet(int petType)
{
    return UserDataManager::GetInstance()->FindPet(petType) != nullptr;
}

void StageInformation::MakePetOfferButton()
{
    // The list counts pets from 0 but OwnsPet expects the type counted from 1, hence the + 1. The
    // button is left out when the stage gives no pet or the player has it already.
    if (m_rewardPets.empty() || OwnsPet(m_rewardPets.front() + 1))
        return;
    const VtRect slot = FrameOf(kIconFrameAnimation);
    const VtRect label = FrameOf(kPetLabelAnimation);
    double width = 0.0;
    // Room for the reward icons, each with a gap of 5: two armies and a pet with slots 50 wide
    // take 3 * 55 + 30 = 195. The label's width and 10 more are added after that.
    if (!m_rewardArmies.empty())
        width = static_cast<double>(m_rewardArmies.size() + m_rewardPets.size()) * (slot.width + 5) + 30;
    width += label.width + 10;
    m_petOfferButton = std::make_unique<ButtonObject>();
    m_petOfferButton->Create(m_rewardRowRect.x + width + 25,
                             m_rewardRowRect.y + m_rewardRowRect.height / 2 - 4 - label.height / 2, label.width,
                             label.height, true);
}

// Adds the entry to the group of its character, which keeps the highest level seen.
void StageInformation::JoinGroup(std::vector<EnemyGroup>* groups, const StageWaveRecord& entry)
{
    for (EnemyGroup& group : *groups) {
        if (group.character != entry.enemyCharacter)
            continue;
        // The entry changes together with the level, because AddPreviewUnit later takes the unit's
        // stat scale from it. At an equal level the first entry stays.
        if (entry.costume > group.level) {
            group.level = entry.costume;
            group.entry = &entry;
        }
        return;
    }
    groups->push_back({entry.enemyCharacter, entry.costume, &entry});
}

// One unit per enemy character, at the highest level it appears with; the last entry of
// boss size stands apart as the boss. Ground enemies come before flyers.
void StageInformation::BuildPreview()
{
    const StageTable* table = StageTable::GetInstance();
    const int count = table->CountStageWaves(m_world, m_stage);
    std::vector<EnemyGroup> ground;
    std::vector<EnemyGroup> flying;
    const StageWaveRecord* boss = nullptr;
    for (int n = 0; n < count; ++n) {
        const StageWaveRecord* entry = table->GetStageWave(m_world, m_stage, n);
        if (!entry || entry->enemyCharacter < kFirstEnemy || entry->enemyCharacter > kLastEnemy)
            continue;
        // An entry of boss size joins no group, so a character can appear both as the boss and in
        // its normal size.
        if (SizeOf(*entry) >= kBossSize)
            boss = entry;
        else
            JoinGroup(entry->enemyCharacter <= kLastGroundEnemy ? &ground : &flying, *entry);
    }
    // The index runs on from the ground enemies to the flyers, so the two groups share one grid
    // and do not start on the same place.
    int index = 0;
    for (const std::vector<EnemyGroup>* groups : {&ground, &flying}) {
        for (const EnemyGroup& group : *groups)
            AddPreviewUnit(group, index++, false);
    }
    if (boss)
        AddPreviewUnit({boss->enemyCharacter, boss->costume, boss}, 0, true);
}

// Adds nothing when there is no game scene or no army sheet, since the unit is built from both.
// The group's entry must not be null.
void StageInformation::AddPreviewUnit(const EnemyGroup& group, int index, bool boss)
{
    Scene* scene = RXProjectSceneMain::GetInstance()->GetGameScene();
    SpriteDataManager* sprites = SpriteDataManagerAtlas::GetInstance()->Get(kSheetArmy);
    if (!scene || !sprites)
        return;
    const double backdropWidth = FrameOf(m_backdropIndex + kFirstBackdropAnimation).width;
    double x = m_panelRect.x + 1.5 * backdropWidth + 50;
    double y = m_panelRect.y + m_panelRect.height - 50;
    // Four units to a row, 60 apart, each further row shifted by 20. Index 0 stands at -130, index
    // 3 at 50, and index 5 at 20 + 60 - 130 = -50. The boss has its own fixed place at 85 and
    // ignores the index.
    x += boss ? 85.0 : 20.0 * (index / 4) + 60.0 * (index % 4) - 130.0;
    // The y axis points down, so subtracting raises a flyer above the ground line.
    if (group.character > kLastGroundEnemy)
        y -= kFlyingLift;
    auto unit = std::make_unique<UnitCharacter>(scene, sprites, group.character, static_cast<float>(x),
                                                static_cast<float>(y), 0, group.level, 0);
    unit->ApplyStatScale(*group.entry);
    unit->ResetMotion();
    if (Box2dBodyData* body = unit->GetBody()) {
        // A disabled Box2D body takes no part in the simulation, so the unit neither falls nor
        // collides and stays where it was placed.
        if (b2Body* physics = body->GetBody())
            physics->SetEnabled(false);
    }
    unit->SetBattleFlag(false);
    unit->GetFSM()->ChangeState(StateReady::Instance());
    // The pointer is empty after the move, so whatever follows has to work from the group and not
    // from the unit.
    m_previewUnits.push_back(std::move(unit));
    StageMapData::DressEnemy(group.character, group.level);
}

void StageInformation::Update()
{
    // One shop at a time: a click does nothing while the last one is still there, even if it is
    // only closing.
    if (m_petOfferButton && m_petOfferButton->IsClicked() && !m_specialOfferShop)
        m_specialOfferShop = std::make_unique<SpecialOfferShop>();
    if (m_rankingButton && m_rankingButton->IsClicked() && m_rankUser)
        OpenRanking();
    UpdateRankingPopup();
    UpdateShop();
    UpdateAccountPopup();
}

void StageInformation::OpenRanking()
{
    PopupManager* popups = PopupManager::GetInstance();
    // A guest gets the account popup in place of the ranking.
    if (UserDataManager::GetInstance()->GetLoginType() == kGuestAccount) {
        m_accountPopup = popups->OpenPopup(kPopupAccountNew, kAccountParam, "");
        return;
    }
    // The handle is -1 while no ranking is open; a second click must not open another popup and
    // lose the first handle.
    if (m_rankingPopup != -1)
        return;
    m_rankingPopup = popups->OpenPopup(kPopupStageRanking, 0, "");
    if (auto* ranking = popups->FindPopupAs<PopupStageRanking>(m_rankingPopup, kPopupStageRanking)) {
        // The popup learns its stage only after it has been opened, so it is looked up again by
        // its handle and then asks for the ranks.
        ranking->SetWorldStage(m_world, m_stage);
        ranking->RequestStageRank(m_world, m_stage);
    }
}

void StageInformation::UpdateRankingPopup()
{
    if (m_rankingPopup == -1)
        return;
    PopupManager* popups = PopupManager::GetInstance();
    const auto* ranking = popups->FindPopupAs<PopupStageRanking>(m_rankingPopup, kPopupStageRanking);
    // A popup that can no longer be found is treated like one that has ended. Only setting the
    // handle back to -1 lets OpenRanking open the next one.
    if (ranking && ranking->IsAlive())
        return;
    popups->ClosePopup(m_rankingPopup);
    m_rankingPopup = -1;
}

// Takes the shop down in steps: once it is no longer open it is told to close, and it is destroyed
// only when it has settled. Until then it is still updated and still takes the touches.
void StageInformation::UpdateShop()
{
    if (!m_specialOfferShop)
        return;
    m_specialOfferShop->Update();
    if (m_specialOfferShop->IsOpen())
        return;
    // The flag makes sure that Close is called once, although this part runs on each update until
    // the shop has settled.
    if (!m_shopClosing) {
        m_specialOfferShop->Close();
        m_shopClosing = true;
    }
    if (m_specialOfferShop->IsSettled()) {
        m_specialOfferShop.reset();
        m_shopClosing = false;
    }
}

void StageInformation::UpdateAccountPopup()
{
    PopupAccountNew::CloseOnChoice(&m_accountPopup);
}

// An open shop takes every touch, so nothing under it can be pressed. After it come the menu bar
// and the buttons, where the first to accept the touch ends the search.
bool StageInformation::Touch()
{
    if (m_specialOfferShop) {
        m_specialOfferShop->Touch();
        return true;
    }
    if (m_menuBar && m_menuBar->Touch())
        return true;
    for (ButtonObject* button : {m_backButton.get(), m_petOfferButton.get(), m_rankingButton.get()}) {
        // A button can be null here: the ranking button when the stage had no record, the offer
        // button when there is no pet to offer.
        if (button && button->Touch())
            return true;
    }
    return false;
}

bool StageInformation::IsMenuButtonClicked(int id)
{
    return m_menuBar && m_menuBar->IsButtonClicked(id);
}

// Not a mere query: a click that is seen here also completes the active tutorial step. Code that
// only wants to know the button's state should use IsMenuButtonClicked.
bool StageInformation::IsConfirmClicked()
{
    if (!IsMenuButtonClicked(kConfirmButton))
        return false;
    CompleteTutorialStep();
    return true;
}

// Completes a step only if the current category has a row in kConfirmSteps and that very step is
// active; returns whether it did.
bool StageInformation::CompleteTutorialStep()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    for (const ConfirmStep& step : kConfirmSteps) {
        if (tutorial->GetCategory() == step.category && tutorial->IsStepActive(step.step)) {
            tutorial->CompleteStep();
            return true;
        }
    }
    return false;
}

bool StageInformation::IsTutorialStepShown()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    for (const ConfirmStep& step : kConfirmSteps) {
        // The category alone picks the row, whether or not the step is active; a category without
        // a row gives false.
        if (tutorial->GetCategory() == step.category)
            return tutorial->IsStepStageCleared(step.step, step.category);
    }
    return false;
}

bool StageInformation::IsBackClicked()
{
    // False before the first Open, when there is no button yet.
    return m_backButton && m_backButton->IsClicked();
}
