// A page renderer that breaks its protocol with the game in the one way the last part of its
// page's address names, for tests of how the game takes a renderer it cannot trust. Built as
// glimmerfolk_web_renderer in the folder of the test program alone, which finds it in
// place of the real one. It reads the game's frames as the real renderer does (written
// here from the wire layout, not with the game's reader), answers each as asked, painting
// white, until the request its fault waits for.
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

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
};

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

// The reply a working renderer would give (a page of 100 x 100 points, painted white).
std::string GoodReply(const std::string& request, uint8_t* picture)
{
    switch (static_cast<uint8_t>(request[0])) {
    case kPage:
        return Frame(kLaidOut, Number(0) + Number(0));
    case kLayout:
        return Frame(kLaidOut, Number(100) + Number(100));
    case kPaint: {
        const double scale = NumberAt(request, 1 + 4 * 8);
        const auto width = static_cast<uint32_t>(std::ceil(NumberAt(request, 1) * scale));
        const auto height = static_cast<uint32_t>(std::ceil(NumberAt(request, 1 + 8) * scale));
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
};

const Fault* FaultOfPage(const std::string& pageRequest)
{
    const std::string address = pageRequest.substr(1 + 4, CountAt(pageRequest, 1));
    const std::string name = address.substr(address.rfind('/') + 1);
    for (const Fault& fault : kFaults)
        if (name == fault.name)
            return &fault;
    return nullptr;
}

} // namespace

int main()
{
    void* mapped = mmap(nullptr, kPictureBytes, PROT_READ | PROT_WRITE, MAP_SHARED, kPicture, 0);
    if (mapped == MAP_FAILED)
        return 2;
    auto* picture = static_cast<uint8_t*>(mapped);
    std::string request;
    if (!NextRequest(&request) || request[0] != kPage)
        return 2;
    const Fault* fault = FaultOfPage(request);
    for (;;) {
        if (fault && static_cast<uint8_t>(request[0]) == fault->strikesAt) {
            fault->strike();
            Idle();
        }
        WriteAll(GoodReply(request, picture));
        if (!NextRequest(&request))
            return 0;
    }
}
