#pragma once
// One behaviour of an owner (a character): entered when it becomes current, executed once
// per frame while current or global, exited when it stops being current. Concrete states
// keep no data of their own; each is a singleton compared by identity.

template <class Owner> class State {
  public:
    virtual ~State() = default;

    virtual void Enter(Owner* owner) = 0;
    virtual void Execute(Owner* owner) = 0;
    virtual void Exit(Owner* owner) = 0;
};
