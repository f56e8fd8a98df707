// Stage selection's drawing, its touch routing and the guide steps of its tutorials.

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/input/VtTouch.h"
#include "game/coop/SNGMainPanel.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/StageProgress.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/ScreenShade.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/items/SceneLobbyEquipment.h"
#include "game/lobby/SceneLobbyLayerShop.h"
#include "game/stageselect/DeckPanel.h"
#include "game/stageselect/SceneStageSelect.h"
#include "game/stageselect/StageInformation.h"
#include "game/stageselect/StageMapPanel.h"

#include <algorithm>

#include <initializer_list>
#include <vector>

namespace {

constexpr double kPanelShade = 0.7;
constexpr double kTransitionShade = 0.5;
constexpr double kLayerShade = 0.85;
constexpr int kPanelTopAnimation = 38;
constexpr int kTouchEnded = 3;
constexpr int kDeckGuideCategory = 11;
constexpr int kDeckGuideStep = 5;
constexpr int kCoopStageCategories[] = {13, 14};

// One tutorial category and those of its steps that are plain guide pages, passed by a touch
// anywhere.
struct GuideSteps {
    int category;
    // Counts only while the deck screen is shown.
    bool deckOnly;
    std::vector<int> steps;
};

// Steps left out here must stay out if a panel has to receive the touch. Category 4, for example,
// lacks 1 and 2: step 1 is completed by CompleteChosenStageStep and step 2 by the confirm button
// of StageInformation. Listed here, they would swallow the touch that is meant to choose the stage
// or press the button.
const GuideSteps kGuideSteps[] = {
    {4, false, {0, 3, 4, 8, 9}}, {9, true, {2, 3, 4, 7, 8, 9, 10}},     {11, true, {2, 4, 5, 6, 7, 8, 13, 14}},
    {12, true, {2, 3, 4, 5}},    {13, false, {0, 1, 2, 3, 4, 6, 7, 8}}, {14, false, {0, 3, 4, 5, 7, 8, 9}},
};

TutorialManager* Tutorial()
{
    return TutorialManager::GetInstance();
}

// The category's first stage is reached and the category is not complete.
bool IsDue(int category)
{
    return TutorialManager::IsPreviousStageCleared(Tutorial()->GetCategoryStage(category)) &&
           !Tutorial()->IsCategoryComplete(category);
}

} // namespace

// The order of the list is the priority: the first due category wins and the later ones wait. When
// none is due, the current category is left as it is.
void SceneStageSelect::ChooseTutorialCategory()
{
    for (int category : {4, 9, 11, 12, 13}) {
        if (IsDue(category)) {
            Tutorial()->SetCategory(category);
            return;
        }
    }
    // Category 14 is looked at only when none of the others is due, and it asks for more: the
    // co-op stage it leads to must have been cleared at least once.
    constexpr int kReplayCategory = 14;
    if (!IsDue(kReplayCategory))
        return;
    // The category's stage packs world and stage as world * 20 + stage. With 45, the world is 2
    // and the stage 5, and the stage looked up here is the one before it, 4.
    const int s = Tutorial()->GetCategoryStage(kReplayCategory);
    const StageProgress* progress = UserDataManager::GetInstance()->FindStageInfo(s / 20, s % 20 - 1);
    if (progress && progress->clearCount > 0)
        Tutorial()->SetCategory(kReplayCategory);
}

// Completes the step that asks for a certain stage, but only if the stage now in m_world and
// m_stage is that one. With a category stage of 45, this is stage 5 of world 2 for a normal choice
// and stage 4 of world 2 for a co-op choice.
void SceneStageSelect::CompleteChosenStageStep(bool coop) const
{
    TutorialManager* tutorial = Tutorial();
    const int category = tutorial->GetCategory();
    const int s = tutorial->GetCategoryStage(category);
    // The test for a negative value is needed because C++ division rounds towards zero: -1 / 20 is
    // 0 and would pass for world 0.
    if (s < 0 || s / 20 != m_world)
        return;
    bool complete = false;
    if (!coop && s % 20 == m_stage) {
        complete = (category == 4 && tutorial->IsStepActive(1)) ||
                   ((category == 9 || category == 11 || category == 12) && tutorial->IsStepActive(0));
    } else if (coop && s % 20 - 1 == m_stage) {
        complete = (category == kCoopStageCategories[0] && tutorial->IsStepActive(5)) ||
                   (category == kCoopStageCategories[1] && tutorial->IsStepActive(1));
    }
    if (complete)
        tutorial->CompleteStep();
}

// Both DrawTutorialGuide and TakeTutorialTouch ask this, so a guide takes touches under the same
// condition under which it is drawn.
bool SceneStageSelect::IsGuideStepActive() const
{
    TutorialManager* tutorial = Tutorial();
    const int category = tutorial->GetCategory();
    if (!TutorialManager::IsPreviousStageCleared(tutorial->GetCategoryStage(category)))
        return false;
    for (const GuideSteps& guide : kGuideSteps) {
        // A category for the deck only, such as 9, gives false on the map and on the other panels
        // even if one of its steps is active.
        if (guide.category != category || (guide.deckOnly && m_mode != Deck))
            continue;
        return std::any_of(guide.steps.begin(), guide.steps.end(),
                           [tutorial](int step) { return tutorial->IsStepActive(step); });
    }
    return false;
}

