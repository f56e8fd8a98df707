#pragma once
// A short text banner (toast, popup type 19) a third of the way down the screen. The
// popup manager closes it once its show time has passed, never lets it take a touch and
// caps its text size (the parameter) at 19.

#include "engine/platform/system/VtPoint.h"
#include "game/foundation/popups/PopupBase.h"

class StringUnit;

class PopupAutoText : public PopupBase {
  public:
    static constexpr int kFrameAnimation = 57;
    static constexpr float kDefaultShowTime = 2.0f;
    // The text starts this far inside the frame's left edge; its box is 2 insets narrower.
    static constexpr double kTextInset = 10.0;

    ~PopupAutoText() override;

    bool Init(int param, const char* text) override;
    // Only the touch area: the text is rendered on the first draw.
    void LayoutText(double x, double y, double width, double height) override;
    void OnDraw() override;
    // True once the show time has passed since the banner opened (game clock), or when
    // finished by hand.
    bool IsFinished() const override;

    // Scales the banner's frame (and the text box with it).
    void SetScale(double x, double y) { m_scale = VtPoint::Make(x, y); }
    VtPoint GetScale() const { return m_scale; }
    void SetShowTime(float seconds) { m_showTime = seconds; }

  private:
    static constexpr int kLeftAligned = 0;
    void ReleaseTextUnit();

    double m_openTime = 0.0;
    float m_showTime = kDefaultShowTime;
    VtPoint m_scale = VtPoint::Make(1.0, 1.0);
    StringUnit* m_textUnit = nullptr;
};
