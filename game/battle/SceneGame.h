#pragma once
// The stage battle. It loads in steps, one per frame, while it pays the stage's soul price
// with the server (or on the local data when the server does not answer); then it plays:
// each frame takes one battle event and one interface command, steps the physics world,
// the camera, the terrain and the units, and decides the battle: the intro zoom, the
// fighting, a loss (hero gone, base gone, time over) or a win (enemy base gone), the hero
// revival offer, and the fade that hands over to the result scene. What the result scene
// needs stays in the user data and the loaded battle map. After ChangeScene the scene
// neither updates nor draws. Frame thread; touches arrive between frames.

#include "engine/platform/system/VtRect.h"
#include "game/battle/GameCombat.h"
#include "game/battle/GameLoading.h"
#include "game/battle/GameRequests.h"
#include "game/battle/Scene.h"
#include "game/foundation/events/EventQueue.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/ui/Tween.h"

#include <deque>
#include <memory>
#include <vector>

class IngameTutorial;
class InterfaceGame;
class StageWaveRecord;
class SpriteDataManager;
class StageRecord;
class Terrain;
class TiXmlElement;
class UnitCharacter;
class UnitWaveEffect;
struct RevivalOverlay;

class SceneGame : public Scene {
  public:
    enum UpdateState { kLoading = 0, kPlaying = 1, kEnded = 2 };
    enum BattlePhase { kIntro = 1, kFighting = 2, kLost = 3, kWon = 4, kEnding = 5 };
    enum StartPermission { kNoPermission = 0, kMayStart = 1, kNotEnoughSoul = 2, kServerFailure = 3 };

    static constexpr int kHeroId = 30;
    static constexpr int kLoadingSteps = 18;
    static constexpr int kInfinityWorld = 100;
    static constexpr int kLobbyScene = 4;
    static constexpr int kResultScene = 6;
    static constexpr int kBattleScene = 3;

    // A picked-up item shown under the top bar for 3 s after it reaches the head of the line.
    struct PickupNotice {
        ItemData item;
        double endTime = 0.0;
        Tween slide;
    };

    SceneGame(int layerCount, float gravityX, float gravityY, VtRect worldRect);
    ~SceneGame() override;

    void Update() override;
    void Draw(int flag) override;
    void Touch(int flag) override;
    void OnEnter() override {}
    // The battle interface.
    void* GetSubObject() override;

    // The battle's own operations, one handler per update state.
    virtual void Init();
    virtual void CheckBattleEnd();
    virtual void UpdateLoading();
    virtual void UpdatePlaying();
    virtual void UpdateEnded() {}
    virtual void DrawLoading();
    virtual void DrawPlaying();
    virtual void DrawEnded() { DrawPlaying(); }

    // Leaves for another game scene: 4 lobby, 6 result, 3 a new battle.
    void ChangeScene(int index);
    UnitCharacter* GetHero() const { return m_hero; }
    Terrain* GetTerrain() const { return m_terrain.get(); }
    InterfaceGame* GetHud() const { return m_hud.get(); }
    // 0 the stage battle, 1 defence mode.
    int GetBattleMode() const { return m_battleMode; }
    bool IsInfinityMode() const { return m_infinityMode; }
    // Cleared when the player quits or retries from the pause menu.
    void SetInPlay(bool inPlay) { m_inPlay = inPlay; }
    bool IsInPlay() const { return m_inPlay; }
    bool IsStopped() const { return m_stopped; }
    int GetState() const { return m_state; }
    int GetBattlePhase() const { return m_phase; }
    int GetLoadingStep() const { return m_loading.GetStep(); }
    int GetStartPermission() const { return m_startPermission; }
    // The mana a mana orb of this stage gives.
    int GetOrbMana() const { return m_orbMana; }
    int GetHeroMoveSound() const { return m_heroMoveSound; }
    // Stops the sound held and keeps this one (30 for 0 or less).
    void SetHeroMoveSound(int soundId);
    // Switches the chosen pet supports off on the player's side, the hero excepted.
    void ClearAuraFlags(bool attack, bool defence, bool heal, bool haste);
    // Experience of a kill, passed on to the pet form.
    void AddKillExp(int amount);
    void VictoryPose();
    const IngameTutorial* GetTutorial() const { return m_tutorial.get(); }

