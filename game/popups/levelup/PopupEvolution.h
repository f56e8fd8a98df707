#pragma once
// The army awakening popup (type 45, closes itself once finished): the unit before and after
// awakening, the new level range and a stat preview, with a leaf awakening that always
// succeeds and a blue one that succeeds by chance. A choice is checked against the player's
// currencies and, unless turned off, confirmed in a warning box before "army_awake.php"
// (request 42) goes out. The reply sets the currencies and the unit; a blue awakening then
// spins the result wheel, and the result popup (type 46) follows. A failed request is
// decided on the device and kept in the local save for the next upload.
// The deck panels read the shown level and awakening, which stay the old ones until the
// wheel has stopped, so the panel never reveals the outcome early. Frame thread only.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/popups/PopupBase.h"
#include "game/popups/levelup/ArmyStatPreview.h"
#include "game/popups/levelup/PopupButtonPress.h"

#include <memory>

class CharacterProperty;
class PopupItemUpgradeRoulette;
class SpriteDataManager;
class StringUnit;
class TiXmlElement;
struct ArmySlot;
struct RXHttpRequest;

class PopupEvolution : public PopupBase {
  public:
    // The request's "flag".
    enum AwakeKind { kBlue = 0, kBlueRetry = 1, kLeaf = 2 };
    enum Button { kLeftButton = 0, kRightButton = 1, kCompleteButton = 2, kCloseButton = 3 };

    PopupEvolution();
    ~PopupEvolution() override;

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    // Never claims the touch.
    bool OnTouch() override;
    void OnClose() override;

    // State 0 from a deck panel, 1 for a retry (then TryAwaken(kBlueRetry)).
    void SetArmy(int state, int armyIndex);
    // The currency check, the warning box or the request.
    void TryAwaken(int kind);

    bool IsRouletteRunning() const;
    // The army's level and awakening from before the reply until the wheel has stopped.
    int GetShownLevel() const;
    int GetShownAwakening() const;
    void SetShownArmy(int armyIndex) { m_shownArmy = armyIndex; }
    int GetShownArmy() const { return m_shownArmy; }

    int GetArmyIndex() const { return m_armyIndex; }
    int GetState() const { return m_state; }
    bool IsFullyAwakened() const { return m_fullyAwakened; }
    bool GetSuccess() const { return m_success; }
    int GetBluePrice() const;
    int GetLeafPrice() const;
    // The player's level after this awakening: one above the cap it raises.
    int GetLevelAfter() const;
    const int (&GetPreviewStats() const)[ArmyStatPreview::kStatCount] { return m_stats; }
    const StringUnit* GetEffectText() const { return m_effectText; }
    const PopupItemUpgradeRoulette* GetRoulette() const { return m_roulette.get(); }
    int GetHeldButton() const { return m_press.GetHeld(); }
    // The sprite sets of the unit before and after.
    const SpriteDataManager* GetBeforeSet() const { return m_beforeSet; }
    const SpriteDataManager* GetAfterSet() const { return m_afterSet; }
    // Layout, from Init.
    VtRect GetButtonRect(int button) const;

    // The blue price of an awakening from level a: (a + 1) x the record's price.
    static int BluePrice(const CharacterProperty& record, int awakening);
    // The leaf price at a unit level; the discount never passes 90 %. 0 for a base of 0 or less.
    static int LeafPrice(const CharacterProperty& record, int level);
    // The level cap after `awakening` awakenings.
    static int LevelCap(const CharacterProperty& record, int awakening);

  private:
    static constexpr double kHeldCloseScale = 1.15;
    static constexpr int kLeftAligned = 0;
    static constexpr int kPriceFont = 10;
    static constexpr double kUnitScale = 1.3;
    static constexpr double kCloseInset = 10.0;
    static constexpr int kEffectFontSize = 20;
    static constexpr int kCloseFrame = 1;
    static constexpr int kPanelFrame = 195;
    const CharacterProperty* Record() const;
    ArmySlot* Army() const;
    void BuildArmyInfo();
    void LoadArmySets(int awakening);
    void BuildEffectText(const CharacterProperty& record, int awakening, int cap);
    void ReleaseEffectText();

    bool HandleClick();
    bool UpdateRoulette();
    bool HandleCurrencyBox();
    bool HandleWarningBox();
    bool HandleServerMessage();
    void OpenCurrencyBox(bool blue);
    void OpenWarningBox(const char* key);
    void ShowServerMessage(const char* key);
    void CloseServerMessage();
    void ShowToast(const char* key);

    void SendAwakeRequest();
    void HoldShownValues();
    void ReleaseShownValues() { m_heldLevel = m_heldAwakening = -1; }
    void UpdateHttp();
    void OnFailedRequest(const RXHttpRequest& reply);
    void RecvAwake(const RXHttpRequest& reply);
    bool ApplyReply(const TiXmlElement& server, int ret);
    void AwakeLocally();
    void SetSuccess(bool success) { m_success = success; }
    void StartRoulette(bool success);
    void OpenResult();

    // The preview stats of a temporary unit at that level and awakening, with the first
    // awakening's hit-point and attack bonuses.
    void ReadUnitStats(const CharacterProperty& record, int level, int awakening);

    void DrawTexts(double cx, double cy);
    void DrawLevels(double cx, double cy);
    void DrawStats(double cx, double cy);
    void DrawUnits();
    void DrawButtons();

    int m_armyIndex = -1;
    int m_state = -1;
    bool m_fullyAwakened = false;
    bool m_success = false;
    PopupButtonPress m_press;
    int m_indicator = -1;
    int m_currencyBox = -1;
    int m_warningBox = -1;
    int m_serverMessage = -1;
    SpriteDataManager* m_itemSheet = nullptr;
    SpriteDataManager* m_portraitSheet = nullptr;
    SpriteDataManager* m_beforeSet = nullptr;
    SpriteDataManager* m_afterSet = nullptr;
    VtPoint m_centre;
    VtRect m_closeRect;
    VtRect m_leftRect;
    VtRect m_rightRect;
    VtRect m_completeRect;
    VtPoint m_beforeAnchor;
    VtPoint m_afterAnchor;
    int m_stats[ArmyStatPreview::kStatCount] = {};
    StringUnit* m_effectText = nullptr;
    std::unique_ptr<PopupItemUpgradeRoulette> m_roulette;
    // The values the deck panel shows until the wheel has stopped; -1 while not held.
    int m_heldLevel = -1;
    int m_heldAwakening = -1;
    int m_shownArmy = -1;
};
