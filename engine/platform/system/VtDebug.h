#pragma once
// The engine log: printf-style messages as single lines on the platform log, a switch
// that silences ordinary messages, and two fatal forms that always write and then end
// the process with exit status 1. Messages are truncated at the buffer sizes.

#include <cstdint>

int VtDebug_Initialize();
void VtDebug_Enable(uint8_t on);
bool VtDebug_IsEnabled();
int VtDebug_Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
int VtDebug_LogLong(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Returns only when `condition` is exactly 1.
void VtDebug_Check(int condition, const char* className, const char* method, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
[[noreturn]] void VtDebug_Fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
