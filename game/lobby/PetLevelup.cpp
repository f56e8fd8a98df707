/*
 * Plays the level-up presentation as a state machine stepped by Update, where most states start a
 * tween and the following one waits for it to end. Draw reads the same tweens: one gives the alpha
 * and scale shared by the pet and the stamp, another the angle of the glow. The last state repeats
 * the glow until Touch clears the active flag.
 */
#include "game/lobby/PetLevelup.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"

namespace {

constexpr int kBackground = 3;
constexpr int kGlowSymbol = 8;
constexpr int kStampSymbol = 77;
constexpr int kPetAnimation = 8;
constexpr int kGlowingState = 6;
constexpr float kFirstWait = 1.0f;
constexpr float kFadeOut = 1.5f;
constexpr float kPopIn = 0.25f;
constexpr float kPopScale = 1.2f;
constexpr float kSettle = 0.15f;
constexpr float kGlowTurn = 3.5f;
constexpr float kGlowEnd = 359.0f;
constexpr double kGlowScale = 1.3;
constexpr double kStampAngle = -25.0;
constexpr double kStampInset = 30.0;

} // namespace

PetLevelup::PetLevelup(int petType, int levelBefore, int levelAfter)
    : m_petType(petType), m_levelBefore(levelBefore), m_levelAfter(levelAfter), m_screen(VtDevice_GetScreenRect())
{
    // Alpha and scale start at 1, so the old look is fully visible during the waits before the
    // first fade.
    m_look.SetCurrent(1, 1);
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_pet = atlas->Get(kSheetFirstPet + petType);
    m_sheet = atlas->Get(kSheetUi2);
    Dress(levelBefore);
}

PetLevelup::~PetLevelup() = default;

void PetLevelup::Dress(int level)
{
    SpriteDataManagerAtlas::GetInstance()->SetupPetSprite(m_petType, level);
    m_dressedLevel = level;
}

void PetLevelup::Update()
{
    if (!m_active)
        return;
    // The tweens advance first, so the state checks below see this frame's progress.
    m_timer.Update();
    m_look.Update();
    m_glow.Update();
    switch (m_state) {
    case 0:
        m_state = 1;
        break;
    case 1:
        if (!m_timer.IsActive()) {
            m_timer.Start(0, 0, 1, 1, kFirstWait, Tween::kLinear);
            m_state = 2;
        }
        break;
    case 2:
        if (!m_timer.IsActive()) {
            m_timer.Start(0, 0, 1, 1, kFadeOut, Tween::kLinear);
            m_look.Start(1, 1, 0, 1, kFadeOut, Tween::kLinear);
            m_state = 3;
        }
        break;
    case 3:
        if (!m_look.IsActive()) {
            // The look changes at alpha 0, at the end of the fade, so the swap itself is not seen.
            Dress(m_levelAfter);
            m_state = 4;
        }
        break;
    case 4:
        SoundManager::GetInstance()->PlaySound(kSoundChime);
        // Alpha and scale rise together from 0, to 1 and 1.2, within 0.25 s.
        m_look.Start(0, 0, 1, kPopScale, kPopIn, Tween::kLinear);
        m_state = 5;
        [[fallthrough]];
    case 5:
        if (!m_look.IsActive()) {
            // Starting from the current values avoids a jump: alpha stays where the pop left it
            // while the scale goes from 1.2 back to 1.0 in 0.15 s.
            m_look.Start(m_look.GetX(), m_look.GetY(), m_look.GetX(), 1.0f, kSettle, Tween::kLinear);
            m_glow.Start(0, 0, kGlowEnd, 0, kGlowTurn, Tween::kLinear);
            m_state = kGlowingState;
        }
        break;
    default:
        // Each turn ends at 359 degrees, one short of the 0 where the next begins, so the rotation
        // seems to run on.
        if (!m_glow.IsActive())
            m_glow.Start(0, 0, kGlowEnd, 0, kGlowTurn, Tween::kLinear);
        break;
    }
}

void PetLevelup::Draw()
{
    if (!m_active || m_state == 0 || !m_sheet)
        return;
    const double cx = m_screen.width / 2;
    const double cy = m_screen.height / 2;
    m_sheet->DrawAnimation(kBackground, 0.0, 0.0, cx, cy, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
    // Drawn before the pet, so the glow and the stamp lie behind it.
    if (m_state >= kGlowingState)
        DrawGlowAndStamp(cx, cy);
    if (!m_pet || !m_pet->GetAnimation(kPetAnimation))
        return;
    const double height = m_pet->GetAnimationFrameRect(kPetAnimation, 0, 0).height;
    // The draw point lies half a frame below the centre: a frame 200 high is placed at cy + 100.
    m_pet->DrawAnimation(kPetAnimation, TimeManager::GetInstance()->GetTotalTime(), 0.0, cx, cy + height / 2, 0.0, 0.0,
                         0.0, GetScale(), GetScale(), GetAlpha(), SpriteDataManager::kFlipNone);
}

void PetLevelup::DrawGlowAndStamp(double cx, double cy)
{
    m_sheet->DrawSymbolScaled(kGlowSymbol, cx, cy, 0.0, 0.0, GetGlowAngle(), kGlowScale, kGlowScale, 1.0,
                              SpriteDataManager::kFlipNone);
    const VtRect background = m_sheet->GetAnimationFrameRect(kBackground, 0, 0);
    // The inset moves the stamp inwards from the background's corner. With cx 480 and a background
    // 400 wide, x is 480 - (200 - 30) = 310, 30 right of the edge at 280. Using the pet's scale
    // makes the stamp settle along with it.
    m_sheet->DrawSymbolScaled(kStampSymbol, cx - (background.width / 2 - kStampInset),
                              cy - (background.height / 2 - kStampInset), 0.0, 0.0, kStampAngle, GetScale(), GetScale(),
                              GetAlpha(), SpriteDataManager::kFlipNone);
}

void PetLevelup::Touch()
{
    // Only a new touch counts, so a finger already held down when the glow appears does not end
    // the presentation.
    if (m_active && m_state >= kGlowingState && VtTouch_GetLastState() == VtTouchState_Began)
        m_active = false;
}