    // Commands and events: at most one of each per playing frame.
    void DispatchCommands();
    void HandleBattleEvent(const BattleEvent& event);
    // The hero picked up blue, an item or both (null for none).
    void CollectDrop(const ItemData* item, int blue);
    const std::deque<PickupNotice>& GetNotices() const { return m_notices; }

    // Server requests and the hero revival.
    // At most one reply of this battle's requests per call.
    void DispatchReplies() { m_requests.DispatchReplies(); }
    void RequestUseSoul() { m_requests.RequestUseSoul(); }
    void RequestRevival() { m_requests.RequestRevival(); }
    void RequestPetRevival() { m_requests.RequestPetRevival(); }
    // The replies by request; an offline one settles the request on the device. A reply
    // element is null when the reply had none.
    void OnUseSoulReply(const TiXmlElement* server) { m_requests.OnUseSoulReply(server); }
    void OnUseSoulOffline() { m_requests.OnUseSoulOffline(); }
    void OnReviveReply(const TiXmlElement* server) { m_requests.OnReviveReply(server); }
    void OnReviveOffline() { m_requests.OnReviveOffline(); }
    void OnPetReviveReply(const TiXmlElement* server) { m_requests.OnPetReviveReply(server); }
    void OnPetReviveOffline() { m_requests.OnPetReviveOffline(); }
    // The skill uses were reported (or could not be): the scene changes.
    void OnSkillCountReply(const TiXmlElement* server) { m_requests.OnSkillCountReply(server); }
    // Reports the skill uses before leaving; leaves at once when no skill was used.
    void LeaveBattle(int nextScene) { m_requests.LeaveBattle(nextScene); }
    // False when there is nothing to offer.
    bool OfferRevival() { return m_requests.OfferRevival(); }
    void UpdateRevivalCountdown() { m_requests.UpdateRevivalCountdown(); }
    void RevivalTouch() { m_requests.RevivalTouch(); }
    void CloseRevival() { m_requests.CloseRevival(); }
    const RevivalOverlay* GetRevival() const { return m_requests.GetRevival(); }
    bool IsShopOpen() const { return m_requests.GetShop() != nullptr; }

    // Loading.
    // Runs one loading step; false when it failed and loading stops.
    bool RunLoadingStep(int step) { return m_loading.RunStep(step); }
    // The in-battle tutorial of the map's stage, if it has one.
    void CreateTutorial() { m_loading.CreateTutorial(); }
    // The boxes that stop the start: the price's request failed (OK sends it again), or the
    // soul does not pay it.
    void ShowServerError() { m_loading.ShowServerError(); }
    void ShowUseSoulError() { m_loading.ShowUseSoulError(); }
    // The hero at the player's base; the old one, if any, ends. Null without a player base.
    UnitCharacter* CreateHero();
    int ChooseBattleMusic() const;
    int GetBattleMusic() const { return m_battleMusic; }

    // Spawning and skills.
    // Map waves in a stage battle; infinity waves in world 100.
    void UpdateSpawning() { m_combat.UpdateSpawning(); }
    // Map waves stop while a tutorial holds them back.
    void SetSpawningEnabled(bool enabled) { m_combat.SetSpawningEnabled(enabled); }
    // `code`: the army id in bits 0-3, the deck slot in bits 4-7. Null (and nothing spent)
    // when the mana is short.
    UnitCharacter* SummonArmyUnit(int code, int manaCost, bool free, bool withSound)
    {
        return m_combat.SummonArmyUnit(code, manaCost, free, withSound);
    }
    // The HUD's wave banner has played: the next infinity wave comes.
    void StartNextWave() { m_combat.StartNextWave(); }
    void DressWaveEnemies(const StageWaveRecord& entry) { m_combat.DressWaveEnemies(entry); }
    // `code`: the skill in bits 0-3, the deck slot in bits 4-7.
    void UseHeroSkill(int code) { m_combat.UseHeroSkill(code); }
    void StartSkillCast(int skill) { m_combat.StartSkillCast(skill); }
    void UpdateSkills() { m_combat.UpdateSkills(); }
    void ApplyHeroSkill() { m_combat.ApplyHeroSkill(); }
    bool IsCasting() const { return m_combat.IsCasting(); }
    int GetWaveCounter() const { return m_combat.GetWaveCounter(); }
    int GetSummonCount() const { return m_combat.GetSummonCount(); }
    // Map triggers and infinity waves that have fired in this battle.
    int GetWavesFired() const { return m_combat.GetWavesFired(); }
    int GetActiveSkillCount() const { return m_combat.GetActiveSkillCount(); }
    const std::vector<float>& GetFireMarks() const { return m_combat.GetFireMarks(); }
    const Tween& GetSkillFlash() const { return m_combat.GetSkillFlash(); }
    // x: the alpha of the black over the whole frame.
    const Tween& GetFade() const { return m_fade; }
    // The horizontal offset the battlefield is drawn with.
    double GetDrawOffsetX() const { return m_drawOffsetX; }

