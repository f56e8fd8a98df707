/*
 * Links the scene registry to the stack. An ID is resolved to a registered object, and a scene
 * change becomes queued pops followed by one queued push, so nothing changes on the stack until
 * the event handler next processes the queue.
 */
#include "engine/scene/VtSceneManager.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/scene/VtSceneContainer.h"
#include "engine/scene/VtSceneManagerAnimation.h"

VtSceneManager::VtSceneManager()
    : VtSceneStack(this), VtSceneManagerEventHandler(this, this, this), m_pAnimation(new VtSceneManagerAnimation()),
      m_pContainer(new VtSceneContainer())
{
    // The registry owns this scene like any other, which is why the destructor deletes only the
    // container.
    Scene_Register(m_pAnimation);
}

VtSceneManager::~VtSceneManager()
{
    delete m_pContainer;
}

void VtSceneManager::Scene_Register(VtScene* scene)
{
    if (!scene) {
        VtDebug_Log("VtSceneManager : no scene to register");
        return;
    }
    m_pContainer->Add(scene);
}

VtScene* VtSceneManager::Scene_Find(int id)
{
    VtScene* scene = m_pContainer->Find(id);
    if (!scene)
        VtDebug_Log("VtSceneManager Error !!!  No scene ID : %d", id);
    return scene;
}

void VtSceneManager::Scene_Set(int id, bool finalizeCurrent, bool initializeNew)
{
    Scene_SetEx(id, finalizeCurrent, initializeNew, false);
}

void VtSceneManager::Scene_SetEx(int id, bool finalizeCurrent, bool initializeNew, bool popAll)
{
    VtScene* scene = Scene_Find(id);
    if (!scene)
        return;
    // Tests the stack as applied so far; requests still in the queue do not count.
    if (IsEmpty()) {
        if (IsLogEnabled(VtSceneEvent_Type_Scene_Set))
            VtDebug_Log("VtSceneManager < %s > is set ...... VtSceneEvent_Type_Scene_Set\n",
                        scene->Name_Get() ? scene->Name_Get() : "");
    } else if (popAll) {
        PopAll(finalizeCurrent);
    } else {
        Pop(finalizeCurrent, false);
    }
    // Queued last, so it is applied after the pops: with 3 stacked scenes and popAll, 3 pops and
    // then this push.
    Push(scene, false, initializeNew, false, false);
}
