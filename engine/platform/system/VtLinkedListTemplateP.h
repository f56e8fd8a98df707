/*
 * Links its nodes in a ring, so adding at the front, in the middle or at the end shares one link
 * step, and walks are bounded by the count because there is no null end. A full pass is Lock,
 * which also rewinds the cursor, then Current and Next until IsEnd, then Unlock. Callers that
 * share a list hold the lock around the other methods too. RemoveNode and the destructor release
 * nodes through FreeNode, which applies the ownership mode.
 */
#pragma once
// The engine's list: a circular doubly linked list of element pointers with a count, one
// built-in cursor and its own mutex (taken only by Lock/Unlock). The mode, fixed at
// construction, says who owns the elements:
//   0 stores the pointer, finalising frees it with free();
//   1 stores the pointer, finalising deletes it as an object;
//   2 stores the pointer and never owns it (finalise must be off);
//   3 stores a zero-filled private copy (bytes of T), finalising frees the copy.

#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtMemory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

template <typename T> struct TAG_VtLinkedListTemplateP_Node {
    TAG_VtLinkedListTemplateP_Node* prev;
    TAG_VtLinkedListTemplateP_Node* next;
    T* data;
    // The count at insertion time. It is not renumbered, so it is no position and can repeat after
    // removals.
    int id;
};

template <typename T> class VtLinkedListTemplateP {
  public:
    using Node = TAG_VtLinkedListTemplateP_Node<T>;

    VtLinkedListTemplateP(int nodeDataMode, bool doFinalizeNodeDataWhenNodeIsFreed)
        : m_nodeDataMode(nodeDataMode), m_doFinalizeNodeDataWhenNodeIsFreed(doFinalizeNodeDataWhenNodeIsFreed)
    {
        if (nodeDataMode == 2 && doFinalizeNodeDataWhenNodeIsFreed)
            VtDebug_Fatal(" ERROR!!! : VtLinkedListTemplateP ... doFinalizeNodeDataWhenNodeIsFreed must be false ");
    }

    virtual ~VtLinkedListTemplateP()
    {
        Node* node = m_first;
        for (int i = 0; i < m_count; ++i) {
            Node* next = node->next;
            FreeNode(node);
            node = next;
        }
    }

    VtLinkedListTemplateP(const VtLinkedListTemplateP&) = delete;
    VtLinkedListTemplateP& operator=(const VtLinkedListTemplateP&) = delete;

    void Lock()
    {
        m_mutex.lock();
        m_cursor = m_first;
        m_cursorIndex = 0;
    }
    void Unlock() { m_mutex.unlock(); }

    // The index decides, not the pointer, because the cursor wraps to the first node. With three
    // elements, the third Next gives index 3 and ends the pass.
    bool IsEnd() const { return m_cursorIndex >= m_count; }
    T* Current() const { return m_cursor ? m_cursor->data : nullptr; }
    void Next()
    {
        if (m_cursor)
            m_cursor = m_cursor->next;
        ++m_cursorIndex;
    }
    int GetCount() const { return m_count; }

    // Returns the stored pointer, which in mode 3 is the copy. Remove compares pointers, so it
    // needs this one and not the argument.
    T* Insert(int index, T* element)
    {
        Node* node = static_cast<Node*>(VtMemory_Alloc(sizeof(Node)));
        node->prev = node;
        node->next = node;
        node->data = StoredData(element);
        if (m_count == 0) {
            m_first = node;
            m_last = node;
        } else if (index <= 0) {
            LinkBefore(m_first, node);
            m_first = node;
        } else if (index < m_count) {
            LinkBefore(NodeAt(m_first, index), node);
        } else {
            // In a ring the place before the first node is also the place after the last, so this
            // appends and only m_last has to change.
            LinkBefore(m_first, node);
            m_last = node;
        }
        m_first->prev = m_last;
        m_last->next = m_first;
        node->id = m_count;
        ++m_count;
        return node->data;
    }

    // Indexes walk the circle unchecked; only an empty list is refused.
    void RemoveAt(int index)
    {
        if (m_count == 0) {
            VtDebug_Log("VtLinkedListTemplateP : RemoveAt(%d) on an empty list", index);
            return;
        }
        // With three elements, index 4 removes the second and -1 removes the last.
        RemoveNode(NodeAt(m_first, index));
    }

    void RemoveCurrent()
    {
        if (m_count == 0)
            return;
        RemoveAt(m_cursorIndex);
        // RemoveNode has moved the cursor on and raised the index through Next. The index goes
        // back down because the following element now has the removed one's position, so a loop
        // must not call Next after a removal.
        --m_cursorIndex;
    }

    void Remove(T* element)
    {
        Node* node = m_first;
        for (int i = 0; i < m_count; ++i) {
            if (node->data == element) {
                RemoveNode(node);
                return;
            }
            node = node->next;
        }
    }

    T* GetAt(int index) const { return m_count == 0 ? nullptr : NodeAt(m_first, index)->data; }

    // Follows n next links from `start` (previous links for negative n).
    static Node* NodeAt(Node* start, int n)
    {
        Node* node = start;
        for (; n > 0; --n)
            node = node->next;
        for (; n < 0; ++n)
            node = node->prev;
        return node;
    }

    void RemoveNode(Node* node)
    {
        node->prev->next = node->next;
        node->next->prev = node->prev;
        // The neighbours are already joined, so m_last->next is the node after the removed one. A
        // lone node still links to itself here, which is why the pointers are set to null below.
        if (node == m_first)
            m_first = m_last->next;
        if (node == m_last)
            m_last = m_first->prev;
        // The cursor has to leave the node before its memory is freed.
        if (node == m_cursor)
            Next();
        FreeNode(node);
        --m_count;
        if (m_count == 0) {
            m_first = nullptr;
            m_last = nullptr;
            m_cursor = nullptr;
        }
    }

  private:
    static void LinkBefore(Node* at, Node* node)
    {
        node->prev = at->prev;
        at->prev->next = node;
        node->next = at;
        at->prev = node;
    }

    T* StoredData(T* element) const
    {
        if (!element || m_nodeDataMode != 3)
            return element;
        T* copy = static_cast<T*>(VtMemory_Alloc(sizeof(T)));
        // A byte copy runs no constructor, and the later free runs no destructor, so mode 3 suits
        // only plain data.
        std::memcpy(static_cast<void*>(copy), static_cast<const void*>(element), sizeof(T));
        return copy;
    }

    void FinalizeData(T* data) const
    {
        if (!data || !m_doFinalizeNodeDataWhenNodeIsFreed)
            return;
        if (m_nodeDataMode == 1)
            delete data;
        else if (m_nodeDataMode == 0 || m_nodeDataMode == 3)
            std::free(static_cast<void*>(data));
    }

    void FreeNode(Node* node)
    {
        FinalizeData(node->data);
        node->data = nullptr;
        std::free(node);
    }

    Node* m_first = nullptr;
    Node* m_last = nullptr;
    Node* m_cursor = nullptr;
    int m_cursorIndex = 0;
    int m_count = 0;
    int m_nodeDataMode;
    bool m_doFinalizeNodeDataWhenNodeIsFreed;
    std::mutex m_mutex;
};
