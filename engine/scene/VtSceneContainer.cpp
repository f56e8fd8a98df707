/*
 * Both searches walk the list's cursor between Lock and Unlock and stop at the first match. Add
 * compares object addresses, so two different scenes may share an ID; Find then returns the
 * earlier one.
 */
#include "engine/scene/VtSceneContainer.h"

VtSceneContainer::VtSceneContainer() : VtLinkedListTemplateP<VtScene>(1, true) {}

bool VtSceneContainer::Add(VtScene* scene)
{
    Lock();
    bool known = false;
    for (; !IsEnd() && !known; Next())
        known = Current() == scene;
    if (!known)
        Insert(GetCount(), scene);
    Unlock();
    return !known;
}

VtScene* VtSceneContainer::Find(int id)
{
    VtScene* found = nullptr;
    Lock();
    for (; !IsEnd() && !found; Next())
        if (Current()->ID_Get() == id)
            found = Current();
    Unlock();
    return found;
}
