/*
 * Marks the popup as done before the base class does its own closing.
 */
#include "game/lobby/PetShopPopupBuy.h"

void PetShopPopupBuy::OnClose()
{
    m_done = true;
    PopupWindow::OnClose();
}
