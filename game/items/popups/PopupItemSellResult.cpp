/*
 * Draws a scrolled list of sold items by way of an off-screen texture and prints the sum below it.
 * SetSoldItems creates the texture and the rows, OnUpdate moves the panel and redraws the rows at
 * the new offset, and OnDraw copies the texture into a clip window on the card. RowPoint is
 * relative to the list's corner, so DrawRows can serve both the texture, starting at 0, 0, and the
 * screen, starting at the corner. A handle of -1 means that there is no texture.
 */
#include "game/items/popups/PopupItemSellResult.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/sprite/VtSpriteNFrame.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/NumberFont.h"

namespace {

constexpr int kSoldTitleFrame = 53;
constexpr int kSoldRowFrame = 5;
constexpr int kSoldTotalFrame = 45;
constexpr int kSoldTotalLabel = 54;
constexpr int kSoldTotalValueLayer = 1;
constexpr int kSoldVisibleRows = 3;
constexpr double kSoldRowOverlap = 10.0;
constexpr int kSoldValueFont = 0;

VtGraphicFrameBuffer2D& FrameBuffer()
{
    return VtGraphic2D::GetInstance()->FrameBuffer();
}

} // namespace

PopupItemSellResult::PopupItemSellResult() = default;

PopupItemSellResult::~PopupItemSellResult()
{
    DeleteListTexture();
}

bool PopupItemSellResult::Init(int param, const char* text)
{
    PopupItemBase::Init(param, text);
    CentreFrameOnScreen();
    ItemListPanel::Placement placement =
        ItemListPanel::PlaceOnCard(VtDevice_GetScreenRect().width, m_frameRect.y, kSoldVisibleRows,
                                   [this](int frame) { return CardFrameBox(frame); });
    placement.window.height -= 20;
    placement.track.y -= 15;
    m_panel.Init(placement.window, placement.track);
    return true;
}

void PopupItemSellResult::SetSoldItems(const int32_t* seqs, int count, int total)
{
    // A negative count is taken as 0, since an end before the start would not be a valid range.
    m_soldItems.assign(seqs, seqs + (count > 0 ? count : 0));
    m_total = total;
    // The texture is made at screen size and reused by later calls until OnClose deletes it.
    if (m_listTexture == -1) {
        const VtRect screen = VtDevice_GetScreenRect();
        m_listTexture =
            FrameBuffer().FrameBufferList_Create(static_cast<int>(screen.width), static_cast<int>(screen.height));
    }
    for (int32_t seq : m_soldItems) {
        if (const ItemData* item = UserDataManager::GetInstance()->FindItemBySeq(seq))
            AddSoldItem(*item);
    }
    m_panel.SetContentHeight((CardFrameBox(kSoldRowFrame).height - kSoldRowOverlap) *
                             static_cast<double>(m_soldItems.size()));
    CreateTypeButtons(0, false, 0);
}

void PopupItemSellResult::AddSoldItem(const ItemData& item)
{
    AddItemEntry(item);
}

VtPoint PopupItemSellResult::RowPoint(int k) const
{
    const VtRect row = CardFrameBox(kSoldRowFrame);
    const VtPoint offset = m_panel.GetScrollOffset();
    // With rows 100 high and a vertical scroll of 90, row 0 is centred at -40 and row 1 at 50, the
    // place row 0 has unscrolled.
    return VtPoint::Make(row.width / 2 - offset.x, row.height / 2 - offset.y + k * (row.height - kSoldRowOverlap));
}

void PopupItemSellResult::OnUpdate()
{
    PopupItemBase::OnUpdate();
    m_panel.Update();
    // Comes after the panel update so that the texture shows the new scroll position.
    DrawRowsToTexture();
}

