#pragma once
// Stand-in for the ad-attribution client: reports are recorded (Recorder) and logged,
// never sent. Main thread.

namespace port {

class CallRecorder;

class AdAttributionClient {
public:
    static void ReportOpen();

    static CallRecorder& Recorder();
};

} // namespace port
