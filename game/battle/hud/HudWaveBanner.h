#pragma once
// The HUD's wave banner: it slides in with the wave number, holds, asks the scene for the
// wave while it slides out, and darkens the screen for the waves after the first.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/Tween.h"

class SceneGame;
class SpriteDataManager;

class HudWaveBanner {
  public:
    // The banner's height as a share of the screen's.
    static constexpr double kHeightShare = 0.35;

    HudWaveBanner(SceneGame* scene, const VtRect& screen);

    // Starts the banner for the wave, without a sound.
    void Start(int number);
    // One frame; the banner ends at once after sliding out when `endWithoutDarkening`,
    // else once the darkening is over.
    void Step(bool endWithoutDarkening);
    void Draw(SpriteDataManager* hudSheet) const;
    // The banner's two bands around the height y0.
    void DrawBands(double y0) const;
    bool IsRunning() const { return m_state != kIdle; }
    int GetWaveNumber() const { return m_waveNumber; }
    // Position (x) and band height (y).
    const Tween& GetSlide() const { return m_slide; }

    // A black band across the screen.
    static void FillBand(double y, double width, double height, double alpha);

  private:
    // Sliding in, opening, holding, closing, sliding out; idle when not shown.
    enum State { kIdle = -1, kEntering, kOpening, kHolding, kClosing, kLeaving };

    SceneGame* m_scene;
    const VtRect& m_screen;
    Tween m_slide;
    // The bands' alphas.
    Tween m_bands;
    Tween m_darkening;
    int m_state = kIdle;
    int m_waveNumber = 0;
};
