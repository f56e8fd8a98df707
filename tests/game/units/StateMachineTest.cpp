/*
 * Checks the order in which a state machine calls Enter, Execute and Exit on its states, and what
 * it reports as current and previous. The states write each call into the log of their shared
 * owner, so comparing one list of strings shows both which calls ran and in what order. Tests
 * clear the log between steps to look at one step alone.
 */
#include "game/units/StateMachine.h"

#include "tests/support/app/RegexText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The owner keeps a log of what the states did to it and, like a character, its machine.
struct Owner {
    std::vector<std::string> log;
    // Stays null unless a test sets it; HandOverState::Execute follows it without a check, so it
    // must be set before such a state is updated.
    StateMachine<Owner>* machine = nullptr;
};

class NamedState : public State<Owner> {
  public:
    explicit NamedState(std::string name) : m_name(std::move(name)) {}
    void Enter(Owner* owner) override { owner->log.push_back(m_name + ".enter"); }
    void Execute(Owner* owner) override { owner->log.push_back(m_name + ".execute"); }
    void Exit(Owner* owner) override { owner->log.push_back(m_name + ".exit"); }

  private:
    std::string m_name;
};

// Changes its owner's machine to the next state from inside Execute.
class HandOverState : public NamedState {
  public:
    explicit HandOverState(State<Owner>* next) : NamedState("handover"), m_next(next) {}
    void Execute(Owner* owner) override
    {
        // Logged before the change, so the log shows Execute first; ChangeState then runs this
        // state's Exit and the next one's Enter while Execute is still on the stack.
        NamedState::Execute(owner);
        owner->machine->ChangeState(m_next);
    }

  private:
    State<Owner>* m_next;
};

using Log = std::vector<std::string>;

TEST(StateMachine, ChangesRunExitThenEnterAndRememberThePreviousState)
{
    Owner owner;
    NamedState a("a"), b("b"), c("c");
    StateMachine<Owner> machine(&owner);
    machine.ChangeState(&a);
    EXPECT_EQ(Log{"a.enter"}, owner.log) << "no exit for the first state";
    EXPECT_EQ(nullptr, machine.GetPreviousState());
    machine.ChangeState(&b);
    machine.ChangeState(&c);
    EXPECT_EQ(&c, machine.GetCurrentState());
    EXPECT_EQ(&b, machine.GetPreviousState());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((Log{"a.enter", "a.exit", "b.enter", "b.exit", "c.enter"}), owner.log);

    // Changing to the state that is already current is a full change: it exits and enters again,
    // and c becomes its own previous state in place of b.
    owner.log.clear();
    machine.ChangeState(&c);
    EXPECT_EQ((Log{"c.exit", "c.enter"}), owner.log);
    EXPECT_EQ(&c, machine.GetPreviousState());
}

TEST(StateMachine, UpdateRunsTheGlobalStateBeforeTheCurrentOne)
{
    Owner owner;
    NamedState global("global"), current("current");
    StateMachine<Owner> machine(&owner);
    // With neither a global nor a current state, Update calls nothing.
    machine.Update();
    EXPECT_TRUE(owner.log.empty());
    machine.SetGlobalState(&global);
    machine.Update();
    EXPECT_EQ(Log{"global.execute"}, owner.log) << "setting the global state enters nothing";
    owner.log.clear();
    machine.ChangeState(&current);
    machine.Update();
    EXPECT_EQ((Log{"current.enter", "global.execute", "current.execute"}), owner.log);
}

TEST(StateMachine, AChangeInsideExecuteTakesEffectAtOnceAndRunsNextFrame)
{
    Owner owner;
    NamedState next("next");
    HandOverState handover(&next);
    StateMachine<Owner> machine(&owner);
    owner.machine = &machine;
    machine.ChangeState(&handover);
    owner.log.clear();
    machine.Update();
    EXPECT_EQ((Log{"handover.execute", "handover.exit", "next.enter"}), owner.log);
    EXPECT_EQ(&next, machine.GetCurrentState());
    owner.log.clear();
    machine.Update();
    EXPECT_EQ(Log{"next.execute"}, owner.log);
}

TEST(StateMachine, SetCurrentStateSkipsEnterExitAndThePreviousState)
{
    Owner owner;
    NamedState a("a"), b("b");
    StateMachine<Owner> machine(&owner);
    machine.ChangeState(&a);
    owner.log.clear();
    // a was current but does not become the previous state, which stays null.
    machine.SetCurrentState(&b);
    EXPECT_TRUE(owner.log.empty());
    EXPECT_EQ(&b, machine.GetCurrentState());
    EXPECT_EQ(nullptr, machine.GetPreviousState());
}

TEST(StateMachineDeathTest, ChangingToNullEndsTheProcess)
{
    Owner owner;
    NamedState a("a");
    StateMachine<Owner> machine(&owner);
    machine.ChangeState(&a);
    EXPECT_EXIT(machine.ChangeState(nullptr), testing::ExitedWithCode(1),
                testsupport::RegexEscaped("<StateMachine::ChangeState> : trying to change to a NULL state"));
}

} // namespace
