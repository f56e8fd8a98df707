/*
 * Draws the upgrade offer in two stages: data is prepared once and then read on each draw. Init
 * lays out the wrapped description string, and SetUpgradeInfo stores the offer, finds the owned
 * item and lets SetPreview work out the panel frame and the two totals. OnDraw stacks title,
 * description, card line and panel downwards, each placed from the one above, then puts buttons,
 * price and tutorial hint on top. The description string belongs to the popup and is given back on
 * close, on a repeated Init and on destruction.
 */
#include "game/items/popups/PopupItemUpgrade.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/sprite/VtSpriteNFrame.h"
#include "game/foundation/managers/EquipmentTutorial.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/ItemStatLayout.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kUpgradeTitleFrame = 42;
constexpr int kDescriptionFrame = 45;
constexpr int kStandardButton = 78;
constexpr int kMaximumMark = 166;
constexpr int kUpgradeButton = 29;
constexpr int kConfirm = 11;
constexpr int kPerMilleKind = 4;
constexpr int kValueLayer = 1;
constexpr int kNextValueLayer = 3;
constexpr int kUpgradeValueFont = 1;
constexpr int kUpgradeTotalFont = 4;
constexpr int kPlusFlags = 0x208;
constexpr int kPercentFlags = 0x20A;
constexpr int kBottomLeft = 0x300;
// Moves the small total right and up from the centre of the main value, by the same amount on both
// axes.
constexpr double kTotalShift = 25.0;

// Option bits of ItemPropertyManager::GetOptionMask that put the first option into the panel.
constexpr int kFirstOption = 1;
constexpr int kPanelOptions = kFirstOption | (1 << 2) | (1 << 3);

// Kind 4 has a panel of its own because its numbers are percentages; SetPreview sets m_perMille
// for the same kind, so the art and the number flags change together.
int PanelFrame(int kind)
{
    switch (kind) {
    case 0:
    case 5:
        return 46;
    case 4:
        return 170;
    default:
        return 169;
    }
}

// Gives the offset of a layer from its frame's origin, so numbers follow the panel art. A missing
// sheet, an unknown frame or too few layers yields a default point instead of an out-of-range
// read. A negative layer is not checked; the callers pass the constants 1 and 3.
VtPoint LayerPosition(const SpriteDataManager* sheet, int frame, int layer)
{
    const VtSpriteNFrame* record = sheet ? sheet->GetFrame(frame) : nullptr;
    if (!record || static_cast<int>(record->layers.size()) <= layer)
        return VtPoint();
    return record->layers[static_cast<size_t>(layer)].position;
}

} // namespace

PopupItemUpgrade::~PopupItemUpgrade()
{
    ReleaseDescription();
}

// The length counts bytes, so text in a multi-byte encoding reaches the smaller sizes with fewer
// characters. The limits are exclusive: 70 bytes still give 19, 71 to 100 give 18, and 101 gives
// 16.
int PopupItemUpgrade::DescriptionFontSize(size_t length)
{
    if (length > 100)
        return 16;
    if (length > 70)
        return 18;
    return 19;
}

bool PopupItemUpgrade::Init(int param, const char* text)
{
    PopupItemBase::Init(param, text);
    CentreFrameOnScreen();
    const char* description = TextScript::GetInstance()->GetText("shop_contents_item_enchant");
    const VtRect box = CardFrameBox(kDescriptionFrame);
    // A second Init would otherwise overwrite the pointer and lose the earlier string.
    ReleaseDescription();
    m_description = StringManager::GetInstance()->CreateString(
        VtRect::Make(0, 0, box.width, box.height), description, StringManager::kAlignLeft,
        VtGraphic_Color::Make(0.0, 0.0, 0.0), DescriptionFontSize(std::strlen(description)), 0.0f, true);
    return true;
}

// The offer is stored before the item check, so m_info is valid on both paths. SetPreview needs it
// for the next bonus, so that assignment has to stay ahead of the call.
void PopupItemUpgrade::SetUpgradeInfo(const ItemUpgradeInfo& info)
{
    const ItemData* item = UserDataManager::GetInstance()->FindItemBySeq(info.itemSequenceNumber);
    m_info = info;
    SetItemSeq(info.itemSequenceNumber);
    // With no item there is nothing to preview: m_panelFrame keeps its value, -1 on a fresh popup,
    // and OnDraw then leaves the panel out. The buttons are added by hand here so that the player
    // can still leave the popup.
    if (!item) {
        const VtRect standard = CardFrameBox(kStandardButton);
        AddButton(kConfirm, CardCentreX() + standard.x, CardBottom() - standard.height - 25, standard.width,
                  standard.height);
        AddCloseButton();
        return;
    }
    SetPreview(*item);
    SetItem(item->kind, item->itemIndex, item->databaseSequenceNumber, 0, 0);
    // Turns per mille into whole percent to match the percent flags in DrawPanel. Integer division
    // drops the remainder, so 57 becomes 5, while the totals in SetPreview are rounded.
    if (item->kind == kPerMilleKind) {
        m_lines[0].value /= 10;
        m_lines[1].value /= 10;
    }
}

