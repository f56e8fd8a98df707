// The inventory page's drawing: the panel, the knob, the automatic buttons, the list clipped
// to its view and scrolled, the tutorial hints and the wheel over everything.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/managers/EquipmentTutorial.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/items/EquipmentItemPage.h"
#include "game/items/EquipmentTabButton.h"

namespace {

constexpr int kThumbSymbol = 21;
constexpr double kThumbInset = 5.0;
constexpr int kAutoIconAnimation = 65;
constexpr int kSlotHintStep = 7;

} // namespace

// Paints from back to front: whatever is drawn later covers what came before, so the hints lie
// over the list and the wheel over both.
void EquipmentItemPage::Draw()
{
    DrawPanel();
    DrawThumb();
    DrawAutoButtons();
    DrawList();
    DrawTutorialHints();
    m_upgrade.DrawRoulette();
}

void EquipmentItemPage::DrawThumb()
{
    // The symbol is fetched first for its height, which the position below needs. Without a sheet
    // or the symbol the knob is left out.
    const VtSpriteNSymbol* thumb = m_uiSheet ? m_uiSheet->GetSymbol(kThumbSymbol) : nullptr;
    if (!thumb)
        return;
    // The height of the sprite itself enters the position: with m_thumbOffset at 0 and a sprite 40
    // high, the knob is drawn 20 below the top of the bar.
    m_uiSheet->DrawSymbol(kThumbSymbol, m_scrollBar.x + kThumbInset,
                          m_scrollBar.y + m_thumbOffset + thumb->sourceRect.height / 2, 0.0, 0.0, 0.0, 1.0,
                          SpriteDataManager::kFlipNone);
}

void EquipmentItemPage::DrawAutoButtons()
{
    if (m_tab != kInventoryTab)
        return;
    if (m_autoEquipButton)
        DrawAutoButton(*m_autoEquipButton, m_autoEquipLabel, kAutoEquipAnimation);
    if (m_autoSellButton)
        DrawAutoButton(*m_autoSellButton, m_autoSellLabel, kAutoSellAnimation);
}

// The background (its held face while pressed), the button, then the icon and the label
// centred on the button.
void EquipmentItemPage::DrawAutoButton(ButtonObject& button, StringUnit* label, int animation)
{
    if (!m_uiSheet)
        return;
    // The held face is the animation numbered right after the normal one, so the two must stay
    // neighbours in the sheet.
    const int face = button.IsDown() ? animation + 1 : animation;
    m_uiSheet->DrawAnimation(face, TimeManager::Now(), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                             SpriteDataManager::kFlipNone);
    button.Draw();
    const VtRect rect = button.GetRect();
    const double centreX = rect.x + rect.width / 2;
    const double centreY = rect.y + rect.height / 2;
    const VtRect icon = Box(kAutoIconAnimation);
    // The icon's box may not start at 0, so its own x and y are taken off as well as half its
    // size. With the centre at 200 and a box of x 10 and width 40, the icon is drawn at 170 and
    // covers 180 to 220.
    m_uiSheet->DrawAnimation(kAutoIconAnimation, TimeManager::Now(), 0.0, centreX - icon.width / 2 - icon.x,
                             centreY - icon.height / 2 - icon.y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                             SpriteDataManager::kFlipNone);
    if (label) {
        const VtPoint size = label->GetSize();
        StringManager::GetInstance()->DrawString(VtPoint::Make(centreX - size.x / 2, centreY - size.y / 2), label);
    }
}

void EquipmentItemPage::DrawList()
{
    // The clip is shared drawing state and is put back by hand at the end, apart from the push and
    // pop; without that, what is drawn next would be cut to the list.
    const VtRect oldClip = Vtgraphic_ClipRect_Get();
    Vtgraphic_ClipRect_Set(m_listView.x, m_listView.y, m_listView.width, m_listView.height);
    Vtgraphic_State_Push();
    // The clip is set before this shift, so the view stays in place while the content moves under
    // it. A vertical scroll offset of -30 moves the rows up by 30.
    Vtgraphic_Translate_Set(m_listView.x + m_scrollOffset.x + m_listMargin, m_listView.y + m_scrollOffset.y);
    // The selected tab is skipped here and drawn after the others, so it comes out on top where
    // they overlap.
    for (int i = 0; i < GetSubTabCount(); ++i) {
        if (i != m_selectedSubTab)
            GetSubTab(i)->DrawTab();
    }
    // A selection outside the existing tabs draws no cards, only the tabs.
    if (m_selectedSubTab >= 0 && m_selectedSubTab < GetSubTabCount()) {
        GetSubTab(m_selectedSubTab)->DrawTab();
        GetSubTab(m_selectedSubTab)->DrawCards();
    }
    // This hint is drawn before the pop, under the list's clip and shift, while the hints of
    // DrawTutorialHints are drawn outside them.
    if (IsTutorialArmed() && TutorialManager::GetInstance()->GetCategory() == EquipmentTutorial::kEquipmentGuide &&
        TutorialManager::GetInstance()->IsStepActive(kSlotHintStep))
        TutorialManager::GetInstance()->DrawCurrentStep(
            VtPoint::Make(m_panelRect.x + m_panelRect.width / 2 + m_scrollOffset.x,
                          m_panelRect.y + m_panelRect.height / 2 + m_scrollOffset.y));
    Vtgraphic_State_Pop();
    Vtgraphic_ClipRect_Set(oldClip.x, oldClip.y, oldClip.width, oldClip.height);
}

// Some steps mark the whole screen (the guide drawn at the origin); the first automatic-equip
// steps point at the panel's centre on the inventory tab.
void EquipmentItemPage::DrawTutorialHints()
{
    if (!IsTutorialArmed())
        return;
    TutorialManager* tutorial = TutorialManager::GetInstance();
    const int category = tutorial->GetCategory();
    bool marked = false;
    // -1 stands for no panel step, so a category other than the two guides draws nothing.
    int panelStep = -1;
    if (category == EquipmentTutorial::kTopGradeGuide) {
        marked = tutorial->IsStepActive(2) || tutorial->IsStepActive(3) || tutorial->IsStepActive(4);
        panelStep = 0;
    } else if (category == EquipmentTutorial::kEquipmentGuide) {
        for (int step : {0, 1, 4, 5, 6})
            marked = marked || tutorial->IsStepActive(step);
        panelStep = 2;
    }
    if (panelStep >= 0 && m_tab == kInventoryTab && tutorial->IsStepActive(panelStep))
        tutorial->DrawCurrentStep(
            VtPoint::Make(m_panelRect.x + m_panelRect.width / 2, m_panelRect.y + m_panelRect.height / 2));
    if (marked)
        tutorial->DrawCurrentStep(VtPoint());
}
