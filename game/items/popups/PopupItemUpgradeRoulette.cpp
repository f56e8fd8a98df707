/*
 * Spins a wheel through four phases kept in a few flags and times: speeding up, holding top speed,
 * slowing to a chosen angle, and the end animation with its fade. Update moves the angle and picks
 * the phase, with speed in degrees per call, so the acceleration and braking depend on the number
 * of calls, while the hold and the fade follow the clock. The landing is fixed at the moment
 * braking starts, so the result code has to be set by then. Draw runs the last phase and raises
 * the finished flag, so both methods must be called for a spin to end.
 */
#include "game/items/popups/PopupItemUpgradeRoulette.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtRandom.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/TimeManager.h"

#include <cmath>

namespace {

constexpr float kTopSpeed = 20.0f;
constexpr double kAcceleration = 0.025;
constexpr double kTopSpeedSeconds = 2.0;
constexpr double kFadeSeconds = 1.0;
constexpr float kExtraTurns = 720.0f;
constexpr int kPegSpacing = 90;
constexpr int kPegFrom = 35;
constexpr int kPegTo = 55;
constexpr int kFailure = 2;
// In radians, about 45 degrees clockwise from straight up.
constexpr double kPointerDirection = 0.785;
constexpr double kPointerBeyondWheel = 40.0;

// Frames and animations of the wheel sheet.
constexpr int kBackgroundFrame = 0;
constexpr int kGlowAnimation = 0;
constexpr int kWheelAnimation = 1;
constexpr int kHubAnimation = 2;
constexpr int kEndAnimation = 3;
constexpr int kPointerAnimation = 4;
constexpr int kPetEndAnimation = 5;
constexpr int kDiscFrame = 247;

struct Landing {
    int baseAngle;
    int spread;
};

// R(n) - n/2 spreads the landing about the base angle.
int Spread(int range)
{
    return VtRandom::Range(0, range) - range / 2;
}

// Gives the angle the wheel should stop at, in degrees. Code 3 lands about 200, within 120 either
// way; code 4 lands about 160, or about 45 in mode 3; code 5 lands close to 12, or close to 4 in
// mode 3. Code 2 stops at 90 and other codes at 0, both without any spread. Mode 4 uses the same
// angles as the modes other than 3.
Landing LandingFor(int code, int mode)
{
    const bool shop = mode == 3;
    switch (code) {
    case 2:
        return {90, 0};
    case 3:
        return {200, Spread(240)};
    case 4:
        return shop ? Landing{45, Spread(40)} : Landing{160, Spread(260)};
    case 5:
        return shop ? Landing{4, Spread(4)} : Landing{12, Spread(10)};
    default:
        return {0, 0};
    }
}

} // namespace

PopupItemUpgradeRoulette::~PopupItemUpgradeRoulette()
{
    Release();
}

bool PopupItemUpgradeRoulette::Init()
{
    m_sprite = SpriteDataManagerAtlas::GetInstance()->Get(kSheetItemPopup);
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect background = m_sprite ? m_sprite->GetFrameRect(kBackgroundFrame) : VtRect();
    m_box = VtRect::Make((screen.width - background.width) / 2, (screen.height - background.height) / 2,
                         background.width, background.height);
    m_angle = 0.0f;
    m_pointerAngle = 0.0f;
    m_speed = 0.0f;
    m_stopTime = 0.0;
    m_slowDownTime = 0.0;
    m_deceleration = 0.0f;
    m_finished = false;
    m_stopped = false;
    // Together with the zeroed slow-down time this puts Update back into its first phase, which is
    // how a stopped wheel can spin again.
    m_accelerating = true;
    VtRandom::SeedWithTime();
    return true;
}

void PopupItemUpgradeRoulette::Update()
{
    // One subtraction is enough, because a step adds at most 20 degrees and this runs before each
    // step.
    if (m_angle > 360.0f)
        m_angle -= 360.0f;
    Tick();
    if (m_accelerating) {
        // The gain grows with the speed: from rest the speed is 0.5, then 1.0125, and it passes 20
        // on the 29th call, where it is cut back to the limit.
        m_speed = static_cast<float>(m_speed + (kTopSpeed + m_speed) * kAcceleration);
        if (m_speed > kTopSpeed) {
            m_speed = kTopSpeed;
            m_accelerating = false;
            m_topSpeedTime = TimeManager::Now();
        }
    } else if (m_slowDownTime == 0.0) {
        // A slow-down time of 0 means that no landing has been chosen. After the stop both times
        // are 0, so this test fails and the wheel stays at rest instead of choosing a new landing.
        if (m_topSpeedTime != 0.0 && TimeManager::Now() - m_topSpeedTime > kTopSpeedSeconds)
            ChooseLanding();
    } else {
        SlowDown();
    }
    m_angle += m_speed;
}

// A peg is in the 35 to 54 degree band of each 90 degree sector; the pointer bends back
// with it and ticks once on entering the band.
void PopupItemUpgradeRoulette::Tick()
{
    // The fraction is cut off, so 34.9 still counts as 34 and lies outside the band. The band is
    // 20 degrees wide and a step at top speed is 20, so a peg cannot slip past between two calls.
    const int sector = static_cast<int>(m_angle) % kPegSpacing;
    if (sector >= kPegFrom && sector < kPegTo) {
        // Bends from 0 at the start of the band to -19 at its end, then springs back to 0 outside
        // it.
        m_pointerAngle = static_cast<float>(kPegFrom - sector);
        // The flag stays down until the wheel leaves the band, so a slow wheel that spends many
        // calls on one peg still ticks once.
        if (m_tickArmed) {
            SoundManager::GetInstance()->PlaySound(kSoundTick);
            m_tickArmed = false;
        }
    } else {
        m_pointerAngle = 0.0f;
        m_tickArmed = true;
    }
}

