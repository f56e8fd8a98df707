#pragma once
// An owner's finite state machine: a global state run every frame before the current one,
// the current state and the one before it. It owns none of its states. A change takes
// effect at once (old Exit, new Enter); the new state first executes on the next Update.

#include "engine/platform/system/VtDebug.h"
#include "game/units/State.h"

template <class Owner> class StateMachine {
  public:
    explicit StateMachine(Owner* owner) : m_owner(owner) {}

    // No Enter or Exit runs for the global state.
    void SetGlobalState(State<Owner>* state) { m_global = state; }
    // Ends the process for a null state. A change to the current state exits and enters it again.
    void ChangeState(State<Owner>* newState)
    {
        if (!newState)
            VtDebug_Fatal("<StateMachine::ChangeState> : trying to change to a NULL state");
        m_previous = m_current;
        if (m_current)
            m_current->Exit(m_owner);
        m_current = newState;
        m_current->Enter(m_owner);
    }
    // Replaces the current state without Exit, Enter or a new previous state.
    void SetCurrentState(State<Owner>* state) { m_current = state; }
    void Update()
    {
        if (m_global)
            m_global->Execute(m_owner);
        if (m_current)
            m_current->Execute(m_owner);
    }

    State<Owner>* GetCurrentState() const { return m_current; }
    State<Owner>* GetPreviousState() const { return m_previous; }
    State<Owner>* GetGlobalState() const { return m_global; }

  private:
    Owner* m_owner;
    State<Owner>* m_current = nullptr;
    State<Owner>* m_previous = nullptr;
    State<Owner>* m_global = nullptr;
};
