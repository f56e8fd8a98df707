#pragma once
// The stage selection scene (game scene 5), between the lobby and a battle. It owns the
// stage map for its whole life and shows one panel at a time over it, cross-fading in
// 0.25 s: the stage information, the co-op attack view of a co-op stage, or the deck
// screen. The equipment and shop layers of the lobby fade in over everything on request
// and hold every panel still while they are open. A passed start test loads the chosen
// stage's battle map and asks for the battle scene; a co-op stage first joins its attack
// on the game server. The scene also takes the touches of six tutorial categories' guide
// steps. Frame thread, touches under the frame mutex.

#include "game/battle/Scene.h"
#include "game/coop/SNGAttackData.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/ui/Tween.h"

#include <memory>
#include <optional>

class DeckPanel;
class SNGMainPanel;
class SceneLobbyEquipment;
class SceneLobbyLayerShop;
class StageInformation;
class StageMapPanel;
class StageRecord;
class TiXmlElement;

class SceneStageSelect : public Scene {
  public:
    enum StageSelectMode { WorldMap = 0, StageInfo = 1, CoopPanel = 2, Deck = 3, Transition = 5 };
    static constexpr int kBattleScene = 3;
    static constexpr float kTransitionSeconds = 0.25f;
    static constexpr float kLayerFadeSeconds = 0.5f;

    SceneStageSelect(int layerCount, ChangeSceneCallback callback, int world);
    ~SceneStageSelect() override;

    int Init();
    void Draw(int flag) override;
    void Touch(int flag) override;
    void Update() override;
    void OnEnter() override { Enter(); }
    // Once after the switch to this scene: the stage map's opening.
    void Enter();

    // Loads the stage's battle map; false (and a log line) when it cannot.
    bool ReadMapData(int world, int stage);
    // Stores the pair (-1 takes the stage map's world or selected stage) and loads its map.
    bool SelectStage(int world, int stage);
    void SwitchMode(int target);

    int GetMode() const { return m_mode; }
    int GetWorldIndex() const { return m_world; }
    int GetStage() const { return m_stage; }
    StageMapPanel* GetStageMapPanel() const { return m_stageMapPanel.get(); }
    DeckPanel* GetDeckPanel() const { return m_deckPanel.get(); }
    StageInformation* GetStageInformation() const { return m_stageInformation.get(); }
    SNGMainPanel* GetCoopPanel() const { return m_coopPanel.get(); }
    SceneLobbyEquipment* GetEquipmentLayer() const { return m_equipmentLayer.get(); }
    SceneLobbyLayerShop* GetShopLayer() const { return m_shopLayer.get(); }
    bool IsLayerFading() const { return m_layerFading; }
    bool IsJoinOutstanding() const { return m_joinOutstanding; }
    PopupHandle GetServerErrorPopup() const { return m_serverErrorPopup; }
    PopupHandle GetJoinFailurePopup() const { return m_joinFailurePopup; }

  private:
    // Its message boxes' parameter and OK button.
    static constexpr int kMessageParam = 24;
    static constexpr int kOkButton = 11;

    // Update steps.
    void UpdateLayerFade();
    bool UpdateOpenLayer();
    void StartLayerFadeOut();
    void UpdateTransition();
    void UpdateMode();
    void UpdateWorldMap();
    void UpdateStageInfo();
    void UpdateCoopPanel();
    void UpdateDeck();
    void PollPopups();
    void OpenStageInformation(int world, int stage);
    void OpenCoopPanel(int world, int stage);
    void OpenDeck();
    void OpenLayer(int menuButton);
    bool IsCoopStage() const;
    static const StageRecord* FindStage(int world, int stage);

    // The battle start and the co-op join.
    void StartBattle();
    void StartNormalBattle();
    void SendJoin();
    void PollJoinReply();
    void ReadJoinReply(const TiXmlElement& server);
    void StartCoopBattle(int gameIndex, int maximumHp, int currentHp);
    static void ClearNewMarks(bool items);

    // Tutorial.
    static void ChooseTutorialCategory();
    void CompleteChosenStageStep(bool coop) const;
    bool IsGuideStepActive() const;
    bool TakeTutorialTouch() const;
    void DrawTutorialGuide() const;

    // Drawing.
    void DrawModePanel(int mode) const;
    void DrawTransition() const;
    void DrawLayers() const;

    int16_t m_world;
    int16_t m_stage = -1;
    int m_mode = WorldMap;
    std::unique_ptr<Tween> m_transitionTween;
    std::unique_ptr<StageMapPanel> m_stageMapPanel;
    std::unique_ptr<DeckPanel> m_deckPanel;
    std::unique_ptr<StageInformation> m_stageInformation;
    std::unique_ptr<SNGMainPanel> m_coopPanel;
    // A copy of the attack picked in the co-op view; none while a normal stage is chosen.
    std::optional<SNGAttackData> m_chosenCoopGame;
    bool m_joinOutstanding = false;
    bool m_initialised = false;
    PopupHandle m_joinFailurePopup = -1;
    PopupHandle m_serverErrorPopup = -1;
    std::unique_ptr<SceneLobbyEquipment> m_equipmentLayer;
    std::unique_ptr<SceneLobbyLayerShop> m_shopLayer;
    std::unique_ptr<Tween> m_layerFadeTween;
    bool m_layerFading = false;
    bool m_layerClosing = false;
};
