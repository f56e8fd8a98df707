/*
 * Reads the kernel's child list for the calling thread; children started by another thread are not
 * in it.
 */
#include "tests/support/app/ChildProcesses.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace testsupport {

std::string ChildProcesses::OfThisThread()
{
    // If the file cannot be opened, getline leaves the string empty, the same as for no children.
    std::ifstream children("/proc/self/task/" + std::to_string(gettid()) + "/children");
    std::string pids;
    std::getline(children, pids);
    return pids;
}

std::string ChildProcesses::NewestOfThisThread()
{
    std::istringstream pids(OfThisThread());
    std::string pid;
    std::string newest;
    while (pids >> pid)
        newest = pid;
    return newest;
}

} // namespace testsupport
