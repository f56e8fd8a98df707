// Drawing of the stage-map panel: the visible views, the world dots, the arrows, the
// over-drag hint at either end, the mode tab and the back button.
#include "engine/platform/system/VtMath.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/managers/StoryManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/tables/StageTable.h"
#include "game/stageselect/StageMapPanel.h"
#include "game/stageselect/WorldMapView.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr int kOtherDot = 16;
constexpr int kCurrentDot = 17;
constexpr int kArrowSymbol = 31;
constexpr int kEdgeSymbol = 164;
constexpr int kEdgeFrame = 0;
constexpr int kBackAnimation = 7;
constexpr double kEdgeFadeDistance = 200.0;

// A null set or an unknown symbol gives width 0, so DrawWorldDots can measure its dot before it
// checks m_icons.
double SymbolWidth(const SpriteDataManager* set, int symbol)
{
    const VtSpriteNSymbol* record = set ? set->GetSymbol(symbol) : nullptr;
    return record ? record->sourceRect.width : 0.0;
}

// Draws an animation so that the box of its first frame starts at (x, y).
void DrawBoxAt(SpriteDataManager* set, int animation, double x, double y)
{
    // The set draws relative to an origin that need not be the corner of the picture, so the first
    // frame's box offset is taken off. The set is used unchecked here; callers test it first.
    const VtRect box = set->GetAnimationFrameRect(static_cast<uint8_t>(animation), 0, 0);
    set->DrawAnimation(animation, 0, 0, x - box.x, y - box.y, 0, 0, 0, 1, 1, 1, SpriteDataManager::kFlipNone);
}

} // namespace

void StageMapPanel::Draw()
{
    DrawViews();
    DrawWorldDots();
    if (!IsUnlockPlaying())
        StoryManager::GetInstance()->Draw();
    DrawArrows();
    DrawEdgeHint();
    DrawModeTab();
}

// A negative offset means the row has moved left and uncovers the next world, a positive one
// uncovers the previous world. At 0 the current view is drawn alone.
void StageMapPanel::DrawViews()
{
    const double offset = m_slide.GetX();
    WorldMapView* views[] = {offset < 0 ? m_next.get() : nullptr, m_current.get(),
                             offset > 0 ? m_previous.get() : nullptr};
    for (WorldMapView* view : views) {
        if (view)
            view->DrawMap();
    }
    // Overlays wait until the visible maps are drawn; in a single pass a neighbour's map could
    // cover the overlay of a view drawn before it.
    for (WorldMapView* view : views) {
        if (view)
            view->DrawOverlay();
    }
}

void StageMapPanel::DrawWorldDots()
{
    const int count = WorldCount();
    const double d = SymbolWidth(m_icons, kOtherDot);
    if (!m_icons || count < 1)
        return;
    // Dots are d wide with gaps of d / 2, hence the step of 1.5 d, and first is the centre of the
    // leftmost one. Three dots of 20 on a 640 wide screen take 80, so first is 320 - 40 + 10 = 290
    // and the others stand at 320 and 350.
    const double first = m_screen.width / 2 - (count * d + (count - 1) * d / 2) / 2 + d / 2;
    for (int world = 0; world < count; ++world)
        m_icons->DrawSymbol(world == m_world ? kCurrentDot : kOtherDot, first + world * 1.5 * d,
                            m_screen.height - 2 * d, 0, 0, 0, 1.0, SpriteDataManager::kFlipNone);
}

void StageMapPanel::DrawArrows()
{
    if (!m_icons || !m_current || m_slide.GetX() != 0.0)
        return;
    // One sine moves both arrows and is also passed as their last drawing factor, which keeps them
    // in step. At 0 they stand 60 in from the edges, at 1 they stand 30 in.
    const double s = VtMath::GetInstance()->Sin(m_loop.GetX());
    const double y = m_screen.height / 2;
    if (m_world > 0)
        m_icons->DrawSymbol(kArrowSymbol, 60 - 30 * s, y, 0, 0, 0, s, SpriteDataManager::kFlipNone);
    if (m_world < WorldCount() - 1)
        m_icons->DrawSymbol(kArrowSymbol, m_screen.width - 60 + 30 * s, y, 0, 0, 0, s,
                            SpriteDataManager::kFlipLeftRight);
}

// Pulled past the first world a strip fades in at the left edge; past the last a frame
// comes in from the right edge.
void StageMapPanel::DrawEdgeHint()
{
    const double e = m_edge.GetX();
    const double y = m_screen.height / 2;
    if (e > 0 && m_interface) {
        m_interface->DrawSymbolScaled(kEdgeSymbol, 0, y, 0, 0, 0, 1, 10, std::min(1.0, e / kEdgeFadeDistance),
                                      SpriteDataManager::kFlipNone);
    } else if (e < 0 && m_edgeSet) {
        const double f = m_edgeSet->GetFrameRect(kEdgeFrame).width;
        const double pulled = std::fabs(e);
        // x is the centre of the frame: it starts half a frame outside the right edge, follows the
        // pull and stops once wholly on screen. With a frame 100 wide on a 640 screen, a pull of
        // 40 gives 650, and 100 or more holds 590.
        const double x = pulled <= f ? m_screen.width + f / 2 - pulled : m_screen.width - f / 2;
        m_edgeSet->DrawFrame(kEdgeFrame, 0, x, y, 0, 0, 0, SpriteDataManager::kFlipNone);
    }
}

void StageMapPanel::DrawModeTab()
{
    UserDataManager* data = UserDataManager::GetInstance();
    if (!m_tabs || WorldCount() < 1 || m_world > data->GetHardModeMaxWorld())
        return;
    const int mode = ModeOf(m_world);
    // Three looks serve worlds that have a chaos mode (16 normal, 17 hard, 15 chaos) and two serve
    // worlds without one (13 normal, 12 otherwise).
    int animation = 16;
    if (m_world > data->GetChaosModeMaxWorld())
        animation = mode != 0 ? 12 : 13;
    else if (mode == 2)
        animation = 15;
    else if (mode == 1)
        animation = 17;
    // Adding the back button's x makes the tab slide in and out with it; the value is the one
    // DrawBackButton last stored.
    DrawBoxAt(m_tabs, animation, m_tabRect.x + m_backRect.x, m_tabRect.y);
}

void StageMapPanel::DrawBackButton()
{
    // m_show runs from 0 (hidden) to 1 (in place): a button 80 wide at 0.25 stands at -60. The
    // result is stored in the rectangle TouchBegan tests, so the answering area moves with the
    // picture.
    m_backRect.x = -m_backRect.width * (1.0 - m_show.GetX());
    if (m_interface)
        DrawBoxAt(m_interface, kBackAnimation, m_backRect.x, m_backRect.y);
}
