#pragma once
// The defence deck screen (layer 21): the deck panel of stage selection for the stored
// defence stage, whose start button starts the defence battle and whose menu bar opens the
// equipment or the shop screen embedded over it (fading in and out over 0.5 s). Without a
// valid defence stage it shows one frame, then goes home with a "serv_msg_000" banner.
// Frame thread only.

#include "game/foundation/ui/Tween.h"
#include "game/lobby/SceneLayer.h"

#include <memory>

class ButtonObject;
class DeckPanel;
class SceneLobbyEquipment;
class SceneLobbyLayerShop;

class SceneLobbyLayerManagement : public SceneLayer {
  public:
    static constexpr int kBattleScene = 3;
    static constexpr double kFadeSeconds = 0.5;

    SceneLobbyLayerManagement(int layerId, ChangeSceneCallback callback);
    ~SceneLobbyLayerManagement() override;

    bool Init() override;
    void Draw() override;
    void Update() override;
    void Release() override;
    void Touch() override;
    void ButtonActions() override {}
    void Hook() override {}
    bool HasPendingNotice() override { return false; }

    DeckPanel* GetDeckPanel() const { return m_deckPanel.get(); }
    ButtonObject* GetBackButton() const { return m_back.get(); }
    SceneLobbyEquipment* GetEquipment() const { return m_equipment.get(); }
    SceneLobbyLayerShop* GetShop() const { return m_shop.get(); }
    const Tween* GetTransition() const { return m_transition.get(); }
    const Tween* GetHeader() const { return m_header.get(); }

  private:
    void UpdateTransition();
    void UpdateEmbedded();
    void UpdateDeck();
    void StartBattle();
    void OpenEmbedded(int menuButton);
    void StartFade(float from, float to);
    void CloseEmbedded();
    void LeaveWithBanner();
    void DrawHeader();

    std::unique_ptr<DeckPanel> m_deckPanel;
    std::unique_ptr<ButtonObject> m_back;
    std::unique_ptr<Tween> m_header;
    // x is the embedded screen's alpha.
    std::unique_ptr<Tween> m_transition;
    std::unique_ptr<SceneLobbyEquipment> m_equipment;
    std::unique_ptr<SceneLobbyLayerShop> m_shop;
    bool m_closing = false;
    bool m_transitioning = false;
    bool m_leaveAtOnce = false;
};
