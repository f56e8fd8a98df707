/*
 * Stores passwords through VtKeyChainIOS and keeps a copy of the last one read in a heap buffer.
 * Reading and testing for existence share the path through Hold, so a test also replaces the held
 * text; storing leaves it alone.
 */
#include "engine/platform/device/VtKeyChain.h"

#include "engine/ios/VtKeyChainIOS.h"
#include "engine/platform/system/VtMemory.h"

#include <cstdlib>
#include <cstring>

VtKeyChain* VtKeyChain::GetInstance()
{
    static VtKeyChain* instance = new VtKeyChain();
    return instance;
}

VtKeyChain::VtKeyChain() : m_pPlatform(new VtKeyChainIOS()) {}

const char* VtKeyChain::Password_Get(const char* service, const char* account)
{
    std::optional<std::string> password = m_pPlatform->passwordForService(service, account);
    if (!password || !Hold(password->c_str(), password->size()))
        return nullptr;
    return m_pLastPassword;
}

bool VtKeyChain::Password_Exist(const char* service, const char* account)
{
    return Password_Get(service, account) != nullptr;
}

int VtKeyChain::Password_Set(const char* service, const char* account, const char* password)
{
    return m_pPlatform->setPassword(password, service, account) ? 1 : 0;
}

// Reuses the held buffer when the password fits, so earlier pointers stay valid; a
// buffer that is given up is wiped first.
bool VtKeyChain::Hold(const char* password, size_t length)
{
    if (length + 1 > m_lastPasswordCapacity) {
        // The new buffer is obtained before the old one is given up, so a failed allocation leaves
        // the held password and pointers to it intact.
        char* larger = static_cast<char*>(VtMemory_Alloc(length + 1));
        if (!larger)
            return false;
        if (m_pLastPassword) {
            std::memset(m_pLastPassword, 0, m_lastPasswordCapacity);
            std::free(m_pLastPassword);
        }
        m_pLastPassword = larger;
        m_lastPasswordCapacity = length + 1;
    }
    // Clearing the full capacity removes the tail of a longer predecessor and supplies the
    // terminating zero, as capacity is at least length + 1.
    std::memset(m_pLastPassword, 0, m_lastPasswordCapacity);
    std::memcpy(m_pLastPassword, password, length);
    return true;
}
