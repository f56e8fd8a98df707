#pragma once
// Records the completions of a publisher sign-in: how often it ran and what the last call
// carried (result, user key, token dictionary, channel dictionary).

#include "tests/support/app/WaitLimit.h"

#include <json/value.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CVResult;

namespace testsupport {

class SignInRecorder {
  public:
    using Completion =
        std::function<void(const std::shared_ptr<CVResult>& result, const std::optional<std::string>& userKey,
                           const Json::Value& tokens, const Json::Value& channel)>;

    SignInRecorder();

    // Usable as the sign-in engine's and the dispatcher's completion alike.
    Completion Block() const;
    int Calls() const;
    // "<code> <message>" of the last result, "(no completion)" before one.
    std::string Text() const;
    const std::optional<std::string>& UserKey() const;
    const Json::Value& Tokens() const;
    const Json::Value& Channel() const;
    // Main-loop turns until the completion ran `calls` times in all.
    bool WaitFor(int calls = 1, double boundSeconds = kWaitLimitSeconds) const;

  private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testsupport
