#pragma once
// The army page of the deck screen: the player's 12 armies as a grid of cards, a bar of 6
// deck slots the armies taken into battle are placed in, and the selected army with its
// preview, name, description, level and the level-up and awakening buttons. It buys more
// deck slots ("open_deck.php") and army levels ("level_up_army.php"), taking only the
// replies of its own requests. When the server cannot be reached the purchase is applied
// on the device and left in the pending player-data file, which goes up with the next
// request (the game server relies on that upload).

#include "engine/platform/system/VtPoint.h"
#include "game/foundation/popups/PopupManager.h"

#include <memory>
#include <vector>

class ArmyCard;
class ArmyDescription;
class ButtonObject;
class CharacterProperty;
class SpriteDataManager;
class TiXmlElement;
struct ArmySlot;
struct RXHttpRequest;

class ArmyDeckPanel {
  public:
    static constexpr int kArmyCount = 12;
    static constexpr int kDeckSlots = 6;
    // Looks of the level-up button.
    static constexpr int kLookUnaffordable = 53;
    static constexpr int kLookAffordable = 54;
    static constexpr int kLookBlink = 55;
    static constexpr int kLookMaximum = 56;

    ArmyDeckPanel();
    ~ArmyDeckPanel();
    ArmyDeckPanel(const ArmyDeckPanel&) = delete;
    ArmyDeckPanel& operator=(const ArmyDeckPanel&) = delete;

    // Builds the grid at `pageOrigin` and the deck bar at `stripOrigin`; true.
    bool Init(const VtPoint& pageOrigin, const VtPoint& stripOrigin, float unused);
    void Update();
    // The grid and the selected army.
    void Draw();
    // The deck slot bar.
    void DrawDeck();
    void Touch();
    int GetSelected() const { return m_selected; }
    void ClearSelection() { m_selected = -1; }
    // Highlights and selects the first owned army; the selection stays when none is owned.
    int SelectFirstOwned();
    // Marks the armies the stage can reward (bits 0-15 of its reward code); marks stay.
    void SetStage(int world, int stage);
    void Release();

    const ArmyCard* GetArmyCard(int index) const;
    const ArmyCard* GetDeckSlot(int index) const;
    const ArmyDescription* GetDescription() const { return m_description.get(); }

    // Blue for the next level of an army at `level`; `record` gives the price per level,
    // the base level cap and the rise above it.
    static int LevelUpPrice(const CharacterProperty& record, int level);

  private:
    // The deck tutorial's level-up step.
    static constexpr int kLevelUpTutorialStep = 6;

    void BuildSlots(const VtPoint& stripOrigin);
    void BuildGrid();
    void BuildButtons();
    void Select(int index);
    void RebuildDescription(int armyIndex);
    ArmySlot* SelectedArmy() const;
    int OpenSlots() const;

    // Update steps.
    void UpdateArmyCards();
    void PlaceInDeck(ArmySlot* army);
    void UpdateDeckSlots();
    void RemoveFromDeck(int slot);
    void CompactDeck();
    void OfferSlot(int slot);
    void UpdateButtons();
    void HandlePopups();
    void HandleShortagePopup();
    void HandleCurrentPopup();
    void ConfirmSlotPurchase();
    void ConfirmLevelUp();
    void OpenShortage(bool leaf);
    void CloseCurrentPopup();
    void UpdateLevelUpButton();

    // Requests and replies.
    void SendLevelUpRequest();
    void PollReplies();
    void OnSlotReply(RXHttpRequest& reply);
    void OnLevelUpReply(RXHttpRequest& reply);
    void OnSaveDataReply(RXHttpRequest& reply);
    void ApplyLevelUp(const TiXmlElement& server);
    void ApplySlotPurchaseLocally();
    void ApplyLevelUpLocally();
    void FinishLevelUp();

    // Drawing.
    void DrawPreview(const ArmySlot& army) const;
    void DrawControls(const ArmySlot& army) const;
    bool IsAwakeningShown(const ArmySlot& army) const;
    void DrawTutorial() const;

    std::vector<std::unique_ptr<ArmyCard>> m_armyCards;
    std::vector<std::unique_ptr<ArmyCard>> m_deckSlots;
    int m_selected = -1;
    std::unique_ptr<ButtonObject> m_levelUpButton;
    std::unique_ptr<ButtonObject> m_awakeningButton;
    VtPoint m_pageOrigin;
    VtPoint m_stripOrigin;
    std::unique_ptr<ArmyDescription> m_description;
    SpriteDataManager* m_pageSprites = nullptr;
    PopupHandle m_currentPopup = -1;
    int m_buttonLook = kLookUnaffordable;
    int m_levelUpPrice = 0;
    double m_blinkStart = 0.0;
    bool m_blink = false;
    PopupHandle m_shortagePopup = -1;
    double m_levelUpTime = 0.0;
    int m_pendingArmy = -1;
};
