/*
 * Holds a scene's own copy of its name and its per-event enable flags, with event types checked
 * before they index the flag array.
 */
#include "engine/scene/VtScene.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtMemory.h"

#include <cstdlib>
#include <cstring>

namespace {

bool IsEventType(int eventType)
{
    return eventType >= 0 && eventType < VtSceneEvent_Type_Count;
}

} // namespace

VtScene::~VtScene()
{
    std::free(m_pName);
}

void VtScene::Name_Set(const char* name)
{
    std::free(m_pName);
    // Cleared before the null check, so that removing a name leaves no freed pointer for the
    // destructor to free again.
    m_pName = nullptr;
    if (!name)
        return;
    size_t length = std::strlen(name);
    m_pName = static_cast<char*>(VtMemory_Alloc(length + 1));
    std::memcpy(m_pName, name, length);
}

bool VtScene::EventEnable_Get(int eventType) const
{
    // An unknown type reads as disabled, and the range test comes first so the array is not read
    // out of bounds.
    return IsEventType(eventType) && m_eventEnable[eventType] != 0;
}

void VtScene::EventEnable_Set(int eventType, bool enabled)
{
    if (!IsEventType(eventType)) {
        VtDebug_Log("VtScene : no event type %d", eventType);
        return;
    }
    m_eventEnable[eventType] = enabled ? 1 : 0;
}

void VtScene::EventEnable_SetAll(bool enabled)
{
    std::memset(m_eventEnable, enabled ? 1 : 0, sizeof m_eventEnable);
}
