/*
 * Runs an equipment page and a back button as one lobby layer, passing updates, drawing and
 * touches to them while they exist. There are two ways out: ButtonActions asks for the home layer
 * and closes the page itself, while an embedding screen polls IsBackButtonClicked and does the
 * closing. Init has to come first, because the other methods skip parts that are not built. The
 * tutorial manager is shared state: drawing can start a guide and leaving can complete its step.
 */
#include "game/items/SceneLobbyEquipment.h"

#include "engine/platform/system/VtRect.h"
#include "game/foundation/managers/EquipmentTutorial.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/items/EquimentInterface.h"
#include "game/items/EquipmentItemPage.h"
#include "game/lobby/SceneLobby.h"

namespace {

constexpr int kBackAnimation = 7;
// The equipment guide's shown-flag bit and its last step on this screen; the top-grade
// guide's last step.
constexpr uint32_t kEquipmentGuideShown = 1;
constexpr int kEquipmentGuideBackStep = 15;
constexpr int kTopGradeGuideBackStep = 5;

// The step the back button completes in the current category; -1 in other categories.
int BackStep()
{
    switch (TutorialManager::GetInstance()->GetCategory()) {
    case EquipmentTutorial::kEquipmentGuide:
        return kEquipmentGuideBackStep;
    case EquipmentTutorial::kTopGradeGuide:
        return kTopGradeGuideBackStep;
    default:
        return -1;
    }
}

} // namespace

SceneLobbyEquipment::SceneLobbyEquipment() = default;

SceneLobbyEquipment::SceneLobbyEquipment(int layerId, ChangeSceneCallback callback) : SceneLayer(layerId, callback) {}

SceneLobbyEquipment::~SceneLobbyEquipment()
{
    // Release may already have run by now. Its null checks make the second pass skip the page and
    // the button, but the server disconnect is issued again.
    Release();
}

bool SceneLobbyEquipment::Init()
{
    m_page = std::make_unique<EquipmentItemPage>();
    m_page->Init(EquimentInterface::kInventoryTab, false);
    m_backButton = std::make_unique<ButtonObject>();
    m_backButton->Create(0.0, 0.0, kBackButtonSize, kBackButtonSize, true);
    return true;
}

void SceneLobbyEquipment::Update()
{
    if (m_page)
        m_page->Update();
}

void SceneLobbyEquipment::Draw()
{
    if (m_backButton) {
        m_backButton->Draw();
        if (SpriteDataManager* sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi1)) {
            // Placed by the box of the animation's first frame.
            const VtRect box = sheet->GetAnimationFrameRect(kBackAnimation, 0, 0);
            // Subtracting the box's corner puts the graphic's top-left at the screen's origin,
            // over the button created there. A box starting at (-20, -15) is drawn at (20, 15).
            sheet->DrawAnimation(kBackAnimation, 0.0, 0.0, -box.x, -box.y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                                 SpriteDataManager::kFlipNone);
        }
    }
    if (m_page)
        m_page->Draw();
    DrawTutorialHint();
}

// The first draw of a fresh install starts the equipment guide from its first step; the
// guide's hint shows at its last step here once its stage is cleared.
void SceneLobbyEquipment::DrawTutorialHint()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (!tutorial->HasShownFlags(kEquipmentGuideShown)) {
        // Setting the flag first and saving at the end makes this block run once per install
        // instead of on each draw.
        tutorial->SetShownFlags(kEquipmentGuideShown);
        tutorial->SetCategory(EquipmentTutorial::kEquipmentGuide);
        tutorial->ResetCategory();
        tutorial->SetAllFinished(false);
        tutorial->Save();
    }
    const int step = BackStep();
    // The step test keeps the -1 of other categories from reaching IsStepActive.
    if (step >= 0 && EquipmentTutorial::IsCategoryStageCleared(tutorial->GetCategory()) && tutorial->IsStepActive(step))
        tutorial->DrawCurrentStep(VtPoint());
}

void SceneLobbyEquipment::Touch()
{
    // The button is asked first, so a touch it takes does not also reach the page beneath.
    if (m_backButton && m_backButton->Touch())
        return;
    if (m_page)
        m_page->Touch();
}

void SceneLobbyEquipment::ButtonActions()
{
    if (!m_backButton || !m_backButton->IsClicked())
        return;
    if (m_page && m_page->IsRouletteShowing())
        return;
    SetNextLayer(SceneLobby::kHomeLayer);
    if (m_page)
        m_page->OnClose();
    // Without the button, later calls return at the first check, so one click leaves the screen
    // once. Only Init builds it again.
    ReleaseBackButton();
    // A guide moves on only if its own back step is the active one. Leaving at another step
    // changes nothing in the tutorial.
    if (TutorialManager::GetInstance()->GetCategory() == EquipmentTutorial::kTopGradeGuide &&
        TutorialManager::GetInstance()->IsStepActive(kTopGradeGuideBackStep))
        TutorialManager::GetInstance()->CompleteStep();
    if (TutorialManager::GetInstance()->GetCategory() == EquipmentTutorial::kEquipmentGuide &&
        TutorialManager::GetInstance()->IsStepActive(kEquipmentGuideBackStep))
        TutorialManager::GetInstance()->CompleteStep();
}

bool SceneLobbyEquipment::IsBackButtonClicked()
{
    if (!m_backButton || !m_backButton->IsClicked() || !m_page || m_page->IsRouletteShowing())
        return false;
    // The sound comes after the checks, so a click refused during the wheel stays silent.
    SoundManager::GetInstance()->PlaySound(kSoundClick);
    return true;
}

void SceneLobbyEquipment::Release()
{
    // The page gets its own Release before the pointer destroys it.
    if (m_page)
        m_page->Release();
    m_page.reset();
    ReleaseBackButton();
    ServerList::GetInstance()->Disconnect(true);
}

void SceneLobbyEquipment::ReleaseBackButton()
{
    if (m_backButton)
        m_backButton->Release();
    m_backButton.reset();
}
