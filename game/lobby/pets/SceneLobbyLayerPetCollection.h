#pragma once
// The pet collection screen (lobby layer 23). Its list view shows every pet of the game,
// as the server's collection reply lists them, in a scrolled grid of four columns with the
// player's counts; a tapped cell fills the detail panel (preview at a browsable level, hit
// points, attack, speed gauge, name). Its combine view shows the selected pet's materials
// and cost: a material opens the pet purchase popup, and the combine button checks the
// currency and the materials' levels, asks the server and, after the result wheel, gives
// the player the new pet in place of the materials. The screen keeps nothing between
// openings. Frame thread only.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/lobby/SceneLayer.h"
#include "game/lobby/pets/PetCollectionEntry.h"
#include "game/lobby/pets/PetCombinePage.h"

#include <cstdint>
#include <memory>
#include <vector>

class PopupItemUpgradeRoulette;
class Scroll;
class SpriteDataManager;
class TiXmlElement;
class CharacterProperty;
class RequestParams;
struct RXHttpRequest;

class SceneLobbyLayerPetCollection : public SceneLayer {
  public:
    static constexpr int kMaxMaterials = PetCombinePage::kMaxMaterials;
    static constexpr double kBarHeight = 323.0;

    SceneLobbyLayerPetCollection(int layerId, ChangeSceneCallback callback);
    ~SceneLobbyLayerPetCollection() override;

    bool Init() override;
    void Draw() override;
    void Update() override;
    void Release() override;
    void Touch() override;
    void ButtonActions() override;
    void Hook() override {}
    bool HasPendingNotice() override { return false; }

    // The first entry of a pet type; null when none.
    PetCollectionEntry* FindEntry(int petType) const;
    const std::vector<std::unique_ptr<PetCollectionEntry>>& GetEntries() const { return m_entries; }
    int GetTotalCount() const { return m_total; }
    int GetOwnedCount() const { return m_owned; }
    int GetMaxLevelCount() const { return m_maxLevel; }
    int GetLimitLevel() const { return m_limitLevel; }
    PetCollectionEntry* GetSelected() const { return m_selected; }
    int GetPreviewLevel() const { return m_previewLevel; }
    bool IsReplyReceived() const { return m_replyReceived; }
    bool IsCombineView() const { return m_combine.IsOpen(); }
    bool AreAllMaterialsOwned() const { return m_combine.AreAllMaterialsOwned(); }
    int GetMaterialCount() const { return m_combine.GetMaterialCount(); }
    PetCollectionEntry* GetMaterial(int i) const { return m_combine.GetMaterial(i); }
    ButtonObject* GetMaterialButton(int i) const { return m_combine.GetMaterialButton(i); }
    ButtonObject* GetBackButton() const { return m_back.get(); }
    ButtonObject* GetLevelDownButton() const { return m_levelDown.get(); }
    ButtonObject* GetLevelUpButton() const { return m_levelUp.get(); }
    ButtonObject* GetActionButton() const { return m_action.get(); }
    Scroll* GetListScroll() const { return m_list.get(); }
    VtRect GetScrollBar() const { return m_bar; }
    double GetKnobOffset() const { return m_knob.y; }
    PopupItemUpgradeRoulette* GetRoulette() const { return m_combine.GetRoulette(); }
    PopupHandle GetPurchasePopup() const { return m_purchasePopup; }
    PopupHandle GetCurrencyBox() const { return m_combine.GetCurrencyBox(); }
    PopupHandle GetMessageBox() const { return m_messageBox; }
    SpriteDataManager* GetPreviewSprite() const { return m_preview; }
    VtPoint GetCentre() const { return VtPoint::Make(m_cx, m_cy); }
    // The combine price the currency check uses: cost less the discount, truncated.
    static int DiscountedCost(int cost, int rate) { return PetCombinePage::DiscountedCost(cost, rate); }
    // The price shown beside the discount mark: the discounted cost rounded up.
    static int ShownDiscountedCost(int cost, int rate) { return PetCombinePage::ShownDiscountedCost(cost, rate); }

  private:
    // List view.
    void CreateButtons();
    void PlaceButtons(bool combine);
    void ClearEntries();
    void SendCollectionRequest();
    void SendRequest(int id, const char* script, const RequestParams& params);
    void OpenWaitIndicator();
    void CloseWaitIndicator();
    void ShowToast(const char* text, int param);
    void UpdatePurchasePopup();
    void UpdateMessageBox();
    void UpdateLevelButtons();
    void SelectClickedCell();
    void Select(PetCollectionEntry* entry);
    void LoadPreviewSprite();
    void UpdateKnob();
    void TouchList();
    void DragScrollBar();
    double ScrollRange() const;

    // Replies.
    void DispatchReply();
    void OnCollectionReply(const RXHttpRequest& reply);
    void ReadCollection(const TiXmlElement& server);
    void ReadEntry(const TiXmlElement& data);
    void OnCombineReply(const RXHttpRequest& reply);
    void OnPurchaseReply(const RXHttpRequest& reply);

    // Combine view: the page with the screen's buttons and the request.
    void EnterCombineView();
    void LeaveCombineView();
    void OnCombineAction();
    void SendCombineRequest();
    void TouchCombineView();

    // Drawing.
    void DrawBackButton();
    void DrawCounts();
    void DrawEmptyPanel();
    void DrawDetailPanel();
    void DrawCells();
    void DrawCell(const PetCollectionEntry& entry, double translateY);
    void DrawSpeedGauge(const CharacterProperty& record, double x, double y);
    void DrawStats(const CharacterProperty& record, int level, double levelX, double hpX, double y);
    void DrawArrows(SpriteDataManager* sheet, int downAnimation, double downX, double upX, double y);
    void DrawCombineView();
    void DrawCombineDescription(bool combinable);
    void DrawMaterials();
    void DrawCost();
    void DrawStatusLine();
    const CharacterProperty* ShownLevelRecord() const;

    double m_cx = 0.0;
    double m_cy = 0.0;
    std::vector<std::unique_ptr<PetCollectionEntry>> m_entries;
    int m_total = 0;
    int m_owned = 0;
    int m_maxLevel = 0;
    int m_limitLevel = 0;
    PetCollectionEntry* m_selected = nullptr;
    int m_selectedIndex = -1;
    int m_selectedType = -1;
    int m_selectedLevel = 0;
    int m_previewLevel = 0;
    PopupHandle m_waitIndicator = -1;
    PopupHandle m_purchasePopup = -1;
    // A refused purchase's message.
    PopupHandle m_messageBox = -1;
    std::unique_ptr<ButtonObject> m_back;
    std::unique_ptr<ButtonObject> m_levelDown;
    std::unique_ptr<ButtonObject> m_levelUp;
    std::unique_ptr<ButtonObject> m_action;
    SpriteDataManager* m_sheet = nullptr;
    SpriteDataManager* m_icons = nullptr;
    SpriteDataManager* m_materialIcons = nullptr;
    SpriteDataManager* m_preview = nullptr;
    SpriteDataManager* m_interface = nullptr;
    std::unique_ptr<Scroll> m_list;
    VtRect m_bar;
    VtPoint m_knob;
    bool m_draggingBar = false;
    bool m_replyReceived = false;
    PetCombinePage m_combine{*this};
};
