#pragma once
// A check of a binary property list's dictionary keys before libplist reads it: libplist
// asserts, and so stops the program, when a key holds a NUL byte (an ASCII key with a zero
// byte, a UTF-16 key with a zero unit). Only the trailer, the offset table and the
// dictionaries are read, every offset and count bounded by the bytes.
// Contract: stateless; any thread.

#include <string>

namespace port {

class BinaryPropertyListKeys {
  public:
    // False for a binary list ("bplist00") whose structure cannot be read or whose keys
    // hold a NUL; true for a sound one and for anything that is not a binary list.
    static bool AreSafe(const std::string& bytes);
};

} // namespace port
