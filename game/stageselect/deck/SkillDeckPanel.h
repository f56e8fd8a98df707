#pragma once
// The skill page of the deck screen: the player's 11 skills as a grid of cards, a bar of 6
// deck slots the skills taken into battle are placed in, and the selected skill with its
// portrait, name, description, remaining uses and the level-up button. It buys deck slots
// ("open_deck.php"), skill levels ("level_up_skill.php") and packs of uses
// ("skillcount_buy.php", on the page's own transfer so that the page can watch it end).
// When the server cannot be reached the change is applied on the device and left in the
// pending player-data file for the next upload (the game server relies on that upload).

#include "game/foundation/popups/PopupManager.h"

#include <memory>
#include <vector>

class ButtonObject;
class RequestParams;
class DeckSlotButton;
class SkillNameLabel;
class SpriteDataManager;
class TiXmlElement;
class VtHttpDownload;
struct RXHttpRequest;
struct SkillSlot;

class SkillDeckPanel {
  public:
    static constexpr int kDeckSlots = 6;
    // Looks of the level-up button.
    static constexpr int kLookUnaffordable = 44;
    static constexpr int kLookAffordable = 45;
    // Seconds a finished purchase transfer is kept before it is deleted.
    static constexpr double kCloseDelay = 1.5;

    SkillDeckPanel();
    ~SkillDeckPanel();
    SkillDeckPanel(const SkillDeckPanel&) = delete;
    SkillDeckPanel& operator=(const SkillDeckPanel&) = delete;

    // Builds the grid at the list origin and the deck bar at the deck-bar origin; true.
    bool Init(double listX, double listY, double deckX, double deckY);
    void Update();
    // The grid and the selected skill.
    void Draw();
    // The deck slot bar.
    void DrawDeck();
    void Touch();
    int GetSelected() const { return m_selected; }
    void ClearSelection() { m_selected = -1; }
    // Highlights and selects the first owned skill; the selection stays when none is owned.
    int SelectFirstOwned();
    // Cancels a running purchase transfer before deleting it.
    void Release();

    const DeckSlotButton* GetSkillCard(int index) const;
    const DeckSlotButton* GetDeckSlot(int index) const;
    int GetLevelUpLook() const { return m_levelUpLook; }
    bool HasPendingPurchase() const { return m_pendingSkill >= 0; }

    // Blue for `count` uses of a skill at `pricePerUse`: 30 and 100 uses are reduced by 10
    // and 30 per cent (single precision, integer part).
    static int PackPrice(int pricePerUse, int count);

  private:
    void BuildSlots();
    void BuildCards();
    void Select(int index);
    SkillSlot* SelectedSkill() const;

    // Update steps; the hook comes first and has nothing to do on this page.
    void UpdateHook() {}
    void UpdateSkillCards();
    void PlaceInDeck(SkillSlot* skill);
    void UpdateDeckSlots();
    void RemoveFromDeck(int slot);
    void UpdateLevelUpButton();
    void UpdateLevelUpPrice();
    void HandlePopups();
    void HandleCurrentPopup();
    void ConfirmPack(int count);
    void ConfirmLevelUp();
    void OpenShortage();

    // Requests and replies.
    void RequestSkillCountBuy(int skill, int count);
    void StartPurchaseTransfer(const char* url, const RequestParams& params);
    void DeletePurchaseTransfer();
    static void OnPurchaseStatus(void* panel, int status);
    // The next deck slot: the shortage message when the currency is short, else the request
    // and its waiting indicator.
    void RequestOpenDeck();
    void RequestLevelUp();
    void PollReplies();
    void PollSkillCountBuy();
    void OnSkillCountBuyReply(const VtHttpDownload* download, int status);
    void ApplySkillCountBuy(const TiXmlElement& server);
    void OnSaveDataReply(RXHttpRequest& reply);
    void OnOpenDeckReply(RXHttpRequest& reply);
    void OnLevelUpReply(RXHttpRequest& reply);
    void ApplyOpenDeckLocally();
    void ApplyLevelUpLocally();
    void ApplySkillCountBuyLocally();
    void FinishLevelUp(SkillSlot* skill, int level);

    // Drawing.
    void DrawPortrait() const;
    void DrawSelectedSkill() const;
    void DrawLockedSlots() const;

    std::vector<std::unique_ptr<DeckSlotButton>> m_skillCards;
    std::vector<std::unique_ptr<DeckSlotButton>> m_deckSlots;
    int m_selected = -1;
    double m_listX = 0.0;
    double m_listY = 0.0;
    double m_deckX = 0.0;
    double m_deckY = 0.0;
    std::unique_ptr<ButtonObject> m_levelUpButton;
    SpriteDataManager* m_pageSprites = nullptr;
    SpriteDataManager* m_portraitSprites = nullptr;
    std::unique_ptr<SkillNameLabel> m_nameLabel;
    PopupHandle m_currentPopup = -1;
    int m_levelUpLook = kLookUnaffordable;
    int m_levelUpPrice = 0;
    PopupHandle m_shortagePopup = -1;
    std::unique_ptr<VtHttpDownload> m_purchaseTransfer;
    PopupHandle m_purchasePopup = -1;
    double m_closeTime = 0.0;
    double m_purchaseTime = 0.0;
    int m_pendingSkill = -1;
    int m_pendingCount = 0;
    // The purchase transfer's last final status; 0 while it runs.
    int m_purchaseStatus = 0;
    // The skill of the level-up asked for, -1 when none is waiting.
    int m_levelUpSkill = -1;
};
