/*
 * Block hands out a callback that writes into a State shared with the recorder, and the getters
 * read from it. Each completion overwrites the values of the one before, while the call count
 * keeps adding up.
 */
#include "tests/support/app/recorders/SignInRecorder.h"

#include "sdk/core/net/CVResult.h"
#include "tests/support/app/standins/WebScript.h"

namespace testsupport {

struct SignInRecorder::State {
    int calls = 0;
    std::shared_ptr<CVResult> result;
    std::optional<std::string> userKey;
    Json::Value tokens;
    Json::Value channel;
};

SignInRecorder::SignInRecorder() : m_state(std::make_shared<State>()) {}

SignInRecorder::Completion SignInRecorder::Block() const
{
    // The callback captures this pointer and not the recorder, so a completion that arrives after
    // the recorder is gone still writes to live memory.
    std::shared_ptr<State> state = m_state;
    return [state](const std::shared_ptr<CVResult>& result, const std::optional<std::string>& userKey,
                   const Json::Value& tokens, const Json::Value& channel) {
        ++state->calls;
        state->result = result;
        state->userKey = userKey;
        state->tokens = tokens;
        state->channel = channel;
    };
}

int SignInRecorder::Calls() const
{
    return m_state->calls;
}

std::string SignInRecorder::Text() const
{
    // A completion that carried a null result gives this text too; Calls tells the two apart.
    if (!m_state->result)
        return "(no completion)";
    return std::to_string(m_state->result->response()) + " " + m_state->result->message().value_or("(null)");
}

const std::optional<std::string>& SignInRecorder::UserKey() const
{
    return m_state->userKey;
}

const Json::Value& SignInRecorder::Tokens() const
{
    return m_state->tokens;
}

const Json::Value& SignInRecorder::Channel() const
{
    return m_state->channel;
}

bool SignInRecorder::WaitFor(int calls, double boundSeconds) const
{
    std::shared_ptr<State> state = m_state;
    // The count runs from construction, so waiting for a second completion takes 2, and
    // completions that already ran count as well.
    return WebScript::Pump([state, calls] { return state->calls >= calls; }, boundSeconds);
}

} // namespace testsupport
