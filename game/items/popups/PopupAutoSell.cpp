/*
 * Keeps a scrolling list of tickable rows and adds up the prices of the ticked ones. Init places
 * the list panel and the buttons, and SetList fills m_rows, which the other methods share. OnTouch
 * feeds the tick buttons, OnUpdate turns their clicks into ticked flags and a new m_total, and
 * OnDraw and GetSelection read the flags. Scrolling enters twice, as a translation for the tick
 * buttons and inside RowPoint for the plates; the two must agree for a tick to answer where its
 * row is seen.
 */
#include "game/items/popups/PopupAutoSell.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"

#include <cmath>

namespace {

constexpr int kCloseFace = 1;
constexpr int kLevelLabel = 2;
constexpr int kRowFrame = 5;
constexpr int kSaleListTitle = 53;
constexpr int kWideButton = 96;
constexpr int kWidePressed = 97;
constexpr int kTierLabel = 167;
constexpr int kTitleFrame = 182;
constexpr int kTotalLabel = 183;
constexpr int kTickBox = 184;
constexpr int kTick = 185;
constexpr int kListBackground = 187;
constexpr int kSellButton = 11;
constexpr int kVisibleRows = 3;
constexpr double kRowOverlap = 10.0;
constexpr double kNameStripWidth = 243.0;
constexpr double kNameStripFromRight = 247.0;
constexpr int kLevelFont = 10;
constexpr int kTotalFont = 0;

} // namespace

PopupAutoSell::PopupAutoSell() = default;
PopupAutoSell::~PopupAutoSell() = default;

bool PopupAutoSell::Init(int param, const char* text)
{
    PopupItemBase::Init(param, text);
    CentreFrameOnScreen();
    const VtRect screen = VtDevice_GetScreenRect();
    ItemListPanel::Placement placement = ItemListPanel::PlaceOnCard(screen.width, m_frameRect.y, kVisibleRows,
                                                                    [this](int frame) { return CardFrameBox(frame); });
    placement.window.x -= 20;
    placement.window.width += 40;
    placement.window.height += 10;
    m_panel.Init(placement.window, placement.track);
    const VtRect wide = CardFrameBox(kWideButton);
    // The touch area is the button frame grown by 10 on every side, with its lower edge 15 above
    // the bottom of the centred card.
    AddButton(kSellButton, m_frameRect.x + m_frameRect.width / 2 + wide.x - 10,
              screen.height / 2 + m_frameRect.height / 2 - (wide.height + 20) - 15, wide.width + 20, wide.height + 20);
    AddCloseButton();
    return true;
}

// Appends to the rows already there. A number without an item is skipped and leaves no gap,
// because a row takes its slot from m_rows.size() and not from i.
void PopupAutoSell::SetList(const int32_t* seqs, int count)
{
    const VtRect row = CardFrameBox(kRowFrame);
    const double rowHeight = row.height - kRowOverlap;
    for (int i = 0; i < count; ++i) {
        const ItemData* item = UserDataManager::GetInstance()->FindItemBySeq(seqs[i]);
        if (!item)
            continue;
        m_rows.push_back(MakeRowEntry(*item, row.width, rowHeight));
    }
    m_panel.SetContentHeight(static_cast<double>(m_rows.size()) * rowHeight);
}

PopupAutoSell::AutoSellRow PopupAutoSell::MakeRowEntry(const ItemData& item, double frameWidth, double rowHeight) const
{
    AutoSellRow added;
    added.seq = item.databaseSequenceNumber;
    added.price = item.baseValue;
    added.entry = MakeItemEntry(item);
    added.tick = std::make_unique<ButtonObject>();
    // In list coordinates; DrawList adds window position and scrolling. With a rowHeight of 90 the
    // first tick starts at y 5, the second at 95, so the row must be built before it is pushed.
    added.tick->Create(0.0, static_cast<double>(m_rows.size()) * rowHeight + 5, frameWidth + 235, rowHeight);
    return added;
}

ItemSellList PopupAutoSell::GetSelection() const
{
    ItemSellList selection;
    for (const AutoSellRow& row : m_rows) {
        if (row.ticked)
            selection.seqs.push_back(row.seq);
    }
    return selection;
}

void PopupAutoSell::OnUpdate()
{
    PopupItemBase::OnUpdate();
    m_panel.Update();
    // Summed from zero on each update, after the row's click is handled, so a toggle counts at
    // once. Rows from SetList enter the total at the next update.
    m_total = 0;
    for (AutoSellRow& row : m_rows) {
        row.entry->Update();
        if (row.tick->IsClicked())
            row.ticked = !row.ticked;
        if (row.ticked)
            m_total += row.price;
    }
}

// Gives the plate's centre on the screen. With plates 100 high, rows are 90 apart, so at a
// vertical scroll of 90 row 1 stands where row 0 stood unscrolled.
VtPoint PopupAutoSell::RowPoint(int k) const
{
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect title = CardFrameBox(kSaleListTitle);
    const VtRect row = CardFrameBox(kRowFrame);
    const VtPoint offset = m_panel.GetScrollOffset();
    const double top = m_frameRect.y + title.height - 10 + title.height / 2 + row.height / 2;
    return VtPoint::Make(screen.width / 2 - offset.x, top - offset.y + k * (row.height - kRowOverlap));
}

