#pragma once
// The fly-in and fly-out of one title menu button: from a start time on the game clock the
// value runs from the `from` point past the `to` point by a tenth of the way and settles
// back (appearing), or runs from `to` back to `from` (disappearing). The value is the
// tween's x: a slide position or a scale.

#include "engine/platform/system/VtPoint.h"
#include "game/foundation/ui/Tween.h"

class TitleMenuEffect {
  public:
    static constexpr float kRunSeconds = 0.25f;
    static constexpr float kSettleSeconds = 0.1f;

    // The value stands at `from` until the first start.
    void SetPath(const VtPoint& from, const VtPoint& to);
    void Start(double startTime, bool appearing);
    void Update();
    bool IsIdle() const { return !m_tween.IsActive() && !m_pending && !m_settling; }
    // Shown in full: appeared and no longer moving.
    bool IsShown() const { return m_appearing && !m_tween.IsActive(); }
    double GetValue() const { return m_tween.current.x; }

  private:
    VtPoint Overshoot() const;

    VtPoint m_from;
    VtPoint m_to;
    Tween m_tween;
    double m_startTime = 0.0;
    bool m_pending = false;
    bool m_settling = false;
    bool m_appearing = false;
};
