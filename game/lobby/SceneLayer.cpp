/*
 * Manages the life of a lobby screen and the buttons it owns, kept in a map ordered by id. Open
 * runs the derived Init, while Close runs the derived Release, frees the buttons and cuts the link
 * to the host. Drawing and touch go through the same map.
 */
#include "game/lobby/SceneLayer.h"

#include "engine/platform/system/VtRect.h"
#include "game/foundation/ui/ButtonObject.h"

SceneLayer::SceneLayer(int layerId, ChangeSceneCallback callback) : m_changeScene(callback), m_layerId(layerId) {}

SceneLayer::SceneLayer(ChangeSceneCallback callback) : m_changeScene(callback) {}

// The derived Release is out of reach here: only the buttons of a screen left open are freed.
SceneLayer::~SceneLayer()
{
    ReleaseButtons();
}

bool SceneLayer::Open()
{
    // Lets Close do its work again after a reopening.
    m_closed = false;
    return Init();
}

void SceneLayer::DeleteButton(ButtonObject* button)
{
    if (!button)
        return;
    button->Release();
    delete button;
}

void SceneLayer::ReleaseButtons()
{
    for (auto& entry : m_buttons) {
        DeleteButton(entry.second);
        entry.second = nullptr;
    }
    m_buttons.clear();
}

void SceneLayer::Close()
{
    if (m_closed)
        return;
    // The derived Release runs while the map's buttons still exist.
    Release();
    ReleaseButtons();
    m_closed = true;
    // From here on ChangeScene does nothing.
    m_changeScene = nullptr;
    m_nextLayer = 0;
}

void SceneLayer::DrawLayer()
{
    Draw();
    if (m_drawButtons)
        DrawButtons();
}

void SceneLayer::DrawButtons()
{
    for (const auto& entry : m_buttons) {
        if (entry.second)
            entry.second->Draw();
    }
}

void SceneLayer::TouchLayer()
{
    for (const auto& entry : m_buttons) {
        if (entry.second && entry.second->Touch())
            return;
    }
    Touch();
}

bool SceneLayer::IsButtonClicked(int id)
{
    // Asking for an unknown id leaves a null entry in the map, which is why the loops above test
    // each pointer.
    ButtonObject*& button = m_buttons[id];
    return button && button->IsClicked();
}

ButtonObject* SceneLayer::CreateButton(int id, const VtRect& rect, bool clickSoundOn)
{
    ButtonObject*& slot = m_buttons[id];
    // Pointers handed out earlier for this id become invalid here.
    DeleteButton(slot);
    slot = new ButtonObject();
    slot->Create(rect.x, rect.y, rect.width, rect.height, clickSoundOn);
    return slot;
}

ButtonObject* SceneLayer::GetButton(int id) const
{
    auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

void SceneLayer::ChangeScene(int sceneIndex)
{
    if (m_changeScene)
        m_changeScene(sceneIndex, nullptr);
}
