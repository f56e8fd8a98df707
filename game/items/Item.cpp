/*
 * Draws one card for an owned item, a shop entry or an expansion slot, and passes touches to the
 * card's button. Create places the card and clears what it showed before; CreateForItem and
 * CreateForShop then attach a source and look up its icon and level. Draw paints the frame, the
 * button, the contents, the selection and the expansion mark in that order, choosing the contents
 * by which source pointer is set. The item, the entry and the sheets are borrowed and read again
 * on each draw, so they must stay alive until Release or another Create lets go of them.
 */
#include "game/items/Item.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/sprite/VtSpriteNImage.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/items/shop/ItemShopContents.h"

#include <cmath>

namespace {

constexpr int kEquippedAnimation = 56;
constexpr int kLockAnimation = 57;
constexpr int kGrade3Animation = 59;
constexpr int kGrade2Animation = 60;
constexpr int kArmyLevelAnimation = 61;
constexpr int kNewAnimation = 66;
constexpr int kShopBadgeAnimation = 67;
constexpr int kSelectionAnimation = 20;
constexpr int kExpansionAnimation = 22;
constexpr int kHeroLevelSymbol = 100;
constexpr int kLevelFont = 1;
constexpr int kAlignLeft = 0;
constexpr int kAlignBottom = 0x300;
constexpr int kLastHeroKind = 4;
constexpr int kFirstArmyKind = 5;
constexpr int kLastArmyKind = 6;
constexpr float kArmyLevelsPerMark = 6.0f;
constexpr double kLockedIconAlpha = 0.6;
constexpr double kUpgradeLevelAlpha = 0.5;
constexpr double kEquippedMarkGrowth = 1.2;
constexpr float kIconFit = 0.9f;
constexpr int kQuadVertices = 6;
constexpr int kTriangleList = 2;
constexpr float kBadgeSwingSeconds = 1.0f;
constexpr int kNameSize = 12;
constexpr int kNameAlignment = 1;
constexpr double kNameInset = 4.0;

// Kinds 0 to 4 are hero items, 5 and 6 army items. Other kinds get neither a level badge nor a
// level lock.
bool IsHeroKind(int kind)
{
    return kind >= 0 && kind <= kLastHeroKind;
}

bool IsArmyKind(int kind)
{
    return kind == kFirstArmyKind || kind == kLastArmyKind;
}

} // namespace

Item::Item() = default;

Item::~Item()
{
    Release();
}

// A missing sheet makes this fail before anything is changed, so the card keeps its former state.
// The selection is not reset here; Release does that.
bool Item::Create(VtPoint position, SpriteDataManager* uiSheet, SpriteDataManager* iconSheet, bool expansion)
{
    if (!uiSheet || !iconSheet)
        return false;
    m_position = position;
    m_uiSheet = uiSheet;
    m_iconSheet = iconSheet;
    m_expansion = expansion;
    m_item = nullptr;
    m_shopEntry = nullptr;
    // A card shown again forgets what it showed, so an emptied slot shows no old icon.
    m_iconSymbol = -1;
    m_seq = -1;
    m_shownLevel = 0;
    const VtRect frame = Box(kFrameAnimation);
    const VtRect plate = Box(kNamePlateAnimation);
    if (!m_button)
        m_button = std::make_unique<ButtonObject>();
    // The button covers the frame and the name plate beneath it: a frame 100 high and a plate 20
    // high give 120. Methods that need the frame alone therefore take its size from Box, not from
    // GetRect.
    m_button->Create(position.x, position.y, frame.width, frame.height + plate.height, true);
    return true;
}

// A null item is accepted and leaves an empty card with m_seq at -1.
bool Item::CreateForItem(VtPoint position, SpriteDataManager* uiSheet, SpriteDataManager* iconSheet,
                         const ItemData* item, bool expansion)
{
    if (!Create(position, uiSheet, iconSheet, expansion))
        return false;
    m_item = item;
    if (item) {
        m_seq = item->databaseSequenceNumber;
        TakeProperty(item->kind, item->itemIndex);
    }
    return true;
}

bool Item::CreateForShop(VtPoint position, SpriteDataManager* uiSheet, SpriteDataManager* iconSheet,
                         const ItemShopContents* entry, bool expansion)
{
    if (!Create(position, uiSheet, iconSheet, expansion))
        return false;
    m_shopEntry = entry;
    if (entry) {
        // Here m_seq is the shop's number, not that of an owned item, so the meaning of GetSeq
        // depends on how the card was created.
        m_seq = entry->shopSequenceNumber;
        TakeProperty(entry->itemKind, entry->itemIndex);
    }
    return true;
}

