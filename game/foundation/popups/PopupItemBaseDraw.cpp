// The item card's drawing: frame, title plate with icon, level and name, stat boxes, wearer
// marks, the buttons with their faces and the sale value, and the tutorial hint.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/sprite/VtSpriteNFrame.h"
#include "engine/sprite/VtSpriteNImage.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/managers/EquipmentTutorial.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupItemBase.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr int kCardFrame = 0;
constexpr int kLevelLabel = 2;
// Index of the layer in the title plate's frame whose bounds DrawIcon uses as the icon's slot.
constexpr int kIconSlotLayer = 2;
constexpr int kWearerLabel = 20;
// Unit marks are consecutive frames: class bit 0 is frame 27 and bit 11 is frame 38, right before
// the hero's marks.
constexpr int kFirstUnitMark = 27;
constexpr int kHeroMark = 39;
constexpr int kHeroMarkForType1 = 40;
constexpr int kAllArmiesMark = 41;
constexpr int kTierLabel = 167;
constexpr int kLastHeroKind = 4;
// Bits 12 and 13 are the values 0x1000 and 0x2000 that SetWearerMask stores; the two sides have to
// change together.
constexpr int kHeroItemBit = 12;
constexpr int kAllArmiesBit = 13;
constexpr int kMarkBits = 14;

constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kCentred = 2;
constexpr int kBottom = 0x300;
// Percent and plus are flag bits combined with NumberFont::kMiddle, so a per-mille bonus carries
// both.
constexpr int kPercent = 2;
constexpr int kPlus = 8;
constexpr int kValueFont = 0;
constexpr int kBonusFont = 4;
// The centre of a stat value lies this far left of the box's right edge, and the wearer marks
// start from the same x.
constexpr double kNumbersLeftOfRightEdge = 58.0;
constexpr double kIconShrink = 0.9;
constexpr int kQuadVertices = 6;
constexpr int kTriangleList = 2;

constexpr int kConfirm = 11;
constexpr int kUpgrade = 29;
constexpr int kLevelUp = 37;
constexpr int kCloseButton = PopupItemBase::kCloseButton;

constexpr int kTutorialStep = 8;

struct Face {
    int id;
    int normal;
    int pressed;
};
// Button faces; ids 11 and 29 have other faces in some types (FaceOf).
constexpr Face kFaces[] = {
    {11, 96, 97},  {13, 74, 75},  {19, 92, 93},    {21, 80, 81},    {23, 82, 83},    {25, 84, 85},    {27, 94, 95},
    {29, 78, 79},  {35, 72, 73},  {37, 98, 99},    {39, 102, 103},  {41, 161, 162},  {104, 1, 1},     {105, 86, 87},
    {106, 88, 89}, {107, 90, 91}, {108, 172, 173}, {109, 175, 176}, {110, 177, 178}, {117, 240, 241}, {118, 242, 243},
};

// The two special faces are tried before the table, because the table also has rows for ids 11 and
// 29 and would otherwise win. An unknown id gives null, and DrawButtons then draws no face.
const Face* FaceOf(int id, int type)
{
    static constexpr Face kCardConfirm = {kConfirm, 100, 101};
    static constexpr Face kCardUpgrade = {kUpgrade, 163, 164};
    if (id == kConfirm && (type == kPopupItemCard || type == kPopupItemOptionReload || type == kPopupItemUpgradeResult))
        return &kCardConfirm;
    if (id == kUpgrade && type == kPopupItemCard)
        return &kCardUpgrade;
    for (const Face& face : kFaces) {
        if (face.id == id)
            return &face;
    }
    return nullptr;
}

// How far a button's face sits from its rectangle's corner, beyond the face's own box.
double FaceShift(int id, int type)
{
    // At most one of the conditions holds for a given id and type, so the result is 0, 10 or 15.
    // The values offset the margins with which the type's buttons were laid out.
    double shift = 0.0;
    if (id == kCloseButton || type == kPopupItemOptionReload)
        shift += 10.0;
    if (type == kPopupLevelUp && (id == kLevelUp || id == kConfirm))
        shift += 10.0;
    if (type == kPopupAutoEquipResult && id == kConfirm)
        shift += 15.0;
    if (type == kPopupItemSellResult && id == kConfirm)
        shift += 10.0;
    return shift;
}

