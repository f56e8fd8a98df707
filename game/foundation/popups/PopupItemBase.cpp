/*
 * Fills the item card and manages its buttons. Init places the card frame, SetItem or SetOwnedItem
 * then turns an item into an entry, stat lines, a wearer mask and a sale value, and
 * CreateTypeButtons picks the buttons by popup type. Button rectangles are computed once from
 * m_frameRect, so the frame has to be in its final place before an item is set. The drawing code
 * reads the same fields, and callers poll the buttons by id through IsButtonClicked. OnClose drops
 * entries and buttons but leaves stat lines, mask and item number as they are.
 */
#include "game/foundation/popups/PopupItemBase.h"

#include "engine/platform/device/VtDevice.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/ItemStatLayout.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/ui/ButtonObject.h"

#include <cstring>
#include <string>

namespace {

// Same value as the initial m_itemSeq, so a card filled from the table keeps reporting -1 as its
// item number.
constexpr int kTableItem = -1;
constexpr int kLastHeroKind = 4;
// IsArmyKind compares with these two values by equality, so a third army kind needs that test
// changed as well.
constexpr int kFirstArmyKind = 5;
constexpr int kLastArmyKind = 6;
// Twelve class bits, 0 to 11. The two marks below use bits 12 and 13, so they cannot collide with
// a class; the drawing code tests the same two bit numbers.
constexpr int kArmyClassBits = 0xfff;
constexpr int kHeroItemMark = 0x1000;
constexpr int kAllArmiesMark = 0x2000;

// Frames of the card sheet.
constexpr int kCardFrame = 0;
constexpr int kCloseFace = 1;
// This frame and the next three are the normal faces of ids 29, 11, 37 and 117 in the drawing
// code's kFaces. Here they only give the size and offset of button rectangles.
constexpr int kStandardButton = 78;
constexpr int kWideButton = 96;
constexpr int kLevelUpButton = 98;
constexpr int kPurchaseButton = 240;
constexpr int kAttackIcon = 7;
constexpr int kCriticalIcon = 8;
constexpr int kDefenceIcon = 12;

// Button ids.
constexpr int kConfirm = 11;
// The ids are the keys of m_buttons, and FaceOf looks faces up by the same numbers: an id without
// a row there gets a button with no face.
constexpr int kBuyArmyItem = 19;
constexpr int kEquip = 23;
constexpr int kUnequip = 25;
constexpr int kUpgrade = 29;
constexpr int kLevelUp = 37;
constexpr int kReroll = 41;
constexpr int kBuyWithBlue = 117;
constexpr int kBuyWithLeaf = 118;

bool IsHeroKind(int kind)
{
    return kind >= 0 && kind <= kLastHeroKind;
}

bool IsArmyKind(int kind)
{
    return kind == kFirstArmyKind || kind == kLastArmyKind;
}

// Line 0's stat icon and per-mille flag by kind, before the stat block is read: for a table
// item, for a record the caller holds, and from an owned item's stat block.
struct LineStart {
    int iconFrame;
    bool perMille;
};
// Indexed by item kind, 0 to 6. A value is stored raw and only divided when drawn: a base stat of
// 120 reads 12 percent for kinds 4 and 5, and 120 for the others.
constexpr LineStart kTableLines[ItemStatLayout::kKinds] = {
    {kAttackIcon, false},  {kDefenceIcon, false}, {kDefenceIcon, false}, {kDefenceIcon, false},
    {kCriticalIcon, true}, {kAttackIcon, true},   {kDefenceIcon, false},
};
// Differs from kTableLines in kind 6 alone. SetOptionsFromItem may replace the icon later but
// never clears the flag, so a held record of kind 6 stays per-mille.
constexpr LineStart kHeldLines[ItemStatLayout::kKinds] = {
    {kAttackIcon, false},  {kDefenceIcon, false}, {kDefenceIcon, false}, {kDefenceIcon, false},
    {kCriticalIcon, true}, {kAttackIcon, true},   {kCriticalIcon, true},
};
// The same icon per kind as in kTableLines; a changed stat icon has to be changed in both.
constexpr int kStatBlockIcons[ItemStatLayout::kKinds] = {kAttackIcon,   kDefenceIcon, kDefenceIcon, kDefenceIcon,
                                                         kCriticalIcon, kAttackIcon,  kDefenceIcon};

// The bonus stays 0 here, and SetOptionsFromItem sets it afterwards for an item record.
PopupItemBase::StatLine StartLine(const LineStart& start, int value)
{
    PopupItemBase::StatLine line;
    line.iconFrame = start.iconFrame;
    line.perMille = start.perMille;
    line.value = value;
    return line;
}

// Bits of ItemPropertyManager::GetOptionMask.
constexpr int kFirstOption = 1;
// The mask combines options: 5 means a first option plus a second one of type 3.
constexpr int kSecondOptionType3 = 1 << 2;
constexpr int kSecondOptionType4 = 1 << 3;

// Line 1's stat icons for a second option of type 3 and of type 4, by hero kind.
struct SecondOptionIcons {
    int type3;
    int type4;
    bool type3PerMille;
};
constexpr SecondOptionIcons kSecondOptionIcons[kLastHeroKind + 1] = {
    {9, 10, true}, {13, 14, false}, {15, 16, true}, {17, 11, true}, {18, 19, true},
};

// A name field up to its end or its first NUL.
template <size_t N> std::string TextOf(const char (&field)[N])
{
    // The length is capped at N, so a field filled to its last byte without a NUL is not read past
    // its end.
    return std::string(field, strnlen(field, N));
}

int BitCount(int bits)
{
    int count = 0;
    // Each pass clears the lowest set bit, so the loop runs once per set bit: 0x005 becomes 0x004,
    // then 0, and the count is 2.
    for (; bits; bits &= bits - 1)
        ++count;
    return count;
}

} // namespace

