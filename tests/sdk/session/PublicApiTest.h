#pragma once
// What the public interface's suites share on top of the people fixture: the SDK started
// through the interface itself, and a recorder for any of its completions that keeps the
// result and whether every other value came empty.

#include "sdk/core/MobilePlatform.h"
#include "tests/sdk/session/SdkPeopleTest.h"

#include <json/value.h>

#include <memory>
#include <optional>
#include <string>

namespace sessiontest {

// One completion's calls: the last result as "<code> <message>" and its values.
struct Outcome {
    int calls = 0;
    std::string text = "(no completion)";
    CVManager::ResultPtr result;
    bool emptyValues = true;

    bool Wait() const;
};

inline bool IsEmpty(const std::optional<std::string>& value)
{
    return !value;
}
template <typename T> bool IsEmpty(const std::optional<T>& value)
{
    return !value;
}
template <typename T> bool IsEmpty(const std::shared_ptr<T>& value)
{
    return !value;
}
inline bool IsEmpty(const Json::Value& value)
{
    return value.isNull();
}
inline bool IsEmpty(bool value)
{
    return !value;
}

// A completion taking a result and `Values`, recording into `outcome`.
template <typename... Values>
std::function<void(const CVManager::ResultPtr&, Values...)> Into(const std::shared_ptr<Outcome>& outcome)
{
    return [outcome](const CVManager::ResultPtr& result, Values... values) {
        ++outcome->calls;
        outcome->result = result;
        outcome->text =
            result ? std::to_string(result->response()) + " " + result->message().value_or("(null)") : "(null)";
        outcome->emptyValues = (true && ... && IsEmpty(values));
    };
}

class PublicApiTest : public SdkPeopleTest {
  protected:
    // Writes the configuration with that sign-in channel and log switch, sets the device
    // token and starts the SDK through the interface; "<code> <message>" of its answer.
    std::string StartThroughInterface(const std::optional<std::string>& auth = std::string("corvanes"),
                                      bool useLog = true);
};

} // namespace sessiontest
