#pragma once
// An item card of the equipment pages' lists: a framed icon with a name plate and marks for
// an owned item (required level, grade, upgrade level, equipped, level lock, new) or for an
// item shop entry (required level, level lock, badge, discount), or an empty bag place; or
// the expansion card that stands for buying bag places. Neither the item nor the entry nor
// the sheets are owned. Touches go to the card's own button, whose rectangle is the frame
// plus the name plate below it.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"

#include <memory>

class ButtonObject;
class ItemData;
class SpriteDataManager;
class Tween;
struct ItemShopContents;

class Item {
  public:
    static constexpr int kFrameAnimation = 19;
    static constexpr int kNamePlateAnimation = 78;
    // Seq of the expansion card; an empty place answers -1.
    static constexpr int kExpansionSeq = -2;

    Item();
    virtual ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    // False, changing nothing, without both sheets. Otherwise shows `item` (none for an empty
    // place) at `position`; a later call shows another item and keeps the button.
    virtual bool CreateForItem(VtPoint position, SpriteDataManager* uiSheet, SpriteDataManager* iconSheet,
                               const ItemData* item, bool expansion);
    virtual bool CreateForShop(VtPoint position, SpriteDataManager* uiSheet, SpriteDataManager* iconSheet,
                               const ItemShopContents* entry, bool expansion);
    virtual void Draw();
    // Drops the button, the sheets, the item or entry and the selection; the expansion flag
    // and the badge's fade stay.
    virtual void Release();
    virtual bool Touch();

    // Records the render state for touches without drawing the card.
    void DrawButton();
    // Consumes the click.
    bool IsClicked();
    void ClearTouch();
    // kExpansionSeq for the expansion card, else the item's or entry's number (-1 for none).
    int GetSeq() const;
    void SetSelected(bool selected) { m_selected = selected; }
    bool IsSelected() const { return m_selected; }
    // The touch rectangle; zeros before the first create call.
    VtRect GetRect() const;
    VtPoint GetPosition() const { return m_position; }
    int GetIconSymbol() const { return m_iconSymbol; }
    // The required level; for army items (kinds 5 and 6) a sixth of it, rounded up.
    int GetShownLevel() const { return m_shownLevel; }
    const ItemData* GetItem() const { return m_item; }
    const ItemShopContents* GetShopContents() const { return m_shopEntry; }

  protected:
    SpriteDataManager* GetUiSheet() const { return m_uiSheet; }
    SpriteDataManager* GetIconSheet() const { return m_iconSheet; }
    // First-frame box of a UI sheet animation; zeros without it.
    VtRect Box(int animation) const;
    // The icon at its size, or fitted to 90 % of `fit` when wider or taller than it, centred
    // in a `width` x `height` area at the top-left of `fit`.
    void DrawIcon(const VtRect& fit, double width, double height, double alpha) const;
    // The level mark of kinds 0 to 4 or of the army kinds, with the shown level.
    void DrawLevelBadge(int kind) const;
    void DrawUpgradeLevel() const;
    void DrawGradeMark() const;

  private:
    bool Create(VtPoint position, SpriteDataManager* uiSheet, SpriteDataManager* iconSheet, bool expansion);
    // Icon and shown level from the property of (kind, index); unset without one.
    void TakeProperty(int kind, int index);
    void DrawAnimation(int animation, double x, double y, double elapsed, double scale, double alpha) const;
    void DrawOwnedItem() const;
    void DrawShopEntry();
    // True when the player is below `requiredLevel` for a hero item; draws the lock.
    bool DrawLevelLock(int kind, int requiredLevel) const;
    void DrawNamePlate(const char* text) const;
    void DrawDiscountBadge(int tier);
    // Integer centre of the frame.
    VtPoint FrameCentre() const;

    VtPoint m_position;
    SpriteDataManager* m_uiSheet = nullptr;
    SpriteDataManager* m_iconSheet = nullptr;
    std::unique_ptr<ButtonObject> m_button;
    bool m_selected = false;
    bool m_expansion = false;
    const ItemShopContents* m_shopEntry = nullptr;
    const ItemData* m_item = nullptr;
    int m_iconSymbol = -1;
    int m_seq = -1;
    int m_shownLevel = 0;
    std::unique_ptr<Tween> m_badgeTween;
};
