#pragma once
// The scene manager: a registry of scenes by ID, the scene stack, the queue of stack
// requests (applied at the start of the next update, in arrival order) and the event
// handler that forwards engine events to the stacked scenes.

#include "engine/scene/VtSceneManagerEventHandler.h"
#include "engine/scene/VtSceneManagerEventQueue.h"
#include "engine/scene/VtSceneManagerLog.h"
#include "engine/scene/VtSceneStack.h"

class VtSceneContainer;
class VtSceneManagerAnimation;

class VtSceneManager : public VtSceneManagerEventQueue,
                       public VtSceneManagerLog,
                       public VtSceneStack,
                       public VtSceneManagerEventHandler {
  public:
    VtSceneManager();
    ~VtSceneManager() override;
    VtSceneManager(const VtSceneManager&) = delete;
    VtSceneManager& operator=(const VtSceneManager&) = delete;

    // The registry takes ownership; a scene already registered is left as it is.
    void Scene_Register(VtScene* scene);
    // The first registered scene with the ID, or null (logged).
    VtScene* Scene_Find(int id);

    // Queues pops of the current scene(s) and a push of scene `id`.
    void Scene_Set(int id, bool finalizeCurrent, bool initializeNew);
    // With `popAll`, one pop per stacked scene; otherwise one.
    void Scene_SetEx(int id, bool finalizeCurrent, bool initializeNew, bool popAll);

  private:
    VtSceneManagerAnimation* m_pAnimation;
    VtSceneContainer* m_pContainer;
};
