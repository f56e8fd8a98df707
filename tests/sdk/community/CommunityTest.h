#pragma once
// The community client's test fixture: a fresh home, the fake publisher whose profile and
// community services share the security key and vector of the known-answer vectors, and
// completions that record what they receive.

#include "sdk/community/CVCommunity.h"
#include "sdk/core/net/CVResult.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakePublisher.h"

#include <json/value.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace communitytest {

constexpr const char* kBuddiesPath = "/community/v2-3/buddies";

// Hands out a completion of type F that records each call, and waits for one. A completion
// may run on another thread (the address book's): the record is kept under a lock.
template <typename F> class Recorded;

template <typename... Args> class Recorded<std::function<void(Args...)>> {
  public:
    using Values = std::tuple<std::decay_t<Args>...>;

    std::function<void(Args...)> Callback() const
    {
        std::shared_ptr<State> state = m_state;
        return [state](Args... args) {
            std::lock_guard<std::mutex> lock(state->mutex);
            ++state->calls;
            state->last = Values(args...);
        };
    }
    // Pumps the main thread until a call arrived (within the shared cap); true when one did.
    bool Wait() const
    {
        std::shared_ptr<State> state = m_state;
        return testsupport::ReplyPump::Until([state] { return state->Calls() > 0; }, nullptr);
    }
    int Calls() const { return m_state->Calls(); }
    // The I-th argument of the last call.
    template <size_t I> const auto& Arg() const
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return std::get<I>(*m_state->last);
    }

  private:
    struct State {
        int Calls() const
        {
            std::lock_guard<std::mutex> lock(mutex);
            return calls;
        }

        mutable std::mutex mutex;
        int calls = 0;
        std::optional<Values> last;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// The JSON text as a value (a parse failure fails the test).
Json::Value Parsed(const std::string& json);
// "<code> <message>", or "(no result)".
std::string Outcome(const std::shared_ptr<CVResult>& result);
// Runs main-loop turns for a short while, for things that must not happen.
void RunTurns(double seconds);
// The users' keys and nicknames as "key/nickname" ("(null)" for absent), or "(absent)".
std::string Keys(const std::optional<CVUserList>& users);

class CommunityTest : public testsupport::TempHomeTest {
  protected:
    static constexpr const char* kPublicToken = "pub-community";

    CommunityTest();

    // A client on the fake's services with the security key and vector set.
    static std::shared_ptr<CVCommunity> Client();
    // The same without a key.
    static std::shared_ptr<CVCommunity> KeylessClient();
    // The sign-in engine's session cookie on the publisher's domain.
    static void SetSessionCookie();
    // The fake's cipher.
    std::string Enciphered(const std::string& plain) const;
    // The last request the community service kept.
    testsupport::FakeCommunityCall LastCall() const;

    testsupport::FakePublisher m_publisher;
};

} // namespace communitytest
