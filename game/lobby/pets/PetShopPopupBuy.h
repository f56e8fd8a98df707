#pragma once
// The pet purchase popup (type 21): one pet in a portrait frame with its name, hit points,
// attack and description, and a footer by mode: a buy button with the price (buy mode), a
// button that makes the pet the companion or takes it off (select mode), or none
// (information). A buy or select tap acts 0.25 s later; a buy checks blue, then leaf, and
// either offers the currency shop or sends the purchase, whose reply the opener reads. The
// opener closes the popup once it reports done.

#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/lobby/pets/PetShopItem.h"

#include <memory>

class Scroll;
class SpriteDataManager;
class StringUnit;

class PetShopPopupBuy : public PopupWindow {
  public:
    static constexpr int kBuyButton = 50;
    static constexpr int kSelectButton = 58;
    // The shortage that picks the currency-shop tab.
    static constexpr int kNoShortage = -1;
    static constexpr int kLeafShort = 1;
    static constexpr int kBlueShort = 2;

    PetShopPopupBuy();
    ~PetShopPopupBuy() override;

    // Buy mode, or select mode with `selectMode`.
    void SetupBuy(bool selectMode, const PetShopItem& item);
    // The pet alone, without a footer.
    void SetupInfo(const PetShopItem& item);
    bool IsDone() const { return m_done; }
    // The last shortage: kBlueShort, kLeafShort or kNoShortage.
    int GetResult() const { return m_shortage; }
    const PetShopItem& GetPurchaseInfo() const { return m_item; }
    bool IsCompanion() const { return m_isSelected; }
    bool HasDescriptionScroll() const { return m_descriptionScroll != nullptr; }

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override {}

  private:
    void CopyItem(const PetShopItem& item);
    void LoadPetSprite();
    void MakeDescription();
    void UpdateMessageBox();
    void RunPendingAction();
    void CheckAndBuy();
    void ShowShortage(const char* key, int shortage);
    void CloseMessageBox();
    void SendPurchase() const;
    bool IsPending() const { return m_pendingTime != 0.0; }
    VtRect PanelSize() const;
    void DrawFooter(const VtRect& panel);
    void DrawPrice(double x, double y);
    void DrawCloseButton(const VtRect& panel);
    void DrawPet(const VtRect& panel);
    void DrawDescription();
    void DrawStats(const VtRect& panel);
    void DrawTutorialGuide();

    PetShopItem m_item;
    bool m_selectMode = false;
    bool m_isSelected = false;
    bool m_infoOnly = false;
    bool m_done = false;
    int m_shortage = kNoShortage;
    PopupHandle m_messageBox = -1;
    double m_pendingTime = 0.0;
    SpriteDataManager* m_marks = nullptr;
    SpriteDataManager* m_panel = nullptr;
    SpriteDataManager* m_portrait = nullptr;
    SpriteDataManager* m_popupSheet = nullptr;
    SpriteDataManager* m_pet = nullptr;
    StringUnit* m_description = nullptr;
    StringUnit* m_name = nullptr;
    std::unique_ptr<Scroll> m_descriptionScroll;
    double m_centreX = 0.0;
    double m_centreY = 0.0;
};
