#include "tests/support/app/XvfbDisplay.h"

#include "tests/support/app/TestRoots.h"
#include "tests/support/app/WaitLimit.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr int kFirstDisplay = 80;
constexpr int kLastDisplay = 180;
// XWD header fields, 32-bit big-endian each.
constexpr size_t kHeaderSize = 0;
constexpr size_t kWidthField = 4;
constexpr size_t kHeightField = 5;
constexpr size_t kBitsPerPixelField = 11;
constexpr size_t kBytesPerLineField = 12;
constexpr size_t kColourCountField = 19;
constexpr size_t kColourEntryBytes = 12;
// The server takes each frame as one request of a few megabytes into a buffer it grows for
// it and shrinks after; glibc's malloc maps that buffer afresh each time, so every frame
// faults in new pages, which costs many times the copy. Served from a heap that keeps its
// pages, the buffer is reused.
constexpr const char* kKeepBufferPages =
    "GLIBC_TUNABLES=glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=1073741824";

std::string SocketPath(int number)
{
    return "/tmp/.X11-unix/X" + std::to_string(number);
}

bool IsTaken(int number)
{
    std::error_code ignored;
    return std::filesystem::exists(SocketPath(number), ignored) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock", ignored);
}

uint32_t Field(const std::string& bytes, size_t index)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + index * 4;
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

} // namespace

XvfbDisplay::~XvfbDisplay()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

bool XvfbDisplay::IsInstalled()
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/Xvfb";
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool XvfbDisplay::Start(int width, int height, std::string* error)
{
    // In memory where there is a memory file system: the server writes every frame to it.
    std::error_code ignored;
    std::string pattern = std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm" : "/tmp";
    pattern += "/glimmerfolk-xvfb-XXXXXX";
    char* folder = pattern.data();
    if (!::mkdtemp(folder)) {
        *error = "no folder for the screen file";
        return false;
    }
    m_folder = folder;
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
    for (int number = kFirstDisplay; number <= kLastDisplay; ++number) {
        if (IsTaken(number))
            continue;
        m_name = ":" + std::to_string(number);
        const char* argv[] = {"env",        kKeepBufferPages, "Xvfb",           m_name.c_str(), "-screen", "0",
                              size.c_str(), "-fbdir",         m_folder.c_str(), "-nolisten",    "tcp",     nullptr};
        m_pid = ::fork();
        if (m_pid == 0) {
            // Ends with the test's process, whatever ends it.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::execvp("env", const_cast<char**>(argv));
            ::_exit(127);
        }
        if (m_pid < 0) {
            *error = "no process for Xvfb";
            return false;
        }
        if (WaitUntilServing(number))
            return true;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    *error = "no free display number for Xvfb";
    return false;
}

// Waits for the server's socket; false when the server ended first (another took the number).
bool XvfbDisplay::WaitUntilServing(int number)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitLimitSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        std::error_code ignored;
        if (std::filesystem::exists(SocketPath(number), ignored) &&
            std::filesystem::exists(m_folder + "/Xvfb_screen0", ignored))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool XvfbDisplay::ReadScreen(std::vector<uint8_t>* rgba, int* width, int* height) const
{
    std::string bytes;
    if (!TestRoots::ReadFile(m_folder + "/Xvfb_screen0", &bytes) || bytes.size() < 100 ||
        Field(bytes, kBitsPerPixelField) != 32)
        return false;
    const size_t pixels = Field(bytes, kHeaderSize) + Field(bytes, kColourCountField) * kColourEntryBytes;
    const uint32_t w = Field(bytes, kWidthField);
    const uint32_t h = Field(bytes, kHeightField);
    const uint32_t line = Field(bytes, kBytesPerLineField);
    if (line < w * 4 || pixels + static_cast<size_t>(line) * h > bytes.size())
        return false;
    rgba->assign(static_cast<size_t>(w) * h * 4, 0);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            // 24-bit pixels in 32 bits, blue first.
            const char* from = bytes.data() + pixels + static_cast<size_t>(y) * line + x * 4;
            uint8_t* to = rgba->data() + (static_cast<size_t>(y) * w + x) * 4;
            to[0] = static_cast<uint8_t>(from[2]);
            to[1] = static_cast<uint8_t>(from[1]);
            to[2] = static_cast<uint8_t>(from[0]);
            to[3] = 255;
        }
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

} // namespace testsupport
