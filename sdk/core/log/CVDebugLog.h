#pragma once
// The SDK's debug lines: "[<class>:(<line>)] <message>" on the platform log, written only
// while the shared configuration's useLog flag is on. Any thread.

#include <string>

void CVDebugLog(const char* className, int line, const std::string& message);
