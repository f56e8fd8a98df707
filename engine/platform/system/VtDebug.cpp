/*
 * Formats messages into a bounded buffer and passes the finished text to the platform log.
 * Ordinary messages go through WriteIfEnabled, which tests one atomic switch; the fatal forms skip
 * that test, write, and leave through EndProcess. The switch starts on, so by default messages
 * logged before VtDebug_Initialize are written; that call then replaces it with the stored
 * setting.
 */
#include "engine/platform/system/VtDebug.h"

#include "port/core/PlatformLog.h"
#include "port/core/Settings.h"

#include <algorithm>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr size_t kMessageBufferSize = 4096;
constexpr size_t kLongBufferSize = 10240;

std::atomic<bool> g_logSwitch{true};

void FormatAndWrite(char* buffer, size_t size, size_t used, const char* format, va_list args)
{
    // The first `used` bytes already hold a prefix. The message gets the space that is left and is
    // cut to keep room for the terminating zero.
    std::vsnprintf(buffer + used, size - used, format, args);
    port::PlatformLog::Write(buffer);
}

// Ordinary messages: written only while the switch is on; 1 when written.
int WriteIfEnabled(size_t bufferSize, const char* format, va_list args)
{
    if (!g_logSwitch)
        return 0;
    std::vector<char> buffer(bufferSize, '\0');
    FormatAndWrite(buffer.data(), buffer.size(), 0, format, args);
    return 1;
}

[[noreturn]] void EndProcess()
{
    // _Exit runs no destructors and no atexit handlers.
    std::_Exit(1);
}

} // namespace

int VtDebug_Initialize()
{
    g_logSwitch = port::Settings::GetBool("debug_log", true);
    return 1;
}

void VtDebug_Enable(uint8_t on)
{
    g_logSwitch = on != 0;
}

bool VtDebug_IsEnabled()
{
    return g_logSwitch;
}

int VtDebug_Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int written = WriteIfEnabled(kMessageBufferSize, format, args);
    va_end(args);
    return written;
}

int VtDebug_LogLong(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int written = WriteIfEnabled(kLongBufferSize, format, args);
    va_end(args);
    return written;
}

void VtDebug_Check(int condition, const char* className, const char* method, const char* format, ...)
{
    if (condition == 1)
        return;
    char buffer[kLongBufferSize] = {};
    int used =
        std::snprintf(buffer, sizeof buffer, "%s::%s Error!!!   ", className ? className : "", method ? method : "");
    // snprintf returns the length it wanted, which can exceed the buffer, or a negative value on
    // error. The clamp to 10239 leaves one byte for the terminator, so after an overlong prefix
    // none of the message is added.
    size_t offset = used < 0 ? 0 : std::min(static_cast<size_t>(used), sizeof buffer - 1);
    va_list args;
    va_start(args, format);
    FormatAndWrite(buffer, sizeof buffer, offset, format, args);
    va_end(args);
    EndProcess();
}

void VtDebug_Fatal(const char* format, ...)
{
    char buffer[kMessageBufferSize] = {};
    va_list args;
    va_start(args, format);
    FormatAndWrite(buffer, sizeof buffer, 0, format, args);
    va_end(args);
    EndProcess();
}
