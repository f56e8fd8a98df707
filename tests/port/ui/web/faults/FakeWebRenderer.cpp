// A page renderer that breaks its protocol with the game, or misbehaves, in the one way the
// last part of its page's address names, for tests of how the game takes a renderer it
// cannot trust. Built as glimmerfolk_web_renderer in the folder of the test program alone,
// which finds it in place of the real one. It reads the game's frames as the real renderer
// does (written here from the wire layout, not with the game's reader), answers each as
// asked, painting white, until the request its fault waits for; after a fault that resumes,
// it answers that request too and goes on.
#include <algorithm>

#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int kChannel = 3;
constexpr int kPicture = 4;
constexpr size_t kPictureBytes = size_t{4096} * 4096 * 4;

enum Kind : uint8_t {
    kPage = 1,
    kLayout = 2,
    kPaint = 3,
    kClick = 4,
    kWanted = 16,
    kLaidOut = 17,
    kPainted = 18,
    kClicked = 19,
    kPictureTaken = 20,
    kLog = 21,
};

// The request a fault strikes at, the shared picture, the page's address, and the CPU time
// the game gives a call (the second argument).
std::string g_request;
uint8_t* g_picture = nullptr;
std::string g_pageAddress;
double g_callCpuSeconds = 1;

std::string Count(uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    return bytes;
}

std::string Number(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::string bytes;
    for (int i = 0; i < 8; ++i)
        bytes += static_cast<char>((bits >> (8 * i)) & 0xff);
    return bytes;
}

std::string Text(const std::string& text)
{
    return Count(static_cast<uint32_t>(text.size())) + text;
}

std::string Frame(uint8_t kind, const std::string& fields)
{
    return Count(static_cast<uint32_t>(fields.size() + 1)) + static_cast<char>(kind) + fields;
}

uint32_t CountAt(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

double NumberAt(const std::string& bytes, size_t at)
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool ReadExactly(size_t size, std::string* bytes)
{
    bytes->resize(size);
    for (size_t got = 0; got < size;) {
        const ssize_t read = ::read(kChannel, &(*bytes)[got], size - got);
        if (read <= 0)
            return false;
        got += static_cast<size_t>(read);
    }
    return true;
}

void WriteAll(const std::string& bytes)
{
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t written = ::write(kChannel, bytes.data() + sent, bytes.size() - sent);
        if (written <= 0)
            _exit(1);
        sent += static_cast<size_t>(written);
    }
}

void Log(const std::string& line)
{
    WriteAll(Frame(kLog, Text(line)));
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Works for `seconds` of this process's own CPU time.
void Spin(double seconds)
{
    const double end = CpuSeconds() + seconds;
    volatile uint64_t turns = 0;
    while (CpuSeconds() < end)
        turns = turns + 1;
}

// "descriptors", the descriptors open here in order, then where the standard input and
// output lead.
std::string Descriptors()
{
    DIR* folder = opendir("/proc/self/fd");
    std::vector<int> open;
    while (const dirent* entry = readdir(folder))
        if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != dirfd(folder))
            open.push_back(std::atoi(entry->d_name));
    closedir(folder);
    std::sort(open.begin(), open.end());
    std::string text = "descriptors";
    for (int descriptor : open)
        text += " " + std::to_string(descriptor);
    for (const char* stream : {"/proc/self/fd/0", "/proc/self/fd/1"}) {
        char target[PATH_MAX] = {};
        text += " " + std::string(target, std::max<ssize_t>(0, readlink(stream, target, sizeof target - 1)));
    }
    return text;
}

// Starts a process that outlives this one unless it is ended with it, and names it.
void StartAChild()
{
    const pid_t child = fork();
    if (child == 0)
        for (;;)
            pause();
    Log("child " + std::to_string(child));
}

// Says so in the log, then waits for SIGUSR1 (blocked from the start).
void WaitForTheSignal()
{
    Log("waiting for a signal");
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGUSR1);
    int signal = 0;
    sigwait(&signals, &signal);
}

// Once signalled, asks for the same picture `times` times between two lines, all in one write
// (less than the socket holds), and then takes the name "burst-written".
void AskABurst(int times, const std::string& address)
{
    WaitForTheSignal();
    std::string burst = Frame(kLog, Text("burst starts"));
    for (int i = 0; i < times; ++i)
        burst += Frame(kWanted, Text(address));
    WriteAll(burst + Frame(kLog, Text("burst ends")));
    prctl(PR_SET_NAME, "burst-written");
}

// The next request's body (its kind first); false once the game closed the channel.
bool NextRequest(std::string* body)
{
    std::string length;
    return ReadExactly(4, &length) && ReadExactly(CountAt(length, 0), body);
}

// Reads until the game stops it, answering nothing more.
[[noreturn]] void Idle()
{
    std::string body;
    while (NextRequest(&body)) {
    }
    _exit(0);
}

[[noreturn]] void Crash()
{
    // No core file for a crash on purpose, and no sanitizer's report in place of the crash.
    prctl(PR_SET_DUMPABLE, 0);
    std::signal(SIGSEGV, SIG_DFL);
    std::raise(SIGSEGV);
    _exit(1);
}