PopupItemBase::PopupItemBase() = default;
PopupItemBase::~PopupItemBase() = default;

bool PopupItemBase::Init(int, const char*)
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_sheet = atlas->Get(kSheetItemPopup);
    m_iconSheet = atlas->Get(kSheetCostume);
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect card = CardFrameBox(kCardFrame);
    // The right edges of card and screen coincide: a card 400 wide on a screen 960 wide starts at
    // x 560.
    m_frameRect = VtRect::Make(screen.width - card.width, (screen.height - card.height) / 2, card.width, card.height);
    m_background = false;
    return true;
}

// Only the frame moves. Buttons that already exist keep their rectangles, so this belongs before
// the buttons are laid out.
void PopupItemBase::CentreFrameOnScreen()
{
    const VtRect screen = VtDevice_GetScreenRect();
    m_frameRect.x = (screen.width - m_frameRect.width) / 2;
    m_frameRect.y = (screen.height - m_frameRect.height) / 2;
}

// Each successful call appends an entry, while the base OnDraw shows the front one. A second item
// set before OnClose would therefore change the stat lines but keep the first item's title.
void PopupItemBase::SetItem(int kind, int index, int seq, int extra, int8_t mode)
{
    m_extra = extra;
    if (seq == kTableItem) {
        const ItemProperty* property = ItemPropertyManager::GetInstance()->FindItemProperty(kind, index);
        if (!property) {
            AddCloseButton();
            return;
        }
        FillFromTable(kind, *property);
        CreateTypeButtons(kind, false, mode);
        return;
    }
    const ItemData* item = FindOwnedItem(seq);
    if (!item) {
        AddCloseButton();
        return;
    }
    // The fill has to come before the buttons: it sets m_itemSeq, by which CreateTypeButtons looks
    // the item up again for the upgrade and option types.
    FillFromOwned(kind, *item);
    CreateTypeButtons(kind, item->equippedFlag != 0, mode);
}