// Without a property the icon stays at -1 and the level at 0, as Create left them, and DrawIcon
// then depends on the sheet having no symbol for -1.
void Item::TakeProperty(int kind, int index)
{
    const ItemProperty* property = ItemPropertyManager::GetInstance()->FindItemProperty(kind, index);
    if (!property)
        return;
    m_iconSymbol = property->costumeSymbol;
    m_shownLevel = property->itemLevel;
    // Army items show their level in marks of six, rounded up: level 6 shows 1 and level 13 shows
    // 3. Hero items show the level itself.
    if (IsArmyKind(kind))
        m_shownLevel = static_cast<int>(std::ceil(static_cast<float>(property->itemLevel) / kArmyLevelsPerMark));
}

void Item::Release()
{
    m_button.reset();
    m_uiSheet = nullptr;
    m_iconSheet = nullptr;
    m_selected = false;
    m_item = nullptr;
    m_shopEntry = nullptr;
    m_iconSymbol = -1;
    m_seq = -1;
    m_shownLevel = 0;
}

bool Item::Touch()
{
    return m_button && m_button->Touch();
}

void Item::DrawButton()
{
    if (m_button)
        m_button->Draw();
}

bool Item::IsClicked()
{
    return m_button && m_button->IsClicked();
}

void Item::ClearTouch()
{
    if (m_button)
        m_button->ClearState();
}

// An expansion card answers with the fixed number even when an item or entry is attached to it.
int Item::GetSeq() const
{
    return m_expansion ? kExpansionSeq : m_seq;
}

VtRect Item::GetRect() const
{
    return m_button ? m_button->GetRect() : VtRect();
}

// The rectangle of the animation's first frame, empty without a sheet. Its x and y are the offset
// of the art from the drawing anchor, so callers subtract them: with x at -40, art meant to start
// at 100 is drawn at 140.
VtRect Item::Box(int animation) const
{
    return m_uiSheet ? m_uiSheet->GetAnimationFrameRect(static_cast<uint8_t>(animation), 0, 0) : VtRect();
}

// The centre of the frame without the name plate, cut to whole coordinates: a card at x 10 with a
// frame 85 wide gives 52, not 52.5.
VtPoint Item::FrameCentre() const
{
    const VtRect rect = GetRect();
    const VtRect frame = Box(kFrameAnimation);
    return VtPoint::Make(std::trunc(rect.x + frame.width / 2), std::trunc(rect.y + frame.height / 2));
}

void Item::DrawAnimation(int animation, double x, double y, double elapsed, double scale, double alpha) const
{
    m_uiSheet->DrawAnimation(animation, elapsed, 0.0, x, y, 0.0, 0.0, 0.0, scale, scale, alpha,
                             SpriteDataManager::kFlipNone);
}

void Item::Draw()
{
    // The drawing helpers use m_uiSheet without checking it again, so they rely on this test.
    if (!m_uiSheet)
        return;
    const VtRect frame = Box(kFrameAnimation);
    DrawAnimation(kFrameAnimation, m_position.x - frame.x, m_position.y - frame.y, TimeManager::Now(), 1.0, 1.0);
    DrawButton();
    // An owned item takes precedence over a shop entry, and a card with neither shows only its
    // frame, button and marks.
    if (m_item)
        DrawOwnedItem();
    else if (m_shopEntry)
        DrawShopEntry();
    if (m_selected) {
        const VtRect selection = Box(kSelectionAnimation);
        DrawAnimation(kSelectionAnimation, m_position.x - selection.x - 5, m_position.y - selection.y - 5,
                      TimeManager::Now(), 1.0, 1.0);
    }
    if (m_expansion) {
        const VtRect rect = GetRect();
        const VtRect mark = Box(kExpansionAnimation);
        // Centred in the frame alone. The constant 0.0 for the elapsed time holds the mark still,
        // unlike the marks driven by TimeManager::Now.
        DrawAnimation(kExpansionAnimation, std::trunc(rect.x + (frame.width - mark.width) / 2),
                      std::trunc(rect.y + (frame.height - mark.height) / 2), 0.0, 1.0, 1.0);
    }
}

void Item::DrawOwnedItem() const
{
    const VtRect rect = GetRect();
    const VtRect frame = Box(kFrameAnimation);
    // Drawn first, so the mark lies beneath the icon. With the button as wide as the frame, its
    // scale comes to 1.2.
    if (m_item->equippedFlag) {
        const VtPoint centre = FrameCentre();
        DrawAnimation(kEquippedAnimation, centre.x, centre.y, 0.0, frame.width / rect.width * kEquippedMarkGrowth, 1.0);
    }
    // The lock goes under the icon, which is then drawn at 0.6 opacity over it. The level compared
    // is the one stored in the item, not the shown one.
    const bool locked = DrawLevelLock(m_item->kind, m_item->itemLevel);
    DrawIcon(rect, frame.width, frame.height, locked ? kLockedIconAlpha : 1.0);
    // Only the lowest bit counts: a flag of 3 shows the mark, a flag of 2 does not.
    if (m_item->newFlag & 1) {
        const VtRect mark = Box(kNewAnimation);
        DrawAnimation(kNewAnimation, rect.x - mark.x + 2, rect.y + frame.height + mark.y - 2, TimeManager::Now(), 1.0,
                      1.0);
    }
    DrawUpgradeLevel();
    DrawLevelBadge(m_item->kind);
    DrawGradeMark();
    DrawNamePlate(m_item->name);
}

