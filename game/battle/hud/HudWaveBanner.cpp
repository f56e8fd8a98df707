/*
 * Plays a fixed chain of states, with m_slide as the clock: when its tween ends, Step starts the
 * tweens of the next state. Start sets the chain off and Step has to run each frame to keep it
 * going. The whole run takes about 1.9 seconds, and the scene is asked for the wave after about
 * 1.45. Drawing only reads the tweens.
 */
#include "game/battle/hud/HudWaveBanner.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/battle/SceneGame.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"

namespace {

constexpr int kBannerAnimation = 8;
constexpr int kWaveFont = 8;
constexpr int kWaveNumberAlign = 2;

} // namespace

// The rectangle is kept by reference and must outlive the banner.
HudWaveBanner::HudWaveBanner(SceneGame* scene, const VtRect& screen) : m_scene(scene), m_screen(screen) {}

// The push and pop keep the black colour and the alpha from reaching later drawing.
void HudWaveBanner::FillBand(double y, double width, double height, double alpha)
{
    Vtgraphic_State_Push();
    Vtgraphic_Color_Set(0.0, 0.0, 0.0);
    Vtgraphic_Alpha_Set(alpha);
    Vtgraphic_Rect_Fill(0, y, width, height);
    Vtgraphic_State_Pop();
}

void HudWaveBanner::Start(int number)
{
    const auto w = static_cast<float>(m_screen.width);
    m_slide.Start(1.5f * w, 0.0f, w / 2, 0.0f, 0.25f, Tween::kLinear);
    m_bands.Start(0.0f, 0.0f, 1.0f, 0.0f, 0.25f, Tween::kLinear);
    // The value climbs to 3, so it passes 1 after 0.25 seconds. On the way back, 3 to 0 in 1.5
    // seconds, it stays above 1 for the first second and fades in the last half.
    m_darkening.Start(0.0f, 0.0f, 3.0f, 0.0f, 0.75f, Tween::kLinear);
    m_state = kEntering;
    m_waveNumber = number;
}

void HudWaveBanner::Step(bool endWithoutDarkening)
{
    if (m_state == kIdle)
        return;
    m_slide.Update();
    m_bands.Update();
    m_darkening.Update();
    // The slide alone paces the states; the other two tweens just run alongside.
    if (m_slide.IsActive())
        return;
    const float x = m_slide.GetX();
    switch (m_state) {
    case kEntering:
        m_slide.Start(x, 0.0f, x, 1.0f, 0.2f, Tween::kLinear);
        m_bands.Start(1.0f, 0.0f, 1.0f, 1.0f, 0.2f, Tween::kLinear);
        break;
    case kOpening:
        // The tiny move from 1 to 1.0001 turns the tween into a one-second timer while the banner
        // stands still.
        m_slide.Start(x, 1.0f, x, 1.0001f, 1.0f, Tween::kLinear);
        m_bands.Start(1.0f, 1.0f, 1.0f, 1.0001f, 1.0f, Tween::kLinear);
        break;
    case kHolding:
        m_slide.Start(x, 1.0f, x, 0.0f, 0.2f, Tween::kLinear);
        m_bands.Start(1.0f, 1.0f, 1.0f, 0.0f, 0.2f, Tween::kLinear);
        m_darkening.Start(m_darkening.GetX(), 0.0f, 0.0f, 0.0f, 1.5f, Tween::kLinear);
        m_scene->StartNextWave();
        break;
    case kClosing:
        m_slide.Start(x, 0.0f, -static_cast<float>(m_screen.width) / 2, 0.0f, 0.25f, Tween::kLinear);
        m_bands.Start(1.0f, 0.0f, 0.0f, 0.0f, 0.25f, Tween::kLinear);
        break;
    default:
        // Leaving by return skips the increment below, so the state cannot run past kLeaving.
        if (endWithoutDarkening || !m_darkening.IsActive())
            m_state = kIdle;
        return;
    }
    ++m_state;
}

void HudWaveBanner::DrawBands(double y0) const
{
    const double w = m_screen.width;
    // The wide band opens from its middle: with y0 at 210 and the slide's y at 0.5, it starts at
    // 185 and is 50 high.
    if (m_slide.GetY() > 0.0f)
        FillBand(y0 - 50 * m_slide.GetY(), w, 100 * m_slide.GetY(), 0.4 * m_bands.GetY());
    if (m_bands.GetX() > 0.0f)
        FillBand(y0 - 15, w, 30, 0.65 * m_bands.GetX());
}

void HudWaveBanner::Draw(SpriteDataManager* hudSheet) const
{
    if (m_state == kIdle)
        return;
    const double w = m_screen.width;
    const double y0 = kHeightShare * m_screen.height;
    // The darkening tween runs for the first wave too, but is not drawn then.
    if (m_darkening.GetX() != 0.0f && m_waveNumber > 1)
        FillBand(0, w, m_screen.height, m_darkening.GetX());
    DrawBands(y0);
    const double x = m_slide.GetX();
    hudSheet->DrawAnimation(kBannerAnimation, TimeManager::GetInstance()->GetTotalTime(), 0.0, x - 100, y0, 0.0, 0.0,
                            0.0, 1.0, 1.0, 1.0, 0);
    NumberFont::GetInstance()->DrawNumber(kWaveFont, kWaveNumberAlign, static_cast<float>(x + 20),
                                          static_cast<float>(y0), m_waveNumber, NumberFont::kMiddle);
}
