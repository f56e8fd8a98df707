#pragma once
// The touch button of every game screen: a rectangle in logical units that follows the
// touch table and turns a touch into pressed, held, clicked or dragged-out, with a click
// sound. It draws no artwork: the owner draws the button, then calls Draw, which records
// the render state's translation and clip so later touch tests hit what was drawn.
// A click or press is consumed by the test that reports it.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/resources/SoundId.h"

#include <memory>

class ButtonObject {
  public:
    // Touch-state bits.
    enum State { kPressed = 1, kHeld = 2, kClicked = 4, kDraggedOut = 8 };

    ButtonObject() = default;
    virtual ~ButtonObject();
    ButtonObject(const ButtonObject&) = delete;
    ButtonObject& operator=(const ButtonObject&) = delete;

    bool Create(double x, double y, double width, double height, bool clickSoundOn = true);
    // A new button, created.
    static std::unique_ptr<ButtonObject> Make(double x, double y, double width, double height,
                                              bool clickSoundOn = true);
    // Keeps a copy of a non-empty text; a null or empty text leaves the old text.
    bool CreateWithText(double x, double y, double width, double height, const char* text);
    // Clears state, rectangle and text; the recorded draw and the sound settings stay.
    void Release();

    // Follows the latest touch event; true when the button took the touch.
    bool Touch();
    // The same machine for a button whose drags the owner follows; never plays the sound.
    bool TouchDrag();
    VtPoint TakeDragDelta();

    bool IsClicked();
    // True once per touch that went down inside, also when it has ended since.
    bool IsPressed();
    // Pressed or held and still inside.
    bool IsDown() const;
    void ClearState()
    {
        m_touchState = 0;
        m_pressToReport = false;
    }
    // The sound a click plays (87 unless set).
    void SetClickSound(int sound) { m_clickSound = sound; }
    // The next IsClicked answers true.
    void ForceClick();

    VtRect GetRect() const { return m_rect; }
    const char* GetText() const { return m_text; }
    int GetState() const { return m_touchState; }
    int GetTextLength() const { return m_textLength; }
    // Where the button takes touches: the rectangle moved by the translation it was last
    // drawn under.
    VtRect HitRect() const;
    void Draw();

  private:
    void KeepPressBits();

    VtPoint m_touchPoint;
    VtPoint m_dragDelta;
    VtPoint m_drawTranslation;
    VtRect m_rect;
    VtRect m_clip;
    int m_touchState = 0;
    // A touch went down inside and IsPressed has not reported it yet.
    bool m_pressToReport = false;
    bool m_touchActive = false;
    int m_textLength = 0;
    char* m_text = nullptr;
    bool m_clickSoundOn = true;
    int m_clickSound = kSoundClick;
};
