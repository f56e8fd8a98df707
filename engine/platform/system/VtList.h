#pragma once
// A plain list of fixed-size records copied in on insert. No lock; only Clear frees.

#include <cstddef>

struct TAG_VtList_Node {
    TAG_VtList_Node* prev;
    TAG_VtList_Node* next;
    void* data;
    int id;
};

struct VtList {
    int tag;
    TAG_VtList_Node* first;
    TAG_VtList_Node* last;
    TAG_VtList_Node* cursor;
    int cursorIndex;
    int count;
};

VtList* VtList_Create(int tag);
void VtList_Init(VtList* list, int tag);
// Copies `length` bytes from `source` into a new node at `index`; returns the copy.
void* VtList_Insert(VtList* list, int index, const void* source, size_t length);
int VtList_GetCount(const VtList* list);
// Frees every node and its record (not what a record points to); the list is empty again.
void VtList_Clear(VtList* list);
void VtList_Rewind(VtList* list);
void VtList_Next(VtList* list);
void* VtList_Current(const VtList* list);
bool VtList_IsEnd(const VtList* list);
