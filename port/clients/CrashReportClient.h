#pragma once
// Stand-in for the crash-report client: enabling it is recorded (Recorder) and logged;
// nothing is reported anywhere.

namespace port {

class CallRecorder;

class CrashReportClient {
  public:
    static void Enable(const char* appId);

    static CallRecorder& Recorder();
};

} // namespace port
