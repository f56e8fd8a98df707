/*
 * Fills a folder through the fixture cache, running the generator as a child process to make the
 * entry, then writes the configuration list over the result when an address is given. That order
 * keeps the test's address out of the shared entry.
 */
#include "tests/support/app/SampleBundle.h"

#include "tests/support/sdk/SdkConfigurationList.h"
#include "tests/support/sprites/FixtureCache.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace testsupport {

bool SampleBundle::Write(const std::string& generator, const std::string& folder, const std::string& publisherUrl)
{
    const bool written = FixtureCache::Fill(
        folder, "sample-bundle", [&generator](const std::string& into) { return Generate(generator, into); },
        generator);
    return written && (publisherUrl.empty() || SdkConfigurationList::WriteSample(folder, publisherUrl));
}

bool SampleBundle::Generate(const std::string& generator, const std::string& folder)
{
    std::string program = generator;
    std::string target = folder;
    char* argv[] = {program.data(), target.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    pid_t ended = -1;
    // A signal can interrupt waitpid; without the retry, a child still running would count as
    // failed.
    do {
        ended = ::waitpid(pid, &status, 0);
    } while (ended < 0 && errno == EINTR);
    return ended == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace testsupport
