#pragma once
// Engine scene 1: hosts the game's scenes, one at a time, by index 0 to 8. A change fades
// to black over 0.12 s, deletes the old scene, empties the shared caches, gives the freed
// pages back to the system, builds the new scene and fades back in; the start-up scene
// hands over to the title directly. Every frame runs the game clock, popups, currency bar,
// achievement notices, wait indicator and the game scene, in that order.

#include "engine/scene/VtScene.h"

#include <cstdint>

class Scene;
class Tween;

class RXProjectSceneMain : public VtScene {
  public:
    static constexpr int kSceneId = 1;
    // Builds the game scene of an index, or null.
    using SceneBuilder = Scene* (*)(int index);

    // Created, named and registered with the scene manager on the first call, and again
    // once the manager freed it.
    static RXProjectSceneMain* GetInstance();
    // The game's own scene factory, registered once at start-up.
    static void RegisterGameScenes(SceneBuilder builder);
    ~RXProjectSceneMain() override;

    // Asks for the game scene of `index` (0 to 8); the scene argument is not used, so this
    // serves as every game scene's change callback.
    static void ChangeScene(int index, Scene* scene = nullptr);
    void StartSceneChange();
    // Deletes the current scene, empties the caches, gives the freed pages back and builds the
    // scene of the next index.
    void SwitchScene();
    Scene* GetGameScene() const { return m_gameScene; }
    int GetSceneIndex() const { return m_currentIndex; }
    bool IsSwitching() const { return m_switching != 0; }
    // The factory of the game scenes; null goes back to the game's own.
    void SetSceneBuilder(SceneBuilder builder);

    void Event_Initialize() override;
    void Event_Finalize() override;
    void Event_Input() override {}
    void Event_Touch() override;
    void Event_Update() override;
    void Event_Draw() override;
    void Event_WillResignActive() override;
    void Event_DidBecomeActive() override;
    void Event_DidEnterBackground() override;
    void Event_WillEnterForeground() override {}

  private:
    RXProjectSceneMain();
    void DeleteTweens();
    void UpdateSwitch();
    void DrawFadeLayer() const;
    static void CreateServices();

    Scene* m_gameScene = nullptr;
    Scene* m_pendingScene = nullptr;
    Tween* m_fadeOut = nullptr;
    Tween* m_fadeIn = nullptr;
    uint8_t m_switching = 0;
    uint8_t m_switched = 0;
    int32_t m_currentIndex = 0;
    int32_t m_nextIndex = -1;
    SceneBuilder m_builder = nullptr;
};