// Grades outside 1 to 3 come out black, the colour of the name's shadow.
VtGraphic_Color GradeColor(int grade)
{
    switch (grade) {
    case 3:
        return VtGraphic_Color::Make(1.0, 0.753, 0.0);
    case 2:
        return VtGraphic_Color::Make(0.0, 0.823, 1.0);
    case 1:
        return VtGraphic_Color::Make(1.0, 1.0, 1.0);
    default:
        return VtGraphic_Color::Make(0.0, 0.0, 0.0);
    }
}

// Bounds of a layer's placed symbol relative to the frame's drawing point.
VtRect LayerBounds(const VtSpriteNLayer& layer)
{
    // Starting from the first vertex instead of 0 keeps the bounds right when the layer lies
    // wholly on one side of the drawing point.
    double left = layer.vertices[0].x, right = left, top = layer.vertices[0].y, bottom = top;
    for (const VtPoint& vertex : layer.vertices) {
        left = std::min(left, vertex.x);
        right = std::max(right, vertex.x);
        top = std::min(top, vertex.y);
        bottom = std::max(bottom, vertex.y);
    }
    return VtRect::Make(left, top, right - left, bottom - top);
}

// Per-mille values are shown in whole percent, halves away from zero.
int Shown(int value, bool perMille)
{
    // Dividing by 10.0 keeps the fraction for the rounding: 125 becomes 12.5 and shows as 13,
    // where an integer division would give 12.
    return perMille ? static_cast<int>(std::lround(value / 10.0)) : value;
}

struct SaleFont {
    int font;
    double scale;
};

// The same limits and fonts as PriceFontFor has for the blue icon: 99999 is still full size,
// 100000 gets font 10, and 10000000 gets font 1.
SaleFont SaleFontFor(int value)
{
    if (value > 9999999)
        return {1, 0.7};
    if (value > 99999)
        return {10, 0.85};
    return {0, 1.0};
}

} // namespace

// A card without an item shows its background and its buttons only.
void PopupItemBase::OnDraw()
{
    DrawCardFrame();
    if (!m_entries.empty()) {
        const VtRect plate = CardFrameBox(kTitlePlate);
        const VtRect box = CardFrameBox(kStatBox);
        // The plate is drawn around this point. With a plate 60 high it lies 50 below the card's
        // top.
        const VtPoint title = VtPoint::Make(m_frameRect.x + m_frameRect.width / 2, m_frameRect.y + plate.height - 10);
        DrawCardText(*m_entries.front(), title);
        // Half the plate plus half a box plus 10 leaves a gap of 10 between them, provided both
        // frames are centred on their drawing points. With a plate of 60 and a box of 40 the step
        // is 60.
        const VtPoint stats = VtPoint::Make(title.x, title.y + plate.height / 2 + box.height / 2 + 10);
        DrawCardNumbers(stats);
        DrawCardIcons(stats);
    }
    // Drawn after the card's contents so that the buttons lie on top of them, with the tutorial
    // hint over everything else.
    DrawButtons();
    DrawTutorialHint();
}

void PopupItemBase::DrawCardFrame()
{
    if (!m_sheet)
        return;
    // Taking the box's own offset off makes its top left corner land on m_frameRect's: with a box
    // x of -200 and a frame x of 560 the drawing point is 760.
    const VtRect card = CardFrameBox(kCardFrame);
    m_sheet->DrawFrame(kCardFrame, 0.0, m_frameRect.x - card.x, m_frameRect.y - card.y, 0.0, 0.0, 0.0,
                       SpriteDataManager::kFlipNone);
}

