/*
 * Replaces a file by filling a temporary and renaming it over the target. The order is Open, any
 * number of Writes, then Commit or CommitInto. A stored temporary name means this object still has
 * a file to remove, so both commits clear it once the file has moved on, and Discard, which the
 * destructor also calls, removes whatever is left.
 */
#include "port/fs/AtomicFile.h"

#include "port/fs/AtomicFileBatch.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace port {
namespace {

struct CommitObserverSlot {
    std::mutex mutex;
    AtomicFile::CommitObserver observer;
};

CommitObserverSlot& ObserverSlot()
{
    static CommitObserverSlot slot;
    return slot;
}

// Keeps the temporary's name within the file-name limit whatever the target's length.
constexpr size_t kMaxBaseInTemporary = 200;

// The temporary shares the target's folder because rename cannot cross file systems. "/a/b.txt"
// gives "/a/.b.txt.tmp-XXXXXX"; a target without a slash uses the current folder.
std::string TemporaryPattern(const std::string& target)
{
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "/." + base.substr(0, kMaxBaseInTemporary) + ".tmp-XXXXXX";
}

bool WriteAll(int fd, const char* bytes, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        // An interrupted write is retried and a short one continues with the rest.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

AtomicFile::AtomicFile(std::string target) : m_target(std::move(target)) {}

AtomicFile::~AtomicFile()
{
    Discard();
}

bool AtomicFile::Open()
{
    Discard();
    std::string pattern = TemporaryPattern(m_target);
    const int fd = ::mkostemp(pattern.data(), O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600);
    m_fd = fd;
    // mkostemp has filled in the X's in place, so this is the real name.
    m_temporary = pattern;
    return true;
}

bool AtomicFile::Write(const void* bytes, size_t length)
{
    // After a failed write the temporary stays open with perhaps part of the bytes, and Commit
    // would still accept it; the caller must stop there, as WriteWhole does.
    if (m_fd < 0)
        return false;
    return WriteAll(m_fd, static_cast<const char*>(bytes), length);
}

bool AtomicFile::Commit()
{
    if (m_fd < 0)
        return false;
    // Flushed before the rename, so that the target's name does not come to stand for data not yet
    // on disk.
    const bool synced = ::fsync(m_fd) == 0;
    const bool closed = ::close(m_fd) == 0;
    // Cleared even when close fails, so that Discard does not close the descriptor again.
    m_fd = -1;
    // The observer is asked only once the flush and the close have succeeded, and the rename
    // happens only if it agrees.
    if (!synced || !closed || !MayCommit(m_temporary, m_target) ||
        ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        Discard();
        return false;
    }
    m_temporary.clear();
    return true;
}

bool AtomicFile::CommitInto(AtomicFileBatch& batch)
{
    if (m_fd < 0)
        return false;
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (!closed) {
        Discard();
        return false;
    }
    batch.Add(m_temporary, m_target);
    // The batch has the path now; clearing it keeps the destructor from deleting the file.
    m_temporary.clear();
    return true;
}

void AtomicFile::Discard()
{
    // Harmless to repeat, as both members are reset to their empty state.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

bool AtomicFile::WriteWhole(const std::string& target, const void* bytes, size_t length)
{
    AtomicFile file(target);
    return file.Open() && file.Write(bytes, length) && file.Commit();
}

void AtomicFile::SetCommitObserver(CommitObserver observer)
{
    CommitObserverSlot& slot = ObserverSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.observer = std::move(observer);
}

bool AtomicFile::MayCommit(const std::string& temporary, const std::string& target)
{
    CommitObserver observer;
    {
        CommitObserverSlot& slot = ObserverSlot();
        std::lock_guard<std::mutex> lock(slot.mutex);
        // Copied so that the observer runs without the lock and may itself call SetCommitObserver.
        observer = slot.observer;
    }
    return !observer || observer(temporary, target);
}

} // namespace port
