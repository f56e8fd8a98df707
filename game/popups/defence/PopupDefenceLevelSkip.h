#pragma once
// The defence-mode step skips for sale (popup type 42): up to five options with their
// prices, and a confirmation view over the standard frame for the chosen one. The close
// area leaves the confirmation for the list, or closes the list (result 100).

#include "game/foundation/popups/PopupWindow.h"
#include "game/foundation/records/DefenceSkipOption.h"

#include <memory>

class ButtonObject;
class SpriteDataManager;

class PopupDefenceLevelSkip : public PopupWindow {
  public:
    static constexpr int kClosedResult = 100;
    static constexpr int kLeafIcon = 9;
    static constexpr int kBlueIcon = 3;

    // The price an option shows and its currency icon.
    struct Price {
        int amount = 0;
        int icon = kBlueIcon;
    };

    PopupDefenceLevelSkip();
    ~PopupDefenceLevelSkip() override;

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override {}

    // Copies the options; the enabled count makes that many buttons from the first option on.
    void CreateButtons(const DefenceSkipOption (&options)[DefenceSkipOption::kCount]);
    // -1 while confirming or with nothing to report; else the confirmed option (0 to 4) or
    // 100 for closed, reported once.
    int TakeResult();
    int GetOptionCount() const { return m_optionCount; }
    bool IsConfirming() const { return m_confirming; }
    bool IsRunning() const { return m_running; }
    // Null for an index without a button.
    ButtonObject* GetOptionButton(int index) const;
    ButtonObject* GetConfirmButton() const { return m_confirmButton.get(); }
    VtRect GetCloseRect() const { return m_closeRect; }

    // The leaf price when there is one, else the blue price.
    static Price PriceOf(const DefenceSkipOption& option);

  private:
    static constexpr int kCentred = 2, kLeft = 0;
    static constexpr int kBackground = 30, kBuyButton = 31, kRow = 32, kCloseMark = 2;
    void DrawList();
    void DrawConfirmation();
    void DrawPrice(const DefenceSkipOption& option, double x, double y);
    void DrawSheet(int animation, double x, double y);

    SpriteDataManager* m_sheet199 = nullptr;
    bool m_running = true;
    VtRect m_screen;
    VtRect m_closeRect;
    VtPoint m_centre;
    bool m_open = true;
    int m_result = -1;
    bool m_confirming = false;
    int m_optionCount = 0;
    std::unique_ptr<ButtonObject> m_optionButtons[DefenceSkipOption::kCount];
    std::unique_ptr<ButtonObject> m_confirmButton;
    DefenceSkipOption m_options[DefenceSkipOption::kCount];
};