// A guide step takes every touch; it completes when the finger is lifted.
bool SceneStageSelect::TakeTutorialTouch() const
{
    if (!IsGuideStepActive())
        return false;
    if (VtTouch_GetLastState() == kTouchEnded)
        Tutorial()->CompleteStep();
    // True for the start and the moves of a touch as well, not only for its end, so the panels
    // below see no part of it.
    return true;
}

void SceneStageSelect::DrawTutorialGuide() const
{
    if (!IsGuideStepActive())
        return;
    TutorialManager* tutorial = Tutorial();
    // This one step points at something inside the deck panel, so its drawing is moved to the
    // panel's guide point. The other steps are drawn from the origin.
    if (tutorial->GetCategory() == kDeckGuideCategory && tutorial->IsStepActive(kDeckGuideStep)) {
        if (!m_deckPanel)
            return;
        const VtPoint at = m_deckPanel->GetGuidePoint();
        Vtgraphic_State_Push();
        Vtgraphic_Translate_Set(at.x, at.y);
        tutorial->DrawCurrentStep(VtPoint::Make(0, 0));
        Vtgraphic_State_Pop();
        return;
    }
    tutorial->DrawCurrentStep(VtPoint::Make(0, 0));
}

// Paints from back to front: map, shade, panel, back button, tutorial guide, lobby layers. The
// back button comes after the panel so that the shade does not darken it.
void SceneStageSelect::Draw(int /*flag*/)
{
    m_stageMapPanel->Draw();
    if (m_mode != WorldMap && m_mode != Transition)
        ScreenShade::Fill(kPanelShade);
    if (m_mode == Transition)
        DrawTransition();
    else if (m_mode != WorldMap)
        DrawModePanel(m_mode);
    m_stageMapPanel->DrawBackButton();
    DrawTutorialGuide();
    if (m_layerFadeTween) {
        Vtgraphic_State_Push();
        // The x of the tween is the opacity of the layers. The push and the pop below test the
        // same pointer, which DrawLayers, being const, cannot replace, so they stay paired.
        Vtgraphic_Alpha_Set(m_layerFadeTween->GetX());
    }
    DrawLayers();
    if (m_layerFadeTween)
        Vtgraphic_State_Pop();
}

// Draws nothing for a panel that has not been made and for Transition. The WorldMap case serves
// DrawTransition only, since Draw does not call this for the plain map.
void SceneStageSelect::DrawModePanel(int mode) const
{
    switch (mode) {
    case WorldMap:
        m_stageMapPanel->Draw();
        break;
    case StageInfo:
        if (m_stageInformation)
            m_stageInformation->Draw();
        break;
    case CoopPanel:
        if (m_coopPanel)
            m_coopPanel->Draw();
        break;
    case Deck:
        if (m_deckPanel)
            m_deckPanel->Draw();
        break;
    default:
        break;
    }
}

void SceneStageSelect::DrawTransition() const
{
    // The tween carries the two modes in its y values, the old one at the start and the new one at
    // the end, while its x is the progress of the fade.
    const int from = static_cast<int>(m_transitionTween->start.y);
    const int to = static_cast<int>(m_transitionTween->GetEnd().y);
    const double x = m_transitionTween->GetX();
    if (from != WorldMap)
        ScreenShade::Fill(kTransitionShade);
    SpriteDataManager* pageSprites = SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi1);
    if (from != CoopPanel && pageSprites) {
        const VtRect frame = StageInformation::PanelFrame();
        pageSprites->DrawAnimation(kPanelTopAnimation, TimeManager::GetInstance()->GetTotalTime(), 0.0, frame.x + 2,
                                   frame.y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0);
    }
    Vtgraphic_State_Push();
    // The two opacities add up to 1: at an x of 0.25 the old panel is drawn at 0.75 and the new
    // one at 0.25.
    Vtgraphic_Alpha_Set(1.0 - x);
    DrawModePanel(from);
    Vtgraphic_State_Pop();
    Vtgraphic_State_Push();
    Vtgraphic_Alpha_Set(x);
    // When a panel opens from the map, the shade is drawn under the new panel's opacity and so
    // darkens the map gradually. When leaving a panel, it was already filled above at full
    // strength.
    if (from == WorldMap && (to == StageInfo || to == CoopPanel))
        ScreenShade::Fill(kTransitionShade);
    DrawModePanel(to);
    Vtgraphic_State_Pop();
}

void SceneStageSelect::DrawLayers() const
{
    // Without this test the shade would darken the scene even with no layer open.
    if (!m_equipmentLayer && !m_shopLayer)
        return;
    ScreenShade::Fill(kLayerShade);
    if (m_equipmentLayer)
        m_equipmentLayer->Draw();
    if (m_shopLayer)
        m_shopLayer->Draw();
}

// The first taker wins: guide step, then an open layer, then the panel of the mode. While a layer
// fades, only a guide step can take the touch, and during a transition the switch drops it.
void SceneStageSelect::Touch(int /*flag*/)
{
    if (TakeTutorialTouch() || m_layerFading)
        return;
    if (m_equipmentLayer) {
        m_equipmentLayer->Touch();
        return;
    }
    if (m_shopLayer) {
        m_shopLayer->Touch();
        return;
    }
    switch (m_mode) {
    case WorldMap:
        m_stageMapPanel->Touch();
        break;
    case StageInfo:
        if (m_stageInformation)
            m_stageInformation->Touch();
        break;
    case CoopPanel:
        if (m_coopPanel)
            m_coopPanel->Touch();
        break;
    case Deck:
        if (m_deckPanel)
            m_deckPanel->Touch();
        break;
    default:
        break;
    }
}
