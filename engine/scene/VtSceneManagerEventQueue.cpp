/*
 * Runs the list as a first-in, first-out queue: new records go in at index 0 and the oldest is
 * taken from the end.
 */
#include "engine/scene/VtSceneManagerEventQueue.h"

#include <cstdlib>

VtSceneManagerEventQueue::VtSceneManagerEventQueue() : VtLinkedListTemplateP<TAG_VtSceneManager_Event>(0, false) {}

VtSceneManagerEventQueue::~VtSceneManagerEventQueue()
{
    // Requests still waiting at destruction are freed without being applied.
    while (TAG_VtSceneManager_Event* record = Take())
        std::free(record);
}

void VtSceneManagerEventQueue::Add(TAG_VtSceneManager_Event* record)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    Insert(0, record);
}

TAG_VtSceneManager_Event* VtSceneManagerEventQueue::Take()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    int count = GetCount();
    if (count == 0)
        return nullptr;
    TAG_VtSceneManager_Event* record = GetAt(count - 1);
    RemoveAt(count - 1);
    return record;
}
