#pragma once
// Writes a file by way of a temporary beside it: the temporary is created 0600 without
// following links, written, flushed to disk and renamed over the target, so readers see
// the old file or the whole new one. A discarded or failed write leaves the old file.
// Contract: one writer per object, any thread; failures are reported by return values.
// A commit observer, when set, sees every rename of this class and of AtomicFileBatch
// just before it happens, on the committing thread.

#include <cstddef>
#include <functional>
#include <string>

namespace port {

class AtomicFileBatch;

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
    // Closes the temporary and hands it to `batch`, which flushes and renames it with the
    // others; false (and the temporary removed) when it cannot be closed.
    bool CommitInto(AtomicFileBatch& batch);
    // The temporary being written, empty when none is open.
    const std::string& TemporaryPath() const { return m_temporary; }
    // Closes and removes the temporary; the target is untouched.
    void Discard();

    // Open, Write and Commit in one call.
    static bool WriteWhole(const std::string& target, const void* bytes, size_t length);

    // Sees the temporary and its target just before the rename; false fails the commit
    // as a full disk would (the temporary is removed, the target untouched).
    using CommitObserver = std::function<bool(const std::string& temporary, const std::string& target)>;
    // Replaces the observer; an empty function removes it.
    static void SetCommitObserver(CommitObserver observer);
    // What the observer says of this rename; true without one.
    static bool MayCommit(const std::string& temporary, const std::string& target);

  private:
    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
};

} // namespace port
