#pragma once
// The interface of a stage battle: the player's mana and its regeneration, the touch zones
// that turn touches into commands for the battle scene (hero walk, and the pause menu's quit
// and retry), the deck bar (in infinity mode the card row), the status displays (base gauges with
// wave markers and a minimap,
// the clock, the blue counter, the hero panel, the mana bar, the rival box) and the stage
// banner, the pause menu and the game-speed button, the friend-support portraits and the
// pet-revival button. The scene takes at most one command per frame; commands live in 40 records reused
// in turn, so a record still pending when its turn comes again is changed in place.
// Frame thread; touches arrive between frames.

#include "engine/platform/system/VtRect.h"
#include "game/battle/hud/HudCommand.h"
#include "game/battle/hud/HudCommandQueue.h"
#include "game/battle/hud/HudFriendSupport.h"
#include "game/battle/hud/HudInfinityMode.h"
#include "game/battle/hud/HudPauseMenu.h"
#include "game/battle/hud/HudPetRevival.h"
#include "game/battle/hud/HudRivalBox.h"
#include "game/battle/hud/HudTouchZone.h"
#include "game/battle/hud/HudWaveBanner.h"
#include "game/foundation/ui/Tween.h"
#include "game/units/PhysicsScale.h"

#include <memory>
#include <string>
#include <vector>

class BattleDeckBar;
class PopupAutoText;
class SceneGame;
class SpriteDataManager;
class StageRecord;
struct SocialUser;

class InterfaceGame {
  public:
    static constexpr int kCommandRecords = HudCommandQueue::kRecords;
    static constexpr int kTouchSlots = 5;
    static constexpr int kBottomStrip = 120;
    static constexpr int kTutorialMana = 600;
    static constexpr int kBaseMana = 100;
    static constexpr double kWarningSeconds = 10.0;

    // `infinityFlag`: the battle of world 100 (the card row instead of the deck bar).
    InterfaceGame(SceneGame* scene, bool infinityFlag);
    virtual ~InterfaceGame();
    InterfaceGame(const InterfaceGame&) = delete;
    InterfaceGame& operator=(const InterfaceGame&) = delete;

    virtual void Update();
    virtual void Draw();
    // The top bar, the clock, the blue counter with the pause button, and the hero panel.
    virtual void DrawStatusBar();
    // World and stage on the pause panel.
    virtual void DrawStageLabel();
    virtual void UpdateRival();

    // Commands.
    // The oldest pending command, now taken; the record stays the interface's. Null for none.
    HudCommand* TakeCommand() { return m_commands.Take(); }
    void PostCommand(int32_t type, int32_t param, int32_t x, int32_t y) { m_commands.Post(type, param, x, y); }
    // The pause menu's quit and retry: only the type of the reused record is written.
    void PostCommandType(int32_t type) { m_commands.PostType(type); }
    void Touch();

    // Pause menu. Pause stops the game clock and slides the menu in (refused with a notice
    // on the first tutorial stage); Resume slides it out, and the clock runs again once the
    // screen has cleared. The menu's own steps run from Update and Touch while the clock stands.
    void DrawPauseMenu();
    void Pause();
    void Resume();
    bool IsPaused() const { return m_pauseMenu->IsPaused(); }
    // Set while the pause menu shows.
    bool IsPauseMarkerSet() const { return m_pauseZone && m_pauseZone->param != 0; }
    // The menu's buttons take touches.
    bool IsPauseMenuOpen() const { return m_pauseMenu->IsOpen(); }
    // Screen darkness of the pause menu, 0..1.
    float GetPauseDarkness() const { return m_pauseMenu->GetDarkness(); }
    // Where the pause button and the pause menu's buttons (HudPauseMenu::Button) take touches.
    VtRect GetPauseButtonRect() const { return m_pauseZone ? m_pauseZone->rect : VtRect(); }
    VtRect GetPauseMenuButtonRect(int button) const { return m_pauseMenu->ButtonRect(button); }

    // Mana: added up to the maximum, spent down to 0; both return the new mana.
    int AddMana(int amount);
    int SpendMana(int amount);
    int GetMana() const { return m_mana; }
    int GetMaxMana() const { return m_maxMana; }
    // Regeneration starts here, at the start of play.
    void StartClocks();
    // A tutorial hold ends: the first skill slot is ready and regeneration restarts from now.
    void BeginBattleClock();

