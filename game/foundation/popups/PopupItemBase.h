#pragma once
// The item card popup (type 4) and the base of every item popup: a card flush with the
// right screen edge showing one item (title plate with icon, level and a name in its grade's
// colour, one or two stat boxes, the marks of who may wear it), the buttons its popup type
// calls for, each drawn with its face and the sale value on the sale button, and the hint of
// the running tutorial step. The popup manager creates it, hands it its data and polls its
// buttons by id; the hand-overs that only a later item popup acts on do nothing here.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/popups/PopupBase.h"
#include "game/foundation/popups/PopupItemEntry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ButtonObject;
class ItemData;
class ItemProperty;
struct ItemShopContents;
struct ItemUpgradeInfo;
struct ItemUpgradeResult;

class PopupItemBase : public PopupBase {
  public:
    static constexpr int kCloseButton = 104;
    static constexpr int kSaleButton = 21;
    static constexpr int kAutoEquipSeqCount = 10;

    // One stat box of the card: the frame naming the stat, the value and the corner bonus.
    struct StatLine {
        int iconFrame = 0;
        // Value and bonus are tenths of a percent, shown divided by 10 with a percent mark.
        bool perMille = false;
        int value = 0;
        int bonus = 0;
    };

    // The digit font of a price and its scale.
    struct PriceFont {
        int font;
        double scale;
    };

    PopupItemBase();
    ~PopupItemBase() override;

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    // True when a button took the touch.
    bool OnTouch() override;
    void OnClose() override;
    virtual void DrawCardFrame();
    virtual void DrawCardText(PopupItemEntry& entry, VtPoint point);
    virtual void DrawCardNumbers(VtPoint point);
    virtual void DrawCardIcons(VtPoint point);
    virtual void DrawTutorialHint();
    // True while a tutorial step takes the popup's touches.
    virtual bool IsTutorialStep() { return false; }
    // True once per click; plays the button's sound.
    virtual bool IsButtonClicked(int id);

    // A table item (seq -1) or the owned or incoming item with that number, then the buttons
    // of the popup type; mode is 1, 0 or -1. An item the card cannot find (or a table item
    // without a property) adds no line and only the close button.
    void SetItem(int kind, int index, int seq, int extra, int8_t mode);
    // An item record the caller holds; the card's item number stays -1.
    void SetOwnedItem(const ItemData& item);
    // Replaces every button by the sale button and the close button.
    void CreateButtons();
    // Gives the first button other than the close button this id.
    void SetButtonId(int id);
    void SetItemSeq(int seq) { m_itemSeq = seq; }
    // -1 for a table item.
    int GetItemSeq() const { return m_itemSeq; }

    // Hand-overs of the item popups that take them; the card itself ignores them.
    virtual void SetItem(const ItemData&) {}
    virtual void SetUpgradeInfo(const ItemUpgradeInfo&) {}
    virtual void SetResult(const ItemUpgradeResult&) {}
    virtual void SetShopContents(const ItemShopContents&) {}
    // The hero's five item numbers before the automatic equipment pass, then the five after.
    virtual void SetItems(const int (&)[kAutoEquipSeqCount]) {}
    virtual void SetArmy(int) {}
    virtual void SetSkill(int) {}

    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    // Null outside the list.
    const PopupItemEntry* GetEntry(int index) const;
    // Lines 0 and 1.
    const StatLine& GetStatLine(int line) const { return m_lines[line]; }
    // Ascending ids of the buttons the popup holds.
    std::vector<int> GetButtonIds() const;
    // Null when there is no button of that id.
    ButtonObject* GetButton(int id) const;

  protected:
    // Frames of the card sheet.
    static constexpr int kStatBox = 3;
    static constexpr int kTitlePlate = 5;
    // The currency sheet's animations of a price.
    static constexpr int kBlueIcon = 0;
    static constexpr int kLeafIcon = 1;
    // Long prices shrink, leaf ones a digit earlier than blue ones.
    static PriceFont PriceFontFor(int icon, int price);
    // The sheet's frame at a point, unturned and unscaled; nothing without a sheet.
    static void DrawFrameAt(SpriteDataManager* sheet, int frame, double x, double y);

    // Frame k's box relative to its drawing point; empty when it is missing.
    VtRect CardFrameBox(int frame) const;
    // Moves the frame to the middle of the screen.
    void CentreFrameOnScreen();
    // The card's horizontal centre and the bottom of the card when centred on the screen.
    double CardCentreX() const;
    double CardBottom() const;
    void AddButton(int id, double x, double y, double width, double height);
    void AddCloseButton();
    // The buttons of the popup's type for an item of that kind.
    void CreateTypeButtons(int kind, bool equipped, int mode);
    void DrawButtons();
    // A card line for an owned item: icon, required level, kind, grade and the name with its
    // upgrade level (" +2") when it has one.
    static std::unique_ptr<PopupItemEntry> MakeItemEntry(const ItemData& item);
    void AddItemEntry(const ItemData& item) { m_entries.push_back(MakeItemEntry(item)); }
    // The entry's icon fitted into the title plate's icon slot, and its name in the name box,
    // for a plate drawn at `point`.
    void DrawIcon(const PopupItemEntry& entry, VtPoint point);
    void DrawName(const PopupItemEntry& entry, VtPoint point);

    int m_wearerMask = 0;
    int m_wearerCount = 0;
    int m_saleValue = 0;
    SpriteDataManager* m_iconSheet = nullptr;
    std::vector<std::unique_ptr<PopupItemEntry>> m_entries;
    // A re-keyed button leaves its old id in the map with no button.
    std::map<int, std::unique_ptr<ButtonObject>> m_buttons;
    int m_itemSeq = -1;
    StatLine m_lines[2];
    int m_extra = 0;

  private:
    // The owned or incoming item with that number; null when there is none.
    static const ItemData* FindOwnedItem(int seq);
    void FillFromTable(int kind, const ItemProperty& property);
    void FillFromOwned(int kind, const ItemData& item);
    void SetOptionsFromItem(const ItemData& item);
    void SetWearerMask(int kind, int classBits);
    void AddEntry(int icon, int level, int kind, int grade, const std::string& name);
    void CreateCardButtons(int kind, bool equipped, int mode);
    void DrawStatLine(const StatLine& line, VtPoint point);
    void DrawWearerMarks(VtPoint point);
    void DrawSaleValue(const ButtonObject& button);
};