void PopupItemBase::FillFromTable(int kind, const ItemProperty& property)
{
    m_saleValue = property.baseValue;
    m_lines[0] = StartLine(kTableLines[property.kind], property.baseStat);
    SetWearerMask(kind, property.groupMask);
    // A table item has no grade of its own and is entered with grade 1, which GradeColor paints
    // white.
    AddEntry(property.costumeSymbol, property.itemLevel, property.kind, 1, TextOf(property.name));
}

void PopupItemBase::FillFromOwned(int kind, const ItemData& item)
{
    m_itemSeq = item.databaseSequenceNumber;
    m_saleValue = item.baseValue;
    SetWearerMask(kind, item.groupMask);
    SetOptionsFromItem(item);
    AddItemEntry(item);
}

std::unique_ptr<PopupItemEntry> PopupItemBase::MakeItemEntry(const ItemData& item)
{
    std::string name = TextOf(item.name);
    // An upgrade count of 2 appends " +2"; a count of 0 leaves the plain name.
    if (item.upgradeCount > 0)
        name += " +" + std::to_string(item.upgradeCount);
    auto entry = std::make_unique<PopupItemEntry>();
    entry->icon = item.costumeSymbol;
    entry->level = item.itemLevel;
    entry->kind = item.kind;
    entry->grade = item.grade;
    entry->SetName(name.c_str());
    return entry;
}

void PopupItemBase::SetOwnedItem(const ItemData& item)
{
    const ItemProperty* property = ItemPropertyManager::GetInstance()->FindItemProperty(item.kind, item.itemIndex);
    if (!property) {
        AddCloseButton();
        return;
    }
    m_saleValue = item.baseValue;
    // The property's base stat is the fallback. SetOptionsFromItem overwrites icon and value from
    // the record's own slots when the kind has a layout, so it must run after this line.
    m_lines[0] = StartLine(kHeldLines[item.kind], property->baseStat);
    SetWearerMask(item.kind, property->groupMask);
    SetOptionsFromItem(item);
    // The name goes in without the upgrade suffix that MakeItemEntry would add.
    AddEntry(item.costumeSymbol, item.itemLevel, property->kind, item.grade, TextOf(item.name));
    // Unequipped and mode 1: on a popup of the card type this yields the confirm and close buttons
    // only.
    CreateTypeButtons(item.kind, false, 1);
}

// Line 0 from the stat block with the upgrade (and a first option) as its bonus; line 1 from
// a second option. Line 0 keeps a per-mille flag it already has.
void PopupItemBase::SetOptionsFromItem(const ItemData& item)
{
    const ItemStatLayout* layout = ItemStatLayout::OfKind(item.kind);
    if (!layout)
        return;
    StatLine& main = m_lines[0];
    main.iconFrame = kStatBlockIcons[item.kind];
    main.value = item.statSlots[layout->main];
    if (kTableLines[item.kind].perMille)
        main.perMille = true;
    // The upgrade alone is the bonus unless a first option is found below.
    main.bonus = item.upgradeValue;
    const int options = ItemPropertyManager::GetInstance()->GetOptionMask(&item);
    if ((options & (kFirstOption | kSecondOptionType3 | kSecondOptionType4)) == 0)
        return;
    StatLine& second = m_lines[1];
    second.perMille = true;
    if (!IsHeroKind(item.kind))
        return;
    // Option and upgrade share one corner number: an option of 15 and an upgrade of 30 give a
    // bonus of 45.
    if (options & kFirstOption)
        main.bonus = item.statSlots[layout->option1] + item.upgradeValue;
    const SecondOptionIcons& icons = kSecondOptionIcons[item.kind];
    // Type 3 wins if both type bits are set, since there is only one line left for a second
    // option.
    if (options & kSecondOptionType3) {
        second.iconFrame = icons.type3;
        second.value = item.statSlots[layout->option3];
        second.perMille = icons.type3PerMille;
    } else if (options & kSecondOptionType4) {
        second.iconFrame = icons.type4;
        second.value = item.statSlots[layout->option4];
    }
}

