/*
 * Wraps the POSIX path calls, and the methods differ in how they treat links. CreateFolders and
 * GetModificationTime follow them, CreateFoldersInside and SetModificationTime do not, and
 * IsInside compares paths after realpath has resolved them. SetAside relies on a rename that
 * reports a taken name through errno, which tells it whether to try the next one.
 */
#include "port/fs/FileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

namespace port {
namespace {

// Copies set aside of one file before the names run out.
constexpr int kMaxAsideCopies = 100;

// realpath needs every component to exist, so a dangling link fails here and IsInside then answers
// false.
bool Resolve(const std::string& path, std::string* resolved)
{
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer))
        return false;
    *resolved = buffer;
    return true;
}

// Anything at the path, a link (even a dangling one) included.
bool Exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Renames without replacing an existing file; errno EEXIST when the name is taken.
bool RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL is how an unsupported flag is reported. Any other error goes back with errno intact,
    // because SetAside reads it.
    if (errno != EINVAL)
        return false;
    // A file system without the flag: a test first, then a plain rename.
    if (Exists(to)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// lstat looks at the link itself, so a link to a folder is refused. An existing folder is accepted
// with the mode it has.
bool EnsureRealFolder(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    return ::mkdir(path.c_str(), 0700) == 0;
}

} // namespace

bool FileSystem::CreateFolder(const std::string& path)
{
    return ::mkdir(path.c_str(), 0700) == 0;
}

bool FileSystem::CreateFolders(const std::string& path)
{
    // The search starts at 1 to pass over a leading slash: "/a/b/c" makes "/a", "/a/b", then the
    // whole path. Results are ignored, since a parent that exists already makes mkdir fail; the
    // stat at the end decides.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    ::mkdir(path.c_str(), 0700);
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileSystem::CreateFoldersInside(const std::string& root, const std::string& relative)
{
    std::string path = root;
    size_t start = 0;
    while (start < relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        // Empty components are skipped: "a//b/" makes only "a" and "a/b" below the root.
        if (end > start) {
            path += "/" + relative.substr(start, end - start);
            if (!EnsureRealFolder(path))
                return false;
        }
        start = end + 1;
    }
    return true;
}

bool FileSystem::SetModificationTime(const std::string& path, int64_t secondsSinceEpoch)
{
    struct timespec times[2] = {};
    times[0].tv_sec = static_cast<time_t>(secondsSinceEpoch);
    times[1].tv_sec = static_cast<time_t>(secondsSinceEpoch);
    return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

bool FileSystem::GetModificationTime(const std::string& path, int64_t* secondsSinceEpoch)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    *secondsSinceEpoch = static_cast<int64_t>(info.st_mtime);
    return true;
}

bool FileSystem::IsInside(const std::string& folder, const std::string& relative)
{
    if (!Exists(folder))
        return true;
    std::string deepest = folder;
    // The last component is not walked: "a/b/c.txt" tests "a", then "a/b".
    for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
        const std::string next = folder + "/" + relative.substr(0, slash);
        if (!Exists(next))
            break;
        deepest = next;
    }
    std::string root;
    std::string resolved;
    if (!Resolve(folder, &root) || !Resolve(deepest, &resolved))
        return false;
    if (resolved == root)
        return true;
    // The closing slash keeps "/data/app2" from passing as inside "/data/app"; "/" already ends
    // with one.
    const std::string prefix = root == "/" ? root : root + "/";
    return resolved.compare(0, prefix.size(), prefix) == 0;
}

std::string FileSystem::SetAside(const std::string& path, const std::string& suffix)
{
    for (int copy = 0; copy < kMaxAsideCopies; ++copy) {
        // For "save" and ".bad" the names tried are "save.bad", "save.bad.1" and so on up to
        // "save.bad.99".
        const std::string aside = path + suffix + (copy == 0 ? std::string() : "." + std::to_string(copy));
        if (RenameWithoutReplacing(path, aside))
            return aside;
        if (errno != EEXIST)
            return std::string();
    }
    return std::string();
}

} // namespace port
