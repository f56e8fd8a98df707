/*
 * Lays the program's settings over a server definition that already holds its defaults. Each
 * field's present value is the fallback of its own lookup, so `def` must be filled in before
 * Apply. A checked value that is out of form is reported through `refuse` and replaced by that
 * fallback, so Apply always finishes.
 */
#include "tools/local_world/server/WorldSettings.h"

#include "port/core/Settings.h"
#include "tools/local_world/server/LocalWorldServer.h"

namespace localworld {

namespace {

using Refuse = std::function<void(const std::string&)>;

constexpr const char* kDeadlineSetting = "local_world_request_deadline";
constexpr size_t kSecurityHexDigits = 32;

std::chrono::milliseconds RequestDeadline(std::chrono::milliseconds fallback, const Refuse& refuse)
{
    const long long fallbackSeconds = std::chrono::duration_cast<std::chrono::seconds>(fallback).count();
    const long long seconds = port::Settings::GetInt(kDeadlineSetting, fallbackSeconds);
    // Both ends are allowed: 1 passes, 0 is refused. The refusal returns `fallback` itself, not
    // the whole seconds shown in the message, so a fallback of 1500 ms is reported as 1 but stays
    // 1500 ms.
    if (seconds >= 1 && seconds <= WorldSettings::kMaxRequestDeadlineSeconds)
        return std::chrono::seconds(seconds);
    refuse(std::string("local_world : ") + kDeadlineSetting + " is not 1 to " +
           std::to_string(WorldSettings::kMaxRequestDeadlineSeconds) + " seconds; " + std::to_string(fallbackSeconds) +
           " is used");
    return fallback;
}

bool IsSecurityHex(const std::string& text)
{
    // 32 digits stand for 16 bytes; either letter case will do, but no prefix or spaces.
    return text.size() == kSecurityHexDigits && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

// A key's value is never written, the one refused nor the default.
std::string SecurityHex(const char* setting, const std::string& fallback, const Refuse& refuse)
{
    const std::string hex = port::Settings::GetString(setting, fallback.c_str());
    if (IsSecurityHex(hex))
        return hex;
    refuse(std::string("local_world : ") + setting + " is not " + std::to_string(kSecurityHexDigits) +
           " hexadecimal digits; the default is used");
    return fallback;
}

} // namespace

// `refuse` must hold a function, since calling an empty std::function throws. The cipher key and
// the billing flag are taken as they are read, without a check.
void WorldSettings::Apply(LocalWorldDef* def, const Refuse& refuse)
{
    def->requestDeadline = RequestDeadline(def->requestDeadline, refuse);
    def->cipherKey = port::Settings::GetString("request_cipher_key", def->cipherKey.c_str());
    def->strictBilling = port::Settings::GetBool("local_world_strict_billing", def->strictBilling);
    def->securityKeyHex = SecurityHex("local_world_security_key", def->securityKeyHex, refuse);
    def->securityIvHex = SecurityHex("local_world_security_iv", def->securityIvHex, refuse);
}

} // namespace localworld
