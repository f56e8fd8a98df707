/*
 * Pairs of temporary and target gather in m_files until Commit makes the data durable, renames it
 * into place and empties the list. A pair whose rename has succeeded gets an empty first name, so
 * Discard, which closes a non-empty Commit and also runs from the destructor, unlinks only what is
 * left over.
 */
#include "port/fs/AtomicFileBatch.h"

#include "port/fs/AtomicFile.h"

#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace port {
namespace {

// "saves/a.tmp" gives "saves"; a bare "a.tmp" gives ".".
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Flushes the whole file system that holds `path`: one call for every temporary on it.
bool SyncFileSystemOf(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
}

bool SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

AtomicFileBatch::~AtomicFileBatch()
{
    Discard();
}

void AtomicFileBatch::Add(std::string temporary, std::string target)
{
    m_files.emplace_back(std::move(temporary), std::move(target));
}

bool AtomicFileBatch::Commit()
{
    if (m_files.empty())
        return true;
    std::set<std::string> folders;
    for (const auto& file : m_files)
        folders.insert(FolderOf(file.first));
    // One flush per file system that holds temporaries (nearly always one).
    std::set<dev_t> flushed;
    bool ok = true;
    for (const std::string& folder : folders) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0) {
            ok = false;
        } else if (flushed.insert(info.st_dev).second) {
            ok = ok && SyncFileSystemOf(folder);
        }
    }
    // No rename may start before the data is on disk: after a crash a target could otherwise name
    // a file whose contents were never written.
    if (!ok) {
        Discard();
        return false;
    }
    // A failed pair does not stop the loop, so a false result can still leave other targets
    // replaced.
    for (auto& file : m_files) {
        if (AtomicFile::MayCommit(file.first, file.second) && ::rename(file.first.c_str(), file.second.c_str()) == 0)
            file.first.clear();
        else
            ok = false;
    }
    // A rename is a change to the folder's entries, so it needs its own sync; a failure here does
    // not alter the result.
    for (const std::string& folder : folders)
        SyncFolder(folder);
    Discard();
    return ok;
}

void AtomicFileBatch::Discard()
{
    for (const auto& file : m_files) {
        if (!file.first.empty())
            ::unlink(file.first.c_str());
    }
    m_files.clear();
}

} // namespace port
