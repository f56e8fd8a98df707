#pragma once
// The engine's fixed-capacity stack of plain values, copied in and out whole. Storage is
// inline, so pushes and pops never allocate. Reading or popping below the bottom is fatal.

#include "engine/platform/system/VtDebug.h"

template <typename T, int Capacity> class VtStackT {
  public:
    int GetCapacity() const { return Capacity; }
    int GetTopIndex() const { return m_top; }

    // Copies the value onto the stack; a full stack stores nothing and returns false.
    bool Push(const T& value)
    {
        if (m_top >= Capacity - 1)
            return false;
        m_nodes[++m_top] = value;
        return true;
    }

    T& GetStackNode(int index)
    {
        if (index < 0 || index > m_top)
            VtDebug_Fatal("Error!!! VtStackT GetStackNode() ..... index is out of range, top index : %d, "
                          "requested index : %d !!!!!",
                          m_top, index);
        return m_nodes[index];
    }

    T& Top() { return GetStackNode(m_top); }

    void Pop()
    {
        if (m_top < 0)
            VtDebug_Fatal("!!!!! VtStackT Pop() ..... stackTop is %d !!!!!", m_top);
        --m_top;
    }

  private:
    int m_top = -1;
    T m_nodes[Capacity] = {};
};
