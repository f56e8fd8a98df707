/*
 * Counts the finished writes of one file by draining a non-blocking inotify queue on demand. The
 * watch sits on the folder because a rename puts a new inode under the name, which a watch on the
 * old file would not follow.
 */
#include "tests/support/app/recorders/FileWriteWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace testsupport {

FileWriteWatch::FileWriteWatch(const std::string& folder, const std::string& fileName)
    : m_fileName(fileName), m_descriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (m_descriptor >= 0)
        inotify_add_watch(m_descriptor, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
}

FileWriteWatch::~FileWriteWatch()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

int FileWriteWatch::Writes()
{
    alignas(inotify_event) char buffer[4096];
    ssize_t length;
    while (m_descriptor >= 0 && (length = read(m_descriptor, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && m_fileName == event->name)
                ++m_writes;
            // Records vary in length: a 16-byte header with a 16-byte padded name moves on by 32.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return m_writes;
}

} // namespace testsupport
