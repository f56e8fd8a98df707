#pragma once
// The stack of active scenes (list index 0 is the top). It only refers to the scenes.
// Push and pop only queue a request; the manager applies it at the start of the next update.

#include "engine/platform/system/VtLinkedListTemplateP.h"
#include "engine/scene/VtScene.h"

class VtSceneManager;

class VtSceneStack : public VtLinkedListTemplateP<VtScene> {
  public:
    explicit VtSceneStack(VtSceneManager* manager);

    // `finalize`: finalise the scene that was on top; `initialize`: initialise the pushed one.
    // The keep flags leave the covered scene its draw / its update and application events.
    void Push(VtScene* scene, bool finalize, bool initialize, bool keepDrawing = false, bool keepUpdating = false);
    // The scene registered under `id`.
    void Push(int id, bool finalize, bool initialize, bool keepDrawing = false, bool keepUpdating = false);
    // `finalize`: finalise the popped scene; `initialize`: initialise the new top.
    void Pop(bool finalize, bool initialize);
    // One pop per scene on the stack now.
    void PopAll(bool finalize);

    VtScene* Top() const;
    // Counted from the bottom (0); null outside the stack.
    VtScene* At(int index) const;
    bool IsEmpty() const { return GetCount() == 0; }

    // Logs the stack from the top down.
    void Dump();

  private:
    void Queue(int type, VtScene* scene, bool finalize, bool initialize, bool keepDrawing, bool keepUpdating);

    VtSceneManager* m_pManager;
};
