#include "tests/support/app/ChildProcesses.h"

#include <fstream>
#include <unistd.h>

namespace testsupport {

std::string ChildProcesses::OfThisThread()
{
    std::ifstream children("/proc/self/task/" + std::to_string(gettid()) + "/children");
    std::string pids;
    std::getline(children, pids);
    return pids;
}

} // namespace testsupport
