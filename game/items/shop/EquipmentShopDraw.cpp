// The item shop page's drawing: the panel rising in, the knob, the grid clipped to its view
// and scrolled, the item shop guide and the wheel over everything.

#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/items/EquipmentTabButton.h"
#include "game/items/popups/PopupItemUpgradeRoulette.h"
#include "game/items/shop/EquipmentShop.h"

namespace {

// Draws the page from back to front: panel, scroll knob, clipped grid, then the page guide and the
// wheel. While the slide-in tween exists, panel, knob and grid share one pushed graphics state
// that moves and fades them together. The grid pushes a second state for scrolling, and its clip
// rectangle is saved and put back, so each push needs its pop and the old clip must return last.
constexpr int kThumbSymbol = 21;
constexpr double kThumbInset = 5.0;

} // namespace

void EquipmentShop::Draw()
{
    double slideY = 0.0;
    if (m_slideIn) {
        slideY = m_slideIn->GetY();
        Vtgraphic_State_Push();
        Vtgraphic_Translate_Set(0.0, slideY + m_verticalOffset);
        // The fade follows the distance left to rise: 200 away on a screen 800 high gives an alpha
        // of 0.75, and 0 away gives 1.
        Vtgraphic_Alpha_Set(1.0 - slideY / VtDevice_GetScreenRect().height);
    }
    DrawPanel();
    // Without a sheet or the symbol the knob is skipped, since its hot spot is needed to place it.
    if (const VtSpriteNSymbol* thumb = m_uiSheet ? m_uiSheet->GetSymbol(kThumbSymbol) : nullptr)
        m_uiSheet->DrawSymbol(kThumbSymbol, m_track.x + thumb->hotSpot.x + m_thumbOffset.x + kThumbInset,
                              m_track.y + thumb->hotSpot.y + m_thumbOffset.y + m_verticalOffset, 0.0, 0.0, 0.0, 1.0,
                              SpriteDataManager::kFlipNone);
    DrawGrid();
    // Popped before the guide and the wheel, so neither moves or fades with the panel. The
    // condition must match the one that pushed.
    if (m_slideIn)
        Vtgraphic_State_Pop();
    if (m_ready && IsPageGuideShown())
        TutorialManager::GetInstance()->DrawCurrentStep(VtPoint());
    if (m_roulette)
        m_roulette->Draw();
}

void EquipmentShop::DrawGrid()
{
    const VtRect oldClip = Vtgraphic_ClipRect_Get();
    double originX = 0.0;
    double originY = 0.0;
    // The clip rectangle is not moved by the translation, so the current origin is added by hand;
    // otherwise the clip would stay behind while the panel slides.
    VtGraphic2D::GetInstance()->StateStack().Translate_Get(&originX, &originY);
    Vtgraphic_ClipRect_Set(m_gridView.x + originX, m_gridView.y + originY + m_verticalOffset, m_gridView.width,
                           m_gridView.height);
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(m_gridView.x + m_scrollPosition.x + m_gridMargin,
                            m_gridView.y + m_scrollPosition.y + m_verticalOffset);
    // Buttons of all sub-tabs are drawn, but cards only for the selected one; an index out of
    // range draws no cards.
    for (int i = 0; i < GetSubTabCount(); ++i)
        GetSubTab(i)->DrawTab();
    if (m_selectedSubTab >= 0 && m_selectedSubTab < GetSubTabCount())
        GetSubTab(m_selectedSubTab)->DrawCards();
    // The guide sets its own translation, so the scrolled state ends first, while the grid's clip
    // still applies to it.
    Vtgraphic_State_Pop();
    if (m_ready)
        DrawGridGuide();
    Vtgraphic_ClipRect_Set(oldClip.x, oldClip.y, oldClip.width, oldClip.height);
}

// On the hero tab the guide points at the kind sub-tab it wants, then at the entry in it.
void EquipmentShop::DrawGridGuide()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    // Step 1 shows on whichever sub-tab is open; step 2 only while the wanted kind sub-tab is
    // selected.
    const bool shown = m_tab == kHeroTab && IsGuideArmed() &&
                       (tutorial->IsStepActive(1) || (tutorial->IsStepActive(2) && m_selectedSubTab == kGuideKindTab));
    if (!shown)
        return;
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(m_panelRect.x + m_panelRect.width / 2,
                            m_scrollPosition.y + m_panelRect.y + m_panelRect.height / 2);
    tutorial->DrawCurrentStep(VtPoint());
    Vtgraphic_State_Pop();
}
