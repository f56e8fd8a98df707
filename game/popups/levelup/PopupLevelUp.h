#pragma once
// The level-up popup (type 12) of the army and skill deck panels. For an army unit: its card,
// its name with level and level cap, its stats at this level and the next in two columns
// (marks for better and worse) and the cost of one level on the confirm button; at the cap
// the next column shows dashes and the confirm button answers as 11. For a skill: its slot,
// its name with its uses, its value and three buttons buying 10, 30 or 100 uses. A target
// without a player or table record shows the title and buttons only. The deck panel fills it
// through PopupManager::SetLevelUpTarget and polls its buttons.

#include "game/foundation/popups/PopupItemBase.h"
#include "game/popups/levelup/ArmyStatPreview.h"

#include <cstdint>
#include <memory>

class ArmyCard;
class CharacterProperty;
class DeckSlotButton;
class StringUnit;

class PopupLevelUp : public PopupItemBase {
  public:
    static constexpr int kConfirmButton = 37;
    static constexpr int kAtCapButton = 11;
    static constexpr int kBuyTen = 108, kBuyThirty = 109, kBuyHundred = 110;
    static constexpr int kRows = 4;

    PopupLevelUp();
    ~PopupLevelUp() override;

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    void OnClose() override;
    void DrawTutorialHint() override;
    void SetArmy(int index) override;
    void SetSkill(int index) override;

    // One level's cost at `level`: level x the level cost, and above the base cap that plus
    // its share by the cost factor (single precision, truncated).
    static int ArmyCost(const CharacterProperty& record, int level);
    // The blue price of button 108, 109 or 110 for a skill costing `cost` a use.
    static int SkillPrice(int button, int cost);
    // The next column's mark of a stats row: 1 better, -1 worse, 0 equal; a shorter attack
    // interval (row 3) is the better one.
    static int Mark(int row, int current, int next);

    bool IsArmy() const { return m_isArmy; }
    bool IsSkill() const { return m_isSkill; }
    int GetArmyCost() const { return m_armyCost; }
    int GetCap() const { return m_cap; }
    bool IsAtCap() const { return m_atCap; }
    int GetStat(bool next, int row) const { return next ? m_next[row] : m_current[row]; }
    // 1 better, -1 worse, 0 equal, per row of the next column.
    int GetMark(int row) const { return m_marks[row]; }
    int GetSkillValue() const { return m_skillValue; }
    bool IsSkillPerMille() const { return m_skillPerMille; }
    int GetSkillIcon() const { return m_skillIcon; }
    int GetSkillCost() const { return m_skillCost; }
    const StringUnit* GetNameText() const { return m_nameText; }
    const ArmyCard* GetArmyCard() const { return m_armyCard.get(); }
    const DeckSlotButton* GetSkillSlot() const { return m_skillSlot.get(); }

  private:
    // The compared stats of the army unit at that level and awakening, on that sprite set.
    void FillArmyStats(int spriteSet, int level, int awakening, int (&stats)[ArmyStatPreview::kStatCount]);
    static constexpr int kNamePlate = 64;
    static constexpr int kArmyTitle = 62;
    static constexpr int kStatPanel = 55;
    static constexpr int kCentred = 1;
    void CreateNameText(const char* name, const std::string& secondLine);
    VtPoint CardPoint() const;
    VtPoint DrawTitle();
    void DrawName(const VtPoint& title, VtPoint* plate);
    void DrawArmy(const VtPoint& title, const VtPoint& plate);
    void DrawStatColumn(const VtPoint& centre, const int (&stats)[ArmyStatPreview::kStatCount], bool marks,
                        bool dashes);
    void DrawLevelLabel(const VtPoint& column, double y, int level);
    void DrawArmyButtons();
    void DrawSkill(const VtPoint& title, const VtPoint& plate);
    void DrawSkillPrices();
    void Reset();

    bool m_isArmy = false;
    int m_armyIndex = -1;
    int m_level = 0;
    int m_current[ArmyStatPreview::kStatCount] = {};
    int m_next[ArmyStatPreview::kStatCount] = {};
    int8_t m_marks[kRows] = {};
    std::unique_ptr<ArmyCard> m_armyCard;
    bool m_isSkill = false;
    int m_skillIndex = -1;
    int m_skillValue = 0;
    bool m_skillPerMille = false;
    int m_skillIcon = 0;
    std::unique_ptr<DeckSlotButton> m_skillSlot;
    StringUnit* m_nameText = nullptr;
    int m_armyCost = 0;
    int m_cap = 0;
    bool m_atCap = false;
    int m_skillCost = 0;
};
