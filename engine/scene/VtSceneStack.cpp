/*
 * Turns push and pop calls into records on the manager's queue; the list itself changes only when
 * the event handler applies them. The checks made here therefore see the stack without the
 * requests still waiting.
 */
#include "engine/scene/VtSceneStack.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtMemory.h"
#include "engine/scene/VtSceneManager.h"

VtSceneStack::VtSceneStack(VtSceneManager* manager) : VtLinkedListTemplateP<VtScene>(1, false), m_pManager(manager) {}

void VtSceneStack::Push(VtScene* scene, bool finalize, bool initialize, bool keepDrawing, bool keepUpdating)
{
    if (!scene) {
        VtDebug_Log("VtSceneManager : push of no scene ignored");
        return;
    }
    Queue(VtSceneEvent_Type_SceneStack_Push, scene, finalize, initialize, keepDrawing, keepUpdating);
}

void VtSceneStack::Push(int id, bool finalize, bool initialize, bool keepDrawing, bool keepUpdating)
{
    // An unknown ID queues nothing; Scene_Find has already logged it.
    if (VtScene* scene = m_pManager->Scene_Find(id))
        Push(scene, finalize, initialize, keepDrawing, keepUpdating);
}

void VtSceneStack::Pop(bool finalize, bool initialize)
{
    // A first push that is still queued does not count, so a pop asked for right after it is
    // refused.
    if (IsEmpty()) {
        VtDebug_Log("VtSceneManager Error !!!  < SceneStack_Pop > SceneStack is null");
        return;
    }
    Queue(VtSceneEvent_Type_SceneStack_Pop, nullptr, finalize, initialize, false, false);
}

void VtSceneStack::PopAll(bool finalize)
{
    // Queuing a pop does not shrink the stack, so the loop counts down its own copy.
    for (int count = GetCount(); count > 0; --count)
        Pop(finalize, false);
}

VtScene* VtSceneStack::Top() const
{
    return IsEmpty() ? nullptr : GetAt(0);
}

VtScene* VtSceneStack::At(int index) const
{
    int count = GetCount();
    if (index < 0 || index >= count)
        return nullptr;
    // With 3 scenes, At(0) reads list index 2, the bottom, and At(2) reads index 0, the top.
    return GetAt(count - 1 - index);
}

void VtSceneStack::Dump()
{
    VtDebug_Log("     Scene Stack Top : %d", GetCount() - 1);
    Lock();
    // Uses the numbering of At: 3 scenes are printed as 2, 1, 0.
    for (int position = GetCount() - 1; !IsEnd(); Next(), --position) {
        const char* name = Current()->Name_Get();
        VtDebug_Log("        %d :  < %s > , initialized : %s", position, name ? name : "",
                    Current()->Initialized_Get() ? "true" : "false");
    }
    Unlock();
}

void VtSceneStack::Queue(int type, VtScene* scene, bool finalize, bool initialize, bool keepDrawing, bool keepUpdating)
{
    auto* record = static_cast<TAG_VtSceneManager_Event*>(VtMemory_Alloc(sizeof(TAG_VtSceneManager_Event)));
    record->type = type;
    record->scene = scene;
    record->finalize = finalize;
    record->initialize = initialize;
    record->keepDrawing = keepDrawing;
    record->keepUpdating = keepUpdating;
    // The queue now owns the record; ProcessEvents frees it once applied.
    m_pManager->Add(record);
}
