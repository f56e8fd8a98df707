#pragma once
// The battle camera: the world pixel shown at the centre of the screen, the zoom and a
// screen shake, turned into the translation the battle draws the world with. It follows one
// body with a lead of 70 pixels, pans to a new target in half a second, keeps the view on
// the map, runs timed zoom-in-and-back moves and an animated or an immediate shake. All
// times are on the game clock. One camera for the whole program; frame thread only.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/Tween.h"

class Box2dBodyData;

class GameCamera {
  public:
    // Follow mode that tracks the target.
    static constexpr int kFollowTarget = 1;

    // Created on first use, never destroyed.
    static GameCamera* GetInstance();

    // Back to a new camera: no world, target or follow, zoom 1, nothing running, and the
    // animated shakes start their alternation over.
    void Reset();

    // Reads the screen size, takes the map size and puts the camera on (x, y) at once; a
    // running pan goes on.
    void SetWorld(int mapWidth, int mapHeight, float x, float y);
    void SetFollow(int mode) { m_followMode = mode; }
    // Pans from the camera point to the target's centre over half a second (`panTime` is not
    // used); null keeps the camera where it is. The record is not owned.
    void SetTarget(Box2dBodyData* target, double panTime);
    // Once per frame: the pan, the follow, the shake and a timed zoom.
    void Update();
    // The translation to draw the world with (shake included), and the scale centre, (0, 0).
    void GetDrawOffset(double* offsetX, double* offsetY, double* centreX, double* centreY);
    // The world x of the left screen edge, without the zoom.
    float GetViewLeft() const;
    // Within [1, 2]; ignored during a timed zoom.
    void SetZoom(float zoom);
    float GetZoom() const { return m_zoom; }
    // To `target` (within [1, 2]) in `duration`, `hold` seconds there, back in `duration`;
    // ignored while one runs.
    void ZoomTo(float target, float duration, float hold);
    // Amplitudes in pixels. Animated: decays to 0 over the duration, and a stronger animated
    // shake still running wins. Immediate: constant until the end, and always replaced.
    void Shake(int amplitudeX, int amplitudeY, double duration, bool animated);

  private:
    enum ZoomState { kZoomIdle = 0, kZoomHolding = 1, kZoomReturning = 2 };

    GameCamera() = default;
    void UpdateZoom();
    // The random displacement of this frame while the shake lasts.
    VtPoint ShakeDisplacement();

    // Alternates the vertical direction of animated shakes; one for the whole program.
    static bool s_shakeSign;

    Tween m_position;
    VtRect m_screen;
    VtRect m_world;
    int m_followMode = 0;
    Box2dBodyData* m_target = nullptr;
    float m_panDuration = 0.5f;
    float m_zoom = 1.0f;
    double m_shakeEnd = 0.0;
    Tween m_shakeTween;
    int m_zoomState = kZoomIdle;
    float m_savedZoom = 1.0f;
    double m_zoomDuration = 0.0;
    double m_zoomEnd = 0.0;
    Tween m_zoomTween;
};
