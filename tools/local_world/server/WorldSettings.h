#pragma once
// The settings the local world reads at start, each checked before it is used: a value out
// of its range is refused, and one line names the setting and the value used instead (a
// key's value is never written). The request deadline takes 1 to kMaxRequestDeadlineSeconds
// seconds; the security key and vector of the configuration service are 32 hexadecimal
// digits (16 bytes).

#include <functional>
#include <string>

namespace localworld {

struct LocalWorldDef;

class WorldSettings {
  public:
    static constexpr long long kMaxRequestDeadlineSeconds = 3600;

    // Puts the settings' values into `def` in place of its defaults; each refused value is
    // told to `refuse` in one line.
    static void Apply(LocalWorldDef* def, const std::function<void(const std::string&)>& refuse);
};

} // namespace localworld
