#pragma once
// The steps every public operation shares: the debug line, the access check, the answers
// that log and pass a result on, results built here and the texts of the log lines.
// Class operations only. Main thread.

#include "sdk/core/MobilePlatform.h"

#include <json/value.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

class MobilePlatformCalls {
  public:
    using Text = MobilePlatform::Text;
    using ResultPtr = MobilePlatform::ResultPtr;
    using Completion = MobilePlatform::Completion;

    enum class Check { kNone, kApi, kApiValidated, kSession };

    static CVManager& Manager() { return CVManager::sharedInstance(); }
    // One debug line "[<file name>:(<line>)] <message>" while the log switch is on.
    static void Write(const char* file, int line, const std::string& message);
    // Runs `forward` once the check passes, else `refused` with the refusing result.
    static void Checked(Check check, const char* apiName, std::function<void()> forward, Completion refused);
    // Writes "<text><result>" and passes the result on with empty values.
    template <typename... Values>
    static Completion Refusal(const char* file, int line, const std::string& text,
                              std::function<void(const ResultPtr&, Values...)> completion)
    {
        return [file, line, text, completion](const ResultPtr& result) {
            Write(file, line, text + Describe(result));
            if (completion)
                completion(result, std::decay_t<Values>()...);
        };
    }
    // Writes "<name> completion:<result> <label>:<value>" and passes both on.
    template <typename Value>
    static std::function<void(const ResultPtr&, Value)> Passed(const char* file, int line, const std::string& name,
                                                               const std::string& label,
                                                               std::function<void(const ResultPtr&, Value)> completion)
    {
        return [file, line, name, label, completion](const ResultPtr& result, Value value) {
            Write(file, line, name + " completion:" + Describe(result) + " " + label + ":" + Describe(value));
            if (completion)
                completion(result, value);
        };
    }
    // A refusal nobody hears of: operations without a completion.
    static Completion Dropped() { return {}; }
    // Writes "<name> completion:<result>" and passes the result on.
    static Completion Answer(const char* file, int line, const std::string& name, Completion completion);
    // The operations that take only a completion and answer only a result, whose API name
    // is their entry text.
    static void Forward(Check check, const char* apiName, void (CVManager::*operation)(Completion),
                        Completion completion);
    // A result built here reaches `pass` on a later main-loop turn.
    static void Later(const ResultPtr& result, Completion pass);
    static ResultPtr Built(int32_t code, const std::string& message);

    // "%@" of the log texts: "(null)" for anything absent; JSON with tokens as lengths.
    static std::string Describe(const ResultPtr& result);
    static std::string Describe(const Text& text);
    static std::string Describe(const Json::Value& value);
    static std::string YesNo(bool flag);
    template <typename Item> static std::string Describe(const std::shared_ptr<Item>& item)
    {
        return item ? item->description() : "(null)";
    }
    template <typename Item> static std::string Describe(const std::optional<std::vector<std::shared_ptr<Item>>>& items)
    {
        if (!items)
            return "(null)";
        std::string text = "(";
        for (const std::shared_ptr<Item>& item : *items)
            text += (text.size() > 1 ? ", " : "") + Describe(item);
        return text + ")";
    }
    static std::string Describe(const std::vector<std::string>& texts);
    static std::string Describe(const std::optional<std::vector<std::string>>& texts);
    static std::string Describe(const std::optional<CVManager::PeopleList>& people);
    static std::string Redacted(const Text& token);
};
