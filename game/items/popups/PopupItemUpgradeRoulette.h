#pragma once
// The full-screen wheel between a gamble and its result. It accelerates, turns at top speed
// for two seconds, then slows down to rest a degree or two past an angle chosen from the
// result code (read once, when the slow-down begins), plays a stop sound, shows its end
// animation and fades the screen to white over one second. Its owner updates and draws it
// every frame (the stop time and the finished flag are set while drawing), swallows touches
// while it exists and deletes it once it is finished. Frame thread only.

#include "engine/platform/system/VtRect.h"

class SpriteDataManager;

class PopupItemUpgradeRoulette {
  public:
    PopupItemUpgradeRoulette() = default;
    virtual ~PopupItemUpgradeRoulette();
    PopupItemUpgradeRoulette(const PopupItemUpgradeRoulette&) = delete;
    PopupItemUpgradeRoulette& operator=(const PopupItemUpgradeRoulette&) = delete;

    // Starts a spin (also on a stopped wheel); re-seeds the random numbers with the clock.
    // Keeps the mode and the result code.
    virtual bool Init();
    virtual void Draw();
    // One step of the spin; once per frame.
    virtual void Update();
    virtual void Release() {}
    virtual void Touch() {}

    // 0 item upgrade, 1 army awakening, 2 pet combining, 3 item purchase, 4 item purchase
    // of a better grade; which wheel art shows.
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    // 1 success, 2 failure, 3 to 5 the number of options of a bought item plus 3; where the
    // wheel lands. Back to 0 once the wheel has stopped.
    void SetResult(int code) { m_resultCode = code; }
    int GetResult() const { return m_resultCode; }
    // True once the end has been drawn for more than a second.
    bool IsFinished() const { return m_finished; }
    // A record the owner parks here; the wheel never reads or frees it.
    void SetUpgradeResult(void* record) { m_upgradeResult = record; }
    void* GetUpgradeResult() const { return m_upgradeResult; }

  private:
    void Tick();
    void ChooseLanding();
    void SlowDown();
    int TitleFrame() const;
    bool HasFixedWheel() const { return m_mode == 3 || m_mode == 4; }
    void DrawEnd(double pivotX, double pivotY);

    SpriteDataManager* m_sprite = nullptr;
    VtRect m_box;
    float m_angle = 0.0f;
    float m_pointerAngle = 0.0f;
    float m_speed = 0.0f;
    bool m_accelerating = false;
    bool m_stopped = false;
    bool m_finished = false;
    bool m_tickArmed = false;
    double m_topSpeedTime = 0.0;
    double m_slowDownTime = 0.0;
    double m_stopTime = 0.0;
    float m_remaining = 0.0f;
    float m_deceleration = 0.0f;
    int m_resultCode = 0;
    int m_mode = 0;
    // Chosen with the landing, from the result code of that moment.
    int m_stopSound = 0;
    void* m_upgradeResult = nullptr;
};
