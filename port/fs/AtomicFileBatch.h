#pragma once
// Replaces many files with one flush to disk instead of one per file: each file is written
// to its own temporary (AtomicFile::CommitInto), then Commit flushes the file system once,
// renames every temporary over its target in the order added, and flushes the folders it
// renamed into. Each replacement stays atomic: a reader sees the old file or the whole new
// one. Temporaries not committed are removed when the batch is discarded or destroyed.
// Contract: one owner, any thread; failures are reported by return values.

#include <string>
#include <utility>
#include <vector>

namespace port {

class AtomicFileBatch {
  public:
    AtomicFileBatch() = default;
    ~AtomicFileBatch();
    AtomicFileBatch(const AtomicFileBatch&) = delete;
    AtomicFileBatch& operator=(const AtomicFileBatch&) = delete;

    // Takes a closed temporary that will replace `target`.
    void Add(std::string temporary, std::string target);
    // Flushes, then renames every temporary; false when the flush or any rename failed
    // (the temporaries that were not renamed are removed).
    bool Commit();
    // Removes every temporary not yet renamed.
    void Discard();

    size_t Size() const { return m_files.size(); }

  private:
    std::vector<std::pair<std::string, std::string>> m_files; // temporary, target
};

} // namespace port
