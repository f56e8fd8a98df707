/*
 * Runs the page renderer as a child process and carries bytes to and from it. Spawn sets up a
 * socket pair for messages and a shared memory file for the painted picture, then starts the
 * program with only those two and the standard streams. Send queues pieces that Flush writes as
 * the socket takes them, and Receive reads what has arrived; neither waits. Stop kills and reaps
 * the child and says how it ended, and the destructor calls it before releasing the rest.
 */
#include "port/ui/web/WebRendererProcess.h"

#include <algorithm>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace port {
namespace ui {
namespace {

// The sanitizer whose memory limit stands in for the address-space limit; null without one.
const char* SanitizerOptionsName()
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    return "ASAN_OPTIONS";
#elif __has_feature(thread_sanitizer)
    return "TSAN_OPTIONS";
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
    return "ASAN_OPTIONS";
#elif defined(__SANITIZE_THREAD__)
    return "TSAN_OPTIONS";
#else
    return nullptr;
#endif
}

// The game's environment, with the sanitizer's memory limit added to its options.
std::vector<std::string> ChildEnvironment(int64_t maxMegabytes)
{
    std::vector<std::string> variables;
    const char* name = SanitizerOptionsName();
    const std::string prefix = name ? std::string(name) + "=" : "";
    std::string options;
    for (char** variable = environ; variable && *variable; ++variable) {
        const std::string text = *variable;
        // Existing options are kept and put in front, as a sanitizer lets the later setting of a
        // flag win. With a limit of 512, "a=1" becomes "a=1:hard_rss_limit_mb=512:" and so on.
        if (name && text.compare(0, prefix.size(), prefix) == 0)
            options = text.substr(prefix.size()) + ":";
        else
            variables.push_back(text);
    }
    if (name) {
        const std::string megabytes = std::to_string(maxMegabytes);
        variables.push_back(prefix + options + "hard_rss_limit_mb=" + megabytes + ":malloc_limit_mb=" + megabytes +
                            ":detect_leaks=0");
    }
    return variables;
}

// The pointers lead into the strings' own storage, so `texts` must outlive them and stay
// unchanged. The closing null marks the end of the list, as posix_spawn requires for arguments and
// environment.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

bool ThreadSanitized()
{
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
    return true;
#endif
#endif
#if defined(__SANITIZE_THREAD__)
    return true;
#else
    return false;
#endif
}

// The renderer's standard input and output lead nowhere; its error output is the game's, for
// a sanitizer's report.
void AddStandardStreams(posix_spawn_file_actions_t* actions)
{
    posix_spawn_file_actions_addopen(actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
}

std::string Reason(const char* what)
{
    return std::string(what) + " (" + std::strerror(errno) + ")";
}

} // namespace

std::string WebRendererProcess::ProgramPath()
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return "";
    // readlink writes no closing zero, so the text is built from the length it returned.
    std::string folder(self, static_cast<size_t>(length));
    // Searches the game's own folder, then each one above it: for /a/b/game it tries /a/b and then
    // /a. The root folder itself is not tried.
    for (size_t slash = folder.rfind('/'); slash != std::string::npos && slash > 0; slash = folder.rfind('/')) {
        folder.resize(slash);
        const std::string candidate = folder + "/" + kProgramName;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

bool WebRendererProcess::Sanitized()
{
    return SanitizerOptionsName() != nullptr;
}

int WebRendererProcess::Slowdown()
{
    constexpr int kThreadSanitizer = 20;
    constexpr int kAddressSanitizer = 3;
    // The thread sanitizer is tested first because SanitizerOptionsName is not null for either
    // sanitizer.
    if (ThreadSanitized())
        return kThreadSanitizer;
    return SanitizerOptionsName() ? kAddressSanitizer : 1;
}

std::unique_ptr<WebRendererProcess> WebRendererProcess::Start(const Limits& limits, std::string* why)
{
    std::unique_ptr<WebRendererProcess> process(new WebRendererProcess());
    // When Spawn fails halfway, the destructor releases whatever it had already stored in the
    // members.
    if (!process->Spawn(limits, why))
        return nullptr;
    return process;
}

bool WebRendererProcess::Spawn(const Limits& limits, std::string* why)
{
    std::string program = ProgramPath();
    if (program.empty()) {
        *why = std::string("the program ") + kProgramName + " is missing";
        return false;
    }
    int channel[2];
    // Close-on-exec keeps both ends out of other programs the game starts.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) {
        *why = Reason("no socket pair");
        return false;
    }
    // From here the destructor closes this end. The other end belongs to this function, so each
    // way out below closes it.
    m_channel = channel[0];
    m_pictureFile = memfd_create("web-page-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    // The size is set first and then sealed, so nobody can shrink the file under the game's
    // mapping, where a read past the end would raise SIGBUS. The last seal forbids adding more,
    // such as one against writing.
    if (m_pictureFile < 0 || ftruncate(m_pictureFile, static_cast<off_t>(kMaxPictureBytes)) != 0 ||
        fcntl(m_pictureFile, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
        *why = Reason("no shared picture");
        close(channel[1]);
        return false;
    }
    // The game maps the picture for reading only; the renderer gets the file through its own
    // descriptor.
    void* mapped = mmap(nullptr, kMaxPictureBytes, PROT_READ, MAP_SHARED, m_pictureFile, 0);
    if (mapped == MAP_FAILED) {
        *why = Reason("the shared picture does not map");
        close(channel[1]);
        return false;
    }
    m_picture = static_cast<uint8_t*>(mapped);

    std::vector<std::string> arguments = {program, std::to_string(limits.maxMegabytes),
                                          std::to_string(limits.cpuSeconds)};
    std::vector<std::string> environment = ChildEnvironment(limits.maxMegabytes);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    // The renderer keeps no descriptor of the game's but its channel and picture, and leads
    // a process group of its own, which Stop ends as one.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    AddStandardStreams(&actions);
    // The copies made by dup2 lack the close-on-exec flag, so they survive into the renderer.
    posix_spawn_file_actions_adddup2(&actions, channel[1], kChannelDescriptor);
    posix_spawn_file_actions_adddup2(&actions, m_pictureFile, kPictureDescriptor);
    // File actions run in the order they were added. This one must be last, or it could close the
    // descriptors the copies are made from.
    posix_spawn_file_actions_addclosefrom_np(&actions, kPictureDescriptor + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int status = posix_spawn(&m_pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // If the game kept this end open, Receive would not see the end of the stream when the
    // renderer dies.
    close(channel[1]);
    // posix_spawn returns its error number instead of setting errno, so Reason does not fit here.
    if (status != 0) {
        // A zero m_pid makes Stop do nothing, so no kill or wait is aimed at a process that never
        // began.
        m_pid = 0;
        *why = std::string("it could not start (") + std::strerror(status) + ")";
        return false;
    }
    // Only the game's end becomes non-blocking; the flag belongs to each end separately.
    fcntl(m_channel, F_SETFL, fcntl(m_channel, F_GETFL) | O_NONBLOCK);
    return true;
}

WebRendererProcess::~WebRendererProcess()
{
    Stop();
    if (m_picture)
        munmap(m_picture, kMaxPictureBytes);
    if (m_pictureFile >= 0)
        close(m_pictureFile);
    if (m_channel >= 0)
        close(m_channel);
}

void WebRendererProcess::Send(std::string bytes)
{
    // An empty piece is not queued: sending zero bytes returns 0, which Flush would report as a
    // failure.
    if (!bytes.empty())
        m_unsent.push_back(std::move(bytes));
    Flush();
}

bool WebRendererProcess::Flush()
{
    while (!m_unsent.empty()) {
        const std::string& piece = m_unsent.front();
        // MSG_NOSIGNAL turns a write to a closed socket into an error; the default SIGPIPE would
        // end the game.
        const ssize_t written = send(m_channel, piece.data() + m_sent, piece.size() - m_sent, MSG_NOSIGNAL);
        if (written > 0) {
            // The socket may take only part of a piece. If it takes 200 of 300 bytes, m_sent is
            // 200 and the next send starts there, even in a later Flush.
            m_sent += static_cast<size_t>(written);
            if (m_sent == piece.size()) {
                m_unsent.pop_front();
                m_sent = 0;
            }
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        // A full socket counts as success, with the rest kept for the next call; false means the
        // channel failed.
        return written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

bool WebRendererProcess::Receive(std::string* bytes, size_t maxBytes)
{
    char piece[64 * 1024];
    for (size_t taken = 0; taken < maxBytes;) {
        // The read is capped by what is left of maxBytes, so bytes beyond it stay in the socket
        // for the next call.
        const ssize_t got = recv(m_channel, piece, std::min(sizeof piece, maxBytes - taken), 0);
        if (got > 0) {
            bytes->append(piece, static_cast<size_t>(got));
            taken += static_cast<size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // A result of 0 means the renderer closed its end, which gives false. Bytes appended
        // before that are still good to read.
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

double WebRendererProcess::CpuSeconds() const
{
    // The fields after the program's name, which ends at the last ')': the 12th and 13th
    // are its user and system time in clock ticks.
    std::ifstream file("/proc/" + std::to_string(m_pid) + "/stat");
    std::string stat;
    std::getline(file, stat);
    // The name may itself hold spaces and brackets, so the search runs from the end of the line.
    const size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return 0;
    unsigned long long user = 0;
    unsigned long long system = 0;
    if (std::sscanf(stat.c_str() + nameEnd + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user,
                    &system) != 2)
        return 0;
    // With 100 ticks a second, 150 user and 50 system ticks make 2.0 seconds.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string WebRendererProcess::Stop()
{
    if (m_pid <= 0)
        return "";
    // The minus sign addresses the whole process group. A renderer that has already ended stays
    // unreaped until the waitpid below, so its number is not reused and its own exit status is
    // still the one reported.
    kill(-m_pid, SIGKILL);
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A second Stop, such as the destructor's, now returns "" without touching any process.
    m_pid = 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kOutOfMemoryStatus)
        return "it passed its memory limit";
    if (WIFEXITED(status))
        return "it ended with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)
        return "it passed its CPU-time limit";
    // SIGKILL is left out because it is the signal sent above, so it gets the plain answer below.
    if (WIFSIGNALED(status) && WTERMSIG(status) != SIGKILL)
        return "it ended by signal " + std::to_string(WTERMSIG(status));
    return "it was stopped";
}

} // namespace ui
} // namespace port
