/*
 * Turns the shared touch table into a small set of state bits per button. Touch or TouchDrag moves
 * the bits on for the latest event, and IsPressed and IsClicked then read and consume the result.
 * Both work on the rectangle shifted by the translation that the last Draw recorded, so a button
 * drawn under a scrolled view must be drawn before its touches land correctly.
 */
#include "game/foundation/ui/ButtonObject.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/system/VtMemory.h"
#include "game/foundation/resources/SoundManager.h"

#include <cstdlib>
#include <cstring>

namespace {

// Position of the first touch slot in `state`; false when no slot is in it.
bool FirstPosition(int state, VtPoint* position)
{
    // The search sets the table's cursor, which the end test and the index below both read, so it
    // must come first.
    VtTouch_FindFirst(state);
    if (VtTouch_IsEnd())
        return false;
    *position = VtTouch_GetPosition(VtTouch_GetIndex());
    return true;
}

bool FirstInside(int state, const VtRect& hit, VtPoint* position)
{
    // The point is read only after a slot was found; otherwise the answer is false without looking
    // at it.
    return FirstPosition(state, position) && VtRect::IsPointInside(hit, *position);
}

bool IsEnd(int state)
{
    return state == VtTouchState_Ended || state == VtTouchState_Cancelled;
}

} // namespace

ButtonObject::~ButtonObject()
{
    Release();
}

bool ButtonObject::Create(double x, double y, double width, double height, bool clickSoundOn)
{
    m_rect.Set(x, y, width, height);
    m_clickSoundOn = clickSoundOn;
    return true;
}

std::unique_ptr<ButtonObject> ButtonObject::Make(double x, double y, double width, double height, bool clickSoundOn)
{
    auto button = std::make_unique<ButtonObject>();
    button->Create(x, y, width, height, clickSoundOn);
    return button;
}

bool ButtonObject::CreateWithText(double x, double y, double width, double height, const char* text)
{
    m_rect.Set(x, y, width, height);
    if (!text)
        return true;
    m_textLength = static_cast<int>(std::strlen(text));
    if (m_textLength > 0) {
        // Freed only once a non-empty replacement is known, which is why an empty text keeps the
        // old one.
        std::free(m_text);
        m_text = static_cast<char*>(VtMemory_Alloc(static_cast<size_t>(m_textLength) + 1));
        std::memcpy(m_text, text, static_cast<size_t>(m_textLength));
    }
    return true;
}

void ButtonObject::Release()
{
    m_touchState = 0;
    m_pressToReport = false;
    m_touchActive = false;
    m_textLength = 0;
    m_rect.Set(0, 0, 0, 0);
    std::free(m_text);
    m_text = nullptr;
}

VtRect ButtonObject::HitRect() const
{
    VtRect hit = m_rect;
    // A button at x 20 drawn under a translation of 100 takes touches from x 120.
    hit.Move(m_drawTranslation.x, m_drawTranslation.y);
    return hit;
}

// Back inside: the press bits stay, clicked and dragged-out go.
void ButtonObject::KeepPressBits()
{
    // Pressed with dragged-out (9) becomes 1, and held with dragged-out (10) becomes 2, so a
    // finger that slides off and returns can still click.
    m_touchState &= (m_touchState & kPressed) ? (kPressed | kHeld) : kHeld;
}

bool ButtonObject::Touch()
{
    const VtRect hit = HitRect();
    const int last = VtTouch_GetLastState();
    const int active = VtTouch_GetActiveCount();
    VtPoint p;
    // Only a lone finger starts a press. The state is cleared before the hit test, so a touch that
    // begins elsewhere also drops an old click or press that nobody asked about.
    if (last == VtTouchState_Began && active == 1) {
        m_touchState = 0;
        m_pressToReport = false;
        if (!FirstInside(VtTouchState_Began, hit, &p))
            return false;
        m_touchState = kPressed;
        m_pressToReport = true;
        m_touchActive = true;
        return true;
    }
    if (last == VtTouchState_Moved && active == 1) {
        // The press did not begin on this button, so a finger sliding onto it does not press it.
        if (!(m_touchState & (kPressed | kHeld))) {
            m_touchActive = false;
            return false;
        }
        m_touchActive = true;
        if (FirstInside(VtTouchState_Moved, hit, &p))
            KeepPressBits();
        else
            m_touchState |= kDraggedOut;
        return true;
    }
    if (IsEnd(last) && active == 0) {
        // The dragged-out bit is not tested here: where the finger lifts decides. Only slots in
        // the ended state are searched, so a cancelled touch by itself gives no click.
        if ((m_touchState & (kPressed | kHeld)) && m_touchActive && FirstInside(VtTouchState_Ended, hit, &p)) {
            m_touchState = kClicked;
            if (m_clickSoundOn)
                SoundManager::GetInstance()->PlaySound(m_clickSound);
            return true;
        }
        // Replaces the press bits as well, so later moves are ignored until a new touch begins
        // inside.
        m_touchState = kDraggedOut;
        return false;
    }
    return false;
}

