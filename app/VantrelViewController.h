#pragma once
// The root view controller: it creates and owns the game's view.

#include "engine/platform/system/VtRect.h"

class VantrelView;

class VantrelViewController {
public:
    explicit VantrelViewController(const VtRect& viewRect);
    // Destroys the view first (which finalises the top scene).
    ~VantrelViewController();
    VantrelViewController(const VantrelViewController&) = delete;
    VantrelViewController& operator=(const VantrelViewController&) = delete;

    VantrelView* View() const { return m_pVantrelView; }

    // The notice-popup event code that a publisher-SDK popup result code stands for
    // (0<->1, 2<->3, 4<->5); -1 for any other code, which is not passed on.
    static int CorvaPopEventCode(int code);

private:
    VantrelView* m_pVantrelView;
};
