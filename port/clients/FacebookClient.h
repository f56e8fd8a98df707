#pragma once
// Stand-in for the Facebook client package: no network; every call is recorded
// (Recorder) and logged. Main thread.

namespace port {

class CallRecorder;

class FacebookClient {
public:
    static void PublishInstall(const char* appId);
    static void ActiveSessionDidBecomeActive();
    // Whether the active session handled the URL: this stand-in handles none.
    static bool ActiveSessionHandleOpenUrl(const char* url);
    static void CloseActiveSession();

    static CallRecorder& Recorder();
};

} // namespace port