bool ButtonObject::TouchDrag()
{
    const VtRect hit = HitRect();
    // The button must lie wholly within the clip recorded by the last Draw. One cut off by the
    // edge of a list ignores the event and keeps its state.
    const bool clipHoldsButton = m_clip.x <= hit.x && m_clip.y <= hit.y &&
                                 m_clip.x + m_clip.width >= hit.x + hit.width &&
                                 m_clip.y + m_clip.height >= hit.y + hit.height;
    if (!clipHoldsButton)
        return false;
    const int last = VtTouch_GetLastState();
    const int active = VtTouch_GetActiveCount();
    VtPoint p;
    if (last == VtTouchState_Moved && active == 1) {
        const bool inside = FirstInside(VtTouchState_Moved, hit, &p);
        if (!(m_touchState & (kPressed | kHeld))) {
            m_touchActive = false;
        } else if (inside) {
            m_touchActive = true;
            // Holds the step since the previous event, not the whole drag: from (100, 50) to (104,
            // 47) it is (4, -3). The next inside move overwrites it, so the owner has to take it
            // after each event.
            m_dragDelta = VtPoint::Make(p.x - m_touchPoint.x, p.y - m_touchPoint.y);
            KeepPressBits();
        } else {
            m_touchState |= kDraggedOut;
            m_touchActive = true;
        }
        // Stored for moves outside too, so the first step after coming back inside is measured
        // from the last position and does not jump.
        m_touchPoint = p;
        return true;
    }
    if (last == VtTouchState_Began && active == 1) {
        m_touchState = 0;
        m_pressToReport = false;
        const bool inside = FirstInside(VtTouchState_Began, hit, &p);
        m_touchPoint = p;
        if (!inside)
            return false;
        m_touchState = kPressed;
        m_pressToReport = true;
        m_touchActive = true;
        m_dragDelta = VtPoint();
        return true;
    }
    if (IsEnd(last) && active == 0) {
        const bool clicked =
            (m_touchState & (kPressed | kHeld)) && m_touchActive && FirstInside(VtTouchState_Ended, hit, &p);
        if (clicked)
            m_touchState = kClicked;
        m_dragDelta = VtPoint();
        m_touchPoint = VtPoint();
        return clicked;
    }
    return false;
}

VtPoint ButtonObject::TakeDragDelta()
{
    // Cleared on reading, so a frame without a new move yields (0, 0) and does not repeat the last
    // step.
    const VtPoint delta = m_dragDelta;
    m_dragDelta = VtPoint();
    return delta;
}

bool ButtonObject::IsClicked()
{
    if (!(m_touchState & kClicked) || !m_touchActive)
        return false;
    // Clearing the whole state is what makes a click count once.
    m_touchState = 0;
    return true;
}

// A press whose touch ended before this was asked is still reported, and its click stays.
bool ButtonObject::IsPressed()
{
    if (!m_pressToReport)
        return false;
    m_pressToReport = false;
    // Pressed becomes held once reported; a state of 4 has no pressed bit and is left alone.
    if (m_touchState & kPressed)
        m_touchState = kHeld;
    return true;
}

bool ButtonObject::IsDown() const
{
    return (m_touchState & (kPressed | kHeld)) && !(m_touchState & kDraggedOut);
}

void ButtonObject::ForceClick()
{
    m_touchState = kClicked;
    // IsClicked demands this flag along with the clicked bit.
    m_touchActive = true;
}

void ButtonObject::Draw()
{
    // Clip and translation are recorded before the early return, so touch tests stay current even
    // for a button that paints nothing.
    m_clip = Vtgraphic_ClipRect_Get();
    VtGraphic2D::GetInstance()->StateStack().Translate_Get(&m_drawTranslation.x, &m_drawTranslation.y);
    if (!VtRect::IsOverlapping(HitRect(), m_clip) || m_textLength <= 0)
        return;
    // The push and pop keep the white colour from reaching whatever the owner draws next.
    Vtgraphic_State_Push();
    Vtgraphic_Color_Set(1.0, 1.0, 1.0);
    Vtgraphic_Rect_Fill(m_rect.x, m_rect.y, m_rect.width, m_rect.height);
    Vtgraphic_State_Pop();
}