// Works out the totals before and after the upgrade. With a first option of 30, an upgrade value
// of 20 and a next bonus of 35, the totals are 50 and 65; for kind 4 they become 5 and 7, since
// 6.5 rounds away from zero.
void PopupItemUpgrade::SetPreview(const ItemData& item)
{
    m_panelFrame = PanelFrame(item.kind);
    m_perMille = item.kind == kPerMilleKind;
    m_currentTotal = item.upgradeValue;
    m_nextTotal = 0;
    const int options = ItemPropertyManager::GetInstance()->GetOptionMask(&item);
    const ItemStatLayout* layout = ItemStatLayout::OfKind(item.kind);
    if (layout && (options & kPanelOptions) && (options & kFirstOption)) {
        // The option goes into both totals, so the difference between them comes from the upgrade
        // alone.
        const int option = item.statSlots[layout->option1];
        m_nextTotal += option;
        m_currentTotal = option + item.upgradeValue;
    }
    // The next bonus replaces the present upgrade value and is not added to it, which is why
    // m_nextTotal started from 0 and not from the item.
    m_nextTotal += m_info.nextBonus;
    // Rounding comes after the sum so that small parts are not lost: 4 and 4 make 8, which rounds
    // to 1, while each alone would round to 0.
    if (m_perMille) {
        m_currentTotal = static_cast<int>(std::lround(m_currentTotal / 10.0));
        m_nextTotal = static_cast<int>(std::lround(m_nextTotal / 10.0));
    }
}

