/*
 * Starts a URL handler process without waiting for it: the result tells only whether the spawn
 * worked, and the child's own exit status is collected and dropped.
 */
#include "port/ui/DesktopOpener.h"

#include "port/core/PlatformLog.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace port {

bool DesktopOpener::Open(const std::string& url)
{
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int status = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (status != 0) {
        const std::string line =
            std::string("DesktopOpener : xdg-open could not start (") + std::strerror(status) + ")";
        PlatformLog::Write(line.c_str());
        return false;
    }
    std::thread([child] {
        int childStatus = 0;
        // Retries when a signal interrupts the wait; giving up there would leave the finished
        // child a zombie.
        while (waitpid(child, &childStatus, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace port
