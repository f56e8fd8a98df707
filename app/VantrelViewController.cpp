/*
 * Owns the game view and translates SDK popup results into VtCorvaPop events.
 */
#include "app/VantrelViewController.h"

#include "app/VantrelView.h"
#include "game/social/bridges/VtCorvaPop.h"

VantrelViewController::VantrelViewController(const VtRect& viewRect) : m_pVantrelView(new VantrelView(viewRect)) {}

VantrelViewController::~VantrelViewController()
{
    delete m_pVantrelView;
}

int VantrelViewController::CorvaPopEventCode(int code)
{
    if (code < 0 || code > 5)
        return -1;
    // Flipping the lowest bit swaps each even code with the odd one above it: 2 becomes 3, 5
    // becomes 4.
    return code ^ 1;
}

void VantrelViewController::callbackCorvaPop(int code)
{
    const int event = CorvaPopEventCode(code);
    if (event >= 0)
        VtCorvaPop::GetInstance()->SystemCallback(event, 0, 0);
}
