#pragma once
// The item shop page. In this form it holds the shop's catalogue: the contents of
// "/bin/sicl.bin", read by the first page that opens in a run and shared by every page after
// it (a file that fails its check leaves the catalogue empty until the program restarts; a
// missing file is tried again by the next page). The grid, purchases and re-rolls come with
// the shop page.

#include "game/items/EquimentInterface.h"

struct ItemShopContents;

class EquipmentShop : public EquimentInterface {
  public:
    EquipmentShop();
    ~EquipmentShop() override;

    void SetTab(int tab) override;
    void UpdateComparison() override {}

    // Reads the catalogue unless a page already did, then marks the page ready; a missing file
    // leaves the page not ready.
    void ReadItemShopContentsList();
    bool IsReady() const { return m_ready; }

    // The first entry with that shop number, kinds 0 to 6 in turn; null for none and for -1.
    static const ItemShopContents* FindShopContents(int shopSequenceNumber);
    static int GetShopContentsCount(int kind);
    static const ItemShopContents* GetShopContents(int kind, int position);

  private:
    bool m_ready = false;
};
