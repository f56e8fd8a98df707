/*
 * Reads parameters out of a name-to-text map. Int and both IntList forms pass the text through one
 * strict parser, so a half-readable number is refused rather than cut short. A missing name reads
 * as "", which Int refuses but the uncounted IntList takes as an empty list.
 */
#include "tools/local_world/scripts/ScriptParams.h"

#include "tools/local_world/scripts/ScriptRefusal.h"

#include <algorithm>

#include <cerrno>
#include <cstdlib>

namespace localworld {

namespace {

bool ParseInt(const std::string& text, int64_t* value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // errno catches a value beyond 64 bits, which strtoll would clamp; the end check refuses
    // trailing text, as in "12a".
    if (errno != 0 || end != text.c_str() + text.size())
        return false;
    *value = parsed;
    return true;
}

} // namespace

std::string ScriptParams::Text(const std::string& name) const
{
    auto found = m_values.find(name);
    return found != m_values.end() ? found->second : std::string();
}

int64_t ScriptParams::Int(const std::string& name) const
{
    int64_t value = 0;
    if (!ParseInt(Text(name), &value))
        throw ScriptRefusal(name + " is not a number");
    return value;
}

std::vector<int64_t> ScriptParams::IntList(const std::string& name) const
{
    const std::string text = Text(name);
    std::vector<int64_t> values;
    // "1.2" is read from 0 and 2, then start 4 passes size 3 and ends the loop. "1." reaches start
    // 2, equal to its size, so the empty last piece is still parsed and refused.
    for (size_t start = 0; !text.empty() && start <= text.size();) {
        const size_t dot = std::min(text.find('.', start), text.size());
        int64_t value = 0;
        if (!ParseInt(text.substr(start, dot - start), &value))
            throw ScriptRefusal(name + " is not a list of numbers");
        values.push_back(value);
        start = dot + 1;
    }
    return values;
}

std::vector<int64_t> ScriptParams::IntList(const std::string& name, size_t count) const
{
    const std::vector<int64_t> values = IntList(name);
    if (values.size() != count)
        throw ScriptRefusal(name + " does not hold " + std::to_string(count) + " values");
    return values;
}

} // namespace localworld
