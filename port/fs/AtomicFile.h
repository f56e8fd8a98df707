#pragma once
// Writes a file by way of a temporary beside it: the temporary is created 0600 without
// following links, written, flushed to disk and renamed over the target, so readers see
// the old file or the whole new one. A discarded or failed write leaves the old file.
// Contract: one writer per object, any thread; failures are reported by return values.

#include <cstddef>
#include <string>

namespace port {

class AtomicFile {
public:
    explicit AtomicFile(std::string target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary in the target's folder.
    bool Open();
    bool Write(const void* bytes, size_t length);
    // Flushes, closes and renames the temporary over the target.
    bool Commit();
    // Closes and removes the temporary; the target is untouched.
    void Discard();

    // Open, Write and Commit in one call.
    static bool WriteWhole(const std::string& target, const void* bytes, size_t length);

    // Test seam: while set, every Write fails as a full disk would.
    static void SetFailWritesForTesting(bool fail);

private:
    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
};

} // namespace port
