#pragma once
// The game clock: total game time and the last scaled frame step. It stops while the
// game is paused and runs at a time scale that can be eased between two values for
// slow motion. Ticked once per frame by the running engine scene; frame thread only.

class TimeManager {
  public:
    static TimeManager* GetInstance();
    // The game clock's total time.
    static double Now() { return GetInstance()->GetTotalTime(); }

    // Per-frame update: adds the scaled engine step while running, else counts pause time.
    void Tick();
    // Advances the scale animation by one engine step; returns that step times the scale.
    double GetScaledDelta();

    double GetTotalTime() const { return m_totalTime; }
    double GetDeltaTime() const { return m_frameStep; }
    double GetPausedTime() const { return m_pausedTime; }
    bool IsRunning() const { return m_running; }

    void Pause();
    void Resume();
    // Ignored while an animation runs or when either scale is 0 or less.
    // Kind 0 eases along a sine curve, any other kind along one minus cosine.
    void StartTimeScale(float startScale, float targetScale, double duration, int easingKind);
    // Unix-epoch seconds of the real clock.
    double GetWallClock() const;
    void Reset();
    // A new clock: time zero, running, at scale 1 with no animation.
    void Restart();

  private:
    TimeManager();
    void AdvanceAnimation(double step);
    void FinishAnimation();

    double m_totalTime = 0.0;
    double m_pausedTime = 0.0;
    double m_frameStep = 0.0;
    bool m_running = true;
    bool m_animating = false;
    int m_easingKind = 0;
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    float m_targetScale = 1.0f;
    float m_scale = 1.0f;
    float m_startScale = 1.0f;
};