// At least two more turns, slowing evenly so the wheel comes to rest at the target.
void PopupItemUpgradeRoulette::ChooseLanding()
{
    const Landing landing = LandingFor(m_resultCode, m_mode);
    const float target = static_cast<float>(landing.baseAngle % 360 + landing.spread);
    // The rest of the current turn, the target angle and two full turns. From 100 degrees to a
    // target of 90 this is 260 + 90 + 720 = 1070. The extra turns also keep the divisor below well
    // above zero.
    m_remaining = (360.0f - m_angle) + target + kExtraTurns;
    // Constant braking over a distance d from speed v needs v * v / (2 * d): 400 / 2140 is about
    // 0.187 degrees per call for the example above.
    m_deceleration = m_speed * m_speed / (2.0f * m_remaining);
    m_stopSound = m_resultCode == kFailure ? kSoundFailure : kSoundChime;
    m_slowDownTime = TimeManager::Now();
    VtDebug_Log("%f, %f, %f", m_angle, m_remaining, m_angle + m_remaining);
}

void PopupItemUpgradeRoulette::SlowDown()
{
    // The speed is taken off the distance before it is reduced. Summed in such steps, the braking
    // path is about half a starting step, 10 degrees, longer than the formula's, so the distance
    // runs out while the speed is still positive and the wheel cannot turn backwards.
    m_remaining -= m_speed;
    m_speed -= m_deceleration;
    if (m_remaining >= 0.0f)
        return;
    m_speed = 0.0f;
    m_stopped = true;
    // Zeroing both times is what keeps Update idle from now on; leaving m_topSpeedTime set would
    // start another slow-down.
    m_topSpeedTime = 0.0;
    m_slowDownTime = 0.0;
    SoundManager::GetInstance()->PlaySound(m_stopSound);
    m_resultCode = 0;
}

int PopupItemUpgradeRoulette::TitleFrame() const
{
    switch (m_mode) {
    case 1:
        return 188;
    case 2:
        return 200;
    case 3:
        return 244;
    case 4:
        return 245;
    default:
        return 42;
    }
}

void PopupItemUpgradeRoulette::Draw()
{
    if (!m_sprite)
        return;
    const VtRect screen = VtDevice_GetScreenRect();
    const double now = TimeManager::Now();
    const double centreX = screen.width / 2;
    // The cast to a byte loses nothing, as the largest title frame is 245.
    const double titleHeight = m_sprite->GetFrameRect(static_cast<uint8_t>(TitleFrame())).height;
    m_sprite->DrawFrame(kBackgroundFrame, 0.0, centreX, screen.height / 2, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    m_sprite->DrawFrame(TitleFrame(), 0.0, centreX, m_box.y + titleHeight, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    const double pivotX = centreX;
    // The wheel sits below the middle of the screen by half the title's height plus 5, to leave
    // room for the title.
    const double pivotY = screen.height / 2 + titleHeight / 2 + 5;
    auto animation = [&](int index, double x, double y, double angle, double elapsed) {
        m_sprite->DrawAnimation(index, elapsed, 0.0, x, y, 0.0, 0.0, angle, 1.0, 1.0, 1.0,
                                SpriteDataManager::kFlipNone);
    };
    animation(kGlowAnimation, pivotX, pivotY, 0.0, now);
    // In modes 3 and 4 the wheel animation stands still and the disc frame turns over it; in the
    // other modes the wheel itself turns and the bending pointer is drawn beside it.
    if (HasFixedWheel()) {
        animation(m_mode == 3 ? 6 : 7, pivotX, pivotY, 0.0, now);
        m_sprite->DrawFrame(kDiscFrame, 0.0, pivotX, pivotY, 0.0, 0.0, m_angle, SpriteDataManager::kFlipNone);
    } else {
        animation(kWheelAnimation, pivotX, pivotY, m_angle, now);
    }
    animation(kHubAnimation, pivotX, pivotY, 0.0, now);
    if (!HasFixedWheel()) {
        // The pointer sits 40 beyond the rim, up and to the right, as y grows downwards. A wheel
        // 400 wide gives a radius of 240 and an offset of about 170 on both axes.
        const double radius = m_sprite->GetAnimationFrameRect(kWheelAnimation, 0, 0).width / 2 + kPointerBeyondWheel;
        animation(kPointerAnimation, pivotX + radius * std::sin(kPointerDirection),
                  pivotY - radius * std::cos(kPointerDirection), m_pointerAngle, now);
    }
    if (m_stopped)
        DrawEnd(pivotX, pivotY);
}

// The end animation, then the screen whitening over one second.
void PopupItemUpgradeRoulette::DrawEnd(double pivotX, double pivotY)
{
    const double now = TimeManager::Now();
    // The end clock starts with the first draw after the stop, so the animation begins at its
    // first moment even if that draw came late.
    if (m_stopTime == 0.0)
        m_stopTime = now;
    const double elapsed = now - m_stopTime;
    m_sprite->DrawAnimation(m_mode == 2 ? kPetEndAnimation : kEndAnimation, elapsed, 0.0, pivotX, pivotY, 0.0, 0.0, 0.0,
                            1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
    VtGraphic2D* graphic = VtGraphic2D::GetInstance();
    VtGraphicStateStack& state = graphic->StateStack();
    state.Push();
    state.Reset();
    // The seconds since the stop serve directly as the alpha, so half a second gives half white.
    // Reset clears inherited state first, and Pop restores it.
    state.Alpha_Set(elapsed);
    const VtRect screen = VtDevice_GetScreenRect();
    graphic->Drawer().Rect_Fill(screen.x, screen.y, screen.width, screen.height);
    state.Pop();
    if (elapsed > kFadeSeconds)
        m_finished = true;
}
