#pragma once
// The program's scene manager: the single instance, with its log lines off, and the
// first start that loads the player data and the device identifier.

#include "engine/scene/VtSceneManager.h"

class VantrelSceneManager : public VtSceneManager {
  public:
    // Created on the first call (the first scene registering itself at program load).
    static VantrelSceneManager* GetInstance();
    // Frees the manager and every scene registered with it; the next GetInstance starts afresh.
    static void DeleteInstance();

    // Player data, the device identifier (kept in the keychain), then scene 0.
    void StartFirstScene();

  private:
    VantrelSceneManager();
    void LoadDeviceId();
};
