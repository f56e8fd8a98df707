// The battle's drawing: the loading screen, and in play the world under the camera, the
// interface and the fade.

#include "game/battle/SceneGame.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "game/battle/GameCamera.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/battle/terrain/Terrain.h"
#include "game/units/UnitWaveEffect.h"

void SceneGame::DrawLoading()
{
    if (m_inPlay)
        Vtgraphic_Clear(0.0, 0.0, 0.0);
}

void SceneGame::DrawPlaying()
{
    if (!m_inPlay)
        return;
    DrawWorld();
    if (m_extraUnit)
        m_extraUnit->Draw();
    m_hud->Draw();
    m_hud->DrawPauseMenu();
    DrawFade();
}

void SceneGame::DrawWorld()
{
    const float zoom = GameCamera::GetInstance()->GetZoom();
    Vtgraphic_State_Push();
    Vtgraphic_ScaleCenter_Set(m_scaleCentreX, m_scaleCentreY);
    Vtgraphic_Scale_Set(zoom, zoom);
    Vtgraphic_Translate_Set(m_drawOffsetX, m_drawOffsetY);
    m_terrain->DrawBackground();
    m_terrain->DrawBasesBack();
    DrawGroundUnits();
    DrawLayer0();
    m_terrain->DrawBasesFront();
    DrawAirUnits();
    DrawLayer3();
    m_terrain->DrawWater();
    DrawParticles();
    Vtgraphic_State_Pop();
}

// Black at the fade's alpha: from black at the start, darkening at the end.
void SceneGame::DrawFade()
{
    const float alpha = m_fade.GetX();
    if (alpha <= 0.0f)
        return;
    const VtRect screen = VtDevice_GetScreenRect();
    Vtgraphic_State_Push();
    Vtgraphic_Color_Set(0.0, 0.0, 0.0);
    Vtgraphic_Alpha_Set(alpha);
    Vtgraphic_Rect_Fill(0, 0, screen.width, screen.height);
    Vtgraphic_State_Pop();
}
