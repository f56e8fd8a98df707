#include "game/lobby/SceneLobbyLayerPlaceholder.h"

#include "engine/platform/system/VtRect.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/lobby/SceneLobby.h"

namespace {

constexpr int kInterfaceSheet = 160;
constexpr int kBackAnimation = 7;
constexpr int kBackSound = 87;

} // namespace

bool SceneLobbyLayerPlaceholder::Init()
{
    m_sheet = SpriteDataManagerAtlas::GetInstance()->Get(kInterfaceSheet);
    CreateButton(kBackButton, VtRect::Make(0.0, 0.0, kBackButtonSize, kBackButtonSize), false);
    return true;
}

void SceneLobbyLayerPlaceholder::Draw()
{
    if (!m_sheet)
        return;
    // Placed by the bounding box of the animation's first frame.
    const VtRect box = m_sheet->GetAnimationFrameRect(kBackAnimation, 0, 0);
    m_sheet->DrawAnimation(kBackAnimation, 0.0, 0.0, -box.x, -box.y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0);
}

void SceneLobbyLayerPlaceholder::ButtonActions()
{
    if (!IsButtonClicked(kBackButton))
        return;
    SoundManager::GetInstance()->PlaySound(kBackSound);
    SetNextLayer(SceneLobby::kHomeLayer);
    // A host that stacks screens (the title) lets the screen go by this flag.
    SetAlive(false);
}