// Hero kinds ignore classBits and get one mark. Army kinds keep their class bits: 0x005 gives two
// marks, while a full 0xfff collapses into the single all-armies mark. Any other kind leaves mask
// and count unchanged.
void PopupItemBase::SetWearerMask(int kind, int classBits)
{
    if (IsHeroKind(kind)) {
        m_wearerMask = kHeroItemMark;
        m_wearerCount = 1;
    } else if (IsArmyKind(kind)) {
        m_wearerMask = classBits & kArmyClassBits;
        m_wearerCount = BitCount(m_wearerMask);
        if (m_wearerMask == kArmyClassBits) {
            m_wearerMask = kAllArmiesMark;
            m_wearerCount = 1;
        }
    }
}

void PopupItemBase::AddEntry(int icon, int level, int kind, int grade, const std::string& name)
{
    auto entry = std::make_unique<PopupItemEntry>();
    entry->icon = icon;
    entry->level = level;
    entry->kind = kind;
    entry->grade = grade;
    entry->SetName(name.c_str());
    m_entries.push_back(std::move(entry));
}

// The range is checked on the signed index, before the cast could turn a negative one into a huge
// position.
const PopupItemEntry* PopupItemBase::GetEntry(int index) const
{
    return index >= 0 && index < GetEntryCount() ? m_entries[static_cast<size_t>(index)].get() : nullptr;
}

// Owned items are searched first; an incoming item is found only when no owned one has the number.
const ItemData* PopupItemBase::FindOwnedItem(int seq)
{
    UserDataManager* player = UserDataManager::GetInstance();
    const ItemData* item = player->FindItemBySeq(seq);
    return item ? item : player->FindIncomingItemBySeq(seq);
}

VtRect PopupItemBase::CardFrameBox(int frame) const
{
    return FrameBounds(frame);
}

double PopupItemBase::CardCentreX() const
{
    return m_frameRect.x + m_frameRect.width / 2;
}

// A price of 50000 keeps font 0 at full size with the blue icon, but gets font 10 at 0.85 with any
// other icon, whose limits are a tenth as high.
PopupItemBase::PriceFont PopupItemBase::PriceFontFor(int icon, int price)
{
    const int smallest = icon == kBlueIcon ? 9999999 : 999999;
    const int smaller = icon == kBlueIcon ? 99999 : 9999;
    if (price > smallest)
        return {1, 0.7};
    if (price > smaller)
        return {10, 0.85};
    return {0, 1.0};
}

