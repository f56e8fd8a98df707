#pragma once
// The battle's loading: one step per frame while the marker walks the loading bar and the
// soul price is paid; the stage, the sprites, the hero and the tutorial, then the start of
// play. A step that fails or a price refused ends in a message box that leads back to the
// lobby. The scene owns it; it builds the scene's battle through its friendship.

#include "game/foundation/ui/Tween.h"

#include <string>

class SceneGame;
class SpriteDataManager;
class StageRecord;

class GameLoading {
  public:
    explicit GameLoading(SceneGame& scene);

    // The loading screen's tip and the owned army unit that walks on its marker.
    void ChooseTip();
    void Update();
    void ClosePopups();

    // Runs one loading step; false when it failed and loading stops.
    bool RunStep(int step);
    void CreateTutorial();
    void ShowServerError();
    void ShowUseSoulError();

    int GetStep() const { return m_step; }
    // The loading bar's sheet; null once play has started.
    SpriteDataManager* GetBar() const { return m_bar; }
    const Tween& GetMarker() const { return m_marker; }
    const std::string& GetTip() const { return m_tip; }
    // -1 when no army unit is owned.
    int GetTipArmy() const { return m_tipArmy; }

  private:
    void RestartMarker();
    bool LoadMapObjects();
    bool BeginStage();
    void LoadPetSprite();
    int BackgroundSpriteSet(const StageRecord& record) const;
    void StartBattle();
    void ApplyBattleSpeed();
    void PollPopups();
    void ShowMapDataError();
    void ReturnToLobby();

    SceneGame& m_scene;
    int m_step = 0;
    bool m_failed = false;
    SpriteDataManager* m_bar = nullptr;
    SpriteDataManager* m_petSprite = nullptr;
    Tween m_marker;
    std::string m_tip;
    int m_tipArmy = -1;
    int m_useSoulError = -1;
    int m_serverError = -1;
    int m_mapError = -1;
};
