/*
 * Keeps records in a circular doubly linked list: the last node's next is the first, so a walk
 * ends by counting and not at a null pointer. VtList_Insert copies a record into its own block and
 * links it; VtList_Clear frees both. Iteration uses the one cursor stored in the list, so nested
 * walks over the same list disturb each other.
 */
#include "engine/platform/system/VtList.h"

#include "engine/platform/system/VtMemory.h"

#include <cstdlib>
#include <cstring>

namespace {

void LinkBefore(TAG_VtList_Node* at, TAG_VtList_Node* node)
{
    node->prev = at->prev;
    at->prev->next = node;
    node->next = at;
    at->prev = node;
}

TAG_VtList_Node* NodeAt(TAG_VtList_Node* start, int n)
{
    TAG_VtList_Node* node = start;
    for (; n > 0; --n)
        node = node->next;
    return node;
}

} // namespace

VtList* VtList_Create(int tag)
{
    VtList* list = static_cast<VtList*>(VtMemory_Alloc(sizeof(VtList)));
    list->tag = tag;
    return list;
}

void VtList_Init(VtList* list, int tag)
{
    std::memset(list, 0, sizeof(VtList));
    list->tag = tag;
}

void* VtList_Insert(VtList* list, int index, const void* source, size_t length)
{
    auto* node = static_cast<TAG_VtList_Node*>(VtMemory_Alloc(sizeof(TAG_VtList_Node)));
    node->prev = node;
    node->next = node;
    node->data = VtMemory_Alloc(length);
    if (source && length)
        std::memcpy(node->data, source, length);
    if (list->count == 0) {
        list->first = node;
        list->last = node;
    } else if (index <= 0) {
        LinkBefore(list->first, node);
        list->first = node;
    } else if (index < list->count) {
        LinkBefore(NodeAt(list->first, index), node);
    } else {
        // In the ring the place before the first node is also the place after the last, so this
        // appends. An index at or past the count lands here.
        LinkBefore(list->first, node);
        list->last = node;
    }
    list->first->prev = list->last;
    list->last->next = list->first;
    ++list->count;
    // Ids count insertions from 1 and say nothing about position.
    node->id = list->count;
    return node->data;
}

int VtList_GetCount(const VtList* list)
{
    return list->count;
}

void VtList_Clear(VtList* list)
{
    TAG_VtList_Node* node = list->first;
    for (int i = 0; i < list->count; ++i) {
        // Read before the node that holds it is freed.
        TAG_VtList_Node* next = node->next;
        std::free(node->data);
        std::free(node);
        node = next;
    }
    VtList_Init(list, list->tag);
}

void VtList_Rewind(VtList* list)
{
    list->cursor = list->first;
    list->cursorIndex = 0;
}

void VtList_Next(VtList* list)
{
    if (list->cursor)
        list->cursor = list->cursor->next;
    // The ring wraps the cursor back to the first node, so only this index shows that the walk is
    // over.
    ++list->cursorIndex;
}

void* VtList_Current(const VtList* list)
{
    return list->cursor ? list->cursor->data : nullptr;
}

bool VtList_IsEnd(const VtList* list)
{
    return list->cursorIndex >= list->count;
}
