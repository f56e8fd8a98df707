#pragma once
// The notice that a harder difficulty of a world has opened (popup type 44): the popup
// sheet's banner with the text, rendered once at the popup parameter's font size, and the
// button its opener adds.

#include "game/foundation/popups/PopupWindow.h"

class StringUnit;

class PopupOpenHardMode : public PopupWindow {
  public:
    PopupOpenHardMode() = default;
    ~PopupOpenHardMode() override;

    // Only places the frame button; the text is rendered on the first draw.
    void LayoutText(double x, double y, double width, double height) override;
    bool Init(int param, const char* text) override;
    void OnDraw() override;
    void OnClose() override {}

    // Null until the first draw.
    StringUnit* GetTextUnit() const { return m_textUnit; }

  private:
    static constexpr double kTextWidth = 278.0, kTextHeight = 122.0;
    StringUnit* m_textUnit = nullptr;
};
