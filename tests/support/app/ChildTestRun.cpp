/*
 * Starts this same test program again for one named test and turns the way it ends into a result.
 * The constructor builds the arguments and environment and spawns the child; Kill and Wait then
 * work on the process id kept in m_pid. That id is positive from a successful start until Wait has
 * collected the child, and -1 otherwise, which is how the destructor knows whether there is still
 * a child to end.
 */
#include "tests/support/app/ChildTestRun.h"

#include "tests/support/app/TestProgress.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testsupport {

namespace {

std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& extra)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        // The parent's shard would leave the child's one test out.
        if (extra.count(name) == 0 && name.rfind("GTEST_", 0) != 0)
            entries.push_back(text);
    }
    // The loop above left these names out, so the child does not see both values: HOME=/a with
    // extra HOME=/b gives HOME=/b alone.
    for (const auto& [name, value] : extra)
        entries.push_back(name + "=" + value);
    return entries;
}

// The pointers lead into the strings, so `texts` must outlive them and stay unchanged. posix_spawn
// needs the null at the end to find where the list stops.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ChildTestRun::ChildTestRun(const std::string& test, const std::map<std::string, std::string>& environment,
                           const std::string& output)
{
    std::vector<std::string> arguments{"/proc/self/exe", "--gtest_filter=" + test};
    std::vector<std::string> variables = EnvironmentWith(environment);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(variables);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        // Comes after the open above, so standard error shares the file's one open description,
        // and a second run adds to the first's output.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data()) == 0)
        m_pid = pid;
    posix_spawn_file_actions_destroy(&actions);
}

ChildTestRun::~ChildTestRun()
{
    if (m_pid > 0) {
        Kill();
        Wait();
    }
}

void ChildTestRun::Kill()
{
    // With one read, the value tested is the value signalled; kill with -1 would reach every
    // process the user may signal.
    const pid_t pid = m_pid;
    if (pid > 0)
        ::kill(pid, SIGKILL);
}

ChildTestRun::End ChildTestRun::Wait(double limitSeconds)
{
    const pid_t pid = m_pid;
    if (pid <= 0)
        return End::NotStarted;
    const TestProgress::Wait wait("a child test process");
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    int status = 0;
    pid_t ended = 0;
    // The child is polled before the clock is looked at, so one that has already ended gets its
    // own result even with a limit of 0.
    while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    End end = End::Hung;
    // Still running at the limit: the kill is followed by a blocking waitpid, so no zombie stays
    // behind.
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    } else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        end = End::Killed;
    } else {
        end = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? End::Passed : End::Failed;
    }
    // The system may reuse the id once the child is collected, so it is dropped here; a second
    // Wait returns NotStarted.
    m_pid = -1;
    return end;
}

} // namespace testsupport
