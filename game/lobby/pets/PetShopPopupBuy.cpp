#include "game/lobby/pets/PetShopPopupBuy.h"

void PetShopPopupBuy::OnClose()
{
    m_done = true;
    PopupWindow::OnClose();
}
