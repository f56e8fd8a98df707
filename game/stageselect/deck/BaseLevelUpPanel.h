#pragma once
// The base-upgrade page of the deck screen: the hero's six base upgrades (base, mana
// maximum, mana speed, cool time, luck, experience), each raised one level at a time for
// the price its level-up row gives ("level_up_base.php"). When the server cannot be reached
// the level is raised on the device and left in the pending player-data file for the next
// upload.

#include "engine/platform/system/VtPoint.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/ui/Tween.h"

#include <array>
#include <initializer_list>
#include <memory>

class ButtonObject;
class LevelUpRow;
class SpriteDataManager;
class TiXmlElement;
struct RXHttpRequest;

class BaseLevelUpPanel {
  public:
    static constexpr int kTypeCount = 6;
    // Looks of the level-up button.
    static constexpr int kLookUnaffordable = 9;
    static constexpr int kLookAffordable = 10;
    static constexpr int kLookMaximum = 11;
    static constexpr int kLookBluePrice = 14;
    static constexpr int kLookLeafPrice = 15;

    BaseLevelUpPanel();
    ~BaseLevelUpPanel();
    BaseLevelUpPanel(const BaseLevelUpPanel&) = delete;
    BaseLevelUpPanel& operator=(const BaseLevelUpPanel&) = delete;

    // Lays the buttons out from the page origin and the strip origin; true.
    bool Init(const VtPoint& pageOrigin, const VtPoint& stripOrigin);
    void Update();
    // The type buttons, the info box and the level-up button.
    void Draw();
    // The selected upgrade's description in the strip.
    void DrawDescription();
    // True when a button took the touch.
    bool Touch();
    int GetSelectedType() const { return m_selectedType; }
    int GetButtonLook() const { return m_look; }
    int GetPrice() const { return m_price; }
    void Release();

    // Price of the level after `level`.
    static int NextLevelPrice(const LevelUpRow& row, int level);
    // The effect value shown for upgrade `type` at `level`.
    static int EffectValue(const LevelUpRow& row, int type, int level);

  private:
    const LevelUpRow* SelectedRow() const;
    int SelectedLevel() const;
    void UpdateTypeButtons();
    void UpdateLook();
    void UpdateHighlight();
    void UpdateLevelUpButton();
    void SendLevelUp();
    void HandlePopup();
    void CompleteTutorialStep(std::initializer_list<int> steps) const;

    void PollReply();
    void OnLevelUpReply(const RXHttpRequest& reply);
    void ApplyLevelUp(const TiXmlElement& server);
    void ApplyLevelUpLocally();
    void FinishLevelUp(int type);

    void DrawTypes();
    void DrawInfo() const;
    void DrawLevelUpButton();

    SpriteDataManager* m_sprites = nullptr;
    VtPoint m_pageOrigin;
    VtPoint m_stripOrigin;
    std::array<std::unique_ptr<ButtonObject>, kTypeCount> m_typeButtons;
    std::unique_ptr<ButtonObject> m_levelUpButton;
    int m_selectedType = 0;
    int m_price = 0;
    int m_look = -1;
    bool m_blink = false;
    double m_blinkStart = 0.0;
    PopupHandle m_popup = -1;
    bool m_openShop = false;
    double m_levelUpTime = 0.0;
    Tween m_highlight;
    float m_highlightFrom = 1.0f;
    float m_highlightTo = 0.3f;
    // The type of the level-up waiting for its reply, -1 when none.
    int m_pendingType = -1;
};
