// The page renderer: started by the game for one page, with its memory limit (megabytes)
// and the CPU-time limit of each call (seconds) as arguments. It sets its memory limit
// before it reads anything (built with a sanitizer, it leaves it to the sanitizer's options,
// which the game sets) and its CPU-time limit before each call, ends with the game, and
// serves the game over its channel.
#include "port/ui/web/WebRendererProcess.h"
#include "port/ui/web/renderer/WebRendererSession.h"

#include <csignal>
#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using port::ui::WebRendererProcess;

bool Limit(int resource, rlim_t value, rlim_t hard)
{
    const rlimit limit{value, hard};
    return setrlimit(resource, &limit) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const long long megabytes = std::atoll(argv[1]);
    const long long cpuSeconds = std::atoll(argv[2]);
    if (megabytes <= 0 || cpuSeconds <= 0)
        return 2;
    if (!WebRendererProcess::Sanitized() &&
        !Limit(RLIMIT_AS, static_cast<rlim_t>(megabytes) << 20, static_cast<rlim_t>(megabytes) << 20))
        return 2;
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
        return 2;
    void* picture = mmap(nullptr, WebRendererProcess::kMaxPictureBytes, PROT_READ | PROT_WRITE, MAP_SHARED,
                         WebRendererProcess::kPictureDescriptor, 0);
    if (picture == MAP_FAILED)
        return 2;
    try {
        port::ui::WebRendererSession session(WebRendererProcess::kChannelDescriptor, static_cast<uint8_t*>(picture),
                                             WebRendererProcess::kMaxPictureBytes, cpuSeconds);
        return session.Run();
    } catch (const std::bad_alloc&) {
        _exit(WebRendererProcess::kOutOfMemoryStatus);
    }
}
