#pragma once
// The pet collection screen's combine view: the selected pet's materials and their buttons,
// its scrolled description, the checks before a combination (materials owned, currency,
// materials' levels) with the currency box a shortfall opens, and the result wheel whose
// end gives the player the new pet in place of the materials. Owned by the screen, whose
// selection, entries, limit level and centre it reads. Frame thread only.

#include "game/lobby/pets/PetCollectionEntry.h"

#include <memory>

class PopupItemUpgradeRoulette;
class SceneLobbyLayerPetCollection;
class Scroll;
class SpriteDataManager;
class StringUnit;
struct PetShopItem;

typedef int PopupHandle;

class PetCombinePage {
  public:
    static constexpr int kMaxMaterials = 4;

    explicit PetCombinePage(const SceneLobbyLayerPetCollection& screen);
    ~PetCombinePage();

    // The combine price the currency check uses: cost less the discount, truncated.
    static int DiscountedCost(int cost, int rate);
    // The price shown beside the discount mark: the discounted cost rounded up.
    static int ShownDiscountedCost(int cost, int rate);

    // Forgets the currency box of an earlier opening.
    void Init() { m_currencyBox = -1; }
    // Takes the selected pet's materials, makes their buttons and the description.
    void Enter();
    void Leave();
    // Drops the materials, their buttons, the description and the wheel.
    void Release();
    void ClearMaterials();

    // Every material owned, the currency enough (else the currency box opens) and every
    // material at the limit level (else a toast says so).
    bool IsReadyToCombine();
    void UpdateCurrencyBox();
    // Opens the purchase popup of a tapped material into `purchasePopup`.
    void OpenClickedMaterial(PopupHandle* purchasePopup);
    void UpdateDescription();
    void Touch();
    // A mask bit without an entry counts as a material not owned.
    void RecountMaterialsOwned();

    void StartWheel();
    // False without a wheel; the result is applied once it has stopped.
    bool UpdateWheel();

    bool IsOpen() const { return m_open; }
    bool AreAllMaterialsOwned() const { return m_allMaterialsOwned; }
    int GetMaterialCount() const { return m_materialCount; }
    PetCollectionEntry* GetMaterial(int i) const { return m_materials[i]; }
    ButtonObject* GetMaterialButton(int i) const { return m_materialButtons[i].get(); }
    PopupItemUpgradeRoulette* GetRoulette() const { return m_roulette.get(); }
    PopupHandle GetCurrencyBox() const { return m_currencyBox; }
    SpriteDataManager* GetSheet() const { return m_sheet; }
    StringUnit* GetDescription() const { return m_description; }
    Scroll* GetDescriptionScroll() const { return m_descriptionScroll.get(); }

  private:
    void TakeMaterials();
    void CreateMaterialButtons();
    void DestroyMaterialButtons();
    void MakeDescription();
    void ReleaseDescription();
    bool HasEnoughCurrency();
    bool MaterialsReachLimit();
    void ApplyCombineResult();
    PetShopItem MaterialItem(const PetCollectionEntry& material) const;

    const SceneLobbyLayerPetCollection& m_screen;
    bool m_open = false;
    bool m_allMaterialsOwned = false;
    int m_materialCount = 0;
    PetCollectionEntry* m_materials[kMaxMaterials] = {};
    std::unique_ptr<ButtonObject> m_materialButtons[kMaxMaterials];
    std::unique_ptr<PopupItemUpgradeRoulette> m_roulette;
    PopupHandle m_currencyBox = -1;
    SpriteDataManager* m_sheet = nullptr;
    StringUnit* m_description = nullptr;
    std::unique_ptr<Scroll> m_descriptionScroll;
};
