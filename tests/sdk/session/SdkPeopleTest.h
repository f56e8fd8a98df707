#pragma once
// What the dispatcher's user, buddy and account suites share on top of the session
// fixture: the community and talk services on the fake with the known-answer cipher,
// the player's profile "1001", and a recorder of a result with one value.

#include "sdk/core/net/CVResult.h"
#include "tests/sdk/session/SessionTest.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakeCommunityService.h"

#include <json/value.h>

#include <functional>
#include <memory>
#include <string>

namespace sessiontest {

// Records the completions of an operation answering a result and one value.
template <typename T> class Answer {
  public:
    std::function<void(const CVManager::ResultPtr&, const T&)> Completion() const
    {
        std::shared_ptr<State> state = m_state;
        return [state](const CVManager::ResultPtr& result, const T& value) {
            ++state->calls;
            state->result = result;
            state->value = value;
        };
    }
    // For operations answering the result alone.
    CVManager::Completion ResultOnly() const
    {
        std::shared_ptr<State> state = m_state;
        return [state](const CVManager::ResultPtr& result) {
            ++state->calls;
            state->result = result;
        };
    }
    bool Wait() const
    {
        std::shared_ptr<State> state = m_state;
        return testsupport::ReplyPump::Until([state] { return state->calls > 0; }, nullptr);
    }
    int Calls() const { return m_state->calls; }
    // "<code> <message>" of the last result, "(no completion)" before one.
    std::string Text() const
    {
        if (!m_state->result)
            return "(no completion)";
        return std::to_string(m_state->result->response()) + " " + m_state->result->message().value_or("(null)");
    }
    const T& Value() const { return m_state->value; }

  private:
    struct State {
        int calls = 0;
        CVManager::ResultPtr result;
        T value{};
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// The JSON text as a value (a parse failure fails the test).
Json::Value Parsed(const std::string& text);
// Main-loop turns for a while, for things that must not happen.
void RunTurns(double seconds);

class SdkPeopleTest : public SessionTest {
  protected:
    void SetUp() override;

    // The profile service knows the player "1001" (nickname "Neo", pictures, "hello").
    void AddPlayerProfile();
    // The newest request the community services kept.
    testsupport::FakeCommunityCall LastCommunityCall() const;
};

} // namespace sessiontest
