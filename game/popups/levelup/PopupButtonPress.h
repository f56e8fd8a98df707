#pragma once
// The press-and-release buttons of popups that draw their own: a touch of the first finger
// that begins on a button holds it, one that ends on a button clicks it and lets go, a
// cancelled one lets go. Each popup names its buttons by small ids and hit rectangles, and
// draws each as a sheet frame at its rectangle's centre.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"

#include <vector>

class SpriteDataManager;

class PopupButtonPress {
  public:
    struct Target {
        int id;
        VtRect rect;
    };

    // The latest touch event: began -> held is the first press target hit (or stays -1);
    // ended -> clicked is the first release target hit, held -1; cancelled -> held -1.
    void Offer(const std::vector<Target>& pressTargets, const std::vector<Target>& releaseTargets);

    int GetHeld() const { return m_held; }
    int GetClicked() const { return m_clicked; }
    void ClearClicked() { m_clicked = -1; }
    void Reset() { m_held = m_clicked = -1; }

    // The rectangle of a frame centred on x with its top at y (empty without a sheet).
    static VtRect FrameRectAt(const SpriteDataManager* sheet, int frame, double x, double y);
    // The close button's rectangle: its frame at the top right corner of the panel frame
    // centred on `centre`, moved `inset` to the left.
    static VtRect CloseRectOfPanel(const SpriteDataManager* sheet, int panelFrame, int closeFrame,
                                   const VtPoint& centre, double inset);

    // The frame with its drawing point at the rectangle's centre, scaled about it.
    static void DrawFrame(SpriteDataManager* sheet, int frame, const VtRect& rect, double scale = 1.0);

  private:
    int m_held = -1;
    int m_clicked = -1;
};
