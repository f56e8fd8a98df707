#pragma once
// A random identifier made once and kept in a keychain item of the group that the
// publisher's applications share, as {"<name>": id} under the account "<name>", so every
// one of them on this device reads the same id. The keychain is read on every call; an id
// the keychain refuses to store is kept in memory for the rest of the run. Main thread.

#include <string>

class CVSharedIdentifier {
  public:
    // The stored id of the item named `name`; a new one (32 upper-case hexadecimal digits)
    // when none is stored or the stored one is empty or damaged.
    static std::string loadOrMake(const std::string& name);
    // Forgets the ids kept in memory because the keychain refused them; the next call
    // looks for a stored id again.
    static void forgetUnstored();
};
