#pragma once
// The equipment screen of the lobby (layer 3): the inventory page, a back button in the
// top-left corner that asks for the home screen, and the first hints of the equipment
// tutorial. Screens that embed it build it with the default constructor, drive it
// themselves and close it once IsBackButtonClicked reports the back button. While the
// page's wheel turns the back button does nothing. Frame thread only.

#include "game/lobby/SceneLayer.h"

#include <memory>

class ButtonObject;
class EquipmentItemPage;

class SceneLobbyEquipment : public SceneLayer {
  public:
    SceneLobbyEquipment();
    SceneLobbyEquipment(int layerId, ChangeSceneCallback callback);
    ~SceneLobbyEquipment() override;

    // The page on the inventory tab and the back button; true.
    bool Init() override;
    void Draw() override;
    void Update() override;
    void Release() override;
    void Touch() override;
    void ButtonActions() override;
    void Hook() override {}
    bool HasPendingNotice() override { return false; }

    // For embedding screens: the back button was clicked while the page's wheel was not
    // turning (sound 87 then). Consumes the click.
    bool IsBackButtonClicked();

    EquipmentItemPage* GetPage() const { return m_page.get(); }
    ButtonObject* GetBackButton() const { return m_backButton.get(); }

  private:
    void DrawTutorialHint();
    void ReleaseBackButton();

    std::unique_ptr<EquipmentItemPage> m_page;
    std::unique_ptr<ButtonObject> m_backButton;
};
