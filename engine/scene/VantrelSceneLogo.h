#pragma once
// Engine scene 0: the opening logo. About 60 black frames, a short fade to the logo on
// white, two seconds of logo, a fade to black, then the hand-over to the game-scene host.

#include "engine/scene/VtScene.h"
#include "game/foundation/ui/Tween.h"

#include <cstdint>

class SpriteDataManager;

class VantrelSceneLogo : public VtScene {
  public:
    static constexpr int kSceneId = 0;

    // Created, named and registered with the scene manager on the first call, and again
    // once the manager freed it.
    static VantrelSceneLogo* GetInstance();
    ~VantrelSceneLogo() override;

    void Event_Initialize() override;
    void Event_Finalize() override;
    void Event_Input() override {}
    void Event_Touch() override {}
    void Event_Update() override;
    void Event_Draw() override;
    void Event_WillResignActive() override {}
    void Event_DidBecomeActive() override {}
    void Event_DidEnterBackground() override {}
    void Event_WillEnterForeground() override {}

    // Asks the scene manager for the host, once.
    void HandOver();

    // 0 to 4 during the sequence, -1 once finished.
    int GetStep() const { return m_step; }

  private:
    VantrelSceneLogo() = default;
    void AdvanceSequence();
    void DrawLogo();

    int32_t m_startDelay = 0;
    int32_t m_step = 0;
    SpriteDataManager* m_logo = nullptr;
    Tween m_fade;
    uint8_t m_handedOver = 0;
    int8_t m_cycleCount = 1;
    int32_t m_finishState = 0;
    uint8_t m_soundPlayed = 0;
    double m_animationTime = 0.0;
};