void Item::DrawShopEntry()
{
    const VtRect rect = GetRect();
    const VtRect frame = Box(kFrameAnimation);
    // The result is not used, so a locked shop item keeps its icon at full opacity. The shown
    // level can stand for the required one because only hero kinds are locked, and theirs is not
    // divided into marks.
    DrawLevelLock(m_shopEntry->itemKind, m_shownLevel);
    DrawIcon(rect, frame.width, frame.height, 1.0);
    DrawLevelBadge(m_shopEntry->itemKind);
    if (m_shopEntry->HasBadge()) {
        const VtPoint centre = FrameCentre();
        DrawAnimation(kShopBadgeAnimation, centre.x, centre.y, TimeManager::Now(), 1.0, 1.0);
    }
    // Integer division turns the discount into a tier: 30 gives 3, and anything below 10 gives 0,
    // which draws no badge.
    DrawDiscountBadge(m_shopEntry->GetFirstDiscount() / 10);
    const ItemProperty* property =
        ItemPropertyManager::GetInstance()->FindItemProperty(m_shopEntry->itemKind, m_shopEntry->itemIndex);
    DrawNamePlate(property ? property->name : nullptr);
}

// Draws the lock and returns true only for hero kinds above the player's level; a level equal to
// the required one is enough to unlock.
bool Item::DrawLevelLock(int kind, int requiredLevel) const
{
    if (!IsHeroKind(kind) || UserDataManager::GetInstance()->GetPlayerValues()->level >= requiredLevel)
        return false;
    const VtRect lock = Box(kLockAnimation);
    DrawAnimation(kLockAnimation, m_position.x - lock.x, m_position.y - lock.y, TimeManager::Now(), 1.0, 1.0);
    return true;
}

// The limit comes from fit, the whole button rectangle in both callers, while width and height
// describe the frame area in which the icon is centred.
void Item::DrawIcon(const VtRect& fit, double width, double height, double alpha) const
{
    const VtSpriteNSymbol* symbol = m_iconSheet ? m_iconSheet->GetSymbol(m_iconSymbol) : nullptr;
    if (!symbol || !symbol->image)
        return;
    float w = static_cast<float>(symbol->sourceRect.width);
    float h = static_cast<float>(symbol->sourceRect.height);
    // Zero means no scaling: an icon whose longer side fits keeps its own size, without the 0.9
    // margin. An icon of 210 by 110 in a fit width of 105 gets a scale of 0.5 and ends up 94 by
    // 49.
    float scale = 0.0f;
    if (w < h) {
        if (fit.height < h)
            scale = static_cast<float>(fit.height) / h;
    } else if (fit.width < w) {
        scale = static_cast<float>(fit.width) / w;
    }
    if (scale > 0.0f) {
        w = std::trunc(w * scale * kIconFit);
        h = std::trunc(h * scale * kIconFit);
    }
    const double left = fit.x + (width - w) / 2;
    const double top = fit.y + (height - h) / 2;
    // Two triangles sharing the diagonal from bottom left to top right. The corners are paired by
    // index with symbol->texturePoints, so changing their order would distort the picture.
    const VtPoint vertices[kQuadVertices] = {
        VtPoint::Make(left, top),     VtPoint::Make(left, top + h),     VtPoint::Make(left + w, top),
        VtPoint::Make(left, top + h), VtPoint::Make(left + w, top + h), VtPoint::Make(left + w, top),
    };
    VtGraphic2D* graphic = VtGraphic2D::GetInstance();
    // The push and pop confine the opacity to this icon; without them later drawing would inherit
    // it.
    Vtgraphic_State_Push();
    Vtgraphic_Alpha_Set(alpha);
    graphic->Drawer().Image_DrawVertices(symbol->image->texture, kQuadVertices, vertices, symbol->texturePoints,
                                         kTriangleList);
    Vtgraphic_State_Pop();
}

