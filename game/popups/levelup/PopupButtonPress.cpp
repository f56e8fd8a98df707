/*
 * Turns the latest touch event into two button ids, one held and one clicked, with -1 for none.
 * Offer updates both, and a click stays set until its reader clears it, so it can be picked up
 * later in the frame loop. The static helpers compute hit rectangles from sheet frames and draw a
 * frame back into such a rectangle, so the picture and the touch area share one centre.
 */
#include "game/popups/levelup/PopupButtonPress.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/input/VtTouch.h"
#include "game/foundation/resources/SpriteDataManager.h"

namespace {

// Where rectangles overlap, the earlier target in the list wins.
int FirstHit(const std::vector<PopupButtonPress::Target>& targets, const VtPoint& point)
{
    for (const PopupButtonPress::Target& target : targets) {
        if (VtRect::IsPointInside(target.rect, point))
            return target.id;
    }
    return -1;
}

} // namespace

void PopupButtonPress::Offer(const std::vector<Target>& pressTargets, const std::vector<Target>& releaseTargets)
{
    const int phase = VtTouch_GetLastState();
    const int slot = VtTouch_FindFirst(phase);
    // No finger is in that phase, so the held and clicked ids stay as they are.
    if (slot >= VtTouch_SlotCount)
        return;
    const VtPoint point = VtTouch_GetPosition(slot);
    switch (phase) {
    case VtTouchState_Began:
        m_held = FirstHit(pressTargets, point);
        break;
    case VtTouchState_Ended:
        m_clicked = FirstHit(releaseTargets, point);
        m_held = -1;
        break;
    case VtTouchState_Cancelled:
        m_held = -1;
        break;
    default:
        break;
    }
}

VtRect PopupButtonPress::FrameRectAt(const SpriteDataManager* sheet, int frame, double x, double y)
{
    const VtRect box = sheet ? sheet->GetFrameRect(static_cast<uint8_t>(frame)) : VtRect();
    return VtRect::Make(x - box.width / 2, y, box.width, box.height);
}

VtRect PopupButtonPress::CloseRectOfPanel(const SpriteDataManager* sheet, int panelFrame, int closeFrame,
                                          const VtPoint& centre, double inset)
{
    const VtRect panel = sheet ? sheet->GetFrameRect(static_cast<uint8_t>(panelFrame)) : VtRect();
    const VtRect close = sheet ? sheet->GetFrameRect(static_cast<uint8_t>(closeFrame)) : VtRect();
    // The frame's centre, not its edge, ends up `inset` left of the panel's right edge: centre
    // 400, panel width 600, close width 40 and inset 10 give a left edge of 670 and a middle of
    // 690.
    return VtRect::Make(centre.x + panel.width / 2 - close.width / 2 - inset, centre.y - panel.height / 2, close.width,
                        close.height);
}

void PopupButtonPress::DrawFrame(SpriteDataManager* sheet, int frame, const VtRect& rect, double scale)
{
    if (!sheet)
        return;
    const double x = rect.x + rect.width / 2;
    const double y = rect.y + rect.height / 2;
    // The push and pop keep the scale from reaching whatever is drawn next.
    Vtgraphic_State_Push();
    if (scale != 1.0) {
        Vtgraphic_ScaleCenter_Set(x, y);
        Vtgraphic_Scale_Set(scale, scale);
    }
    sheet->DrawFrame(frame, 0.0, x, y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    Vtgraphic_State_Pop();
}
