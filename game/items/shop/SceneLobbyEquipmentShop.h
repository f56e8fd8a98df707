#pragma once
// The lobby screen that hosts the item shop page on the hero's tab, with a back button in the
// top-left corner. The page fades in over 0.35 s when the screen opens and out when the back
// button is pressed; touches wait while either fade runs. The alive flag drops once the closing
// fade has ended, and the owning shop screen then removes this one. Frame thread only.

#include "game/foundation/ui/Tween.h"
#include "game/lobby/SceneLayer.h"

#include <memory>

class ButtonObject;
class EquipmentShop;

class SceneLobbyEquipmentShop : public SceneLayer {
  public:
    SceneLobbyEquipmentShop();
    ~SceneLobbyEquipmentShop() override;

    // Alive, the back button and the page on the hero's tab; the opening fade. True.
    bool Init() override;
    void Draw() override;
    void Update() override;
    void Release() override;
    void Touch() override;
    // The back button asks for the home screen and starts the closing fade.
    void ButtonActions() override;
    void Hook() override {}
    bool HasPendingNotice() override { return false; }

    EquipmentShop* GetPage() const { return m_page.get(); }
    ButtonObject* GetBackButton() const { return m_backButton.get(); }
    const Tween& GetFade() const { return m_fade; }

  private:
    std::unique_ptr<EquipmentShop> m_page;
    std::unique_ptr<ButtonObject> m_backButton;
    // x: the page's alpha; y reaches -1 only at the end of the closing fade.
    Tween m_fade;
};
