#pragma once
// The queue of scene-stack requests. Any thread may add; the frame thread takes the
// oldest first at the start of each update. Each step holds the queue mutex only for
// itself, so a request may be added while another one is being applied.

#include "engine/platform/system/VtLinkedListTemplateP.h"

#include <cstdint>
#include <mutex>

class VtScene;

// A queued push (VtSceneEvent_Type_SceneStack_Push) or pop (..._Pop); zero-filled
// allocation from VtMemory_Alloc, released with free once applied.
struct TAG_VtSceneManager_Event {
    int32_t type;
    // Push: the scene to push.
    VtScene* scene;
    // Push: finalise the old top. Pop: finalise the popped scene.
    uint8_t finalize;
    // Push: initialise the pushed scene. Pop: initialise the new top.
    uint8_t initialize;
    // Push: the covered scene keeps its draw event.
    uint8_t keepDrawing;
    // Push: the covered scene keeps its update and application events.
    uint8_t keepUpdating;
};

class VtSceneManagerEventQueue : public VtLinkedListTemplateP<TAG_VtSceneManager_Event> {
  public:
    VtSceneManagerEventQueue();
    ~VtSceneManagerEventQueue() override;

    // The queue takes the record.
    void Add(TAG_VtSceneManager_Event* record);
    // The oldest record, removed from the queue (the caller frees it), or null.
    TAG_VtSceneManager_Event* Take();

  private:
    std::mutex m_queueMutex;
};
