#pragma once
// Short secrets kept in the platform keychain by service and account, as zero-terminated
// texts. The last password read is held in one buffer that every read reuses, so a
// returned pointer stays valid (and changes content) until the next successful read.
// No locks: created on the main thread at start-up.

#include <cstddef>

class VtKeyChainIOS;

class VtKeyChain {
  public:
    static VtKeyChain* GetInstance();

    // The held copy of the stored password, or null when there is none or it is empty
    // (the held copy is then left as it was).
    const char* Password_Get(const char* service, const char* account);
    // True when Password_Get finds a password (which replaces the held copy).
    bool Password_Exist(const char* service, const char* account);
    // 1 when stored, else 0.
    int Password_Set(const char* service, const char* account, const char* password);

  private:
    VtKeyChain();
    bool Hold(const char* password, size_t length);

    VtKeyChainIOS* m_pPlatform;
    char* m_pLastPassword = nullptr;
    size_t m_lastPasswordCapacity = 0;
};