void PopupItemBase::DrawFrameAt(SpriteDataManager* sheet, int frame, double x, double y)
{
    if (sheet)
        sheet->DrawFrame(frame, 0.0, x, y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
}

// Reckoned from the screen's middle, not from m_frameRect.y, so buttons placed by it do not follow
// a frame that was moved vertically.
double PopupItemBase::CardBottom() const
{
    return VtDevice_GetScreenRect().height / 2 + m_frameRect.height / 2;
}

// An id already in the map has its button destroyed and replaced, so pointers from GetButton do
// not outlive a second call with the same id.
void PopupItemBase::AddButton(int id, double x, double y, double width, double height)
{
    auto button = std::make_unique<ButtonObject>();
    button->Create(x, y, width, height, true);
    m_buttons[id] = std::move(button);
}

// Adding a box's x to cx puts the face's drawing point on the card's centre line, as DrawButtons
// subtracts that x again. Plain offsets such as cx + 5 set the left edge instead.
void PopupItemBase::CreateTypeButtons(int kind, bool equipped, int mode)
{
    const double cx = CardCentreX();
    const double bottom = CardBottom();
    const VtRect standard = CardFrameBox(kStandardButton);
    const VtRect wide = CardFrameBox(kWideButton);
    const double y = bottom - standard.height - 25;
    // Only these two types depend on the item's current state; for the others the lookup is
    // skipped and item stays null.
    const ItemData* item =
        GetType() == kPopupItemUpgrade || GetType() == kPopupItemOptionReload ? FindOwnedItem(m_itemSeq) : nullptr;
    switch (GetType()) {
    case kPopupItemCard:
        CreateCardButtons(kind, equipped, mode);
        break;
    case kPopupItemUpgrade:
        if (item)
            AddButton(item->upgradeCount <= item->upgradeLimit ? kUpgrade : kConfirm, cx + standard.x, y,
                      standard.width, standard.height);
        break;
    case kPopupItemBuy:
        if (IsHeroKind(kind)) {
            const VtRect buy = CardFrameBox(kPurchaseButton);
            const double buyY = bottom - buy.height - 25;
            // The two buttons leave a gap of 20 around the centre line, and each rectangle is 10
            // taller than its face.
            AddButton(kBuyWithBlue, cx - buy.width - 10, buyY, buy.width, buy.height + 10);
            AddButton(kBuyWithLeaf, cx + 10, buyY, buy.width, buy.height + 10);
        } else if (IsArmyKind(kind)) {
            AddButton(kBuyArmyItem, cx + standard.x, y, standard.width, standard.height);
        }
        break;
    case kPopupItemOptionReload:
        // Grade 1 offers the confirm button alone; grades 2 and 3 also offer the reroll. The 10
        // taken off x here is what FaceShift adds back when the face is drawn.
        if (item && item->grade == 1) {
            AddButton(kConfirm, cx + standard.x - 10, bottom - standard.height - 15, standard.width, standard.height);
        } else if (item && (item->grade == 2 || item->grade == 3)) {
            AddButton(kReroll, cx - standard.width - 50, bottom - standard.height - 15, standard.width,
                      standard.height);
            AddButton(kConfirm, cx + 5, bottom - standard.height - 15, standard.width, standard.height);
        }
        break;
    case kPopupItemUpgradeResult:
        AddButton(kConfirm, cx + standard.x, y, standard.width, standard.height);
        break;
    case kPopupItemSellResult:
        // The offsets of 10 here and 15 in the next case match FaceShift for the same type, so the
        // faces end up horizontally where cx + wide.x would put them.
        AddButton(kConfirm, cx + wide.x - 10, bottom - wide.height - 15, wide.width, wide.height);
        break;
    case kPopupAutoEquipResult:
        AddButton(kConfirm, cx + wide.x - 15, bottom - wide.height, wide.width, wide.height);
        break;
    case kPopupLevelUp: {
        const VtRect levelUp = CardFrameBox(kLevelUpButton);
        AddButton(kLevelUp, cx + levelUp.x - 20, bottom - levelUp.height - 35, levelUp.width, levelUp.height);
        break;
    }
    default:
        break;
    }
    // These four types get no close button from here; a popup type not handled in the switch gets
    // nothing but that button.
    const int type = GetType();
    if (type != kPopupItemOptionReload && type != kPopupItemUpgradeResult && type != kPopupItemSellResult &&
        type != kPopupAutoEquipResult)
        AddCloseButton();
}

// The item card's own buttons: buy (mode 1), or the inventory's sell, upgrade and
// equip or unequip (modes 0 and -1).
void PopupItemBase::CreateCardButtons(int kind, bool equipped, int mode)
{
    const double cx = CardCentreX();
    const VtRect standard = CardFrameBox(kStandardButton);
    const double w = standard.width, h = standard.height;
    const double y = CardBottom() - h - 25;
    // One place serves both states: an equipped item gets the unequip id there, others the equip
    // id.
    const int wear = equipped ? kUnequip : kEquip;
    if (mode == 1) {
        AddButton(kConfirm, cx + standard.x, y, w, h);
    } else if (mode == 0 && IsHeroKind(kind)) {
        // Two buttons side by side, 5 on either side of the centre line, so 10 apart.
        AddButton(kUpgrade, cx - w - 5, y, w, h);
        AddButton(kSaleButton, cx + 5, y, w, h);
    } else if (mode == 0 && IsArmyKind(kind)) {
        AddButton(kSaleButton, cx + standard.x, y, w, h);
    } else if (mode == -1 && IsHeroKind(kind)) {
        // Three in a row with the sale button in the middle. Combinations of mode and kind that
        // match no branch add no button here.
        AddButton(kSaleButton, cx + standard.x + 2, y, w, h);
        AddButton(kUpgrade, cx + standard.x - w - 2, y, w, h);
        AddButton(wear, cx + standard.x + w + 2, y, w, h);
    } else if (mode == -1 && IsArmyKind(kind)) {
        AddButton(kSaleButton, cx - w - 5, y, w, h);
        AddButton(wear, cx + 5, y + 1, w, h);
    }
}

void PopupItemBase::AddCloseButton()
{
    const VtRect face = CardFrameBox(kCloseFace);
    // The rectangle is 30 larger than the face each way and reaches 18 past the card's right edge.
    // FaceShift draws the face 10 inside the corner, which leaves a margin of 10 left and above,
    // and 20 right and below.
    AddButton(kCloseButton, m_frameRect.x + m_frameRect.width - face.width - 12, m_frameRect.y - 10, face.width + 30,
              face.height + 30);
}

void PopupItemBase::CreateButtons()
{
    // Clearing destroys the type's buttons, so pointers obtained from GetButton before this call
    // are no longer valid.
    m_buttons.clear();
    const double cx = CardCentreX();
    const VtRect standard = CardFrameBox(kStandardButton);
    const VtRect face = CardFrameBox(kCloseFace);
    AddButton(kSaleButton, cx + standard.x, CardBottom() - standard.height - 25, standard.width, standard.height);
    AddButton(kCloseButton, m_frameRect.x + m_frameRect.width - face.width + 5, m_frameRect.y, face.width, face.height);
}

// "First" means the lowest id, since the map is ordered. The button keeps its rectangle and state;
// only the id under which it is drawn and polled changes.
void PopupItemBase::SetButtonId(int id)
{
    for (auto& entry : m_buttons) {
        if (!entry.second || entry.first == kCloseButton)
            continue;
        // Taken out before the map is written, so the button also survives when the new id equals
        // its old one. The return ends the loop right after the insertion.
        std::unique_ptr<ButtonObject> button = std::move(entry.second);
        m_buttons[id] = std::move(button);
        return;
    }
}

std::vector<int> PopupItemBase::GetButtonIds() const
{
    std::vector<int> ids;
    for (const auto& entry : m_buttons) {
        // Ids emptied by SetButtonId are still keys of the map and are left out here.
        if (entry.second)
            ids.push_back(entry.first);
    }
    return ids;
}

ButtonObject* PopupItemBase::GetButton(int id) const
{
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second.get();
}

// A missing button and one that was not clicked both give false without a sound.
bool PopupItemBase::IsButtonClicked(int id)
{
    ButtonObject* button = GetButton(id);
    if (!button || !button->IsClicked())
        return false;
    // The confirm button clicks plainly in the same three types in which FaceOf gives it its other
    // face; elsewhere, like the level-up button, it plays the select sound.
    const int type = GetType();
    int sound = kSoundClick;
    if (id == kLevelUp)
        sound = kSoundSelect;
    else if (id == kConfirm && type != kPopupItemCard && type != kPopupItemOptionReload &&
             type != kPopupItemUpgradeResult)
        sound = kSoundSelect;
    SoundManager::GetInstance()->PlaySound(sound);
    return true;
}

void PopupItemBase::OnUpdate()
{
    for (auto& entry : m_entries)
        entry->Update();
}

// Buttons are asked in ascending id order and the first that takes the touch ends the search, so
// of two overlapping buttons the lower id wins.
bool PopupItemBase::OnTouch()
{
    for (auto& entry : m_buttons) {
        if (entry.second && entry.second->Touch())
            return true;
    }
    return false;
}

// The buttons and entries are owned by these containers, so clearing them destroys the objects.
void PopupItemBase::OnClose()
{
    m_buttons.clear();
    m_entries.clear();
}
