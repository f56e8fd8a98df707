#pragma once
// The transition scene: registered by the manager under ID -1; nothing pushes it, so
// every event is empty.

#include "engine/scene/VtScene.h"

class VtSceneManagerAnimation : public VtScene {
  public:
    VtSceneManagerAnimation();

    void Event_Initialize() override {}
    void Event_Finalize() override {}
    void Event_Input() override {}
    void Event_Touch() override {}
    void Event_Update() override {}
    void Event_Draw() override {}
    void Event_WillResignActive() override {}
    void Event_DidBecomeActive() override {}
    void Event_DidEnterBackground() override {}
    void Event_WillEnterForeground() override {}
};