void PopupAutoSell::OnDraw()
{
    DrawCardFrame();
    const VtRect screen = VtDevice_GetScreenRect();
    const double titleY = m_frameRect.y + CardFrameBox(kTitleFrame).height;
    DrawFrameAt(m_sheet, kTitleFrame, screen.width / 2, titleY);
    const VtRect window = m_panel.GetWindow();
    DrawFrameAt(m_sheet, kListBackground, window.x + window.width / 2 + 13, window.y + window.height / 2 + 30);
    // Saved because DrawList narrows the clip a second time and leaves it so; the total, the
    // scroll bar and the buttons need the old one back.
    const VtRect clip = Vtgraphic_ClipRect_Get();
    Vtgraphic_ClipRect_Set(window.x, window.y, window.width, window.height);
    DrawList();
    Vtgraphic_ClipRect_Set(clip.x, clip.y, clip.width, clip.height);
    DrawTotal(titleY);
    m_panel.DrawScrollBar(m_sheet);
    DrawButton(kSellButton, kWideButton, kWidePressed);
    DrawButton(kCloseButton, kCloseFace, kCloseFace);
}

// The tick buttons are drawn under the list's translation, so their touches are tested where
// their rows show; then the rows, then the names in their strip.
void PopupAutoSell::DrawList()
{
    const VtRect window = m_panel.GetWindow();
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(window.x, window.y - m_panel.GetScrollOffset().y);
    for (AutoSellRow& row : m_rows)
        row.tick->Draw();
    // RowPoint already gives scrolled screen positions, so with the translation still set the
    // plates would be shifted twice.
    Vtgraphic_State_Pop();
    for (size_t k = 0; k < m_rows.size(); ++k) {
        const VtPoint at = RowPoint(static_cast<int>(k));
        DrawRow(*m_rows[k].entry, at.x, at.y, m_rows[k].ticked);
    }
    // The strip begins 247 from the window's right edge and is 243 wide, so names are cut off 4
    // short of that edge.
    Vtgraphic_ClipRect_Set(window.x + window.width - kNameStripFromRight, window.y, kNameStripWidth, window.height);
    for (size_t k = 0; k < m_rows.size(); ++k)
        DrawName(*m_rows[k].entry, RowPoint(static_cast<int>(k)));
}

void PopupAutoSell::DrawRow(PopupItemEntry& entry, double x, double y, bool ticked)
{
    const VtRect row = CardFrameBox(kRowFrame);
    DrawFrameAt(m_sheet, kRowFrame, x, y);
    if (entry.icon != -1)
        DrawIcon(entry, VtPoint::Make(x, y));
    if (entry.level != -1) {
        const bool heroItem = entry.kind <= ItemData::kLastHeroKind;
        // Above the hero kinds the level is shown in steps of six, rounded up: 6 gives 1, 7 gives
        // 2, 12 gives 2. Integer division would drop the fraction before ceil sees it.
        const int shown = heroItem ? entry.level : static_cast<int>(std::ceil(entry.level / 6.0));
        DrawFrameAt(m_sheet, heroItem ? kLevelLabel : kTierLabel, x - (heroItem ? 102 : 107), y);
        NumberFont::GetInstance()->DrawNumber(kLevelFont, NumberFont::kAlignLeft, static_cast<float>(x - 80),
                                              static_cast<float>(y), shown, NumberFont::kMiddle);
    }
    // Taking off the tick box's own x offset puts its left edge 60 to the right of the plate's
    // left edge.
    const double tickX = x + row.x - CardFrameBox(kTickBox).x + 60;
    DrawFrameAt(m_sheet, kTickBox, tickX, y);
    if (ticked)
        DrawFrameAt(m_sheet, kTick, tickX, y);
}

void PopupAutoSell::DrawTotal(double titleY)
{
    const VtRect screen = VtDevice_GetScreenRect();
    const double y = titleY + m_panel.GetWindow().height + CardFrameBox(kTotalLabel).height + 10;
    DrawFrameAt(m_sheet, kTotalLabel, screen.width / 2, y);
    NumberFont::GetInstance()->DrawString(kTotalFont, NumberFont::kAlignCentre,
                                          static_cast<float>(screen.width / 2 + 85), static_cast<float>(y),
                                          NumberFont::FormatWithCommas(m_total), NumberFont::kMiddle);
}

void PopupAutoSell::DrawButton(int id, int face, int pressedFace)
{
    ButtonObject* button = GetButton(id);
    if (!button)
        return;
    const VtRect rect = button->GetRect();
    DrawFrameAt(m_sheet, button->IsDown() ? pressedFace : face, rect.x + rect.width / 2, rect.y + rect.height / 2);
    button->Draw();
}

bool PopupAutoSell::OnTouch()
{
    // The panel is asked first, so a touch it takes does not reach a tick or a button.
    if (m_panel.Touch())
        return true;
    const VtPoint at = VtTouch_GetPosition(VtTouch_FindFirst(VtTouch_GetLastState()));
    if (VtRect::IsPointInside(m_panel.GetWindow(), at)) {
        for (AutoSellRow& row : m_rows) {
            if (row.tick->Touch())
                return true;
        }
    } else {
        // Rows scrolled out of view still have rectangles outside the window; not testing them
        // keeps a touch on the title or a button from ticking a hidden row.
        for (AutoSellRow& row : m_rows)
            row.tick->ClearState();
    }
    return PopupItemBase::OnTouch();
}

void PopupAutoSell::OnClose()
{
    PopupItemBase::OnClose();
    // Release has to come before clear, which destroys the tick buttons.
    for (AutoSellRow& row : m_rows)
        row.tick->Release();
    m_rows.clear();
    m_panel.Release();
}
