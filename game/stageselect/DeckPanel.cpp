#include "game/stageselect/DeckPanel.h"

#include "engine/platform/device/VtDevice.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/lobby/menu/MainMenu.h"

namespace {

// The menu bar's centre sits this far below the panel's centre; the panel fills the screen.
constexpr double kMenuBelowCentre = 75.0;

} // namespace

DeckPanel::DeckPanel() = default;

DeckPanel::~DeckPanel()
{
    Release();
}

void DeckPanel::Init(bool /*unused*/)
{
    const VtRect screen = VtDevice_GetScreenRect();
    m_menu = std::make_unique<MainMenu>();
    m_menu->Init(static_cast<float>(screen.y + screen.height * 0.5 + kMenuBelowCentre), MainMenu::kStartButton,
                 false);
}

void DeckPanel::Release()
{
    m_menu.reset();
}

void DeckPanel::Update(bool /*unused*/) {}

void DeckPanel::Draw()
{
    if (m_menu)
        m_menu->Draw();
}

void DeckPanel::Touch()
{
    if (m_menu)
        m_menu->Touch();
}

void DeckPanel::SetStage(int world, int stage, int /*cost*/)
{
    if (m_menu)
        m_menu->SetStage(world, stage);
}

bool DeckPanel::IsMenuButtonClicked(int id)
{
    return m_menu && m_menu->IsButtonClicked(id);
}

bool DeckPanel::TryStart()
{
    return IsMenuButtonClicked(MainMenu::kStartButton);
}

void DeckPanel::PlayStartEffects()
{
    SoundManager::GetInstance()->PlaySound(kSoundBattleStart);
    if (m_menu)
        m_menu->StartCostAnimation();
}
