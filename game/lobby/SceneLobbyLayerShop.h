#pragma once
// The lobby's shop screen (layer 22): six category pictures in a grid of three by two. A
// touch-down on a category flips its picture and opens it: the item shop, the special offers,
// the lottery (once the first world's first three stages are cleared) or one of three tabs of
// the currency shop, which lives in its own game scene and brings the lobby back on this
// screen. While a category page is open the grid fades (item shop and lottery) and a second
// back button slides in beside the header. The screen also runs the shop's guide and shows
// the server's event marks on the categories. Screens that embed it poll its two back
// buttons themselves. Frame thread only.

#include "engine/platform/system/VtPoint.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/lobby/SceneLayer.h"

#include <memory>

class ButtonObject;
class Lottery;
class SceneLobbyEquipmentShop;
class SpecialOfferShop;
class SpriteDataManager;

class SceneLobbyLayerShop : public SceneLayer {
  public:
    static constexpr int kCategories = 6;
    static constexpr int kItemShop = 0;
    static constexpr int kSpecialOffers = 1;
    static constexpr int kLottery = 2;
    enum State { kIdle = 7, kChosen = 8, kFlipping = 9, kOpened = 10 };

    // Embedded in another screen.
    SceneLobbyLayerShop();
    // The lobby's screen; the id argument is not used.
    SceneLobbyLayerShop(int layerId, ChangeSceneCallback callback);
    ~SceneLobbyLayerShop() override;

    bool Init() override;
    void Draw() override;
    void Update() override;
    void Release() override;
    void Touch() override;
    // The lobby's back buttons: both ask for the home screen.
    void ButtonActions() override;
    void Hook() override {}
    bool HasPendingNotice() override { return false; }

    bool IsBackButtonClicked();
    // Only once the panel-back button has slid in.
    bool IsPanelBackClicked();

    int GetState() const { return m_state; }
    int GetChosenCategory() const { return m_chosen; }
    const Tween& GetFlip() const { return m_flip; }
    const Tween& GetGrid() const { return m_grid; }
    const Tween& GetPanel() const { return m_panel; }
    const Tween& GetIntro() const { return m_intro; }
    VtPoint GetGridCentre() const { return m_gridCentre; }
    ButtonObject* GetCategoryButton(int index) const { return m_categories[index].get(); }
    ButtonObject* GetBackButton() const { return m_back.get(); }
    ButtonObject* GetPanelBackButton() const { return m_panelBack.get(); }
    Lottery* GetLottery() const { return m_lottery.get(); }
    SpecialOfferShop* GetSpecialOffers() const { return m_specialOffers.get(); }
    SceneLobbyEquipmentShop* GetItemShop() const { return m_itemShop.get(); }

  private:
    void CreateButtons();
    void StartShopGuide();
    void ShowServerErrorIfPending();
    void OpenChosenCategory();
    void OpenCurrencyTab(int tab);
    void UpdateOpenPage();
    void CloseItemShop();
    void FadeGridIn();
    void SlidePanel(float to);
    void ChooseCategory();
    void AdvanceShopGuide();
    bool IsPageOpen() const;
    bool IsPanelIn() const;
    void DrawCategories();
    void DrawCategory(int index, bool flipping);
    void DrawOpenPage();
    void DrawHeader();

    std::unique_ptr<ButtonObject> m_back;
    std::unique_ptr<ButtonObject> m_panelBack;
    std::unique_ptr<ButtonObject> m_categories[kCategories];
    SpriteDataManager* m_sheet = nullptr;
    std::unique_ptr<Lottery> m_lottery;
    std::unique_ptr<SpecialOfferShop> m_specialOffers;
    std::unique_ptr<SceneLobbyEquipmentShop> m_itemShop;
    int m_chosen = 0;
    // The intro gates the back button; the grid's x is its alpha; the flip's x is the chosen
    // picture's angle in degrees; the panel's x says how far the page and the panel-back are in.
    Tween m_intro;
    Tween m_grid;
    Tween m_flip;
    Tween m_panel;
    VtPoint m_gridCentre;
    int m_state = kIdle;
    bool m_enabled[kCategories] = {true, true, true, true, true, true};
    PopupHandle m_errorPopup = -1;
};
