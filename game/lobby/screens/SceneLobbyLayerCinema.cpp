/*
 * Passes drawing, updates and touches on to a CinemaList that lives from Init until it stops being
 * alive; the null tests cover the time before and after.
 */
#include "game/lobby/screens/SceneLobbyLayerCinema.h"

#include "game/startup/CinemaList.h"

SceneLobbyLayerCinema::SceneLobbyLayerCinema(int layerId, ChangeSceneCallback callback) : SceneLayer(layerId, callback)
{
}

SceneLobbyLayerCinema::~SceneLobbyLayerCinema()
{
    Release();
    Close();
}

bool SceneLobbyLayerCinema::Init()
{
    m_list = std::make_unique<CinemaList>();
    return true;
}

void SceneLobbyLayerCinema::Draw()
{
    if (m_list)
        m_list->Draw();
}

void SceneLobbyLayerCinema::Update()
{
    if (!m_list)
        return;
    m_list->Update();
    if (m_list->IsAlive())
        return;
    // With the list gone, later updates return early, so the change of layer is requested once.
    m_list.reset();
    SetNextLayer(kOptionsLayer);
    SetAlive(false);
}

void SceneLobbyLayerCinema::Release()
{
    m_list.reset();
}

void SceneLobbyLayerCinema::Touch()
{
    if (m_list)
        m_list->Touch();
}