void PopupItemUpgrade::OnDraw()
{
    DrawCardFrame();
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect title = CardFrameBox(kUpgradeTitleFrame);
    const VtRect plate = CardFrameBox(kDescriptionFrame);
    const VtRect card = CardFrameBox(kTitlePlate);
    if (m_sheet)
        m_sheet->DrawFrame(kUpgradeTitleFrame, 0.0, screen.width / 2, m_frameRect.y + title.height, 0.0, 0.0, 0.0,
                           SpriteDataManager::kFlipNone);
    // Frames are placed by their centre, so each step down adds half of the upper height and half
    // of the lower. With a title 40 high and a plate 100 high, the title sits at 40 and the plate
    // at 40 + 20 + 50 = 110 below the frame's top.
    const VtPoint p45 =
        VtPoint::Make(screen.width / 2, m_frameRect.y + title.height + title.height / 2 + plate.height / 2);
    if (m_sheet)
        m_sheet->DrawFrame(kDescriptionFrame, 0.0, p45.x, p45.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    if (m_description) {
        // The wrapped height depends on the text, so it is measured here to centre the block
        // vertically; plate.x and plate.y lead from the plate's centre to its corner.
        const VtPoint size = m_description->GetSize();
        StringManager::GetInstance()->DrawString(
            VtPoint::Make(p45.x + plate.x, p45.y + plate.y + (plate.height - size.y) / 2 - 2), m_description);
    }
    // Worked out even when there is no entry to draw, because the panel's position hangs from it.
    const VtPoint p1 = VtPoint::Make(p45.x, p45.y + plate.height / 2 + card.height / 2 - 5);
    if (!m_entries.empty())
        DrawCardText(*m_entries.front(), p1);
    if (m_panelFrame >= 0) {
        const VtRect panel = CardFrameBox(m_panelFrame);
        DrawPanel(VtPoint::Make(p1.x, p1.y + card.height / 2 + panel.height / 2 + 3));
    }
    // The price is drawn over the upgrade button, so it has to follow the buttons; the hint comes
    // last to lie on top of both.
    DrawButtons();
    DrawCost();
    DrawTutorialHint();
}

// Now above, after the upgrade below (or the maximum mark once the offer is past the last level).
void PopupItemUpgrade::DrawPanel(VtPoint point)
{
    if (!m_sheet)
        return;
    m_sheet->DrawFrame(m_panelFrame, 0.0, point.x, point.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    // Looked up again on each draw, since the item can leave the player's bag while the popup is
    // open; the panel then stays without numbers.
    if (!UserDataManager::GetInstance()->FindItemBySeq(GetItemSeq()))
        return;
    const int flags = m_perMille ? kPercentFlags : kPlusFlags;
    NumberFont* numbers = NumberFont::GetInstance();
    // Both halves of the panel print the same base value from m_lines[0]; what differs is the
    // total passed in.
    const auto drawLine = [&](VtPoint at, int total) {
        numbers->DrawNumber(kUpgradeValueFont, NumberFont::kAlignCentre, static_cast<float>(at.x),
                            static_cast<float>(at.y), m_lines[0].value, flags);
        numbers->DrawNumber(kUpgradeTotalFont, NumberFont::kAlignCentre, static_cast<float>(at.x + kTotalShift),
                            static_cast<float>(at.y - kTotalShift), total, flags);
    };
    const VtPoint now = LayerPosition(m_sheet, m_panelFrame, kValueLayer);
    drawLine(VtPoint::Make(point.x + now.x, point.y + now.y), m_currentTotal);
    const VtPoint next = LayerPosition(m_sheet, m_panelFrame, kNextValueLayer);
    const VtPoint at = VtPoint::Make(point.x + next.x, point.y + next.y);
    // The comparison includes equality: with a maximum of 10, a current level of 10 still shows
    // the next total and 11 shows the mark.
    if (m_info.currentLevel <= m_info.maximumLevel)
        drawLine(at, m_nextTotal);
    else
        m_sheet->DrawFrame(kMaximumMark, 0.0, at.x, at.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
}

// Leaf when the attempt costs leaf, else blue (0 with the blue icon when it is free).
void PopupItemUpgrade::DrawCost()
{
    const ButtonObject* button = GetButton(kUpgradeButton);
    if (!button)
        return;
    const bool leaf = m_info.leafPrice > 0;
    const int icon = leaf ? kLeafIcon : kBlueIcon;
    // A leaf price wins when both are set: leaf 5 with blue 100 shows 5 leaf. A negative blue
    // price is shown as 0.
    const int cost = leaf ? m_info.leafPrice : (m_info.bluePrice > 0 ? m_info.bluePrice : 0);
    const PriceFont font = PriceFontFor(icon, cost);
    NumberFont* numbers = NumberFont::GetInstance();
    const NumberFont::Size number = numbers->MeasureNumber(font.font, cost, kBottomLeft);
    SpriteDataManager* currency = SpriteDataManagerAtlas::GetInstance()->Get(kSheetBlueLeaf);
    const VtRect iconBox = currency ? currency->GetAnimationFrameRect(static_cast<uint8_t>(icon), 0, 0) : VtRect();
    const double width = number.width + iconBox.width;
    const VtRect rect = button->GetRect();
    const VtPoint anchor = VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height - 15);
    // Scaling is centred on the number's left end, so a smaller font keeps its starting point.
    // Push and Pop keep the scale away from whatever is drawn next.
    Vtgraphic_State_Push();
    Vtgraphic_ScaleCenter_Set(anchor.x - width / 2, anchor.y);
    Vtgraphic_Scale_Set(font.scale, font.scale);
    numbers->DrawNumber(font.font, NumberFont::kAlignLeft, static_cast<float>(anchor.x - width / 2),
                        static_cast<float>(anchor.y), cost, kBottomLeft);
    Vtgraphic_State_Pop();
    // The state has been popped by now, so the icon receives the scale as arguments. Subtracting
    // iconBox.x cancels the art's own offset and makes the icon begin where the number ends.
    if (currency)
        currency->DrawAnimation(icon, GameTime(), 0.0, anchor.x - width / 2 + number.width - iconBox.x * font.scale,
                                anchor.y + iconBox.y, 0.0, 0.0, 0.0, font.scale, font.scale, 1.0,
                                SpriteDataManager::kFlipNone);
}

// During a tutorial step the touch is reported as handled without reaching the base class, so the
// popup's buttons do not react to it.
bool PopupItemUpgrade::OnTouch()
{
    if (IsTutorialStep())
        return true;
    return PopupItemBase::OnTouch();
}

void PopupItemUpgrade::DrawTutorialHint()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial->GetCategory() == EquipmentTutorial::kEquipmentGuide &&
        EquipmentTutorial::IsCategoryStageCleared(EquipmentTutorial::kEquipmentGuide) &&
        (tutorial->IsStepActive(9) || tutorial->IsStepActive(14)))
        tutorial->DrawCurrentStep(VtPoint());
}

void PopupItemUpgrade::OnClose()
{
    PopupItemBase::OnClose();
    ReleaseDescription();
}

// Clearing the pointer makes repeated calls harmless, which matters because OnClose and the
// destructor both come through here.
void PopupItemUpgrade::ReleaseDescription()
{
    if (m_description)
        StringManager::GetInstance()->ReleaseString(m_description);
    m_description = nullptr;
}