// An icon or level of -1 means there is none and that part is skipped. Without a sheet nothing is
// drawn, not even the name, and DrawIcon relies on this check because it uses m_sheet directly.
void PopupItemBase::DrawCardText(PopupItemEntry& entry, VtPoint point)
{
    if (!m_sheet)
        return;
    m_sheet->DrawFrame(kTitlePlate, 0.0, point.x, point.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    if (entry.icon != -1)
        DrawIcon(entry, point);
    if (entry.level != -1) {
        const bool heroItem = entry.kind <= kLastHeroKind;
        // Items above the hero kinds show a tier of six levels each, rounded up: levels 1 to 6
        // give 1, level 7 gives 2. The division is done in float, since an integer one would
        // already have dropped the remainder.
        const int shown = heroItem ? entry.level : static_cast<int>(std::ceil(static_cast<float>(entry.level) / 6.0f));
        m_sheet->DrawFrame(heroItem ? kLevelLabel : kTierLabel, 0.0, point.x - (heroItem ? 120 : 125), point.y, 0.0,
                           0.0, 0.0, SpriteDataManager::kFlipNone);
        NumberFont::GetInstance()->DrawNumber(kValueFont, kLeft, static_cast<float>(point.x - 100),
                                              static_cast<float>(point.y), shown, NumberFont::kMiddle);
    }
    DrawName(entry, point);
}

// The icon fills the plate's icon slot at its own size, or at 90 % of the largest size that
// fits when it is larger than the slot, centred in it.
void PopupItemBase::DrawIcon(const PopupItemEntry& entry, VtPoint point)
{
    // The icon is left out, without touching the rest of the card, when the plate has fewer than
    // three layers or the symbol, its image or its texture is missing.
    const VtSpriteNFrame* plate = m_sheet->GetFrame(kTitlePlate);
    const VtSpriteNSymbol* symbol = m_iconSheet ? m_iconSheet->GetSymbol(entry.icon) : nullptr;
    if (!plate || plate->layers.size() <= kIconSlotLayer || !symbol || !symbol->image || !symbol->image->texture)
        return;
    VtRect slot = LayerBounds(plate->layers[kIconSlotLayer]);
    // The layer's bounds are relative to the plate's drawing point, so they are moved to where the
    // plate was just drawn.
    slot.Move(point.x, point.y);
    int w = static_cast<int>(symbol->sourceRect.width);
    int h = static_cast<int>(symbol->sourceRect.height);
    double scale = 1.0;
    // The longer side sets the scale, and only when it exceeds the slot, so icons are never
    // enlarged.
    if (w < h && h > slot.height)
        scale = slot.height / h;
    else if (w >= h && w > slot.width)
        scale = slot.width / w;
    // The scale is below 1 whenever a branch above has set it, so the exact comparison is
    // reliable. In a slot of 50 by 50 a symbol of 100 by 40 gets scale 0.5, becomes 45 by 18, and
    // sits 2.5 from the left and 16 from the top.
    if (scale != 1.0) {
        w = static_cast<int>(w * scale * kIconShrink);
        h = static_cast<int>(h * scale * kIconShrink);
    }
    const double x = slot.x + (slot.width - w) / 2;
    const double y = slot.y + (slot.height - h) / 2;
    // Two triangles that share the diagonal from bottom left to top right. The order of the
    // corners has to match the symbol's texturePoints, which are passed alongside, or the picture
    // would be distorted.
    const VtPoint vertices[kQuadVertices] = {VtPoint::Make(x, y),         VtPoint::Make(x, y + h),
                                             VtPoint::Make(x + w, y),     VtPoint::Make(x, y + h),
                                             VtPoint::Make(x + w, y + h), VtPoint::Make(x + w, y)};
    VtGraphic2D::GetInstance()->Drawer().Image_DrawVertices(symbol->image->texture, kQuadVertices, vertices,
                                                            symbol->texturePoints, kTriangleList);
}

// The name, centred in its box (or where its marquee is), in black one point lower as a
// shadow, then in its grade's colour; clipped to the box.
void PopupItemBase::DrawName(const PopupItemEntry& entry, VtPoint point)
{
    if (!entry.name)
        return;
    const VtPoint size = entry.name->GetSize();
    const double boxWidth = PopupItemEntry::kNameBoxWidth;
    const VtRect box = VtRect::Make(point.x - 30, point.y - size.y / 2, boxWidth, size.y + 10);
    // A scrolling name takes its offset from the marquee, counted from the box's left edge.
    // Otherwise a name 120 wide in a box of 200 starts 40 in.
    const double x = entry.scroll ? box.x + entry.scroll->GetX() : box.x + (boxWidth - size.x) / 2;
    // The former clip rectangle is kept and put back at the end; without that, whatever is drawn
    // next would be cut off at the name box.
    const VtRect clip = Vtgraphic_ClipRect_Get();
    Vtgraphic_ClipRect_Set(box.x, box.y, box.width, box.height);
    StringManager* strings = StringManager::GetInstance();
    // The black copy has to go first so that the coloured name covers it and only its edge shows.
    strings->DrawStringColor(VtPoint::Make(x + 1, box.y + 1), entry.name, VtGraphic_Color::Make(0.0, 0.0, 0.0));
    strings->DrawStringColor(VtPoint::Make(x, box.y + 3), entry.name, GradeColor(entry.grade));
    Vtgraphic_ClipRect_Set(clip.x, clip.y, clip.width, clip.height);
}

// One box for a lone line 0, else both lines under each other.
void PopupItemBase::DrawCardNumbers(VtPoint point)
{
    const VtRect box = CardFrameBox(kStatBox);
    // A line counts only with a value above 0, which is how an item without a second option ends
    // up with one box.
    const int shown = (m_lines[0].value > 0 ? 1 : 0) + (m_lines[1].value > 0 ? 1 : 0);
    if (shown == 1) {
        // Half a box lower than the first of two, so a lone box sits near the middle of the space
        // for both: with a height of 40 it is at 20, while a pair is at 0 and 45.
        DrawStatLine(m_lines[0], VtPoint::Make(point.x, point.y + box.height / 2));
        return;
    }
    for (int i = 0; i < 2; ++i)
        DrawStatLine(m_lines[i], VtPoint::Make(point.x, point.y + i * (box.height + 5)));
}

void PopupItemBase::DrawStatLine(const StatLine& line, VtPoint at)
{
    if (!m_sheet)
        return;
    const VtRect box = CardFrameBox(kStatBox);
    m_sheet->DrawFrame(kStatBox, 0.0, at.x, at.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    m_sheet->DrawFrame(line.iconFrame, 0.0, at.x, at.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    // Value and bonus share the percent flag, so both are shown in the same unit; the bonus gets
    // the plus sign in addition.
    const int flags = line.perMille ? NumberFont::kMiddle | kPercent : NumberFont::kMiddle;
    NumberFont* numbers = NumberFont::GetInstance();
    numbers->DrawNumber(kValueFont, kCentred, static_cast<float>(at.x + box.width / 2 - kNumbersLeftOfRightEdge),
                        static_cast<float>(at.y), Shown(line.value, line.perMille), flags);
    // The bonus is right-aligned to the box's top right corner. A bonus of 0 draws nothing instead
    // of a "+0".
    if (line.bonus > 0)
        numbers->DrawNumber(kBonusFont, kRight, static_cast<float>(at.x + box.width / 2),
                            static_cast<float>(at.y - box.height / 2), Shown(line.bonus, line.perMille), flags | kPlus);
}

void PopupItemBase::DrawCardIcons(VtPoint point)
{
    if (!m_sheet)
        return;
    const VtRect box = CardFrameBox(kStatBox);
    // The third place in the column of stat boxes, spaced like the first two: with a box height of
    // 40 they are at 0, 45 and 90. It stays there even when only one stat box is shown.
    const VtPoint at = VtPoint::Make(point.x, point.y + 2 * box.height + 10);
    m_sheet->DrawFrame(kStatBox, 0.0, at.x, at.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    m_sheet->DrawFrame(kWearerLabel, 0.0, at.x, at.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    // With no wearers the box and its label are still drawn, just without marks.
    if (m_wearerCount > 0)
        DrawWearerMarks(VtPoint::Make(at.x + box.width / 2 - kNumbersLeftOfRightEdge, at.y));
}

// One mark per set bit: the hero's or the all-armies mark when the mask has that bit, else
// the unit's. A single mark sits at the given point; several unit marks make a row from it.
void PopupItemBase::DrawWearerMarks(VtPoint first)
{
    const bool heroItem = (m_wearerMask >> kHeroItemBit) & 1;
    const bool allArmies = (m_wearerMask >> kAllArmiesBit) & 1;
    // The hero and all-armies masks have one bit and a count of 1, so only separate units form a
    // row.
    const bool row = m_wearerCount > 1 && !heroItem && !allArmies;
    const double markWidth = CardFrameBox(kFirstUnitMark).width;
    // Counts marks already drawn, not bits, so classes missing from the mask leave no holes in the
    // row.
    int unitMarks = 0;
    for (int bit = 0; bit < kMarkBits; ++bit) {
        if (!((m_wearerMask >> bit) & 1))
            continue;
        int frame = kFirstUnitMark + bit;
        if (heroItem)
            frame = UserDataManager::GetInstance()->GetPlayerValues()->heroSex == 1 ? kHeroMarkForType1 : kHeroMark;
        else if (allArmies)
            frame = kAllArmiesMark;
        // With marks 20 wide and a first x of 100 the row runs 88, 112, 136: the first two lie
        // evenly around the point and further ones continue to the right, 4 apart.
        const double x = row ? first.x - markWidth / 2 - 2 + unitMarks++ * (markWidth + 4) : first.x;
        m_sheet->DrawFrame(frame, 0.0, x, first.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
        if (m_wearerCount == 1)
            return;
    }
}

void PopupItemBase::DrawButtons()
{
    for (auto& entry : m_buttons) {
        ButtonObject* button = entry.second.get();
        // SetButtonId leaves old ids in the map with an empty pointer, which has to be skipped
        // here.
        if (!button)
            continue;
        // Without a sheet or a matching face only the picture is left out; the button's own Draw
        // still runs below.
        if (const Face* face = m_sheet ? FaceOf(entry.first, GetType()) : nullptr) {
            const int frame = button->IsDown() ? face->pressed : face->normal;
            const VtRect faceBox = CardFrameBox(frame);
            const VtRect rect = button->GetRect();
            const double shift = FaceShift(entry.first, GetType());
            // Subtracting the face's offset brings its corner onto the rectangle's corner. The
            // cast drops fractions so that the face lands on whole coordinates before the shift is
            // added.
            const double x = static_cast<int>(rect.x - faceBox.x) + shift;
            const double y = static_cast<int>(rect.y - faceBox.y) + shift;
            m_sheet->DrawFrame(frame, 0.0, x, y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
        }
        button->Draw();
    }
    // Done after the loop so that no later button's face can cover the value. The lookup goes by
    // the current id, so a sale button that was given another id shows no value.
    if (const ButtonObject* sale = GetButton(kSaleButton))
        DrawSaleValue(*sale);
}

// The sale value with the blue currency icon after it, centred near the button's bottom.
void PopupItemBase::DrawSaleValue(const ButtonObject& button)
{
    const SaleFont sale = SaleFontFor(m_saleValue);
    NumberFont* numbers = NumberFont::GetInstance();
    const NumberFont::Size number = numbers->MeasureNumber(sale.font, m_saleValue, 0);
    SpriteDataManager* currency = SpriteDataManagerAtlas::GetInstance()->Get(kSheetBlueLeaf);
    const VtRect icon = currency ? currency->GetAnimationFrameRect(0, 0, 0) : VtRect();
    // Number and icon are centred together. With widths of 60 and 20 around an anchor x of 100 the
    // number starts at 57, 3 further left than the pair's edge, and the icon's place begins at
    // 120.
    const double width = number.width + icon.width;
    const VtRect rect = button.GetRect();
    const VtPoint anchor = VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height - 10);
    const double numberX = anchor.x - width / 2 - 3;
    // The push and pop confine the scale to the number. Its centre is the number's own anchor, so
    // shrinking does not move the text away from there.
    Vtgraphic_State_Push();
    Vtgraphic_ScaleCenter_Set(numberX, anchor.y);
    Vtgraphic_Scale_Set(sale.scale, sale.scale);
    numbers->DrawNumber(sale.font, kLeft, static_cast<float>(numberX), static_cast<float>(anchor.y), m_saleValue,
                        kBottom);
    Vtgraphic_State_Pop();
    // The scale was popped, so the icon gets it as an argument. Subtracting its scaled x offset
    // lines its left edge up with its place, and without the currency sheet the number stands
    // alone.
    if (currency)
        currency->DrawAnimation(0, GameTime(), 0.0, anchor.x - width / 2 + number.width - icon.x * sale.scale,
                                anchor.y + icon.y, 0.0, 0.0, 0.0, sale.scale, sale.scale, 1.0,
                                SpriteDataManager::kFlipNone);
}

void PopupItemBase::DrawTutorialHint()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    // Three conditions must hold together: the current category is the equipment guide, that
    // category's stage is cleared, and step 8 is active. Otherwise the card draws no hint.
    if (tutorial->GetCategory() == EquipmentTutorial::kEquipmentGuide &&
        EquipmentTutorial::IsCategoryStageCleared(EquipmentTutorial::kEquipmentGuide) &&
        tutorial->IsStepActive(kTutorialStep))
        tutorial->DrawCurrentStep(VtPoint());
}