void PopupItemSellResult::DrawRowsToTexture()
{
    // Leaving here on a failed Set keeps Unset paired with a Set that worked.
    if (m_listTexture == -1 || FrameBuffer().FrameBufferList_Set(m_listTexture) == -1)
        return;
    // Alpha 0 lets the card show around the rows, and without clearing, rows from earlier scroll
    // positions would remain.
    VtGraphic2D::GetInstance()->Drawer().ClearAlpha(1.0, 1.0, 1.0, 0.0);
    DrawRows(0.0, 0.0);
    FrameBuffer().FrameBufferList_Unset();
}

void PopupItemSellResult::DrawRows(double left, double top)
{
    for (size_t k = 0; k < m_entries.size(); ++k) {
        const VtPoint at = RowPoint(static_cast<int>(k));
        DrawCardText(*m_entries[k], VtPoint::Make(left + at.x, top + at.y));
    }
}

void PopupItemSellResult::OnDraw()
{
    DrawCardFrame();
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect title = CardFrameBox(kSoldTitleFrame);
    const VtRect row = CardFrameBox(kSoldRowFrame);
    const VtRect total = CardFrameBox(kSoldTotalFrame);
    const VtPoint t = VtPoint::Make(screen.width / 2, m_frameRect.y + title.height - 10);
    const VtPoint r = VtPoint::Make(t.x, t.y + title.height / 2 + row.height / 2);
    if (m_sheet)
        m_sheet->DrawFrame(kSoldTitleFrame, 0.0, t.x, t.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    const VtRect clip = Vtgraphic_ClipRect_Get();
    const double left = r.x + row.x;
    const double top = r.y + row.y;
    // Three rows overlap twice by 10, hence the 20: with rows 100 high they span 0 to 100, 90 to
    // 190 and 180 to 280, so the window is 280 high.
    Vtgraphic_ClipRect_Set(left, top, row.width + 2, kSoldVisibleRows * row.height - 20);
    VtGraphicTexture2D* texture =
        m_listTexture != -1 ? FrameBuffer().FrameBufferList_GetTexture(m_listTexture) : nullptr;
    if (texture)
        texture->Draw(left, top);
    else
        DrawRows(left, top);
    Vtgraphic_ClipRect_Set(clip.x, clip.y, clip.width, clip.height);

    // Puts the upper edge of the total's plate 10 below the list window.
    const VtPoint s = VtPoint::Make(t.x, top + total.height / 2 + 10 + kSoldVisibleRows * row.height - 20);
    if (m_sheet) {
        m_sheet->DrawFrame(kSoldTotalFrame, 0.0, s.x, s.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
        m_sheet->DrawFrame(kSoldTotalLabel, 0.0, s.x, s.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    }
    VtPoint value = s;
    const VtSpriteNFrame* label = m_sheet ? m_sheet->GetFrame(kSoldTotalLabel) : nullptr;
    // The label's second layer gives the place for the number. The size check guards the index;
    // without that layer the number goes to the plate's own position.
    if (label && static_cast<int>(label->layers.size()) > kSoldTotalValueLayer)
        value = VtPoint::Make(s.x + label->layers[kSoldTotalValueLayer].position.x,
                              s.y + label->layers[kSoldTotalValueLayer].position.y);
    NumberFont::GetInstance()->DrawNumber(kSoldValueFont, NumberFont::kAlignCentre, static_cast<float>(value.x),
                                          static_cast<float>(value.y), m_total, NumberFont::kMiddle);
    m_panel.DrawScrollBar(m_sheet);
    DrawButtons();
}

bool PopupItemSellResult::OnTouch()
{
    // The panel is asked first, so a touch it takes does not reach the OK button.
    if (m_panel.Touch())
        return true;
    return PopupItemBase::OnTouch();
}

void PopupItemSellResult::OnClose()
{
    m_soldItems.clear();
    DeleteListTexture();
    m_panel.Release();
    PopupItemBase::OnClose();
}

void PopupItemSellResult::DeleteListTexture()
{
    if (m_listTexture != -1)
        FrameBuffer().FrameBufferList_Delete(m_listTexture);
    // The reset lets OnClose and the destructor both call this without a double delete, and lets
    // SetSoldItems make a new texture later.
    m_listTexture = -1;
}