    // Blue picked up; the counter rolls to the new total. Returns the shown value.
    int AddBlue(int blue);
    int GetBlue() const { return m_blue; }
    void StartSlotCooldown(int kind, int slot);
    void SetSlotsBlocked(bool blocked);
    // The infinity battle's wave banner; when it has slid in, the scene starts the wave.
    void ShowWaveBanner(int number);
    bool IsWaveBannerRunning() const { return m_waveBanner.IsRunning(); }
    void AdvanceStageBanner();
    // The step of the stage banner (0 hidden).
    int GetStageBannerStep() const { return static_cast<int>(m_stageBanner.GetY()); }
    // The hero took a hit.
    void FlashDamage();
    void SetHeroMaxHp(float maxHp) { m_heroMaxHp = maxHp; }
    float GetHeroMaxHp() const { return m_heroMaxHp; }
    // The pet-revival button stops offering.
    void ClearRevivalOffer() { m_petRevival.ClearOffer(); }
    // Seconds, or -1 without a time limit.
    int GetTimeLimit() const { return m_timeLimit; }
    bool IsInfinityMode() const { return m_infinityMode; }
    // The stage record's type is 1: skill uses are not counted.
    bool IsStageTypeOne() const;

    // The deck bar the touches reach (its slots and its switch).
    const BattleDeckBar* GetDeckBar() const { return m_deckBar.get(); }
    // For the in-battle tutorials.
    bool GetFirstArmySlot(VtPoint* centre) const;
    bool GetReadySkillSlot(VtPoint* centre) const;
    int GetDeckMode() const;
    // Slot 0 or 1 has a friend whose support has not been called yet.
    bool IsFriendSlotFree(int index) const { return m_friendSupport.IsSlotFree(index); }

    // The rival box: the next better friend (or the player's own record) and the live score.
    SocialUser* GetRival() const { return m_rivalBox.GetRival(); }
    int GetLiveScore() const { return m_rivalBox.GetLiveScore(); }
    // Wave markers still shown on the enemy gauge, as fractions of its width.
    const std::vector<float>& GetMarkers() const { return m_markers; }
    // "clear_time_over" notices shown (at most one).
    int GetClearTimeNotices() const { return m_clearTimeNotices; }
    bool IsWarningRunning() const { return m_warningPulse.IsActive(); }
    // The pet-revival button shows.
    bool IsRevivalOffered() const { return m_petRevival.IsOffered(); }

    // Infinity mode: the card row (null in other modes) and the infinity score as it rolls.
    const InfinityCardRow* GetCardRow() const { return m_infinity.GetCardRow(); }
    int GetShownInfinityScore() const { return m_infinity.GetShownScore(); }

  protected:
    // The number font's centred align.
    static constexpr int kCentred = 2;
    SceneGame* GetScene() const { return m_scene; }
    const VtRect& GetScreen() const { return m_screen; }

    // For the defence-mode interface: the wave banner without its sound, stepped with or without
    // waiting for the darkening at its end, and its two bands; the stage, the HUD sheet and the
    // top bar's height; the blue counter and the hero panel; the rival above a live score.
    void StartWaveBanner(int number) { m_waveBanner.Start(number); }
    void StepWaveBanner(bool endWithoutDarkening) { m_waveBanner.Step(endWithoutDarkening); }
    void DrawBannerBands(double y0) const { m_waveBanner.DrawBands(y0); }
    const Tween& GetBannerA() const { return m_waveBanner.GetSlide(); }
    int GetWaveNumber() const { return m_waveBanner.GetWaveNumber(); }
    const StageRecord* GetStageRecord() const { return m_stageRecord; }
    int GetStage() const { return m_stage; }
    SpriteDataManager* GetHudSheet() const { return m_hudSheet; }
    double GetBarY() const { return m_barY; }
    void DrawBlueCounter();
    void DrawHeroPanel();
    void ChooseRival(int liveScore) { m_rivalBox.Choose(liveScore); }

  private:
    friend class HudFriendSupport;
    friend class HudInfinityMode;
    friend class HudPetRevival;

