#pragma once
// The root of every popup: a frame from the popup sheet over a dimmed screen, a text block
// that scrolls by dragging, an opening bounce and the modal touch rule (a popup takes every
// touch offered to it). The manager creates, updates, draws, touches and closes popups;
// subclasses fill in the steps (Init, OnUpdate, OnDraw, OnTouch, OnClose). The default
// steps make a plain popup that shows its frame and text only.
// Frame thread; touches arrive between frames.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/Tween.h"

#include <string>

class ButtonObject;
class SpriteDataManager;
class StringUnit;

class PopupBase {
  public:
    static constexpr int kFrameAnimation = 1;

    PopupBase() = default;
    virtual ~PopupBase();
    PopupBase(const PopupBase&) = delete;
    PopupBase& operator=(const PopupBase&) = delete;

    // Told the handle the manager lists the popup under (a PopupHandle); only popups that
    // need their own handle keep it.
    virtual void SetHandle(int /*handle*/) {}
    virtual void SetTag(int tag) { m_tag = tag; }
    virtual int GetTag() const { return m_tag; }
    // Creates the text block once and puts the text box (the frame button) at the rectangle.
    virtual void LayoutText(double x, double y, double width, double height);
    virtual bool Init(int param, const char* text);
    virtual void OnUpdate() {}
    virtual void OnDraw() {}
    // True when the popup's own widgets took the touch.
    virtual bool OnTouch() { return false; }
    // Runs once, from Close.
    virtual void OnClose() {}

    // False (and nothing set up) for a null text.
    bool Create(int type, int param, const char* text);
    void Update();
    void Draw();
    // Always true: a popup offered a touch takes it.
    bool Touch();
    // Releases frame, text and frame button and runs OnClose once.
    void Close();
    void ReleaseText();
    // Moves the frame; the text box becomes the whole frame rectangle.
    void SetPosition(double x, double y);

    VtRect GetFrameRect() const { return m_frameRect; }
    int GetType() const { return m_type; }
    int GetParam() const { return m_param; }
    const char* GetText() const { return m_text.c_str(); }
    VtPoint GetScrollOffset() const { return m_scrollOffset; }
    // The text box, which drags scroll.
    VtRect GetTextBox() const;
    // Height of the laid-out text; 0 without one.
    double TextHeight() const;
    bool IsVisible() const { return m_visible; }
    // The screen behind is dimmed.
    bool IsDimmed() const { return m_background; }
    // The opening bounce is due or running.
    bool IsOpening() const { return m_openingPending || m_openingTween.IsActive(); }
    void SetVisible(bool visible) { m_visible = visible; }
    // The finished test of the self-closing types; a subclass may have its own.
    virtual bool IsFinished() const { return m_finished; }
    void SetFinished(bool finished) { m_finished = finished; }

  protected:
    // Where the laid-out text starts inside the frame.
    static constexpr double kTextInsetX = 20.0;
    static constexpr double kTextInsetTop = 65.0;

    // The bounds of a sheet animation relative to its hot spot; empty without a sheet.
    VtRect AnimationBounds(int animation) const;
    VtRect FrameBounds(int frame) const;
    // The frame's top-left corner and size on screen.
    VtRect FrameOnScreen() const;
    static double GameTime();
    // Dims the whole screen at `alpha`.
    static void DimScreen(double alpha);
    // While the opening tween runs, scales what follows about the screen centre by
    // 1 + amplitude * sin(tween); true when the caller pops the state afterwards.
    bool PushOpeningScale(double amplitude) const;

    int m_param = 0;
    VtPoint m_scrollOffset;
    int m_type = -1;
    bool m_created = false;
    std::string m_text;
    Tween m_openingTween;
    VtRect m_frameRect;
    StringUnit* m_textBlock = nullptr;
    ButtonObject* m_frameButton = nullptr;
    SpriteDataManager* m_sheet = nullptr;
    int m_tag = 0;
    int m_frameNumber = kFrameAnimation;
    bool m_background = true;
    bool m_frameShown = true;
    bool m_visible = true;
    bool m_openingPending = true;
    bool m_finished = false;

  private:
    void ScrollText();
    void DrawFrameAndText();
};
