/*
 * Stands in for a game scene and passes each update, draw and touch on to the hosted screen, then
 * to the hosted page, skipping whichever is null. Install routes the host's scene building here.
 */
#include "tests/support/app/ScreenHostScene.h"

#include "engine/scene/RXProjectSceneMain.h"
#include "game/items/EquimentInterface.h"
#include "game/lobby/SceneLayer.h"
#include "tests/support/app/SceneIndex.h"

namespace testsupport {

namespace {

} // namespace

ScreenHostScene* ScreenHostScene::Install()
{
    RXProjectSceneMain* host = RXProjectSceneMain::GetInstance();
    host->SetSceneBuilder(&ScreenHostScene::Build);
    // The builder has to be set before the switch: it makes the new scene a ScreenHostScene
    // whatever the index, which the unchecked cast below relies on.
    RXProjectSceneMain::ChangeScene(kLobbyScene);
    host->SwitchScene();
    return static_cast<ScreenHostScene*>(host->GetGameScene());
}

void ScreenHostScene::Uninstall()
{
    RXProjectSceneMain::GetInstance()->SetSceneBuilder(nullptr);
}

Scene* ScreenHostScene::Build(int /*index*/)
{
    return new ScreenHostScene();
}

void ScreenHostScene::Update()
{
    if (m_screen) {
        m_screen->ButtonActions();
        m_screen->UpdateLayer();
    }
    if (m_page)
        m_page->Update();
}

void ScreenHostScene::Draw(int /*flag*/)
{
    if (m_screen)
        m_screen->DrawLayer();
    if (m_page)
        m_page->Draw();
}

void ScreenHostScene::Touch(int /*flag*/)
{
    if (m_screen)
        m_screen->TouchLayer();
    if (m_page)
        m_page->Touch();
}

} // namespace testsupport