void Item::DrawLevelBadge(int kind) const
{
    const VtRect rect = GetRect();
    NumberFont* font = NumberFont::GetInstance();
    if (IsHeroKind(kind)) {
        const VtSpriteNSymbol* symbol = m_uiSheet->GetSymbol(kHeroLevelSymbol);
        const double width = symbol ? symbol->sourceRect.width : 0.0;
        m_uiSheet->DrawSymbol(kHeroLevelSymbol, rect.x, rect.y, 0.0, 0.0, 0.0, 1.0, SpriteDataManager::kFlipNone);
        // The number starts at the symbol's right edge, or at the card's left edge when the sheet
        // has no such symbol.
        font->DrawNumber(kLevelFont, kAlignLeft, static_cast<float>(rect.x + width), static_cast<float>(rect.y),
                         m_shownLevel, 0);
    } else if (IsArmyKind(kind)) {
        const VtRect mark = Box(kArmyLevelAnimation);
        DrawAnimation(kArmyLevelAnimation, rect.x - mark.x, rect.y - mark.y, TimeManager::Now(), 1.0, 1.0);
        // For army items the number starts at the middle of the mark, not beside it.
        font->DrawNumber(kLevelFont, kAlignLeft, static_cast<float>(rect.x - mark.x + mark.width / 2),
                         static_cast<float>(rect.y), m_shownLevel, 0);
    }
}

void Item::DrawUpgradeLevel() const
{
    if (!m_item || m_item->upgradeCount <= 0)
        return;
    const VtRect rect = GetRect();
    const VtRect frame = Box(kFrameAnimation);
    Vtgraphic_State_Push();
    Vtgraphic_Alpha_Set(kUpgradeLevelAlpha);
    // Placed against the bottom of the frame, above the name plate, because the y comes from the
    // frame's height and not the button's.
    NumberFont::GetInstance()->DrawNumber(kLevelFont, kAlignLeft, static_cast<float>(rect.x + 2),
                                          static_cast<float>(rect.y + frame.height - 2), m_item->upgradeCount,
                                          kAlignBottom);
    Vtgraphic_State_Pop();
}

void Item::DrawGradeMark() const
{
    if (!m_item)
        return;
    const VtPoint centre = FrameCentre();
    // Only grades 2 and 3 have a mark; other grades draw nothing.
    if (m_item->grade == 3)
        DrawAnimation(kGrade3Animation, centre.x, centre.y, TimeManager::Now(), 1.0, 1.0);
    else if (m_item->grade == 2)
        DrawAnimation(kGrade2Animation, centre.x - 1, centre.y, TimeManager::Now(), 1.0, 1.0);
}

void Item::DrawNamePlate(const char* text) const
{
    const VtRect rect = GetRect();
    const VtRect plate = Box(kNamePlateAnimation);
    const double anchorX = rect.x + rect.width / 2;
    // Sets the plate along the bottom of the button. With the button at y 0 and 120 high, a plate
    // 20 high whose y is -10 gets its anchor at 110 and so spans 100 to 120; the text box below
    // starts at 104 and is 12 high.
    const double anchorY = rect.y + rect.height - plate.height - plate.y;
    DrawAnimation(kNamePlateAnimation, anchorX, anchorY, TimeManager::Now(), 1.0, 1.0);
    // A card without a name still shows its empty plate.
    if (!text)
        return;
    const VtRect box =
        VtRect::Make(anchorX + plate.x, anchorY + plate.y + kNameInset, plate.width + 2, plate.height - 2 * kNameInset);
    StringManager::GetInstance()->DrawText(box, text, kNameAlignment, VtGraphic_Color::Make(1.0, 1.0, 1.0), kNameSize,
                                           0.0f, false);
}

// The tween's x is used as the badge's opacity, so the badge fades in for a second and out for the
// next. The tween is created on the first draw with a discount and advances only on such draws.
void Item::DrawDiscountBadge(int tier)
{
    if (tier <= 0)
        return;
    if (!m_badgeTween) {
        m_badgeTween = std::make_unique<Tween>();
        m_badgeTween->Start(0.0f, 0.0f, 1.0f, 1.0f, kBadgeSwingSeconds, Tween::kLinear);
    } else {
        m_badgeTween->Update();
        if (!m_badgeTween->IsActive()) {
            // Both ends are copied before Start is called on the same tween, then passed in
            // swapped order, so a run from 0 to 1 is followed by one from 1 to 0.
            const VtPoint from = m_badgeTween->end;
            const VtPoint to = m_badgeTween->start;
            m_badgeTween->Start(static_cast<float>(from.x), static_cast<float>(from.y), static_cast<float>(to.x),
                                static_cast<float>(to.y), kBadgeSwingSeconds, Tween::kLinear);
        }
    }
    const VtRect rect = GetRect();
    const VtRect frame = Box(kFrameAnimation);
    // The discount animations follow the plain shop badge in the sheet: tier 3 draws animation 70.
    DrawAnimation(kShopBadgeAnimation + tier, rect.x + rect.width / 2 - 3, rect.y + frame.height / 2,
                  TimeManager::Now(), 1.0, m_badgeTween->current.x);
}
