#pragma once
// The awakening result (popup type 46, closes itself once finished). On success the unit in
// its new look with its name, the new level range and the awakening bonuses; on failure the
// retry text and a retry button with the blue price of another attempt, which hands over to
// a new awakening popup that sends a blue retry at once. Frame thread only.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/popups/PopupBase.h"
#include "game/popups/levelup/PopupButtonPress.h"

class SpriteDataManager;
class StringUnit;

class PopupEvolution_Result : public PopupBase {
  public:
    // Held: OK or retry, close. Clicked: retry, OK or close.
    enum Button { kMainButton = 0, kCloseButton = 1 };
    enum Click { kRetryClick = 0, kCloseClick = 1 };

    PopupEvolution_Result() = default;
    ~PopupEvolution_Result() override;

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    // Never claims the touch.
    bool OnTouch() override;
    void OnClose() override;

    // The army's record already holds the new awakening level.
    void SetResult(int armyIndex, bool success);

    int GetArmyIndex() const { return m_armyIndex; }
    bool GetSuccess() const { return m_success; }
    const StringUnit* GetNameText() const { return m_nameText; }
    const StringUnit* GetEffectText() const { return m_effectText; }
    // The blue price of another attempt.
    int GetRetryPrice() const;
    // Where the unit is drawn: the anchor with the offsets of armies 8 to 11.
    VtPoint GetUnitPoint() const;
    VtRect GetOkRect() const { return m_okRect; }
    VtRect GetRetryRect() const { return m_retryRect; }
    VtRect GetCloseRect() const { return m_closeRect; }

  private:
    static constexpr int kAlignRight = 1;
    static constexpr int kLeftAligned = 0;
    static constexpr double kCloseInset = 10.0;
    static constexpr int kAnimationsPerArmy = 6;
    int Awakening() const;
    void BuildTexts();
    void ReleaseTexts();
    void Retry();
    void DrawFailureMark(SpriteDataManager* armySet, int animation, const VtPoint& point);

    int m_armyIndex = -1;
    bool m_success = false;
    SpriteDataManager* m_itemSheet = nullptr;
    PopupButtonPress m_press;
    StringUnit* m_nameText = nullptr;
    StringUnit* m_effectText = nullptr;
    VtRect m_firstFrame;
    VtPoint m_centre;
    VtRect m_closeRect;
    VtRect m_okRect;
    VtRect m_retryRect;
    VtPoint m_anchor;
};
