#pragma once
// A small form of three inputs (popup type 13): a free text and two numbers, each under its
// label. It holds the inputs while open and throws them away when it closes; nothing reads
// or sends what was typed.

#include "game/foundation/popups/PopupWindow.h"

#include <memory>

class VtTextField;

class PopupPresent : public PopupWindow {
  public:
    static constexpr int kFields = 3;

    PopupPresent();
    ~PopupPresent() override;

    bool Init(int param, const char* text) override;
    void OnDraw() override;
    // A touch while the keyboard is up first takes the keyboard away.
    bool OnTouch() override;
    void OnClose() override;

    // Null outside 0-2 or once closed.
    VtTextField* GetField(int index) const;

  private:
    std::unique_ptr<VtTextField> m_fields[kFields];
};
