/*
 * Runs the shop page as a lobby screen whose single tween carries both the page's alpha and the
 * signal that the screen is finished. Touches go to the page first and then to the back button.
 * ButtonActions turns a click on that button into the next layer and a closing fade, and Update
 * drops the alive flag when that fade is over.
 */
#include "game/items/shop/SceneLobbyEquipmentShop.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/Tween.h"
#include "game/items/EquimentInterface.h"
#include "game/items/shop/EquipmentShop.h"
#include "game/lobby/SceneLobby.h"

namespace {

constexpr float kShopFadeSeconds = 0.35f;
constexpr int kClosed = -1;

} // namespace

SceneLobbyEquipmentShop::SceneLobbyEquipmentShop() = default;

SceneLobbyEquipmentShop::~SceneLobbyEquipmentShop()
{
    Release();
}

bool SceneLobbyEquipmentShop::Init()
{
    SetAlive(true);
    m_backButton = std::make_unique<ButtonObject>();
    m_backButton->Create(0.0, 0.0, kBackButtonSize, kBackButtonSize, true);
    m_page = std::make_unique<EquipmentShop>();
    m_page->Init(EquimentInterface::kHeroTab, false);
    m_fade.Start(0.0f, 0.0f, 1.0f, 0.0f, kShopFadeSeconds, Tween::kLinear);
    return true;
}

void SceneLobbyEquipmentShop::Update()
{
    m_fade.Update();
    if (m_page)
        m_page->Update();
    // The opening fade keeps y at 0, so its end does not close the screen. The cast truncates
    // towards zero: -0.99 still gives 0, and only a full -1 matches.
    if (!m_fade.IsActive() && static_cast<int>(m_fade.GetY()) == kClosed)
        SetAlive(false);
}

void SceneLobbyEquipmentShop::Draw()
{
    if (m_backButton)
        m_backButton->Draw();
    const double alpha = m_fade.GetX();
    const bool faded = alpha < 1.0;
    if (faded) {
        // The pushed state keeps the alpha from reaching whatever is drawn after the page.
        Vtgraphic_State_Push();
        Vtgraphic_Alpha_Set(alpha);
    }
    if (m_page)
        m_page->Draw();
    if (faded)
        Vtgraphic_State_Pop();
}

void SceneLobbyEquipmentShop::Touch()
{
    if (m_fade.IsActive())
        return;
    if (m_page && m_page->Touch())
        return;
    if (m_backButton)
        m_backButton->Touch();
}

void SceneLobbyEquipmentShop::ButtonActions()
{
    if (!m_backButton || !m_backButton->IsClicked())
        return;
    SetNextLayer(SceneLobby::kHomeLayer);
    // Touches wait for the opening fade, so the page is at full alpha when this one starts from 1.
    m_fade.Start(1.0f, 1.0f, 0.0f, static_cast<float>(kClosed), kShopFadeSeconds, Tween::kLinear);
}

void SceneLobbyEquipmentShop::Release()
{
    if (m_page) {
        m_page->Release();
        m_page.reset();
    }
    if (m_backButton) {
        m_backButton->Release();
        m_backButton.reset();
    }
}
