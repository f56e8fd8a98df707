#include "game/coop/SNGMainPanel.h"

#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/ui/ButtonObject.h"

namespace {

constexpr double kBackSize = 70.0;

} // namespace

SNGMainPanel::SNGMainPanel() = default;

SNGMainPanel::~SNGMainPanel()
{
    ReleasePanels();
}

bool SNGMainPanel::Init(int world, int stage)
{
    m_world = world;
    m_stage = stage;
    m_closeButton = std::make_unique<ButtonObject>();
    m_closeButton->Create(0.0, 0.0, kBackSize, kBackSize, false);
    return true;
}

void SNGMainPanel::Draw()
{
    if (m_closeButton)
        m_closeButton->Draw();
}

bool SNGMainPanel::Touch()
{
    return m_closeButton && m_closeButton->Touch();
}

bool SNGMainPanel::IsCloseClicked()
{
    if (!m_closeButton || !m_closeButton->IsClicked())
        return false;
    SoundManager::GetInstance()->PlaySound(kBackSound);
    return true;
}

void SNGMainPanel::ReleasePanels()
{
    if (m_closeButton)
        m_closeButton->Release();
    m_closeButton.reset();
}
