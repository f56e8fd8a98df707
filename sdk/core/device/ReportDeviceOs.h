#pragma once
// The operating-system code the SDK's log records and crash reports carry.

constexpr int kReportDeviceOs = 1;