    static constexpr int kRightAligned = 1;
    static constexpr int kHeroId = 30;

    struct TouchSlot {
        bool held = false;
        int32_t type = 0;
        int32_t param = 0;
        VtPoint position;
    };

    // Construction.
    void ReadStage();
    void SetUpMana();
    void ComputeManaRate();
    void BuildTouchZones();
    void PlaceSpeedButton();
    void BuildMarkers();
    void SetupMode(bool infinityFlag);
    // Update steps.
    void AdvanceTweens();
    void RegenerateMana();
    void ServeBackgroundReturn();
    void StepStageBanner();
    void CheckTimeWarning();
    // Touch steps.
    void TouchEnded();
    void TouchBegan();
    const HudTouchZone* HitTest(const VtPoint& point) const;
    void PostZone(int slot, const HudTouchZone& zone, const VtPoint& position);
    bool HasLivingHero() const;
    // Drawing.
    void DrawTopBar();
    void DrawGauge(int symbol, float damage, double clipLeft);
    void DrawMarkers(float enemyDamage);
    void DrawMinimap();
    void DrawClock();
    void DrawTargetClock(double x, double y, int playSeconds);
    void ShowClearTimeNotice();
    void DrawHpBar(int back, int fill, double x, double y, double ratio) const;
    void DrawDamageFlash();
    void DrawManaBar();
    void DrawRivalBox();
    void DrawStageBanner();
    // Pause menu and speed button.
    void RefusePause();
    void StepPauseMenu();
    void LeavePauseMenu(int exitState);
    int RetryCost() const;
    bool TouchSpeedButton(const VtPoint& point);
    void DrawSpeedIcon();
    // "%d" (or "%02d") of the value with digit symbols 24-33 (style 0) or 34-43 (style 1).
    void DrawDigits(int style, bool fromRight, double x, double y, int value, bool twoDigits) const;
    // Width and height of a symbol of the HUD sheet; 0 for a missing one.
    double SymbolWidth(int symbol) const;
    double SymbolHeight(int symbol) const;
    float EnemyBaseDamage() const;
    float PlayerBaseDamage() const;
    int PlaySeconds() const;
    // A self-closing notice shown for 4 s; null when it did not open.
    static PopupAutoText* OpenNotice(const std::string& text);

    SceneGame* m_scene;
    int m_world = 0;
    int m_stage = 0;
    VtRect m_screen;
    const StageRecord* m_stageRecord = nullptr;

    int m_mana = 0;
    int m_maxMana = kBaseMana;
    float m_manaRate = 0.0f;
    float m_manaCarry = 0.0f;
    double m_manaClock = 0.0;
    float m_heroMaxHp = 0.0f;

    int m_timeLimit = -1;
    bool m_hasTimeLimit = false;
    uint16_t m_targetTime = 0;
    bool m_infinityMode = false;
    bool m_cardStage = false;
    bool m_warningSoundPlayed = false;
    int m_clearTimeNotices = 0;

    int m_blue = 0;
    Tween m_blueTween;

    HudCommandQueue m_commands;
    std::vector<std::unique_ptr<HudTouchZone>> m_zones;
    HudTouchZone* m_pauseZone = nullptr;
    TouchSlot m_touchSlots[kTouchSlots];
    int32_t m_heldMoveParam = -1;
    bool m_pauseRequested = false;
    SpriteDataManager* m_pauseSheet = nullptr;
    std::unique_ptr<HudPauseMenu> m_pauseMenu;
    // The speed button, in screen pixels.
    VtRect m_speedButton;

    std::unique_ptr<BattleDeckBar> m_deckBar;
    SpriteDataManager* m_hudSheet = nullptr;
    Tween m_stageBanner;
    HudWaveBanner m_waveBanner;
    Tween m_warningPulse;
    Tween m_damageFlash;
    Tween m_lowHpPulse;
    std::vector<float> m_markers;

    double m_barY = 0.0;
    double m_manaBarX = 0.0;
    double m_manaBarY = 0.0;
    HudInfinityMode m_infinity{*this};

    HudRivalBox m_rivalBox;

    HudFriendSupport m_friendSupport{*this};
    HudPetRevival m_petRevival{*this};
};
