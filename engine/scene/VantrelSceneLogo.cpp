/*
 * Plays the opening sequence as a step machine. After the start delay, Event_Update ticks the
 * clock and lets AdvanceSequence move m_step from 0 to 4, each fade having to end before the next
 * begins. The x of m_fade is the opacity of the black layer that Event_Draw lays over the logo.
 * Drawing takes part too: DrawLogo advances the animation and starts the sound. At the end of step
 * 4 m_finishState becomes 1, and Event_Update answers with a single HandOver.
 */
#include "engine/scene/VantrelSceneLogo.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/scene/SceneFade.h"
#include "engine/scene/VantrelSceneManager.h"
#include "engine/sound/VtOpenAL.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/TimeManager.h"

namespace {

// Counted in updates, not seconds, since the clock is not ticked during the delay.
constexpr int kStartDelayFrames = 60;
// Has to match RXProjectSceneMain::kSceneId.
constexpr int kHostSceneId = 1;
constexpr float kHoldSeconds = 2.0f;
constexpr double kLogoScale = 0.8;
constexpr double kAnimationSpeed = 1.03;

VantrelSceneLogo* g_sceneLogo = nullptr;

} // namespace

VantrelSceneLogo* VantrelSceneLogo::GetInstance()
{
    if (!g_sceneLogo) {
        g_sceneLogo = new VantrelSceneLogo();
        g_sceneLogo->Name_Set("VantrelSceneLogo_ID");
        g_sceneLogo->ID_Set(kSceneId);
        VantrelSceneManager::GetInstance()->Scene_Register(g_sceneLogo);
    }
    return g_sceneLogo;
}

VantrelSceneLogo::~VantrelSceneLogo()
{
    if (g_sceneLogo == this)
        g_sceneLogo = nullptr;
}

void VantrelSceneLogo::Event_Initialize()
{
    VtOpenAL::GetInstance();
    SoundManager::GetInstance();
    m_handedOver = 0;
    m_step = 0;
    m_finishState = 0;
    m_soundPlayed = 0;
    m_animationTime = 0.05;
    m_cycleCount = 1;
    GameDataTable::GetInstance()->Initialize();
    m_logo = SpriteDataManagerAtlas::GetInstance()->Get(kSheetLogo);
    m_fade = Tween();
    // An x of 1 makes the covering layer fully black from the first frame, hiding the logo drawn
    // beneath it.
    m_fade.current = VtPoint::Make(1, 0);
    m_startDelay = kStartDelayFrames;
    MoneyManager::GetInstance()->SetDisplayMask(0);
    // A restart may come while a battle holds the game clock (its pause menu, a revival
    // offer); the fades run on that clock, so without it the logo would never hand over.
    TimeManager::GetInstance()->Resume();
}

void VantrelSceneLogo::Event_Finalize()
{
    m_logo = nullptr;
    m_handedOver = 0;
    m_step = 0;
}

void VantrelSceneLogo::AdvanceSequence()
{
    m_fade.Update();
    switch (m_step) {
    case 0:
        m_step = 1;
        break;
    case 1:
        // Sounds are loaded while the screen is still black, and before step 2 lets DrawLogo play
        // one.
        SoundManager::GetInstance()->LoadSoundGroup("ALL_SOUND");
        SoundManager::GetInstance()->LoadSound(kSoundClick);
        m_fade.Start(1, 0, 0, 0, kSceneFadeSeconds, kSceneFadeLinear);
        m_step = 2;
        break;
    case 2:
        if (!m_fade.IsActive()) {
            // Serves as a two-second timer: x stays 0, so the logo remains uncovered, and only y
            // moves, which the drawing ignores.
            m_fade.Start(0, 0, 0, 0.1f, kHoldSeconds, kSceneFadeLinear);
            m_step = 3;
        }
        break;
    case 3:
        if (!m_fade.IsActive()) {
            m_fade.Start(0, 0, 1, 0, kSceneFadeSeconds, kSceneFadeLinear);
            m_step = 4;
        }
        break;
    case 4:
        if (!m_fade.IsActive()) {
            // The count goes from 1 to 2, which makes Event_Draw clear to black instead of drawing
            // the logo, and meets the finish condition below. Setting x back to 1 keeps the screen
            // covered.
            ++m_cycleCount;
            m_fade.current = VtPoint::Make(1, 0);
            m_step = 0;
            if (m_cycleCount >= 2 && m_finishState == 0)
                m_finishState = 1;
        }
        break;
    default:
        break;
    }
}

void VantrelSceneLogo::Event_Update()
{
    if (m_startDelay > 0) {
        --m_startDelay;
        return;
    }
    TimeManager::GetInstance()->Tick();
    PopupManager::GetInstance()->Update();
    AdvanceSequence();
    if (m_finishState == 1) {
        m_finishState = 2;
        // No case matches -1, so later updates leave the sequence at rest while the scene change
        // is pending.
        m_step = -1;
        HandOver();
    }
}

void VantrelSceneLogo::HandOver()
{
    if (m_handedOver)
        return;
    m_handedOver = 1;
    VantrelSceneManager::GetInstance()->Scene_Set(kHostSceneId, true, true);
}

void VantrelSceneLogo::DrawLogo()
{
    Vtgraphic_Clear(1, 1, 1);
    const VtRect screen = VtDevice_GetScreenRect();
    if (m_logo) {
        m_logo->DrawAnimation(0, m_animationTime < 0 ? 0 : m_animationTime, 0, screen.width / 2, screen.height / 2, 0,
                              0, 0, kLogoScale, kLogoScale, 1.0, 0);
    }
    // Until step 2 the logo is hidden, so its animation and sound wait for the fade that reveals
    // it.
    if (m_step < 2)
        return;
    m_animationTime += kAnimationSpeed * TimeManager::GetInstance()->GetDeltaTime();
    if (!m_soundPlayed) {
        m_soundPlayed = 1;
        SoundManager::GetInstance()->PlaySound(kSoundLogo);
    }
}

void VantrelSceneLogo::Event_Draw()
{
    // Fetched again for each frame, so drawing does not depend on the pointer saved at
    // initialisation.
    m_logo = SpriteDataManagerAtlas::GetInstance()->Get(kSheetLogo);
    Vtgraphic_State_Push();
    if (m_cycleCount == 1)
        DrawLogo();
    else
        Vtgraphic_Clear(0, 0, 0);
    Vtgraphic_State_Pop();
    Vtgraphic_State_Push();
    Vtgraphic_Color_Set(0, 0, 0);
    Vtgraphic_Alpha_Set(m_fade.current.x);
    const VtRect screen = VtDevice_GetScreenRect();
    Vtgraphic_Rect_Fill(screen.x, screen.y, screen.width, screen.height);
    Vtgraphic_State_Pop();
    PopupManager::GetInstance()->Draw();
}
