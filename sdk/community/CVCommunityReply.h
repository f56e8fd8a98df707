#pragma once
// How the community client reports outcomes, shared by its operation families: results
// of the SDK's domain, the rule that turns an integer code into a result, and completions
// that may be empty. Stateless; any thread.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class CVResult;

namespace CVCommunityReply {

using ResultPtr = std::shared_ptr<CVResult>;

// A result of the domain "REVAVURI_ZAZ".
ResultPtr Result(int32_t code, const std::string& message);
ResultPtr Success();
ResultPtr NetworkUnavailable();
// 65538 "No security": the key and vector are not set.
ResultPtr NoSecurity();
// 65540 "Error - Facebook is not 'isOpen'".
ResultPtr FacebookNotOpen();
// An integer-coded call's outcome: 0 "Success", -1 65539 "Network unavailable", any
// other code 65538 "Community error code: <code>".
ResultPtr ResultOfCode(int32_t code);

template <typename Completion, typename... Args> void Complete(const Completion& completion, Args&&... args)
{
    if (completion)
        completion(std::forward<Args>(args)...);
}

} // namespace CVCommunityReply