// The pixels a paint request asks for: width, height.
std::pair<uint32_t, uint32_t> PaintedSize(const std::string& request)
{
    const double scale = NumberAt(request, 1 + 4 * 8);
    return {static_cast<uint32_t>(std::ceil(NumberAt(request, 1) * scale)),
            static_cast<uint32_t>(std::ceil(NumberAt(request, 1 + 8) * scale))};
}

// The reply a working renderer would give (a page of 100 x 100 points, painted white).
std::string GoodReply(const std::string& request, uint8_t* picture)
{
    switch (static_cast<uint8_t>(request[0])) {
    case kPage:
        return Frame(kLaidOut, Number(0) + Number(0));
    case kLayout:
        return Frame(kLaidOut, Number(100) + Number(100));
    case kPaint: {
        const auto [width, height] = PaintedSize(request);
        std::memset(picture, 0xff, size_t{4} * width * height);
        return Frame(kPainted, Count(width) + Count(height));
    }
    case kClick:
        return Frame(kClicked, Text(""));
    default:
        return Frame(kPictureTaken, Count(0));
    }
}

struct Fault {
    const char* name;
    uint8_t strikesAt;
    std::function<void()> strike;
    bool resumes = false;
};

const Fault kFaults[] = {
    {"length-out-of-range", kPage, [] { WriteAll(Count(0xfffffff0u)); }},
    {"unknown-kind", kPage, [] { WriteAll(Frame(99, "")); }},
    {"request-kind", kPage, [] { WriteAll(Frame(kLayout, Number(1) + Number(1))); }},
    {"reply-not-asked-for", kPage, [] { WriteAll(Frame(kPainted, Count(1) + Count(1))); }},
    {"fields-cut-short", kPage, [] { WriteAll(Frame(kLaidOut, Number(0))); }},
    {"text-past-its-frame", kPage, [] { WriteAll(Frame(kWanted, Count(1000) + "a.png")); }},
    {"not-a-number", kPage, [] { WriteAll(Frame(kLaidOut, Number(NAN) + Number(0))); }},
    {"cut-then-closed", kPage,
     [] {
         WriteAll(Frame(kLaidOut, Number(0) + Number(0)).substr(0, 6));
         _exit(0);
     }},
    {"cut-then-silent", kPage, [] { WriteAll(Frame(kLaidOut, Number(0) + Number(0)).substr(0, 6)); }},
    {"silent", kPage, [] {}},
    {"huge-document", kLayout, [] { WriteAll(Frame(kLaidOut, Number(1.0e300) + Number(100))); }},
    {"dies-laying-out", kLayout, [] { Crash(); }},
    {"dies-painting", kPaint, [] { Crash(); }},
    {"picture-past-the-shared-memory", kPaint, [] { WriteAll(Frame(kPainted, Count(65536) + Count(65536))); }},
    {"picture-height-wrong", kPaint,
     [] {
         const auto [width, height] = PaintedSize(g_request);
         WriteAll(Frame(kPainted, Count(width) + Count(2 * height)));
     }},
    {"address-too-long", kPage, [] { WriteAll(Frame(kWanted, Text("http://a.test/" + std::string(9000, 'a')))); }},
    {"log-line-too-long", kPage, [] { Log(std::string(2000, 'a')); }},
    {"reply-too-long", kPage, [] { Log(std::string(20000, 'a')); }},
    {"floods-the-log", kPage,
     [] {
         for (int i = 0; i < 100000; ++i)
             Log("a line");
     },
     true},
    {"asks-a-burst", kLayout, [] { AskABurst(200, g_pageAddress + "?burst"); }, true},
    {"asks-a-burst-of-long-addresses", kLayout, [] { AskABurst(16, g_pageAddress + "?" + std::string(8000, 'x')); },
     true},
    {"spins-laying-out", kLayout,
     [] {
         for (;;)
             Spin(1);
     }},
    {"spins-a-while-each-paint", kPaint, [] { Spin(0.4 * g_callCpuSeconds); }, true},
    {"answers-when-signalled", kLayout, [] { WaitForTheSignal(); }, true},
    {"lists-its-descriptors", kPage, [] { Log(Descriptors()); }, true},
    {"starts-a-child", kPage, [] { StartAChild(); }, true},
};

const Fault* FaultOfPage()
{
    const std::string& address = g_pageAddress;
    const std::string name = address.substr(address.rfind('/') + 1);
    for (const Fault& fault : kFaults)
        if (name == fault.name)
            return &fault;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3)
        g_callCpuSeconds = std::atof(argv[2]);
    // The signal a fault waits for is taken only there.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGUSR1);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    void* mapped = mmap(nullptr, kPictureBytes, PROT_READ | PROT_WRITE, MAP_SHARED, kPicture, 0);
    if (mapped == MAP_FAILED)
        return 2;
    g_picture = static_cast<uint8_t*>(mapped);
    std::string& request = g_request;
    if (!NextRequest(&request) || request[0] != kPage)
        return 2;
    g_pageAddress = request.substr(1 + 4, CountAt(request, 1));
    const Fault* fault = FaultOfPage();
    for (;;) {
        if (fault && static_cast<uint8_t>(request[0]) == fault->strikesAt) {
            fault->strike();
            if (!fault->resumes)
                Idle();
        }
        WriteAll(GoodReply(request, g_picture));
        if (!NextRequest(&request))
            return 0;
    }
}
