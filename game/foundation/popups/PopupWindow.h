#pragma once
// The message box and the base of most dialogs: a popup with a row of buttons kept under
// ids, the close button and an optional check box. A button's id is also its image in the
// popup sheet (animation id, id + 1 while held down); text buttons are keyed 0, 1, 2 ...
// in the order they are added.

#include "game/foundation/popups/PopupBase.h"

#include <map>
#include <vector>

class ButtonObject;

class PopupWindow : public PopupBase {
  public:
    static constexpr int kCloseButton = 104;
    // The button of a plain message; it gets a wider touch area.
    static constexpr int kMessageButton = 11;
    static constexpr int kConfirmButton = 37;

    PopupWindow() = default;
    ~PopupWindow() override;

    // Consumes the click; false for an id without a button.
    virtual bool IsButtonClicked(int id);
    // The id is not the key: text buttons take the next count as their key.
    virtual void AddTextButton(int id, const char* text);
    // The close button goes to the frame's top-right corner; other ids make a row of at
    // most two (the close button counts), and the text box shrinks to end above them.
    virtual void AddButton(int id);
    // Switches to the tall frame with the check box at its bottom left.
    virtual void AddCheckBox();
    virtual bool IsChecked() const { return m_checked; }

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override;

    // Stores a subclass's own button under an id, deleting one stored there; takes ownership.
    void SetButton(int id, ButtonObject* button);
    // Null when no button has that id.
    ButtonObject* GetButton(int id) const;
    // Ascending.
    std::vector<int> GetButtonIds() const;
    const ButtonObject* GetCheckBox() const { return m_checkBox; }

  protected:
    // Draws a sheet frame or animation with its bounds' corner at (x, y).
    void DrawFrameAt(int frame, double x, double y);
    void DrawAnimationAt(int animation, double x, double y, double time);

  private:
    // The sheet animation a button id shows.
    static int ImageOf(int id);
    static bool HasOwnClickSound(int id);
    ButtonObject* NewButton(int id, const VtRect& rect) const;
    void MoveButton(int id, double x, double y);
    VtRect CloseButtonRect() const;
    void ShrinkTextBoxAbove(double buttonTop);
    void LayoutTextButtons();
    void DrawButton(int id, ButtonObject& button, int* staggered);
    void DrawCheckBox();
    void ReleaseButtons();

    std::map<int, ButtonObject*> m_buttons;
    ButtonObject* m_checkBox = nullptr;
    bool m_checked = false;
};
