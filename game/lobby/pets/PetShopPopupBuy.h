#pragma once
// The pet purchase popup (type 21). For now the least form the lottery's pet preview needs:
// it keeps the pet it was handed and reports done once it was closed.

#include "game/foundation/popups/PopupWindow.h"
#include "game/lobby/pets/PetShopContents.h"

class PetShopPopupBuy : public PopupWindow {
  public:
    static constexpr int kPopupType = 21;

    void SetContents(const PetShopContents& contents) { m_contents = contents; }
    const PetShopContents& GetContents() const { return m_contents; }
    // True once the popup was closed.
    bool IsDone() const { return m_done; }

    void OnClose() override;

  private:
    PetShopContents m_contents;
    bool m_done = false;
};