  protected:
    void SetBattleMode(int mode) { m_battleMode = mode; }

    // For the defence battle: the steps of a playing frame, the intro zooming to its target,
    // the loss of the hero, the hand-over to the result, the view and the waves' units.
    void InitWith(std::unique_ptr<InterfaceGame> hud);
    bool BeginPlayingFrame();
    void UpdateInterface();
    void StepWorld();
    void FinishPlayingFrame();
    void RunIntro(float zoomTarget);
    void LoseHero();
    void FinishBattle();
    void SetBattlePhase(int phase) { m_phase = phase; }
    void SetDrawOffsetX(double x) { m_drawOffsetX = x; }
    bool IsSpawningEnabled() const { return m_combat.IsSpawningEnabled(); }
    void CountWaveFired() { m_combat.CountWaveFired(); }
    // A wave's friendly unit, free and without its call, with the "letgo_friends" notice the first time.
    void SummonWaveFriend(int id) { m_combat.SummonWaveFriend(id); }

  private:
    friend class GameLoading;
    friend class GameRequests;

    static constexpr float kIntroZoom = 1.2f;
    static constexpr int kCancelFrame = 104;
    static constexpr int kPopupFrame = 24;
    using Handler = void (SceneGame::*)();

    // Loading.
    void ApplySkillEquipBonus();
    const StageRecord* CurrentStage() const;
    void RecordCoopDamage() const;

    // Playing.
    bool HoldForTutorial();
    void CheckFighting();
    void AfterUnitUpdate();
    void FadeBases();
    void SpreadPetAuras();
    void UpdateExtraUnit();
    void MoveHero(int param);
    void AdvanceNotices();
    void StartNotice(PickupNotice* notice);
    void DrawLoadingArmy(double markerX, double barY);
    void DrawWorld();
    void DrawFade();
    void DrawSkillEffects();
    void DrawSkillCast();
    void DrawTutorialDimmer();
    void DrawNotice();
    void DrawRevival();
    void DrawRevivalPrice(SpriteDataManager* sprite);

    Handler m_updateHandlers[3];
    Handler m_drawHandlers[3];

    UnitCharacter* m_hero = nullptr;
    std::unique_ptr<Terrain> m_terrain;
    std::unique_ptr<InterfaceGame> m_hud;
    std::unique_ptr<UnitWaveEffect> m_extraUnit;
    std::unique_ptr<IngameTutorial> m_tutorial;

    int m_state = kLoading;
    int m_phase = kIntro;
    bool m_inPlay = true;
    bool m_stopped = false;
    bool m_infinityMode = false;
    int m_battleMode = 0;
    int m_startPermission = kNoPermission;
    int m_orbMana = 0;

    SpriteDataManager* m_backgroundSprite = nullptr;
    SpriteDataManager* m_unitSprite = nullptr;

    Tween m_fade;
    Tween m_zoom;
    double m_drawOffsetX = 0.0;
    double m_drawOffsetY = 0.0;
    double m_scaleCentreX = 0.0;
    double m_scaleCentreY = 0.0;

    int m_battleMusic = 0;
    int m_heroMoveSound = -1;
    double m_endTime = 0.0;

    std::deque<PickupNotice> m_notices;
    BattleEvent m_event;
    float m_tutorialTimeFactor = 0.0f;

    GameLoading m_loading;
    GameRequests m_requests;
    GameCombat m_combat;
};
