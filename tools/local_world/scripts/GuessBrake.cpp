#include "tools/local_world/scripts/GuessBrake.h"

#include "tools/local_world/publisher/SignInThrottle.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {

namespace {

// The throttle's key of a client's address, apart from the sign-in page's keys.
constexpr const char* kAddressKey = "address:";

} // namespace

std::string GuessBrake::Admit(const std::string& address)
{
    std::chrono::seconds wait{0};
    m_store.InTransaction(
        [&] { wait = SignInThrottle(m_store).Admit({kAddressKey + address}, SignInThrottle::Now()); });
    if (wait.count() == 0)
        return std::string();
    return "too many attempts without proof from this address; the next in " + std::to_string(wait.count()) + " s";
}

} // namespace localworld
