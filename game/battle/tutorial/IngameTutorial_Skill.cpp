/*
 * Shows an intro panel over a dimmed battle for a set time, then follows the deck bar and hints at
 * what to press. Step moves the script on and records which hint applies, and Paint only reads
 * that state. The warnings run through both phases.
 */
#include "game/battle/tutorial/IngameTutorial_Skill.h"

#include "game/battle/hud/BattleDeckBar.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/managers/TutorialManager.h"

namespace {

constexpr int kIntroPanel = 13;
constexpr int kSkillHand = 15;
// The skill hand is a still frame of its animation.
constexpr double kStillFrameTime = 500.0;
constexpr int kSwitchHand = 16;
constexpr int kSwitchText = 14;
constexpr double kSwitchX = 65.0;

} // namespace

void IngameTutorial_Skill::Step()
{
    m_deckWobble.Update();
    m_slotWobble.Update();
    KeepBobbing(&m_bobTween);
    UpdateWarnings();
    switch (m_step) {
    // The first active step sets the intro's deadline, so the time counts from activation.
    case -1:
        m_step = 0;
        m_stepTime = Now() + kIntroSeconds;
        PlayHintSound();
        break;
    case 0:
        if (Now() >= m_stepTime) {
            m_step = 1;
            PlayHintSound();
        }
        break;
    default:
        FollowDeckBar();
        break;
    }
}

// The skill side points at a ready skill; the army side points at the switch, once per visit.
void IngameTutorial_Skill::FollowDeckBar()
{
    const InterfaceGame* hud = GetHud();
    if (!hud)
        return;
    if (hud->GetDeckMode() == BattleDeckBar::kSkillSide) {
        m_deckHintShown = false;
        const bool ready = hud->GetReadySkillSlot(&m_slotPoint);
        // Only the change from not ready to ready starts the wobble and sound; a skill that stays
        // ready would otherwise restart them every frame.
        if (ready != m_skillReady && ready) {
            StartWobble(&m_slotWobble);
            PlayHintSound();
        }
        m_skillReady = ready;
        return;
    }
    // Forgetting the readiness here makes a skill that is ready on return to the skill side signal
    // again.
    m_skillReady = false;
    if (m_deckHintShown)
        return;
    m_deckHintShown = true;
    StartWobble(&m_deckWobble);
    PlayHintSound();
}

void IngameTutorial_Skill::Paint()
{
    if (m_step < 1) {
        Dim(GetScreen());
        DrawPanel(kIntroPanel, m_bobTween.GetX(), 0.0);
    }
    if (TutorialManager::GetInstance()->GetSkillStepFlag()) {
        const double now = Now();
        // The two hints exclude each other: the skill hand needs the switch hint to be off.
        if (!m_deckHintShown && m_skillReady)
            DrawAnimation(kSkillHand, m_slotPoint.x, m_slotPoint.y - 25, kStillFrameTime, WobbleScale(m_slotWobble));
        if (m_deckHintShown) {
            const double h = GetScreen().height;
            const double wobble = WobbleScale(m_deckWobble);
            DrawAnimation(kSwitchHand, kSwitchX, h - 50, now, wobble);
            DrawAnimation(kSwitchText, kSwitchX, h - 100, now, wobble);
        }
    }
    DrawWarnings();
}
